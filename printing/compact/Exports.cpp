// The print exports of the compact layouts: each hands the address of the
// host's form variable to its layout and catches nothing.
#include "printing/compact/CertificadoSanitarioPevrio.h"

extern "C" void ex_impressao_certificado_sanitario_pevrio(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioPevrio(Form);
}

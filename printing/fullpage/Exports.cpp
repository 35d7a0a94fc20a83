// The print exports of the full-page layouts: each hands the address of the
// host's form variable to its routine and catches nothing.
#include "printing/fullpage/PaginaInteira.h"

using kolva::printing::TF_CertificadoInspecao;

extern "C" {

// C linkage exports these names unmangled, so a host that binds by name needs each spelling
// exactly as it stands, mixed styles included.
void ex_ImpressaoGuiaTransitoMosquenDusken(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoMosquenDusken(Form);
}

void ex_impressao_guia_transito_mosquen_selvaro(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoMosquenSelvaro(Form);
}

void ex_impressao_guia_transito_mosquen(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoMosquen(Form);
}

// This layout sets its page before the product query, so an order without products changes
// RDprint1 briefly; unwinding puts the host's settings back before the abort leaves here.
void ex_impressao_guia_transito_kelvado(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoKelvado(Form);
}

// Here the page is set only once a product is found, so that same abort leaves RDprint1's settings
// untouched. A null Form or *Form throws std::invalid_argument before the report is read.
void ex_impressao_certificado_sanitario_pelmira(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioPelmira(Form);
}

void ex_impressao_certificado_sanitario_corvesa(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioCorvesa(Form);
}

void ex_ImpressaoCertificadoSanitarioMosquenDusken(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioMosquenDusken(Form);
}

void ex_impressao_certificado_sanitario_mosquen_morrel(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioMosquenMorrel(Form);
}

void ex_impressao_certificado_sanitario_mosquen_selvaro(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioMosquenSelvaro(Form);
}

void ex_impressao_certificado_sanitario_mosquen(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioMosquen(Form);
}

} // extern "C"

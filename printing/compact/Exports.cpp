// The print exports of the compact layouts: each hands the address of the
// host's form variable to its layout and catches nothing.
#include "printing/compact/CertificadoSanitarioPevrio.h"
#include "printing/compact/LayoutsCompactos.h"

// C linkage exports the name exactly as spelled, without the parameter types. A changed signature
// therefore still resolves for a caller built against the old one, so name and parameter must stay
// in step with the host.
extern "C" void ex_impressao_certificado_sanitario_pevrio(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioPevrio(Form);
}

extern "C" void ex_impressao_certificado_sanitario_lumbra_alimentos(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioLumbraAlimentos(Form);
}

extern "C" void ex_impressao_guia_transito_lumbra_alimentos(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoLumbraAlimentos(Form);
}

// Ends in the same Imprime flow as the Lumbra certificate; the two differ only in the coordinates
// their layouts were built from.
extern "C" void ex_impressao_certificado_sanitario_harvel(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioHarvel(Form);
}

extern "C" void ex_impressao_guia_transito_harvel(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoHarvel(Form);
}

extern "C" void ex_impressao_guia_transito_marquen(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoMarquen(Form);
}

// The mixed case differs from most names here and matters: exported names are case-sensitive, so
// aligning the spelling would change the symbol.
extern "C" void ex_ImpressaoGuiaTransitoPevrio(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoPevrio(Form);
}

extern "C" void ex_impressao_certificado_sanitario_marquen(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioMarquen(Form);
}

extern "C" void ex_impressao_guia_transito_ostrel(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoOstrel(Form);
}

extern "C" void ex_impressao_guia_transito_dusken(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoDusken(Form);
}

// Runs the ruler flow, ImprimeRegua, not the Imprime flow of the Harvel and Lumbra certificates,
// so a change to Fluxo does not reach it, while one to ImprimeItem or IniciaImpressao does.
extern "C" void ex_impressao_guia_transito_velkir_fenwary(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoVelkirFenwary(Form);
}

extern "C" void ex_ImpressaoGuiaTransitoVelkir(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoVelkir(Form);
}

extern "C" void ex_impressao_certificado_sanitario_ostrel(kolva::printing::TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioOstrel(Form);
}

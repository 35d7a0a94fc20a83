// The print exports of the mid-size, query-replacing and standalone layouts:
// each hands the address of the host's form variable to its layout and
// catches nothing.
#include "printing/midsize/Layouts.h"

using kolva::printing::TF_CertificadoInspecao;
using kolva::printing::TF_CertificadoInspecaoAvulsa;

extern "C" {

// C linkage makes the plain function name the exported symbol, so a rename here breaks callers
// that look it up by name.
void ex_impressao_guia_transito_tarvel_para(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoTarvelPara(Form);
}

void ex_impressao_guia_transito_tarvel(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoTarvel(Form);
}

void ex_impressao_certificado_sanitario_tarvel_para(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioTarvelPara(Form);
}

// If the caller catches an error from this print, unwinding has already put the memo and the
// component's page settings back.
void ex_impressao_certificado_sanitario_tarvel(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioTarvel(Form);
}

void ex_impressao_guia_transito_tolvane(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoTolvane(Form);
}

void ex_impressao_guia_transito_brandol(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoBrandol(Form);
}

void ex_impressao_guia_transito_drelvanorte(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoDrelvaNorte(Form);
}

void ex_impressao_guia_transito_drelva(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoDrelva(Form);
}

void ex_impressao_certificado_sanitario_sandrel(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioSandrel(Form);
}

void ex_impressao_certificado_sanitario_drelva(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioDrelva(Form);
}

// The symbol ends in quorlinbeef although the layout function is named Quorlin; the certificate's
// export uses the short form, so the two names cannot be derived from each other.
void ex_impressao_guia_transito_quorlinbeef(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeGuiaTransitoQuorlin(Form);
}

void ex_impressao_certificado_sanitario_quorlin(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioQuorlin(Form);
}

void ex_impressao_certificado_sanitario_drelvanorte(TF_CertificadoInspecao **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioDrelvaNorte(Form);
}

// Takes the standalone form's variable. C linkage carries no parameter types, so nothing at link
// time stops a caller from passing the host form here.
void ex_impressao_guia_transito_avulso_quorlin(TF_CertificadoInspecaoAvulsa **Form)
{
    kolva::printing::ImprimeGuiaTransitoAvulsoQuorlin(Form);
}

// Needs the standalone form as well; the export without "avulso" in its name expects the other
// class.
void ex_impressao_certificado_sanitario_avulso_quorlin(TF_CertificadoInspecaoAvulsa **Form)
{
    kolva::printing::ImprimeCertificadoSanitarioAvulsoQuorlin(Form);
}

} // extern "C"

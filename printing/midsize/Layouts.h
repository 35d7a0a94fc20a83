#pragma once
// The mid-size, query-replacing and standalone guide and certificate
// layouts. Each takes the address of the host's variable holding its print
// form, prints the document into the report the host opened and returns.
#include "printing/hostform/CertificadoInspecao.h"
#include "printing/hostform/CertificadoInspecaoAvulsa.h"

namespace kolva::printing {

void ImprimeCertificadoSanitarioTarvel(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioTarvelPara(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoTarvel(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoTarvelPara(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioDrelva(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoDrelva(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoDrelvaNorte(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioSandrel(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoBrandol(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoTolvane(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioDrelvaNorte(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioQuorlin(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoQuorlin(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoAvulsoQuorlin(TF_CertificadoInspecaoAvulsa **Form);
void ImprimeCertificadoSanitarioAvulsoQuorlin(TF_CertificadoInspecaoAvulsa **Form);

} // namespace kolva::printing

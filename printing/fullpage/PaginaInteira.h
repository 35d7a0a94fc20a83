#pragma once
// The full-page transit guides and sanitary certificates. Each routine prints
// one document from the host form held by *Form.
#include "printing/hostform/CertificadoInspecao.h"

namespace kolva::printing {

void ImprimeGuiaTransitoMosquen(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoMosquenSelvaro(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoMosquenDusken(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoKelvado(TF_CertificadoInspecao **Form);

void ImprimeCertificadoSanitarioMosquen(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioMosquenSelvaro(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioMosquenMorrel(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioMosquenDusken(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioCorvesa(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioPelmira(TF_CertificadoInspecao **Form);

} // namespace kolva::printing

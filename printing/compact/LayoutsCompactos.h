#pragma once
// The compact guide and certificate layouts besides the Pevrio certificate:
// each is a table for the compact flow and the routine its export calls.
#include "printing/compact/FluxoCompacto.h"

namespace kolva::printing {

const compacto::Layout &LayoutGuiaTransitoPevrio();
const compacto::Layout &LayoutCertificadoSanitarioHarvel();
const compacto::Layout &LayoutCertificadoSanitarioLumbraAlimentos();
const compacto::Layout &LayoutGuiaTransitoHarvel();
const compacto::Layout &LayoutGuiaTransitoLumbraAlimentos();
const compacto::Layout &LayoutCertificadoSanitarioMarquen();
const compacto::Layout &LayoutGuiaTransitoMarquen();

void ImprimeGuiaTransitoPevrio(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioHarvel(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioLumbraAlimentos(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoHarvel(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoLumbraAlimentos(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioMarquen(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoMarquen(TF_CertificadoInspecao **Form);

} // namespace kolva::printing

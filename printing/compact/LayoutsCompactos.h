/*
 * Declares two kinds of function for the compact printing: accessors that return a layout table by
 * const reference, and Imprime routines that take the host's form through a pointer to pointer.
 * The table's type fixes the flow it can go to: a Layout is run by Imprime and a LayoutRegua by
 * ImprimeRegua. Both flow headers are included here, so a layout source gets the types of either.
 */
#pragma once
// The compact guide and certificate layouts besides the Pevrio certificate:
// each is a table for the compact flow or the ruler flow and the routine its
// export calls.
#include "printing/compact/FluxoCompacto.h"
#include "printing/compact/FluxoRegua.h"

namespace kolva::printing {

const compacto::Layout &LayoutGuiaTransitoPevrio();
const compacto::Layout &LayoutCertificadoSanitarioHarvel();
const compacto::Layout &LayoutCertificadoSanitarioLumbraAlimentos();
const compacto::Layout &LayoutGuiaTransitoHarvel();
const compacto::Layout &LayoutGuiaTransitoLumbraAlimentos();
const compacto::Layout &LayoutCertificadoSanitarioMarquen();
const compacto::Layout &LayoutGuiaTransitoMarquen();
// The ruler-flow layouts.
const compacto::LayoutRegua &LayoutGuiaTransitoVelkir();
const compacto::LayoutRegua &LayoutGuiaTransitoOstrel();
const compacto::LayoutRegua &LayoutGuiaTransitoDusken();
const compacto::LayoutRegua &LayoutGuiaTransitoVelkirFenwary();
const compacto::LayoutRegua &LayoutCertificadoSanitarioOstrel();

// Where the bodies are at hand, as for the Harvel guide, the routine resolves `Form` with
// FormularioDoHost and passes the matching table to the flow.
void ImprimeGuiaTransitoPevrio(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioHarvel(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioLumbraAlimentos(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoHarvel(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoLumbraAlimentos(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioMarquen(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoMarquen(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoVelkir(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoOstrel(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoDusken(TF_CertificadoInspecao **Form);
void ImprimeGuiaTransitoVelkirFenwary(TF_CertificadoInspecao **Form);
void ImprimeCertificadoSanitarioOstrel(TF_CertificadoInspecao **Form);

} // namespace kolva::printing

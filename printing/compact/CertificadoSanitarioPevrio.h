#pragma once
#include "printing/compact/FluxoCompacto.h"

namespace kolva::printing {

// The Pevrio sanitary certificate's table for the compact flow.
const compacto::Layout &LayoutCertificadoSanitarioPevrio();

// Prints the Pevrio sanitary certificate from the host form held by *Form.
void ImprimeCertificadoSanitarioPevrio(TF_CertificadoInspecao **Form);

} // namespace kolva::printing

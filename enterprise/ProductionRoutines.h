#pragma once
// SQL functions of the production side (registered by registerRoutines):
//   KOLVA_VEN.PESO_BRUTO_PRODUTO(sequencial_produto, peso, quantidade)
//       gross weight of a box whose tare was not weighed: the net weight plus
//       the product's empty-box weight (KOLVA_VEN.PRODUTO.TARA_EMBALAGEM, 0
//       when not set); null when the net weight is null. The stand-in's
//       products carry one tare per box, so the piece count does not change it.
#include "platform/db/Session.h"

namespace kolva::enterprise {

void registerProductionRoutines(db::RoutineRegistry &registry);

} // namespace kolva::enterprise

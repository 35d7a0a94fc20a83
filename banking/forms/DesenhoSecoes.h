#pragma once
#include "banking/forms/FormularioBoleto.h"

namespace kolva::banking::forms {

// The static design of the slip forms: ruled boxes, fixed captions and the
// value components with their design placeholders, per form model. Used by
// the FormularioBoleto constructor only.
void desenharEntrega(FormularioBoleto &form, report::Band &faixa);
void desenharSecao(FormularioBoleto &form, report::Band &faixa, Secao secao);

} // namespace kolva::banking::forms

#pragma once
// What the Mosquen, Selvaro and Dusken transit guides share beyond the flow.
#include "printing/fullpage/FluxoPaginaInteira.h"

namespace kolva::printing::paginainteira {

// In the closing footer of the edible pass, when the company prints its
// certificate data, the year stands at column 148.
Posicao AnoDoFechamentoComestivel(const Impressao &p, Rodape tipo, Campo campo, Posicao pos);

} // namespace kolva::printing::paginainteira

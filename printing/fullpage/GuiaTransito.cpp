/*
 * Holds the position hook through which transit guides shift the year in one particular footer.
 */
#include "printing/fullpage/GuiaTransito.h"

namespace kolva::printing::paginainteira {

Posicao AnoDoFechamentoComestivel(const Impressao &p, Rodape tipo, Campo campo, Posicao pos)
{
    // The company's switch is queried last, only when the other conditions hold.
    if (campo == Ano && tipo == Rodape::Final && p.comestivel() && p.imprimeDadosCertificado())
        pos.coluna = 148;
    return pos;
}

} // namespace kolva::printing::paginainteira

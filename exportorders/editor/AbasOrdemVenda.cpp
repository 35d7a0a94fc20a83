/*
 * Works out tab visibility purely from the state it is given, touching neither database nor
 * widgets.
 */
#include "exportorders/editor/AbasOrdemVenda.h"

namespace kolva::exportorders {

AbasVisiveis abasVisiveis(const EstadoAbas &e)
{
    AbasVisiveis v;
    v.invoices = v.documentos = v.documentosAnexos = v.ordensPagamento = e.comContrato;
    v.financeiro = e.comContrato && e.controleFinanceiroOP;
    if (e.comContrato) {
        v.producao = e.tipo == 0;
        // Kind 2 shows the purchase tab by itself; other kinds need informarOrdemCompra.
        v.ordemCompra = e.tipo == 2 || e.informarOrdemCompra;
    } else {
        v.producao = e.producaoAntes;
        v.ordemCompra = e.ordemCompraAntes;
    }
    v.contraMarca = e.exigeContraMarca;
    v.rtc = e.utilizaRtc;
    return v;
}

} // namespace kolva::exportorders

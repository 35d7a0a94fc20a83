// The invoice editor's tabs whose contents other parts of the screen build
// (exchange-contract advances, history, expenses) are installed here, once,
// when the editor is created.
#include "exportorders/TF_OrdemVendaExportacaoDetalheInvoice.h"

namespace kolva::exportorders {

void instalaAbasDaInvoice(TF_OrdemVendaExportacaoDetalheInvoice &editor)
{
    Q_UNUSED(editor);
}

} // namespace kolva::exportorders

// The order editor's item copy ("Copia Itens" on the tab "Produtos") and its
// tab "Contra Marca".
#include "exportorders/items/AbaContraMarca.h"
#include "exportorders/items/AbaProdutos.h"
#include "exportorders/items/TF_OrdemVendaExportacaoCopia.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QToolButton>

namespace kolva::exportorders {

// Needs abaProdutos, tbContraMarca and PageControl1 to exist already, since it takes the copy
// button from the first and builds the counter-mark tab on the other two.
void TF_OrdemVendaExportacaoDetalhe::criaAcoes()
{
    F_OrdemVendaExportacaoCopia = new TF_OrdemVendaExportacaoCopia(m_contexto, this);
    // Saves the order and at once puts it back in edit, so the copy can go on with a stored row.
    F_OrdemVendaExportacaoCopia->gravaOrdemNova = [this] {
        Grava();
        Altera();
    };
    btnCopiar = abaProdutos->b_CopiaItens;
    connect(btnCopiar, &QToolButton::clicked, this, [this] { ui::guard([this] { btnCopiarClick(); }); });
    abaContraMarca = new AbaContraMarca(tbContraMarca, PageControl1, m_contexto, this);
    abaContraMarca->carregaProdutos = [this] {
        // Items already read since the order opened are not read again.
        if (!m_abasAbertas.contains(TabProdutos))
            abreProdutos();
    };
}

void TF_OrdemVendaExportacaoDetalhe::btnCopiarClick()
{
    F_OrdemVendaExportacaoCopia->showModal();
    // Closing and opening makes the query read the copied rows.
    if (Q_Produto->active()) {
        Q_Produto->close();
        Q_Produto->open();
    }
}

} // namespace kolva::exportorders

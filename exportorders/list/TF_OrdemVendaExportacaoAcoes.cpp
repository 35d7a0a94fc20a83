// The list's actions on its current order: the advanced search, the copy and
// the move (each dialog made for the action and released after it).
#include "exportorders/list/TF_CopiaMove_OrdemVenda.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "exportorders/list/TF_OrdemVendaLocalizaInvoice.h"
#include "platform/db/Query.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace kolva::exportorders {

namespace {

// Runs one copy or move with its dialog, then releases the dialog and lists
// the orders again, also when the dialog failed.
template <typename Acao>
void comDialogoCopiaMove(TF_OrdemVendaExportacao &lista, Acao acao)
{
    const QVariant id = lista.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
    auto fim = [&lista, id] {
        delete F_CopiaMove_OrdemVenda;
        F_CopiaMove_OrdemVenda = nullptr;
        lista.Atualiza();
        lista.MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id);
    };
    F_CopiaMove_OrdemVenda = new TF_CopiaMove_OrdemVenda(&lista);
    try {
        acao(*F_CopiaMove_OrdemVenda, id.toDouble());
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

} // namespace

void TF_OrdemVendaExportacao::SpeedButton2Click()
{
    comDialogoCopiaMove(*this, [](TF_CopiaMove_OrdemVenda &d, double id) { d.Copiar(id); });
}

void TF_OrdemVendaExportacao::SpeedButton1Click()
{
    if (!VerificaProducaoVinculada(MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger()))
        return;
    comDialogoCopiaMove(*this, [](TF_CopiaMove_OrdemVenda &d, double id) { d.Mover(id); });
}

void TF_OrdemVendaExportacao::B_LocalizaInvoiceClick()
{
    const QString situacao = RdBtnAbertas->isChecked()    ? QStringLiteral("A")
                             : RdBtnFechadas->isChecked() ? QStringLiteral("F")
                                                          : QStringLiteral("AB");
    QString acao;
    QVariant id, invoice, container;
    {
        TF_OrdemVendaLocalizaInvoice dialogo(m_contexto.empresaEscolhida(), situacao, this);
        if (dialogo.showModal() != ui::Result::Yes)
            return;
        acao = dialogo.acaoEscolhida();
        id = dialogo.valor(QStringLiteral("ID_ORDEM_VENDA"));
        if (acao == QLatin1String("INVOICE"))
            invoice = dialogo.valor(QStringLiteral("ID_INVOICE"));
        else if (acao == QLatin1String("CONTAINER"))
            container = dialogo.valor(QStringLiteral("ID_CONTAINER"));
    }
    if (id.isNull())
        return;
    const QString chave = QStringLiteral("ID_ORDEM_VENDA");
    if (!MainTable->locate(chave, id)) {
        Atualiza();
        if (!MainTable->locate(chave, id))
            return; // outside the list's filters: nothing opens
    }
    // An invoice or a container opens in its own editor, on the order found.
    if (acao == QLatin1String("INVOICE"))
        m_editor->AlteraInvoiceDaOrdem(invoice);
    else if (acao == QLatin1String("CONTAINER"))
        m_editor->AlteraContainerDaOrdem(container);
    else if (B_Altera->isEnabled())
        B_AlteraClick();
}

} // namespace kolva::exportorders

/*
 * Asks for a destination invoice by number and then moves the order editor's current container to
 * it or copies the container into it. The base class holds the number field, its search and the
 * lookup that turns the number into an ID_INVOICE; the derived dialogs add what confirming does
 * with that id. Both work through the context's callbacks on the editor's own datasets, so the
 * container's row must still be the current one when the user confirms. The lists are reopened
 * after the write and the inherited SpeedButton2Click runs last, so a refusal on the way skips it.
 */
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheMoverCopiarContainer.h"

#include "exportorders/editor/ParametrosSql.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace kolva::exportorders {

TF_OrdemVendaExportacaoDetalheMoverContainerBase::TF_OrdemVendaExportacaoDetalheMoverContainerBase(
    ContextoMoverCopiar contexto, QWidget *parent)
    : TFilter5(parent), m_contexto(std::move(contexto))
{
    auto *linha = new QHBoxLayout();
    edInvoice = new QLineEdit(clientArea());
    edInvoice->setObjectName(QStringLiteral("edInvoice"));
    edInvoice->installEventFilter(this);
    b_invoice = ui::makeSpeedButton(clientArea(), QStringLiteral("b_invoice"), QStringLiteral("..."),
                                    QStringLiteral("Pesquisa a invoice (F3)"));
    linha->addWidget(edInvoice, 1);
    linha->addWidget(b_invoice);
    auto *form = new QFormLayout(clientArea());
    form->addRow(QStringLiteral("Invoice Destino"), linha);
    connect(b_invoice, &QToolButton::clicked, this, [this] { ui::guard([this] { b_invoiceClick(); }); });
}

// F3 clicks the button rather than calling the search, so key and mouse share the same guarded
// path. Returning true consumes the key; other events go on to TFilter5.
bool TF_OrdemVendaExportacaoDetalheMoverContainerBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edInvoice && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3 && b_invoice->isEnabled()) {
        b_invoice->click();
        return true;
    }
    return TFilter5::eventFilter(watched, event);
}

// The same dialog object can be shown again, so the number typed last time is removed at each
// showing.
void TF_OrdemVendaExportacaoDetalheMoverContainerBase::onShow()
{
    TFilter5::onShow();
    edInvoice->clear();
}

// The chosen invoice number only replaces the text of the field; invoiceDestino later looks it up
// like a typed one. A null answer from the search keeps what was there.
void TF_OrdemVendaExportacaoDetalheMoverContainerBase::b_invoiceClick()
{
    edInvoice->setFocus();
    if (!framework::F_PesquisaGlobal5)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    const QVariant escolhida = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT NUMERO_INVOICE AS \"Invoice\", NUMERO_RESERVA AS \"Reserva\", NOME_NAVIO AS \"Navio\", "
                       "NUMERO_BL AS \"No. BL\" FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :id_ordem_venda"),
        QVariantMap{{QStringLiteral("id_ordem_venda"), m_contexto.idOrdem()}}, 1, 2, 3, framework::pgWordSearch, QString());
    if (!escolhida.isNull())
        edInvoice->setText(escolhida.toString());
}

// A blank number skips the query and meets the same refusal as an unknown one. Since the refusal
// throws after its message, callers never receive a null id. ORDER BY gives the rows a fixed order
// should a number occur twice within the order.
QVariant TF_OrdemVendaExportacaoDetalheMoverContainerBase::invoiceDestino()
{
    const QString numero = edInvoice->text().trimmed();
    // Only the invoices of this order may receive the container.
    const QVariant id = numero.isEmpty()
                            ? QVariant()
                            : valorSql(m_contexto.sessao(),
                                       QStringLiteral("SELECT ID_INVOICE FROM KOLVA_VEN.INVOICE WHERE NUMERO_INVOICE = :1 "
                                                      "AND ID_ORDEM_VENDA = :2 ORDER BY ID_INVOICE"),
                                       {numero, m_contexto.idOrdem()});
    if (id.isNull()) {
        ui::showError(QStringLiteral("Invoice inválida !"));
        throw rtl::SilentAbort();
    }
    return id;
}

TF_OrdemVendaExportacaoDetalheMoverContainer::TF_OrdemVendaExportacaoDetalheMoverContainer(ContextoMoverCopiar contexto,
                                                                                           QWidget *parent)
    : TF_OrdemVendaExportacaoDetalheMoverContainerBase(std::move(contexto), parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheMoverContainer"));
    setWindowTitle(QStringLiteral("Mover Container..."));
}

void TF_OrdemVendaExportacaoDetalheMoverContainer::SpeedButton2Click()
{
    const QVariant destino = invoiceDestino();
    db::Query &c = m_contexto.containers();
    // Compared as text, so the variant types of the field and of the looked-up id need not agree.
    // This test comes before the row is touched.
    if (c.fieldByName(QStringLiteral("ID_INVOICE")).asString() == destino.toString()) {
        ui::showError(QStringLiteral("Este container já pertence a esta invoice !"));
        throw rtl::SilentAbort();
    }
    // What the person typed in the container's row is posted first, as
    // leaving the row does; then the move alone, which the container's rules
    // may refuse: the container then stays where it was, not in edit.
    if (c.state() != db::DataSetState::Browse)
        c.post();
    c.edit();
    c.fieldByName(QStringLiteral("ID_INVOICE")).setValue(destino);
    try {
        c.post(); // written at once, with the container's follow-up work
    } catch (...) {
        c.cancel();
        // Rethrown so that the reopening and the success message below are skipped.
        throw;
    }
    // Reopened from the top down, as containers hang under an invoice and lines under a container.
    m_contexto.reabreInvoices();
    m_contexto.reabreContainers();
    m_contexto.reabreLinhas();
    ui::showInformation(QStringLiteral("Container movido de invoice com sucesso !"));
    TFilter5::SpeedButton2Click();
}

TF_OrdemVendaExportacaoDetalheCopiarContainer::TF_OrdemVendaExportacaoDetalheCopiarContainer(ContextoMoverCopiar contexto,
                                                                                             QWidget *parent)
    : TF_OrdemVendaExportacaoDetalheMoverContainerBase(std::move(contexto), parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheCopiarContainer"));
    setWindowTitle(QStringLiteral("Copiar Container..."));
    AdrockQuantidade = new QSpinBox(clientArea());
    AdrockQuantidade->setObjectName(QStringLiteral("AdrockQuantidade"));
    AdrockQuantidade->setRange(1, 9999);
    // The cast relies on the base constructor having given the client area a QFormLayout; changing
    // the layout there means changing this line.
    static_cast<QFormLayout *>(clientArea()->layout())->addRow(QStringLiteral("Quantidade Ocorrências"), AdrockQuantidade);
}

// Starts again at one copy, so a count such as 50 from the last use is not repeated unnoticed.
void TF_OrdemVendaExportacaoDetalheCopiarContainer::onShow()
{
    TF_OrdemVendaExportacaoDetalheMoverContainerBase::onShow();
    AdrockQuantidade->setValue(1);
}

// The copying is done by the database procedure, not through the datasets, so the lists must be
// reopened to show the new rows. With container 40, destination 15 and a quantity of 3, the call
// receives (40, 15, 3). The container's own invoice is not refused here, unlike in the move.
void TF_OrdemVendaExportacaoDetalheCopiarContainer::SpeedButton2Click()
{
    const QVariant destino = invoiceDestino();
    m_contexto.sessao().call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.COPIAR"),
                             {m_contexto.containers().fieldByName(QStringLiteral("ID_CONTAINER")).value(), destino,
                              AdrockQuantidade->value()});
    // The destination becomes the current invoice first, so the total and the reopened lists that
    // follow find the cursor on it.
    m_contexto.invoices().locate(QStringLiteral("ID_INVOICE"), destino);
    m_contexto.recalculaTotalInvoice();
    m_contexto.reabreContainers();
    m_contexto.reabreLinhas();
    ui::showInformation(QStringLiteral("Cópia efetuada com sucesso !"));
    TFilter5::SpeedButton2Click();
}

} // namespace kolva::exportorders

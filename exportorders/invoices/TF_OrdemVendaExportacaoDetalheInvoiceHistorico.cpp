/*
 * One history row is edited through bound controls, and the status code in it is completed with
 * the status description. The button and F3 open the search through btnSituacaoClick, which ends
 * in situacaoExit, the method that also runs when the code edit is left. The description is
 * therefore derived in one place, whether the code was typed or picked. It is written just while
 * the dataset is being edited.
 */
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceHistorico.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "framework/Controles.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace kolva::exportorders {

TF_OrdemVendaExportacaoDetalheInvoiceHistorico::TF_OrdemVendaExportacaoDetalheInvoiceHistorico(db::DataSource *dsHistorico,
                                                                                             QWidget *parent)
    : TF_DetailGrid5(parent), m_ds(dsHistorico)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheInvoiceHistorico"));
    setWindowTitle(QStringLiteral("Histórico"));
    auto *form = new QFormLayout(clientArea());
    edtData = new ui::DbDateEdit(clientArea());
    edtData->setObjectName(QStringLiteral("edtData"));
    ui::bindField(edtData, dsHistorico, QStringLiteral("DATA"));
    form->addRow(QStringLiteral("Data"), edtData);
    dbSituacao = new ui::DbEdit(clientArea());
    dbSituacao->setObjectName(QStringLiteral("dbSituacao"));
    ui::bindField(dbSituacao, dsHistorico, QStringLiteral("ID_SITUACAO_INVOICE"));
    btnSituacao = ui::makeSpeedButton(clientArea(), QStringLiteral("btnSituacao"), QStringLiteral("..."),
                                      QStringLiteral("Pesquisa a situação"));
    edtDescricaoSituacao = new ui::DbEdit(clientArea());
    edtDescricaoSituacao->setObjectName(QStringLiteral("edtDescricaoSituacao"));
    ui::bindField(edtDescricaoSituacao, dsHistorico, QStringLiteral("DESCRICAO_SITUACAO"));
    // The text is derived from the code by situacaoExit; typing here could make the two disagree.
    edtDescricaoSituacao->setReadOnly(true);
    auto *linha = new QHBoxLayout();
    linha->addWidget(dbSituacao);
    linha->addWidget(btnSituacao);
    linha->addWidget(edtDescricaoSituacao, 1);
    form->addRow(QStringLiteral("Situação"), linha);
    mmDescricao = new ui::DbMemo(clientArea());
    mmDescricao->setObjectName(QStringLiteral("mmDescricao"));
    ui::bindField(mmDescricao, dsHistorico, QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Descrição"), mmDescricao);

    dbSituacao->onExit = [this](QWidget &) { situacaoExit(); };
    dbSituacao->installEventFilter(this);
    connect(btnSituacao, &QToolButton::clicked, this, [this] { ui::guard([this] { btnSituacaoClick(); }); });
    FirstTabField = edtData;
    resize(560, 300);
}

db::Query &TF_OrdemVendaExportacaoDetalheInvoiceHistorico::historico() const
{
    // The data source must hold a db::Query, as the cast does not check it.
    return *static_cast<db::Query *>(m_ds->dataSet());
}

bool TF_OrdemVendaExportacaoDetalheInvoiceHistorico::eventFilter(QObject *watched, QEvent *event)
{
    // F3 acts as the search button if that is visible and enabled. In either case the key stops
    // here and does not reach the base class.
    if (watched == dbSituacao && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (btnSituacao->isVisible() && btnSituacao->isEnabled())
            btnSituacao->click();
        return true;
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::somenteConsulta()
{
    for (QWidget *w : std::initializer_list<QWidget *>{edtData, dbSituacao, btnSituacao, mmDescricao, B_Novo, B_Grava})
        w->setEnabled(false);
    // This covers the actions the two menus hold at the moment of the call; one added later would
    // stay enabled, so the menus must be complete before somenteConsulta runs.
    for (QMenu *m : {PopupMenu1, PopupMenu2})
        for (QAction *a : m->actions())
            a->setEnabled(false);
    // Disabled by name as well, so the result does not depend on whether the two menus contain
    // these actions.
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::btnSituacaoClick()
{
    framework::FocaControle(dbSituacao);
    // The statement has no parameters, hence the empty list. After a choice the description is
    // filled at once, since a value set by the search does not depend on the edit being left.
    if (escolheNaPesquisa(historico(), "ID_SITUACAO_INVOICE",
                          QStringLiteral("/*PRG #8120*/ SELECT ID_SITUACAO_INVOICE AS \"Código\", DESCRICAO AS \"Descrição\" "
                                         "FROM KOLVA_VEN.SITUACAO_INVOICE"),
                          {}, 1, 2))
        situacaoExit();
}

void TF_OrdemVendaExportacaoDetalheInvoiceHistorico::situacaoExit()
{
    db::Query &h = historico();
    // The exit also fires on an entry that is just shown; without this return it would write to a
    // row that is not being edited.
    if (!emEdicao(h))
        return;
    const QVariant codigo = h.fieldByName(QStringLiteral("ID_SITUACAO_INVOICE")).value();
    // An empty code skips the database lookup and leads to an empty description.
    const QVariant descricao = codigo.isNull() ? QVariant()
                                               : core::BuscaCampo(QStringLiteral("kolva_ven.situacao_invoice"),
                                                                  QStringLiteral("descricao"),
                                                                  QStringLiteral("id_situacao_invoice"), QString(), codigo);
    // The description is written even when the lookup found nothing, so the text of the previous
    // code does not stay beside the new one.
    h.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).setValue(descricao.isNull() ? QVariant(QString()) : descricao);
}

} // namespace kolva::exportorders

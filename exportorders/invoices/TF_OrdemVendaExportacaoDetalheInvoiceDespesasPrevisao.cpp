/*
 * One row of the expense dataset is edited through bound controls, and the account number typed or
 * picked there is turned into the account's key and descriptions. The button and F3 lead to
 * btnContaContabilClick, which ends in contaContabilExit, the same method that runs when the
 * account edit is left, so a typed and a picked number pass one check. The search list and that
 * check share kContasElegiveis, so what is offered and what is accepted stay the same. The check
 * writes into the row just while the dataset is being edited.
 */
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"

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
#include <QLabel>
#include <QToolButton>

namespace kolva::exportorders {

namespace {

// The accounts an expense of company :EMPRESA may take.
const char *const kContasElegiveis =
    "FROM KOLVA_FIS.CONTA_CONTABIL C\n"
    "WHERE C.ATIVA = 1\n"
    "  AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KOLVA_FIS.FILIAL F "
    "WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n"
    "  AND KOLVA_FIS_PKG_CONTA_CONTABIL_POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0";

} // namespace

TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao(
    db::DataSource *dsDespesas, const QString &nomeEmpresa, QWidget *parent)
    : TF_DetailGrid5(parent), m_ds(dsDespesas)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao"));
    setWindowTitle(QStringLiteral("Detalhe Invoice Despesas Previsão"));
    auto *form = new QFormLayout(clientArea());
    lblEmpresaCabecalho = new QLabel(nomeEmpresa, clientArea());
    lblEmpresaCabecalho->setObjectName(QStringLiteral("lblEmpresaCabecalho"));
    lblEmpresaCabecalho->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    form->addRow(QStringLiteral("Empresa"), lblEmpresaCabecalho);
    // Returns the control with its own type, so creation, binding and assignment to the typed
    // member fit in one statement.
    auto bind = [dsDespesas](auto *w, const char *nome, const char *campo) {
        w->setObjectName(QLatin1String(nome));
        ui::bindField(w, dsDespesas, QLatin1String(campo));
        return w;
    };
    edtEmpresa = bind(new ui::DbEdit(clientArea()), "edtEmpresa", "RAZAO_SOCIAL");
    edtEmpresa->setReadOnly(true);
    form->addRow(QStringLiteral("Empresa"), edtEmpresa);
    edtDataPrevisao = bind(new ui::DbDateEdit(clientArea()), "edtDataPrevisao", "DATA_PREVISAO");
    form->addRow(QStringLiteral("Data Prevista"), edtDataPrevisao);
    edtContaContabil = bind(new ui::DbEdit(clientArea()), "edtContaContabil", "CONTA");
    btnContaContabil = ui::makeSpeedButton(clientArea(), QStringLiteral("btnContaContabil"), QStringLiteral("..."),
                                           QStringLiteral("Pesquisa a conta contábil"));
    edtDescricaoConta = bind(new ui::DbEdit(clientArea()), "edtDescricaoConta", "DESCRICAO_CONTA_CONTABIL");
    edtDescricaoConta->setReadOnly(true);
    auto *conta = new QHBoxLayout();
    conta->addWidget(edtContaContabil);
    conta->addWidget(btnContaContabil);
    conta->addWidget(edtDescricaoConta, 1);
    form->addRow(QStringLiteral("Conta Contabil"), conta);
    edtValor = bind(new ui::DbNumericEdit(clientArea()), "edtValor", "VALOR");
    edtValor->setDisplayFormat(QStringLiteral(",0.00"));
    form->addRow(QStringLiteral("Valor"), edtValor);

    // The number is resolved when the edit is left, not while it is typed, so a half-typed number
    // is not looked up and cleared.
    edtContaContabil->onExit = [this](QWidget &) { contaContabilExit(); };
    edtContaContabil->installEventFilter(this);
    connect(btnContaContabil, &QToolButton::clicked, this, [this] { ui::guard([this] { btnContaContabilClick(); }); });
    FirstTabField = edtDataPrevisao;
    resize(560, 260);
}

db::Query &TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::despesa() const
{
    // The cast is unchecked: the data source given to the constructor must hold a db::Query. It is
    // asked again at each call, so no pointer to the dataset is kept here.
    return *static_cast<db::Query *>(m_ds->dataSet());
}

bool TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::eventFilter(QObject *watched, QEvent *event)
{
    // F3 stands for the search button. The key is consumed even when the button is disabled, so it
    // does not go on to the edit or the base class.
    if (watched == edtContaContabil && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (btnContaContabil->isEnabled())
            btnContaContabil->click();
        return true;
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::somenteConsulta()
{
    // The company and description edits are absent because the constructor already made them
    // read-only. Novo1 and Grava1 follow separately: they are actions, and disabling a button does
    // not disable an action.
    for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, B_Grava, edtDataPrevisao, edtContaContabil, btnContaContabil, edtValor})
        w->setEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    edtDescricaoConta->setBackgroundRole(QPalette::Button);
    edtDescricaoConta->setAutoFillBackground(true);
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::btnContaContabilClick()
{
    framework::FocaControle(edtContaContabil);
    // The search is limited by the company of the expense row, not by the one shown in the header.
    // After a choice the exit method is called directly, so the key and descriptions are filled at
    // once, without waiting for the focus to leave the edit.
    if (escolheNaPesquisa(despesa(), "CONTA",
                          QStringLiteral("SELECT C.CONTA AS \"Conta\", C.CLASSIFICACAO AS \"Classificação\", C.DESCRICAO AS \"Descrição\"\n")
                              + QLatin1String(kContasElegiveis) + QStringLiteral("\nORDER BY C.CLASSIFICACAO"),
                          {{QStringLiteral("EMPRESA"), despesa().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}}, 1, 3))
        contaContabilExit();
}

void TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao::contaContabilExit()
{
    db::Query &d = despesa();
    // Leaving the edit of a row that is merely being viewed must not write into it.
    if (!emEdicao(d))
        return;
    db::Query c;
    c.setDatabaseName(QStringLiteral("Data_Base"));
    c.sql() << QStringLiteral("SELECT C.CODIGO_CONTA_CONTABIL, C.DESCRICAO, C.CONTA || ' - ' || C.DESCRICAO AS CONTA_CONTABIL")
            << QLatin1String(kContasElegiveis) << QStringLiteral("  AND C.CONTA = :CONTA");
    c.paramByName(QStringLiteral("EMPRESA")).setValue(d.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    c.paramByName(QStringLiteral("CONTA")).setValue(d.fieldByName(QStringLiteral("CONTA")).value());
    c.open();
    // An empty number counts as not found whatever the query returns. For example, with an
    // eligible account 1234 "Frete" whose key is 57, the row takes 57, "Frete" and "1234 - Frete".
    const bool achou = !d.fieldByName(QStringLiteral("CONTA")).isNull() && !c.isEmpty();
    // When nothing was found this gives an invalid variant, so the three assignments below wipe
    // what the previous account left in the row.
    auto valor = [&](const char *campo) { return achou ? c.fieldByName(QLatin1String(campo)).value() : QVariant(); };
    d.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).setValue(valor("CODIGO_CONTA_CONTABIL"));
    d.fieldByName(QStringLiteral("DESCRICAO_CONTA_CONTABIL")).setValue(valor("DESCRICAO"));
    d.fieldByName(QStringLiteral("CONTA_CONTABIL")).setValue(valor("CONTA_CONTABIL"));
    // A refused number is removed together with its key, so the row does not keep a number that
    // points to no account.
    if (!achou)
        d.fieldByName(QStringLiteral("CONTA")).clear();
}

} // namespace kolva::exportorders

/*
 * Fills one page with three sub-tabs that show the same invoice from three queries: forecast
 * expenses, actual expenses taken from incoming notes, and a summary per account. The first list
 * is the one edited here: a button press goes to acao, which opens the dialog on the forecast data
 * set, and the hooks set in the constructor fill a new row and refuse an empty one. When the
 * action ends, however it ends, the three queries are read again, so the summary follows the
 * change. The invoice id is always asked from the shared context, which is held by reference and
 * must outlive this object.
 */
#include "exportorders/invoices/AbaDespesasInvoice.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LevelGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Database function that gives the share of a note's cost falling to the invoice. Both the list of
// actual expenses and the summary insert this name, so their amounts come from the same
// calculation.
const char *const kRateio = "KOLVA_VEN_PKG_INVOICE_RATEIO_DESPESAS_INVOICE";

// The expense grids keep their columns at these widths (the last one does
// not stretch to the grid's edge), so values sit beside their captions.
ui::GridColumn coluna(const char *campo, const char *titulo, int largura)
{
    // Captions carry accents ("Diferença"), so they are decoded as UTF-8; field names are plain
    // ASCII.
    ui::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
    c.width = largura;
    return c;
}

// A money column: the footer adds up the column and uses the same two-decimal format as the cells,
// so the total lines up with the values above it.
ui::GridColumn valor(const char *campo, const char *titulo)
{
    ui::GridColumn c = coluna(campo, titulo, 130);
    c.displayFormat = QStringLiteral(",0.00");
    c.footer = ui::GridColumn::Footer::Sum;
    c.footerFormat = QStringLiteral(",0.00");
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace

// The build order matters: queries first, then the data sources that point to them, then the grids
// that point to the data sources. No query is opened here; that is left to abre, when the invoice
// is known.
AbaDespesasInvoice::AbaDespesasInvoice(QWidget *pagina, ContextoInvoice &contexto) : QObject(pagina), m_contexto(contexto)
{
    // The unique_ptr member keeps ownership and the caller gets the bare pointer, so the public Q_
    // fields are views that live as long as this object.
    auto query = [](std::unique_ptr<db::Query> &q) {
        q = std::make_unique<db::Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        return q.get();
    };
    Q_DespesasPrevisao = query(m_previsao);
    // The CASE leaves CONTA_CONTABIL null for an expense without an account, instead of depending
    // on how the database joins nulls with ' - '. Sorting by account code keeps the rows of one
    // grid group together.
    Q_DespesasPrevisao->sql()
        << QStringLiteral("/*PRG #7309*/ SELECT D.ID_INVOICE_DESPESA_PREVISAO, D.ID_INVOICE, D.CODIGO_EMPRESA, D.CODIGO_CONTA_CONTABIL,")
        << QStringLiteral("  D.DATA_CRIACAO, D.USUARIO_CRIACAO, D.DATA_PREVISAO, D.VALOR,")
        << QStringLiteral("  CASE WHEN C.CODIGO_CONTA_CONTABIL IS NOT NULL THEN C.CONTA || ' - ' || C.DESCRICAO END AS CONTA_CONTABIL,")
        << QStringLiteral("  E.RAZAO_SOCIAL, C.CONTA, C.DESCRICAO AS DESCRICAO_CONTA_CONTABIL")
        << QStringLiteral("FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO D")
        // An expense may be saved without an account: it is listed all the same.
        << QStringLiteral("LEFT JOIN KOLVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = D.CODIGO_CONTA_CONTABIL")
        << QStringLiteral("JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = D.CODIGO_EMPRESA")
        << QStringLiteral("WHERE D.ID_INVOICE = :id_invoice ORDER BY D.CODIGO_CONTA_CONTABIL");
    // CONTA_CONTABIL is an expression and not a table column, so its type and length are stated
    // here.
    Q_DespesasPrevisao->addField(QStringLiteral("DATA_PREVISAO"), db::FieldType::Date);
    Q_DespesasPrevisao->addField(QStringLiteral("CONTA_CONTABIL"), db::FieldType::String, 200);
    m_upd = std::make_unique<db::UpdateSql>();
    // Only columns of the expense table itself are written. RAZAO_SOCIAL and CONTA_CONTABIL come
    // from the joins and are for display.
    m_upd->insertSql() << QStringLiteral("/*PRG #7309*/ INSERT INTO KOLVA_VEN.INVOICE_DESPESA_PREVISAO (ID_INVOICE_DESPESA_PREVISAO, "
                                         "ID_INVOICE, CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL, DATA_CRIACAO, USUARIO_CRIACAO, "
                                         "DATA_PREVISAO, VALOR)")
                       << QStringLiteral("VALUES (:ID_INVOICE_DESPESA_PREVISAO, :ID_INVOICE, :CODIGO_EMPRESA, :CODIGO_CONTA_CONTABIL, "
                                         ":DATA_CRIACAO, :USUARIO_CRIACAO, :DATA_PREVISAO, :VALOR)");
    // The creation date and user are left out on purpose of the SET list: an update keeps the ones
    // stored by the insert. The row is found by the key as it was read (OLD_).
    m_upd->modifySql() << QStringLiteral("/*PRG #7309*/ UPDATE KOLVA_VEN.INVOICE_DESPESA_PREVISAO SET ID_INVOICE = :ID_INVOICE, "
                                         "CODIGO_EMPRESA = :CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, "
                                         "DATA_PREVISAO = :DATA_PREVISAO, VALOR = :VALOR")
                       << QStringLiteral("WHERE ID_INVOICE_DESPESA_PREVISAO = :OLD_ID_INVOICE_DESPESA_PREVISAO");
    m_upd->deleteSql() << QStringLiteral("/*PRG #7309*/ DELETE FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO "
                                         "WHERE ID_INVOICE_DESPESA_PREVISAO = :OLD_ID_INVOICE_DESPESA_PREVISAO");
    Q_DespesasPrevisao->setUpdateObject(m_upd.get());
    Q_DespesasPrevisao->setCachedUpdates(true);
    Q_DespesasPrevisao->setApplyOnPost(true); // written at its post; the dialog's save has nothing left
    // Runs as soon as the new row exists, before the user types anything. The id is drawn at that
    // moment, so an insert that is given up can leave a gap in the numbering.
    Q_DespesasPrevisao->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_INVOICE_DESPESA_PREVISAO"))
            .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("kolva_ven.sq_invoice_despesa_previsao")));
        d.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(m_contexto.ordemCampo("CODIGO_EMPRESA"));
        // This field belongs to the join and is not in the insert statement; it is filled by hand
        // so the new row shows its company before the list is read again.
        d.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(nomeEmpresa());
        d.fieldByName(QStringLiteral("ID_INVOICE")).setValue(m_contexto.idInvoice());
        d.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(core::BuscaUsuarioBanco(sessao()));
        d.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(core::BuscaDataHoraServidor(sessao()));
    };
    // Set at each opening, because reabre closes and opens the query after every action.
    Q_DespesasPrevisao->afterOpen = [](db::DataSet &d) { d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00")); };
    // A forecast without its account and without its amount says nothing:
    // it is not written (one of them alone is kept, to be completed later).
    Q_DespesasPrevisao->beforePost = [this](db::DataSet &d) {
        // One filled field is enough to pass: an account with no amount is posted, and so is an
        // amount of 0 with no account, since 0 is not null. Only when both are null does the code
        // go on to the warning.
        if (!d.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).isNull() || !d.fieldByName(QStringLiteral("VALOR")).isNull())
            return;
        ui::showWarning(QStringLiteral("ATENÇÃO: É necessário informar a Conta Contabil e o Valor da Despesa."));
        // dialogo is null between actions, and a disabled edit cannot take the focus.
        if (dialogo && dialogo->edtContaContabil->isEnabled())
            dialogo->edtContaContabil->setFocus();
        // The exception is what stops the post; the warning above has already told the user why.
        throw rtl::SilentAbort();
    };

    Q_NotasDespesa = query(m_notas);
    // One row per cost line of each linked note, so a note split over two accounts appears under
    // both. A note whose supplier is not found is still listed, and a null share counts as 0.
    Q_NotasDespesa->sql()
        << QStringLiteral("/*PRG #7309*/ SELECT N.CODIGO_EMPRESA, N.NOTA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA, N.DATA_ENTRADA,")
        << QStringLiteral("  F.RAZAO_SOCIAL, COALESCE(%1(NI.ID_INVOICE, NC.CODIGO_CONTA_CONTABIL, N.SEQUENCIAL_NOTA_ENTRADA), 0) AS VALOR,")
               .arg(QLatin1String(kRateio))
        << QStringLiteral("  C.CONTA || ' - ' || C.DESCRICAO AS CONTA_CONTABIL, NC.CODIGO_CONTA_CONTABIL")
        << QStringLiteral("FROM KOLVA_MAT.NOTA_ENTRADA_INVOICE NI")
        << QStringLiteral("JOIN KOLVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = NI.SEQUENCIAL_NOTA_ENTRADA")
        << QStringLiteral("LEFT JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR")
        << QStringLiteral("JOIN KOLVA_MAT.NOTA_ENTRADA_CUSTO NC ON NC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA")
        << QStringLiteral("JOIN KOLVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = NC.CODIGO_CONTA_CONTABIL")
        << QStringLiteral("WHERE NI.ID_INVOICE = :id_invoice ORDER BY NC.CODIGO_CONTA_CONTABIL, N.NOTA_ENTRADA");
    Q_NotasDespesa->addField(QStringLiteral("VALOR"), db::FieldType::Float);
    Q_NotasDespesa->addField(QStringLiteral("DATA_ENTRADA"), db::FieldType::Date);

    Q_Despesas = query(m_resumo);
    // Forecast rows carry 0 as REALIZADO and note rows carry 0 as PREVISTO, so one SUM per account
    // puts both side by side. Forecasts of 100 and 50 with a note share of 180 give 150, 180 and a
    // difference of -30. UNION ALL is needed: a plain UNION would merge two equal forecasts into
    // one. Forecasts without an account drop out here through the inner join, although the first
    // tab lists them.
    Q_Despesas->sql()
        << QStringLiteral("SELECT X.CODIGO_CONTA_CONTABIL, X.CONTA_CONTABIL, SUM(X.PREVISTO) AS PREVISTO, SUM(X.REALIZADO) AS REALIZADO,")
        << QStringLiteral("  SUM(X.PREVISTO) - SUM(X.REALIZADO) AS DIFERENCA FROM (")
        << QStringLiteral("  SELECT D.CODIGO_CONTA_CONTABIL, C.CONTA || ' - ' || C.DESCRICAO AS CONTA_CONTABIL,")
        << QStringLiteral("    COALESCE(D.VALOR, 0) AS PREVISTO, 0 AS REALIZADO")
        << QStringLiteral("  FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO D")
        << QStringLiteral("  JOIN KOLVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = D.CODIGO_CONTA_CONTABIL")
        << QStringLiteral("  WHERE D.ID_INVOICE = :ID_INVOICE")
        << QStringLiteral("  UNION ALL")
        << QStringLiteral("  SELECT NC.CODIGO_CONTA_CONTABIL, C.CONTA || ' - ' || C.DESCRICAO, 0,")
        << QStringLiteral("    COALESCE(%1(NI.ID_INVOICE, NC.CODIGO_CONTA_CONTABIL, NC.SEQUENCIAL_NOTA_ENTRADA), 0)").arg(QLatin1String(kRateio))
        << QStringLiteral("  FROM KOLVA_MAT.NOTA_ENTRADA_INVOICE NI")
        << QStringLiteral("  JOIN KOLVA_MAT.NOTA_ENTRADA_CUSTO NC ON NC.SEQUENCIAL_NOTA_ENTRADA = NI.SEQUENCIAL_NOTA_ENTRADA")
        << QStringLiteral("  JOIN KOLVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = NC.CODIGO_CONTA_CONTABIL")
        << QStringLiteral("  WHERE NI.ID_INVOICE = :ID_INVOICE")
        << QStringLiteral(") X GROUP BY X.CODIGO_CONTA_CONTABIL, X.CONTA_CONTABIL ORDER BY X.CODIGO_CONTA_CONTABIL");
    // The three sums are computed columns, so their type is declared for the grid's totals and
    // formats.
    for (const char *c : {"PREVISTO", "REALIZADO", "DIFERENCA"})
        Q_Despesas->addField(QLatin1String(c), db::FieldType::Float);

    DS_DespesasPrevisao = new db::DataSource(Q_DespesasPrevisao, this);
    DS_DespesasPrevisao->setObjectName(QStringLiteral("DS_DespesasPrevisao"));
    DS_NotasDespesa = new db::DataSource(Q_NotasDespesa, this);
    DS_Despesas = new db::DataSource(Q_Despesas, this);

    auto *raiz = new QVBoxLayout(pagina);
    pgDespesas = new QTabWidget(pagina);
    pgDespesas->setObjectName(QStringLiteral("pgDespesas"));
    raiz->addWidget(pgDespesas);
    auto aba = [this](const char *nome, const char *titulo) { return ui::makeTabPage(pgDespesas, nome, titulo); };
    tsDespesasPrevistas = aba("tsDespesasPrevistas", "Despesas Previstas");
    tsDespesasRealizadas = aba("tsDespesasRealizadas", "Despesas Realizadas");
    tsResumoDespesas = aba("tsResumoDespesas", "Resumo Despesas");
    // Each grid is read-only and grouped by CONTA_CONTABIL, so every query shown through this
    // helper must return that column. Changes go through the dialog.
    auto grade = [](QWidget *pai, const char *nome, db::DataSource *ds, std::vector<ui::GridColumn> colunas, const char *chave) {
        auto *g = new ui::LevelGrid(pai);
        g->setObjectName(QLatin1String(nome));
        g->setLevels({{.source = ds, .columns = std::move(colunas), .keyField = QLatin1String(chave), .readOnly = true}});
        g->setGroupBy({QStringLiteral("CONTA_CONTABIL")}, {QStringLiteral("Conta Contábil")});
        g->view()->header()->setStretchLastSection(false);
        return g;
    };
    grdDespesasPrevistas = grade(tsDespesasPrevistas, "grdDespesasPrevistas", DS_DespesasPrevisao,
                                 {coluna("RAZAO_SOCIAL", "Empresa", 320), coluna("DATA_PREVISAO", "Data Prevista", 110),
                                  valor("VALOR", "Valor")},
                                 "ID_INVOICE_DESPESA_PREVISAO");
    auto *previstas = new QHBoxLayout(tsDespesasPrevistas);
    previstas->addWidget(grdDespesasPrevistas, 1);
    auto *botoes = new QVBoxLayout();
    // The buttons share one handler, and the captured pointer tells acao which was pressed. The
    // inner lambda captures by value because it outlives this constructor. The guard is there
    // because acao can end in an exception, such as the one from beforePost, which must not escape
    // into Qt's event loop.
    auto botao = [&](const char *nome, const char *texto) {
        QToolButton *b = ui::makeSpeedButton(tsDespesasPrevistas, QLatin1String(nome), QString::fromUtf8(texto),
                                             QString::fromUtf8(texto));
        botoes->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { ui::guard([this, b] { acao(b); }); });
        return b;
    };
    btnInserirDespesasPrevisao = botao("btnInserirDespesasPrevisao", "Inclui Item");
    btnAlteraDespesasPrevisao = botao("btnAlteraDespesasPrevisao", "Altera Item");
    btnExcluirDespesasPrevisao = botao("btnExcluirDespesasPrevisao", "Exclui Item");
    botoes->addStretch();
    previstas->addLayout(botoes);
    // A double click presses the change button itself, so it takes the same guarded path.
    connect(grdDespesasPrevistas->view(), &QAbstractItemView::doubleClicked, btnAlteraDespesasPrevisao, &QToolButton::click);

    grdDespesasRealizadas = grade(tsDespesasRealizadas, "grdDespesasRealizadas", DS_NotasDespesa,
                                  {coluna("CODIGO_EMPRESA", "Empresa", 80), coluna("NOTA_ENTRADA", "Nota Entrada", 110),
                                   coluna("DATA_ENTRADA", "Data Entrada", 110), coluna("RAZAO_SOCIAL", "Fornecedor", 320),
                                   valor("VALOR", "Valor")},
                                  "SEQUENCIAL_NOTA_ENTRADA");
    (new QVBoxLayout(tsDespesasRealizadas))->addWidget(grdDespesasRealizadas);
    ui::GridColumn diferenca = valor("DIFERENCA", "Diferença");
    // A negative difference means more was spent than forecast. For 0 or more the returned QColor
    // is invalid, that is, it names no colour.
    diferenca.textColor = [](const QVariant &v) { return centavos(v) < 0 ? QColor(Qt::red) : QColor(); };
    grdResumoDespesas = grade(tsResumoDespesas, "grdResumoDespesas", DS_Despesas,
                              {valor("PREVISTO", "Valor Previsto"), valor("REALIZADO", "Valor Realizado"), diferenca},
                              "CODIGO_CONTA_CONTABIL");
    (new QVBoxLayout(tsResumoDespesas))->addWidget(grdResumoDespesas);
}

AbaDespesasInvoice::~AbaDespesasInvoice()
{
    // The hooks capture this object, so they are removed before the queries are closed and
    // destroyed.
    Q_DespesasPrevisao->afterInsert = Q_DespesasPrevisao->afterOpen = Q_DespesasPrevisao->beforePost = nullptr;
    for (db::Query *q : {Q_DespesasPrevisao, Q_NotasDespesa, Q_Despesas})
        q->close();
}

db::Session &AbaDespesasInvoice::sessao() const
{
    return core::sessaoDataBase();
}

QString AbaDespesasInvoice::nomeEmpresa() const
{
    // The list's current company; the order's company when there is no list.
    const QVariant escolhida = m_contexto.ordem ? m_contexto.ordem->empresa("RAZAO_SOCIAL") : QVariant();
    // A missing order and an order whose company name is null both end in the table lookup below.
    if (!escolhida.isNull())
        return escolhida.toString();
    return core::BuscaCampo(QStringLiteral("KOLVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                            QString(), m_contexto.ordemCampo("CODIGO_EMPRESA"))
        .toString();
}

// Closes the query, sets the invoice and opens it again. Parameters are set by position, so it
// does not matter that the statements spell the name differently or use it twice; a new parameter
// with another meaning would also receive the invoice id.
void AbaDespesasInvoice::reabre(db::Query &q)
{
    q.close();
    // Every statement's parameters are the invoice.
    for (int i = 0; i < q.params().count(); ++i)
        q.params()[i].setValue(m_contexto.idInvoice());
    q.open();
}

void AbaDespesasInvoice::abre()
{
    for (db::Query *q : {Q_DespesasPrevisao, Q_NotasDespesa, Q_Despesas})
        reabre(*q);
    for (ui::LevelGrid *g : {grdDespesasRealizadas, grdResumoDespesas})
        g->view()->expandAll();
    // acao reloads through reabre and not through this method, so an action does not switch the
    // visible sub-tab.
    pgDespesas->setCurrentWidget(tsDespesasPrevistas);
}

void AbaDespesasInvoice::acao(QToolButton *botao)
{
    // The dialog works on the open data set, so a press that comes before the tab was loaded loads
    // it first.
    if (!Q_DespesasPrevisao->active())
        abre();
    auto dialogoDaAcao = std::make_unique<TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao>(DS_DespesasPrevisao, nomeEmpresa(),
                                                                                                 m_contexto.dono);
    // Set before the dialog runs, because beforePost uses it to send the focus back to the account
    // field.
    dialogo = dialogoDaAcao.get();
    // Cleanup for every way out of acao: the early return, the normal end and an exception. It
    // must be declared after dialogoDaAcao, so that it is destroyed first, while its reference is
    // still valid.
    struct Sempre {
        AbaDespesasInvoice *aba;
        std::unique_ptr<TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao> &d;
        ~Sempre()
        {
            aba->dialogo = nullptr;
            // The dialog goes before the reload, so it is no longer attached when its data set is
            // closed.
            d.reset();
            // An exception leaving a destructor would end the program, so a failed reload is
            // swallowed. A failure in one query also skips the queries after it and the refresh of
            // the invoice's situation.
            try {
                for (db::Query *q : {aba->Q_DespesasPrevisao, aba->Q_NotasDespesa, aba->Q_Despesas})
                    aba->reabre(*q);
                aba->m_contexto.carregaSituacaoInvoice();
            } catch (...) {
            }
        }
    } sempre{this, dialogoDaAcao};
    if (m_contexto.osgtBloqueiaInvoice()) {
        // Whatever was pressed, the current expense is only shown.
        dialogo->somenteConsulta();
        // With an empty list there is no current expense, so the dialog is not run.
        if (!Q_DespesasPrevisao->isEmpty())
            dialogo->AlteraRegistro(*Q_DespesasPrevisao);
        return;
    }
    // Inserting is the one action that needs no current row; changing and deleting do nothing on
    // an empty list.
    if (botao == btnInserirDespesasPrevisao)
        dialogo->NovoRegistro(*Q_DespesasPrevisao);
    else if (botao == btnAlteraDespesasPrevisao) {
        if (!Q_DespesasPrevisao->isEmpty())
            dialogo->AlteraRegistro(*Q_DespesasPrevisao);
    } else if (botao == btnExcluirDespesasPrevisao) {
        if (!Q_DespesasPrevisao->isEmpty())
            dialogo->ExcluiRegistro(*Q_DespesasPrevisao, true, 0);
    }
}

} // namespace kolva::exportorders

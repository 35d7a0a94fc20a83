/*
 * Runs a master and detail view over five queries: abre() opens the payment orders linked to the
 * sales order, and the key of the current one feeds three detail queries.
 * ReabreDetalhesOrdemPagamento() is the single refresh of those details, reached from a cursor
 * move, from a grid click and from abre() itself. The totals per bank history depend on the sales
 * order alone, so mostra() reads them apart from that chain. The amounts in the summary labels are
 * copied from a MemTable held by reference, which has to be filled before abre() for them to show
 * anything. m_queries owns the queries, and the public query pointers only refer to them.
 */
#include "exportorders/finance/AbaOrdensPagamento.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LevelGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Joins number and digit, so account 1234 with digit 5 reads 1234-5, and 1234-0 when the digit is
// null. The CASE keeps the whole text null when the left join found no account, instead of
// building a value from empty parts. A query that uses this expression must give the account table
// the alias CC.
const char *const kContaCorrente = "CASE WHEN CC.ID_CONTA_CORRENTE IS NULL THEN NULL ELSE CC.NUMERO_CONTA || '-' || COALESCE(CC.DIGITO, '0') END";
// Needs the alias E in the query. A movement whose history has no type falls into the ELSE and
// gets an empty text. The results have at most three characters, which is the size declared for
// DESC_TIPO_ESPECIE in the constructor.
const char *const kTipoEspecie = "CASE E.TIPO WHEN 'D' THEN 'DEB' WHEN 'C' THEN 'CRE' ELSE '' END";

// The two flags are independent: valor sets the two-decimal mask and right alignment of the cells,
// soma adds a summed footer with a mask of its own. Titles are decoded as UTF-8 because they carry
// accents, while field names are plain ASCII and go through Latin-1.
ui::GridColumn coluna(const char *campo, const char *titulo, bool valor = false, bool soma = false, int largura = 0)
{
    ui::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
    c.width = largura;
    if (valor) {
        c.displayFormat = QStringLiteral(",0.00");
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    if (soma) {
        c.footer = ui::GridColumn::Footer::Sum;
        c.footerFormat = QStringLiteral(",0.00");
    }
    return c;
}

} // namespace

// The page becomes the QObject parent and deletes this object along with itself. contexto and
// resumo are kept as references, so both must stay alive for as long as the tab is used.
AbaOrdensPagamento::AbaOrdensPagamento(QWidget *pagina, ContextoOrdemVenda &contexto, db::MemTable &resumo)
    : QObject(pagina), m_contexto(contexto), m_resumo(resumo)
{
    // Returns a plain pointer to a query owned by m_queries. As the vector holds unique_ptr, its
    // growth moves the owners and not the queries, so pointers handed out earlier stay valid.
    auto query = [this](QStringList linhas) {
        m_queries.push_back(std::make_unique<db::Query>());
        db::Query *q = m_queries.back().get();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        for (const QString &l : linhas)
            q->sql() << l;
        return q;
    };
    // A payment order counts as linked when one of its items or one of its movements names the
    // sales order. Since the UNION sits inside an IN, an order with two items and a movement is
    // still listed once. The 5 and 7 in ORDER BY are positions in the select list, the currency
    // description and the account number, so adding or moving a column before them changes the
    // sorting.
    Q_OrdensPagamento = query(
        {QStringLiteral("SELECT P.DATA, P.NUMERO_ORDEM_PAGAMENTO, P.CODIGO_BANCO, B.NOME AS DESCRICAO_BANCO,"),
         QStringLiteral("  IX.CIFRA || ' - ' || IX.DESCRICAO_MOEDA AS DESCRICAO_MOEDA, P.VALOR, ") + QLatin1String(kContaCorrente)
             + QStringLiteral(" AS NUMERO_CONTA,"),
         QStringLiteral("  CC.NOME AS NOME_CONTA_CORRENTE, P.ID_ORDEM_PAGAMENTO, IX.CIFRA"),
         QStringLiteral("FROM KOLVA_FIN.ORDEM_PAGAMENTO P"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.BANCO B ON B.CODIGO_BANCO = P.CODIGO_BANCO"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.INDICE IX ON IX.CODIGO_INDICE = P.CODIGO_INDICE"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = P.ID_CONTA_CORRENTE"),
         QStringLiteral("WHERE P.ID_ORDEM_PAGAMENTO IN (SELECT ID_ORDEM_PAGAMENTO FROM KOLVA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
         QStringLiteral("  UNION SELECT ID_ORDEM_PAGAMENTO FROM KOLVA_FIN.ORDEM_PAGAMENTO_MOVIMENTO WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA)"),
         QStringLiteral("ORDER BY P.DATA, P.NUMERO_ORDEM_PAGAMENTO, P.CODIGO_BANCO, B.NOME, 5, P.VALOR, 7, CC.NOME")});
    // NUMERO_CONTA is an expression, not a table column, so its type and size are stated here. The
    // same goes for the other fields added below.
    Q_OrdensPagamento->addField(QStringLiteral("NUMERO_CONTA"), db::FieldType::String, 30);
    // The left join keeps items not bound to an invoice, with an empty invoice number. A null TIPO
    // stays null, 'A' becomes Adiantamento and any other value becomes Saldo.
    qryOPInvoice = query(
        {QStringLiteral("SELECT I.NUMERO_INVOICE, OI.ID_INVOICE, OI.ID_ORDEM_VENDA, OI.TIPO, OI.ID_ORDEM_PAGAMENTO, OI.ID_ORDEM_PAGAMENTO_ITEM,"),
         QStringLiteral("  OI.VALOR_VINCULADO AS VALOR_VINCULADO_INVOICE,"),
         QStringLiteral("  CASE WHEN OI.TIPO IS NULL THEN NULL WHEN OI.TIPO = 'A' THEN 'Adiantamento' ELSE 'Saldo' END AS DESCRICAO_CLASSE"),
         QStringLiteral("FROM KOLVA_FIN.ORDEM_PAGAMENTO_ITEM OI LEFT JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = OI.ID_INVOICE"),
         QStringLiteral("WHERE OI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND OI.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO"),
         QStringLiteral("ORDER BY I.NUMERO_INVOICE, OI.TIPO, OI.VALOR_VINCULADO")});
    qryOPInvoice->addField(QStringLiteral("DESCRICAO_CLASSE"), db::FieldType::String, 20);
    // Reads the contract links of all the items of the payment order in one go, not item by item.
    // ID_ORDEM_PAGAMENTO_ITEM must stay in the select list, because the level grid uses it to
    // place each link under its item.
    qryInvoiceContrato = query(
        {QStringLiteral("SELECT OI.ID_INVOICE, OC.ID_ORDEM_PAGAMENTO_ITEM, OI.ID_ORDEM_VENDA, OI.ID_ORDEM_PAGAMENTO, C.NUMERO_CONTRATO,"),
         QStringLiteral("  OC.ID_ORDEM_PAGAMENTO_CONTRATO, OC.VALOR_VINCULADO AS VALOR_VINCULADO_CONTRATO"),
         QStringLiteral("FROM KOLVA_FIN.ORDEM_PAGAMENTO_CONTRATO OC"),
         QStringLiteral("JOIN KOLVA_FIN.ORDEM_PAGAMENTO_ITEM OI ON OI.ID_ORDEM_PAGAMENTO_ITEM = OC.ID_ORDEM_PAGAMENTO_ITEM"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.CONTRATO_CAMBIO C ON C.ID_CONTRATO_CAMBIO = OC.ID_CONTRATO_CAMBIO"),
         QStringLiteral("WHERE OI.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND OI.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO"),
         QStringLiteral("ORDER BY OC.ID_ORDEM_PAGAMENTO_CONTRATO")});
    // The bank movement is an inner join, since date and account come from it. History, type and
    // account are left joins, so a movement lacking one of them is still listed with that column
    // empty.
    qryMovimentacaoFinanceira = query(
        {QStringLiteral("SELECT M.ID_ORDEM_PAGAMENTO, H.CODIGO_HISTORICO, H.DESCRICAO AS DESC_HISTORICO, E.TIPO, ")
             + QLatin1String(kTipoEspecie) + QStringLiteral(" AS DESC_TIPO_ESPECIE,"),
         QStringLiteral("  MB.DATA, ") + QLatin1String(kContaCorrente) + QStringLiteral(" AS NUMERO_CONTA, M.VALOR, M.TIPO AS TIPO_MOVIMENTO"),
         QStringLiteral("FROM KOLVA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M"),
         QStringLiteral("JOIN KOLVA_FIN.MOVIMENTO_BANCARIO MB ON MB.ID_MOVIMENTO_BANCARIO = M.ID_MOVIMENTO_BANCARIO"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO = M.CODIGO_HISTORICO_BANCARIO"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.CONTA_CORRENTE CC ON CC.ID_CONTA_CORRENTE = MB.ID_CONTA_CORRENTE"),
         QStringLiteral("WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND M.ID_ORDEM_PAGAMENTO = :ID_ORDEM_PAGAMENTO"),
         QStringLiteral("ORDER BY M.ID_ORDEM_PAGAMENTO, H.DESCRICAO, E.TIPO")});
    qryMovimentacaoFinanceira->addField(QStringLiteral("NUMERO_CONTA"), db::FieldType::String, 30);
    // Sums over all payment orders of the sales order, so it takes no ID_ORDEM_PAGAMENTO and isn't
    // reopened when the current payment order changes. Movements of 100 and 50 under the same
    // history come out as one line of 150.
    qryResumoFinanceiroHistorico = query(
        {QStringLiteral("SELECT M.CODIGO_HISTORICO_BANCARIO, H.CODIGO_HISTORICO, H.DESCRICAO AS DESC_HISTORICO, E.TIPO, ")
             + QLatin1String(kTipoEspecie) + QStringLiteral(" AS DESC_TIPO_ESPECIE,"),
         QStringLiteral("  SUM(M.VALOR) AS VALOR"),
         QStringLiteral("FROM KOLVA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO = M.CODIGO_HISTORICO_BANCARIO"),
         QStringLiteral("LEFT JOIN KOLVA_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO"),
         QStringLiteral("WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
         QStringLiteral("GROUP BY M.CODIGO_HISTORICO_BANCARIO, H.CODIGO_HISTORICO, H.DESCRICAO, E.TIPO"),
         QStringLiteral("ORDER BY H.DESCRICAO, E.TIPO")});
    qryResumoFinanceiroHistorico->addField(QStringLiteral("VALOR"), db::FieldType::Float);
    qryResumoFinanceiroHistorico->addField(QStringLiteral("DESC_TIPO_ESPECIE"), db::FieldType::String, 3);
    qryMovimentacaoFinanceira->addField(QStringLiteral("DESC_TIPO_ESPECIE"), db::FieldType::String, 3);

    auto *raiz = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout();
    pnlResumoFinanceiroOP = new QGroupBox(QStringLiteral(" Resumo Financeiro "), pagina);
    pnlResumoFinanceiroOP->setObjectName(QStringLiteral("pnlResumoFinanceiroOP"));
    auto *gr = new QGridLayout(pnlResumoFinanceiroOP);
    // The label pointers are taken by reference, so each call fills two members of the class. The
    // caption is left without text here because it includes the currency, which abre() knows only
    // after reading the payment orders.
    auto par = [&](int linha, QLabel *&titulo, QLabel *&valor, const char *nome) {
        titulo = new QLabel(pnlResumoFinanceiroOP);
        valor = new QLabel(pnlResumoFinanceiroOP);
        valor->setObjectName(QLatin1String(nome));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gr->addWidget(titulo, linha, 0);
        gr->addWidget(valor, linha, 1);
    };
    par(0, lblAdiantamentos, lblValorAdiantamentos, "lblValorAdiantamentos");
    par(1, lblSaldoBalance, lblValorSaldoBalance, "lblValorSaldoBalance");
    par(2, lblMovDebito, lblValorMovDebito, "lblValorMovDebito");
    par(3, lblMovCredito, lblValorMovCredito, "lblValorMovCredito");
    par(4, lblTotalLiquido, lblValorTotalLiquido, "lblValorTotalLiquido");
    grdResumoHistorico = new ui::DbGrid(pnlResumoFinanceiroOP);
    grdResumoHistorico->setObjectName(QStringLiteral("grdResumoHistorico"));
    grdResumoHistorico->setReadOnly(true);
    grdResumoHistorico->setDataSource(new db::DataSource(qryResumoFinanceiroHistorico, this),
                                      {coluna("DESC_HISTORICO", "Histórico", false, false, 220), coluna("DESC_TIPO_ESPECIE", "Tipo"),
                                       coluna("VALOR", "Valor", true)});
    // The label pairs take rows 0 to 4 of the first two columns. The history grid stands beside
    // them in column 2 over rows 0 to 5, and the stretch below gives it the spare width.
    gr->addWidget(grdResumoHistorico, 0, 2, 6, 1);
    gr->setColumnStretch(2, 1);
    topo->addWidget(pnlResumoFinanceiroOP, 2);
    auto *gOrdens = new QGroupBox(QStringLiteral(" Ordem Pagamento "), pagina);
    grdOrdensPagamento = new ui::DbGrid(gOrdens);
    grdOrdensPagamento->setObjectName(QStringLiteral("grdOrdensPagamento"));
    grdOrdensPagamento->setReadOnly(true);
    // The order of this list matters: mostra() hides the account column by its index, 4 counted
    // from 0. Inserting a column before NUMERO_CONTA means changing that index too.
    grdOrdensPagamento->setDataSource(new db::DataSource(Q_OrdensPagamento, this),
                                      {coluna("DATA", "Data"), coluna("NUMERO_ORDEM_PAGAMENTO", "Número"),
                                       coluna("CODIGO_BANCO", "Banco Recebedor"), coluna("DESCRICAO_BANCO", "Nome", false, false, 170),
                                       coluna("NUMERO_CONTA", "Conta Corrente"), coluna("DESCRICAO_MOEDA", "Moeda"),
                                       coluna("VALOR", "Valor", true, true)});
    (new QVBoxLayout(gOrdens))->addWidget(grdOrdensPagamento);
    topo->addWidget(gOrdens, 3);
    raiz->addLayout(topo, 1);
    auto *baixo = new QHBoxLayout();
    auto *gMov = new QGroupBox(QStringLiteral(" Movimentações Financeiras"), pagina);
    grdMovimentacaoFinanceira = new ui::DbGrid(gMov);
    grdMovimentacaoFinanceira->setObjectName(QStringLiteral("grdMovimentacaoFinanceira"));
    grdMovimentacaoFinanceira->setReadOnly(true);
    grdMovimentacaoFinanceira->setDataSource(new db::DataSource(qryMovimentacaoFinanceira, this),
                                             {coluna("DESC_HISTORICO", "Histórico", false, false, 220), coluna("DESC_TIPO_ESPECIE", "Tipo"),
                                              coluna("DATA", "Data"), coluna("NUMERO_CONTA", "Conta"), coluna("VALOR", "Valor", true)});
    (new QVBoxLayout(gMov))->addWidget(grdMovimentacaoFinanceira);
    baixo->addWidget(gMov, 1);
    auto *gInv = new QGroupBox(QStringLiteral(" Invoice "), pagina);
    grdOPInvoice = new ui::LevelGrid(gInv);
    grdOPInvoice->setObjectName(QStringLiteral("grdOPInvoice"));
    // Two levels in one grid: invoice items, and under each its contract links. The masterField of
    // the second level names the same column as the keyField of the first, and that match decides
    // under which item a link appears. Each level sums its own amounts.
    grdOPInvoice->setLevels({{.source = new db::DataSource(qryOPInvoice, this),
                              .columns = {coluna("NUMERO_INVOICE", "Invoice"), coluna("DESCRICAO_CLASSE", "Classe"),
                                          coluna("VALOR_VINCULADO_INVOICE", "Valor Vinculado", true, true)},
                              .keyField = QStringLiteral("ID_ORDEM_PAGAMENTO_ITEM"),
                              .readOnly = true},
                             {.source = new db::DataSource(qryInvoiceContrato, this),
                              .columns = {coluna("NUMERO_CONTRATO", "Número Contrato Câmbio"),
                                          coluna("VALOR_VINCULADO_CONTRATO", "Valor Vinculado", true, true)},
                              .keyField = QStringLiteral("ID_ORDEM_PAGAMENTO_CONTRATO"),
                              .masterField = QStringLiteral("ID_ORDEM_PAGAMENTO_ITEM"),
                              .readOnly = true}});
    (new QVBoxLayout(gInv))->addWidget(grdOPInvoice);
    baixo->addWidget(gInv, 1);
    raiz->addLayout(baixo, 1);

    // A click on the row that is already current moves no cursor and so triggers no scroll event.
    // This connection makes such a click reload the details as well.
    connect(grdOrdensPagamento, &QAbstractItemView::clicked, this, [this] { ui::guard([this] { ReabreDetalhesOrdemPagamento(); }); });
    // Follows changes of the current row that don't come from a click, such as the arrow keys. The
    // lambda captures this, which is why the destructor has to remove it.
    Q_OrdensPagamento->afterScroll = [this](db::DataSet &) { ReabreDetalhesOrdemPagamento(); };
}

// The queries live in m_queries and are still intact while this body runs; they are destroyed only
// after it.
AbaOrdensPagamento::~AbaOrdensPagamento()
{
    // Removed before any query is closed. A scroll event raised during the shutdown would
    // otherwise reopen the detail queries that the loop below is closing.
    Q_OrdensPagamento->afterScroll = nullptr;
    for (auto &q : m_queries)
        q->close();
}

// Read from the editor's row at each call and not kept, so every reopening uses the order that is
// current at that moment. MainTable is used without a check and must be set.
QVariant AbaOrdensPagamento::idOrdem() const
{
    return m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
}

// The flag governs only what is visible. The summary per history is read in both cases, even when
// the panel that holds its grid is hidden.
void AbaOrdensPagamento::mostra(bool controleFinanceiro)
{
    m_controleFinanceiro = controleFinanceiro;
    pnlResumoFinanceiroOP->setVisible(controleFinanceiro);
    // Index into the column list given to grdOrdensPagamento in the constructor: date 0, number 1,
    // bank code 2, bank name 3, account 4.
    grdOrdensPagamento->setColumnHidden(4, !controleFinanceiro); // "Conta Corrente"
    // Closed first so that the new order's key takes effect with the open() that follows. The
    // other queries of this class are reread in the same way.
    qryResumoFinanceiroHistorico->close();
    qryResumoFinanceiroHistorico->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem());
    qryResumoFinanceiroHistorico->open();
    qryResumoFinanceiroHistorico->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
}

// The payment orders come first, because the captions take their currency from them and the
// details take their key from the current row.
void AbaOrdensPagamento::abre()
{
    Q_OrdensPagamento->close();
    Q_OrdensPagamento->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem());
    Q_OrdensPagamento->open();
    Q_OrdensPagamento->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    // The currency is that of the first row in the query's order, and one symbol serves all five
    // captions. With USD the first one reads "Adiantamentos (USD)"; with no payment orders the
    // parentheses stay empty.
    const QString cifra = Q_OrdensPagamento->isEmpty() ? QString() : Q_OrdensPagamento->fieldByName(QStringLiteral("CIFRA")).asString();
    lblAdiantamentos->setText(QStringLiteral("Adiantamentos (") + cifra + QLatin1Char(')'));
    lblSaldoBalance->setText(QStringLiteral("Saldo (Balance) (") + cifra + QLatin1Char(')'));
    lblMovDebito->setText(QStringLiteral("Movimentações Débito (") + cifra + QLatin1Char(')'));
    lblMovCredito->setText(QStringLiteral("Movimentações Crédito (") + cifra + QLatin1Char(')'));
    lblTotalLiquido->setText(QStringLiteral("Total Líquido (") + cifra + QLatin1Char(')'));
    preencheResumo();
    // Called explicitly, without relying on a scroll event from open(). With an empty list this
    // call is what replaces the previous order's details.
    ReabreDetalhesOrdemPagamento();
}

// Reads the current row of the shared summary table and changes nothing in it.
void AbaOrdensPagamento::preencheResumo()
{
    // When the table is closed or has no rows the labels become blank, not 0.00, so a missing
    // summary can be told from a real zero. It also keeps fieldByName() from being called on a
    // table that isn't open.
    const bool temResumo = m_resumo.active() && !m_resumo.isEmpty();
    auto valor = [&](const char *c) {
        // The mask ends in a space, which keeps the right-aligned figure off the edge of the
        // label.
        return temResumo ? rtl::FormatFloat(QStringLiteral(",0.00 "), m_resumo.fieldByName(QLatin1String(c)).asFloat()) : QString();
    };
    lblValorAdiantamentos->setText(valor("VALOR_ADTO_RECEBIDO"));
    lblValorSaldoBalance->setText(valor("VALOR_SLD_RECEBIDO"));
    lblValorMovDebito->setText(valor("VALOR_MOV_DEBITO"));
    lblValorMovCredito->setText(valor("VALOR_MOV_CREDITO"));
    lblValorTotalLiquido->setText(valor("VALOR_TOTAL_LIQUIDO_OP"));
}

// May be called at any time, even before the payment orders were opened, since the key falls back
// to 0. It runs three queries for each change of row.
void AbaOrdensPagamento::ReabreDetalhesOrdemPagamento()
{
    // Without a current payment order the key is 0, which finds nothing as long as no payment
    // order has that key. The details are still opened with it, so their grids are emptied instead
    // of keeping the rows of the order shown before.
    const QVariant op = Q_OrdensPagamento->active() && !Q_OrdensPagamento->isEmpty()
                            ? Q_OrdensPagamento->fieldByName(QStringLiteral("ID_ORDEM_PAGAMENTO")).value()
                            : QVariant(0);
    // The three queries name their parameters alike, so one loop serves them all. Both keys are
    // needed: a payment order can cover several sales orders, and only the part of this one is to
    // be listed.
    for (db::Query *q : {qryOPInvoice, qryInvoiceContrato, qryMovimentacaoFinanceira}) {
        q->close();
        q->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem());
        q->paramByName(QStringLiteral("ID_ORDEM_PAGAMENTO")).setValue(op);
        q->open();
    }
    qryOPInvoice->fieldByName(QStringLiteral("VALOR_VINCULADO_INVOICE")).setDisplayFormat(QStringLiteral(",0.00"));
    qryInvoiceContrato->fieldByName(QStringLiteral("VALOR_VINCULADO_CONTRATO")).setDisplayFormat(QStringLiteral(",0.00"));
    qryMovimentacaoFinanceira->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    // Done last, once both levels have their new rows, so that the contract links are visible
    // without opening each item by hand.
    grdOPInvoice->view()->expandAll();
}

} // namespace kolva::exportorders

/*
 * Fills the finance page of a sales order with its linked exchange-contract movements, a planned
 * and received summary, payable titles and discounts. The constructor builds the queries, data
 * sources and widgets but opens nothing; abre() then binds the current order from the shared
 * context and loads each block, and must run again when that order or its amounts change. The
 * contract query also yields the total linked, which abre() sets against the invoice value
 * supplied by a callback to show the balance. Grids follow their data sources, while the summary
 * and balance labels are plain text that changes when abre() rewrites it.
 */
#include "exportorders/finance/AbaFinanceiro.h"

#include "core/Kolva.h"
#include "exportorders/finance/DescontosOrdem.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/ResumoFinanceiro.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/DbGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Shared FROM and WHERE of the contract query, used once for its rows and once inside the
// subselect that totals them, so both cover the same movements. The constructor inserts one more
// join by searching for a line break followed by WHERE; if that break goes, the replacement finds
// nothing and alias R is left undefined in the SQL.
const char *const kVinculos =
    "FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M\n"
    "JOIN KOLVA_FIN.CONTRATO_CAMBIO C ON C.ID_CONTRATO_CAMBIO = M.ID_CONTRATO_CAMBIO\n"
    "JOIN KOLVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO\n"
    "JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = M.ID_INVOICE\n"
    "WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA";

// Giving a format also right-aligns the column, so text columns pass nullptr even when they need a
// width. The footer of a summed column has its own fixed format, whatever the cells use.
ui::GridColumn coluna(const char *campo, const char *titulo, const char *formato = nullptr, bool soma = false, int largura = 0)
{
    ui::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
    c.width = largura;
    if (formato) {
        c.displayFormat = QLatin1String(formato);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    if (soma) {
        c.footer = ui::GridColumn::Footer::Sum;
        c.footerFormat = QStringLiteral(",0.00");
    }
    return c;
}

// The default format ends in a blank, which keeps the right-aligned summary figures off the edge
// of their labels; the totals under the contract grid pass a format without it.
QString dinheiroTexto(double v, const char *formato = ",0.00 ")
{
    return rtl::FormatFloat(QLatin1String(formato), v);
}

} // namespace

// The page is the QObject parent and so deletes this object with itself. The context is used again
// on each load and must outlive the tab. The invoice callback may be empty, in which case abre()
// counts the invoices as zero.
AbaFinanceiro::AbaFinanceiro(QWidget *pagina, ContextoOrdemVenda &contexto, QWidget *dono, std::function<double()> valorInvoices)
    : QObject(pagina), m_contexto(contexto), m_valorInvoices(std::move(valorInvoices))
{
    m_contratos = std::make_unique<db::Query>();
    Q_ContratoCambio = m_contratos.get();
    Q_ContratoCambio->setDatabaseName(QStringLiteral("Data_Base"));
    // One row per movement, or per receipt where a movement has several, because the left join on
    // R also keeps movements without a receipt. In the total's subselect the inner alias M hides
    // the outer one, so the sum covers the whole order and repeats on each row. The exchange
    // variation is the amount received less the movement at the contract rate: 1000 at 5.20 is
    // 5200, so a receipt of 5350 gives 150.00. A movement without its own date shows its creation
    // date.
    Q_ContratoCambio->sql()
        << QStringLiteral("--PRG# 7313")
        << QStringLiteral("SELECT COALESCE(M.DATA_MOVIMENTO, M.DATA_CRIACAO) AS DATA_MOVIMENTO, I.NUMERO_INVOICE, M.ID_INVOICE, M.VALOR,")
        << QStringLiteral("  M.ADIANTAMENTO, C.NUMERO_CONTRATO, C.VALOR_CAMBIO AS VALOR_TAXA, ROUND(M.VALOR * C.VALOR_CAMBIO, 6) AS VALOR_REAIS,")
        << QStringLiteral("  B.NOME AS NOME_BANCO, (SELECT SUM(M.VALOR) ") + QString::fromUtf8(kVinculos).replace(u'\n', u' ')
               + QStringLiteral(") AS VALOR_TOTAL_APLICADO,")
        << QStringLiteral("  M.DATA_LIQUIDACAO, CASE WHEN M.DATA_LIQUIDACAO IS NULL THEN 0 ELSE M.VALOR END AS VALOR_LIQUIDACAO_MOV,")
        << QStringLiteral("  ROUND(M.VALOR * C.VALOR_CAMBIO, 6) AS VALOR_ORIGINAL,")
        << QStringLiteral("  KOLVA_FIN_PKG_RECEBIMENTO_FATURA_VALOR_RECEBIMENTO_MOEDA(R.ID_RECEBIMENTO_FATURA) AS VALOR_LIQUIDACAO_MOEDA,")
        << QStringLiteral("  ROUND(KOLVA_FIN_PKG_RECEBIMENTO_FATURA_VALOR_RECEBIMENTO_MOEDA(R.ID_RECEBIMENTO_FATURA) - M.VALOR * C.VALOR_CAMBIO, 2)"
                          " AS VARIACAO_CAMBIO")
        << QString::fromUtf8(kVinculos).replace(QStringLiteral("\nWHERE"), QStringLiteral(
               "\nLEFT JOIN KOLVA_FIN.RECEBIMENTO_FATURA R ON R.ID_MOVIMENTO_CONTRATO_CAMBIO = M.ID_MOVIMENTO_CONTRATO_CAMBIO\nWHERE"))
        << QStringLiteral("ORDER BY I.NUMERO_INVOICE, COALESCE(M.DATA_MOVIMENTO, M.DATA_CRIACAO)");
    Q_ContratoCambio->addField(QStringLiteral("DATA_MOVIMENTO"), db::FieldType::Date);
    for (const char *c : {"VALOR_REAIS", "VALOR_TOTAL_APLICADO", "VALOR_LIQUIDACAO_MOV", "VALOR_ORIGINAL", "VALOR_LIQUIDACAO_MOEDA",
                          "VARIACAO_CAMBIO"})
        Q_ContratoCambio->addField(QLatin1String(c), db::FieldType::Float);
    // Runs inside each open(), so formats and mask are in place again after every reload. It
    // captures this, which is why the destructor detaches it before anything else.
    Q_ContratoCambio->afterOpen = [this](db::DataSet &d) {
        for (const char *c : {"VALOR", "VALOR_TOTAL_APLICADO", "VALOR_REAIS"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00"));
        d.fieldByName(QStringLiteral("VALOR_TAXA")).setDisplayFormat(QStringLiteral(",0.0000"));
        // The contract number's mask is a setting of the company on the order, so it is looked up
        // again at each open in case the order now belongs to another company. A null setting
        // turns into an empty mask.
        db::Params p;
        p.add(QStringLiteral("EMPRESA")).setValue(m_contexto.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        d.fieldByName(QStringLiteral("NUMERO_CONTRATO"))
            .setEditMask(sessao()
                             .scalar(QStringLiteral("SELECT MASCARA_CONTRATO_CAMBIO FROM KOLVA_VEN.PARAMETRO_EXPORTACAO "
                                                    "WHERE CODIGO_EMPRESA = :EMPRESA"),
                                     p)
                             .toString()
                             .trimmed());
    };

    // The summary lives in a memory table that is laid out once here; abreResumo() later fills it
    // with calculated figures, so no SQL is bound to it.
    m_resumo = std::make_unique<db::MemTable>();
    Q_ResumoFinanceiro = m_resumo.get();
    preparaResumoFinanceiro(*Q_ResumoFinanceiro);

    m_titulos = std::make_unique<db::Query>();
    Q_TitulosPagarJurosContrato = m_titulos.get();
    Q_TitulosPagarJurosContrato->setDatabaseName(QStringLiteral("Data_Base"));
    // Titles are picked by order and by having at least one payment transaction with a matching
    // receive/pay transaction, not by kind of title; one without such a transaction does not
    // appear. The payee is the client when the title carries a client code, otherwise the
    // supplier. Besides the order, :HOJE must be set before opening, since it dates the index
    // value used for titles in another currency.
    Q_TitulosPagarJurosContrato->sql()
        << QStringLiteral("SELECT T.SEQUENCIAL_TITULO AS SEQUENCIAL_TITULO_PAGAR, ET.DESCRICAO AS DESCRICAO_ESPECIE_TITULO, T.NUMERO_TITULO, T.CODIGO_FORNECEDOR,")
        << QStringLiteral("  CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.RAZAO_SOCIAL ELSE CL.RAZAO_SOCIAL END AS RAZAO_SOCIAL_FORNECEDOR,")
        << QStringLiteral("  T.CODIGO_EMPRESA, IX.DESCRICAO_MOEDA AS MOEDA, T.VALOR,")
        << QStringLiteral("  ROUND(CASE WHEN T.CODIGO_INDICE IS NULL OR T.CODIGO_INDICE = (SELECT MOEDA_NACIONAL FROM KOLVA.CONFIG_KOLVA LIMIT 1)")
        << QStringLiteral("    THEN KOLVA_FIN_PKG_TITULO_PAGAR_VALOR_ABERTO(T.SEQUENCIAL_TITULO)")
        << QStringLiteral("    ELSE KOLVA_FIN_PKG_TITULO_PAGAR_VALOR_ABERTO(T.SEQUENCIAL_TITULO) / KOLVA_FIN_VALOR_INDICE(T.CODIGO_INDICE, :HOJE)"
                          " END, 2) AS VALOR_ABERTO,")
        << QStringLiteral("  (SELECT SUM(TT.VALOR_LIQUIDO) FROM KOLVA_FIN.TRANSACAO_TITULO_PAGAR TT")
        << QStringLiteral("    WHERE TT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO) AS VALOR_LIQUIDADO")
        << QStringLiteral("FROM KOLVA_FIN.TITULO_PAGAR T")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.ESPECIE_TITULO ET ON ET.CODIGO_ESPECIE_TITULO = T.CODIGO_ESPECIE_TITULO")
        << QStringLiteral("LEFT JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE")
        << QStringLiteral("WHERE T.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND EXISTS (SELECT 1 FROM KOLVA_FIN.TRANSACAO_TITULO_PAGAR TT")
        << QStringLiteral("  JOIN KOLVA_FIN.TRANSACAO_RECEBER_PAGAR TR ON TR.ID_TRANSACAO = TT.ID_TRANSACAO")
        << QStringLiteral("  WHERE TT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO)")
        << QStringLiteral("ORDER BY T.SEQUENCIAL_TITULO");
    for (const char *c : {"VALOR_ABERTO", "VALOR_LIQUIDADO"})
        Q_TitulosPagarJurosContrato->addField(QLatin1String(c), db::FieldType::Float);

    DS_ContratoCambio = new db::DataSource(Q_ContratoCambio, this);
    DS_ResumoFinanceiro = new db::DataSource(Q_ResumoFinanceiro, this);
    DS_TitulosPagarJurosContrato = new db::DataSource(Q_TitulosPagarJurosContrato, this);

    auto *raiz = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout();
    auto *gContratos = new QGroupBox(QStringLiteral(" Contratos de Câmbio Vinculados "), pagina);
    auto *vContratos = new QVBoxLayout(gContratos);
    grdContratoCambio = new ui::DbGrid(gContratos);
    grdContratoCambio->setObjectName(QStringLiteral("grdContratoCambio"));
    grdContratoCambio->setReadOnly(true);
    ui::GridColumn adiantamento = coluna("ADIANTAMENTO", "Adiantamento");
    adiantamento.checkBox = true;
    // The total under "Valor Liquidação" is of the values in reais.
    ui::GridColumn liquidacao = coluna("VALOR_LIQUIDACAO_MOV", "Valor Liquidação", ",0.00", true);
    // The cells show zero until a movement is settled, but the footer adds its value in reais
    // regardless: an unsettled movement of 1000 at 5.20 reads 0.00 and still counts 5200 here.
    liquidacao.footerFieldName = QStringLiteral("VALOR_REAIS");
    grdContratoCambio->setDataSource(
        DS_ContratoCambio,
        {coluna("NUMERO_INVOICE", "Invoice"), coluna("NOME_BANCO", "Banco", nullptr, false, 170), coluna("NUMERO_CONTRATO", "Contrato Câmbio", nullptr, false, 120),
         coluna("DATA_MOVIMENTO", "Data Vinculação"), coluna("VALOR", "Valor", ",0.00", true), adiantamento,
         coluna("DATA_LIQUIDACAO", "Data Liquidação"), liquidacao,
         coluna("VALOR_ORIGINAL", "Valor Original (R$)", ",0.00"), coluna("VALOR_LIQUIDACAO_MOEDA", "Valor Liquidação (R$)", ",0.00"),
         coluna("VARIACAO_CAMBIO", "Variação Cambio", ",0.00")});
    vContratos->addWidget(grdContratoCambio, 1);
    auto *totais = new QHBoxLayout();
    lblTotalVinculado = new QLabel(gContratos);
    lblTotalVinculado->setObjectName(QStringLiteral("lblTotalVinculado"));
    lblSaldo = new QLabel(gContratos);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    totais->addWidget(new QLabel(QStringLiteral("Total Vinculado"), gContratos));
    totais->addWidget(lblTotalVinculado);
    totais->addSpacing(24);
    totais->addWidget(new QLabel(QStringLiteral("Saldo"), gContratos));
    totais->addWidget(lblSaldo);
    totais->addStretch();
    vContratos->addLayout(totais);
    topo->addWidget(gContratos, 3);

    auto *gResumo = new QGroupBox(QStringLiteral("Resumo Financeiro"), pagina);
    auto *grade = new QGridLayout(gResumo);
    auto rotulo = [gResumo](const char *nome) {
        auto *l = new QLabel(gResumo);
        l->setObjectName(QLatin1String(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lblEstimadoPrevisto = rotulo("lblEstimadoPrevisto");
    lblAdtoPrevisto = rotulo("lblAdtoPrevisto");
    lblSaldoPrevisto = rotulo("lblSaldoPrevisto");
    lblAdtoRecebido = rotulo("lblAdtoRecebido");
    lblSaldoRecebido = rotulo("lblSaldoRecebido");
    grade->addWidget(new QLabel(QStringLiteral("PREVISTO"), gResumo), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("RECEBIDO"), gResumo), 0, 3);
    const char *titulos[] = {"Valor Estimado ", "Adiantamento ", "Saldo "};
    QLabel *previstos[] = {lblEstimadoPrevisto, lblAdtoPrevisto, lblSaldoPrevisto};
    // Parallel to the two arrays above, one entry per row. There is no received counterpart to the
    // estimated value, so the null entry leaves the right half of that row empty.
    QLabel *recebidos[] = {nullptr, lblAdtoRecebido, lblSaldoRecebido};
    for (int i = 0; i < 3; ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(titulos[i]), gResumo), i + 1, 0);
        grade->addWidget(previstos[i], i + 1, 1);
        if (recebidos[i]) {
            grade->addWidget(new QLabel(QString::fromUtf8(titulos[i]), gResumo), i + 1, 2);
            grade->addWidget(recebidos[i], i + 1, 3);
        }
    }
    topo->addWidget(gResumo, 1);
    raiz->addLayout(topo, 3);

    auto *gTitulos = new QGroupBox(QStringLiteral(" Títulos a Pagar - Juros de Contrato "), pagina);
    grdTitulosPagar = new ui::DbGrid(gTitulos);
    grdTitulosPagar->setObjectName(QStringLiteral("grdTitulosPagar"));
    grdTitulosPagar->setReadOnly(true);
    grdTitulosPagar->setDataSource(DS_TitulosPagarJurosContrato,
                                   {coluna("SEQUENCIAL_TITULO_PAGAR", "Chave"), coluna("DESCRICAO_ESPECIE_TITULO", "Espécie", nullptr, false, 220),
                                    coluna("NUMERO_TITULO", "Título"), coluna("CODIGO_FORNECEDOR", "Fornecedor"),
                                    coluna("RAZAO_SOCIAL_FORNECEDOR", "Favorecido", nullptr, false, 220), coluna("CODIGO_EMPRESA", "Empresa"),
                                    coluna("MOEDA", "Moeda"), coluna("VALOR", "Valor", ",0.00", true),
                                    coluna("VALOR_ABERTO", "Valor Aberto (R$)", ",0.00", true),
                                    coluna("VALOR_LIQUIDADO", "Valor Liquidado (R$)", ",0.00", true)});
    (new QVBoxLayout(gTitulos))->addWidget(grdTitulosPagar);
    raiz->addWidget(gTitulos, 2);

    auto *gDescontos = new QGroupBox(QStringLiteral(" Descontos "), pagina);
    descontos = new DescontosOrdem(gDescontos, contexto, dono);
    raiz->addWidget(gDescontos, 2);
}

AbaFinanceiro::~AbaFinanceiro()
{
    // Detached first because the handler uses this object and its context, which must not be
    // reached once teardown has begun.
    Q_ContratoCambio->afterOpen = nullptr;
    Q_ContratoCambio->close();
    Q_TitulosPagarJurosContrato->close();
    Q_ResumoFinanceiro->close();
}

db::Session &AbaFinanceiro::sessao() const
{
    return core::sessaoDataBase();
}

// Read from the main table at each call rather than kept, so a load follows whichever order is
// current at that moment.
QVariant AbaFinanceiro::idOrdem() const
{
    return m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
}

// The table and the labels are filled from one calculated result, so they cannot disagree. The two
// balances are worked out by the result itself from its other figures.
void AbaFinanceiro::abreResumo()
{
    const ResumoFinanceiro r = calculaResumoFinanceiro(sessao(), idOrdem());
    preencheResumoFinanceiro(*Q_ResumoFinanceiro, r);
    lblEstimadoPrevisto->setText(dinheiroTexto(r.estimadoPrevisto.toDouble()));
    lblAdtoPrevisto->setText(dinheiroTexto(r.adtoPrevisto.toDouble()));
    lblSaldoPrevisto->setText(dinheiroTexto(r.saldoPrevisto().toDouble()));
    lblAdtoRecebido->setText(dinheiroTexto(r.adtoRecebido.toDouble()));
    lblSaldoRecebido->setText(dinheiroTexto(r.saldoRecebido().toDouble()));
}

// Each query is closed before its parameters change and then reopened, as an open result would
// still hold the previous order's rows. Calling this repeatedly is the normal way to refresh the
// tab.
void AbaFinanceiro::abre()
{
    Q_ContratoCambio->close();
    Q_ContratoCambio->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem());
    Q_ContratoCambio->open();
    // The total bound is the same on every row; none without contracts.
    const QVariant total = Q_ContratoCambio->isEmpty() ? QVariant(0.0)
                                                       : Q_ContratoCambio->fieldByName(QStringLiteral("VALOR_TOTAL_APLICADO")).value();
    lblTotalVinculado->setText(dinheiroTexto(total.toDouble(), ",0.00"));
    // Calling an empty std::function would throw, hence the test.
    const double invoices = m_valorInvoices ? m_valorInvoices() : 0.0;
    // Subtracting in cents keeps binary rounding residue out of the balance: invoices of 1500.10
    // less 1000.05 linked is 150010 - 100005 = 50005, shown as 500.05. The result is negative when
    // more is linked than invoiced.
    lblSaldo->setText(dinheiroTexto(double(centavos(invoices) - centavos(total)) / 100.0, ",0.00"));
    abreResumo();
    Q_TitulosPagarJurosContrato->close();
    Q_TitulosPagarJurosContrato->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem());
    // The date comes from the server, so the index value does not depend on the workstation's
    // clock.
    Q_TitulosPagarJurosContrato->paramByName(QStringLiteral("HOJE")).setAsDate(core::BuscaDataHoraServidor(sessao()).date());
    Q_TitulosPagarJurosContrato->open();
    // The constructor gives this query no afterOpen handler, so its formats are applied here after
    // each open.
    for (const char *c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
        Q_TitulosPagarJurosContrato->fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00"));
    descontos->abre();
}

} // namespace kolva::exportorders

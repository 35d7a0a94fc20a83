/*
 * Edits one movement linking an exchange contract to an invoice, straight on the current record of
 * the list it was created with, so typed values land in the list's query and no copy is kept.
 * FormShow reads the company's parameters and decides what may be edited. After that, leaving a
 * field looks up the record it names, rereads the balances through reabreTotal and recalculates
 * the converted amounts, in that order. validaGravacao checks the record again with fresh balances
 * and uses oldDataLiquidacao to tell whether the movement was already settled. DesfazLiquidacao
 * clears a settlement and writes the record by itself, apart from the normal save.
 */
#include "exportorders/finance/TF_MovimentoContratoCambioDetalhe.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/TF_MovimentoContratoCambio.h"
#include "framework/Controles.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// These names are put into the SQL text through %1, because a function name cannot be a bound
// parameter; only the arguments are bound.
const QString kFuncaoSaldoFinanceiro = QStringLiteral("KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_INVOICE_FINANC");
const QString kFuncaoSaldoContrato = QStringLiteral("KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_CONTRATO");
const QString kFuncaoSaldoAplicacao = QStringLiteral("KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_APLICACAO");

// The outgoing notes of an invoice: those of its containers' shipment
// orders and those of the orders that re-invoiced a return of them. The
// note's currency is the order's (the invoice's).
const char *const kNotas = R"(SELECT * FROM (
SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.SERIE, N.DATA_EMISSAO, MO.CIFRA AS CIFRA_NOTA, N.VALOR_TOTAL,
  CT.VALOR_TAXA_CAMBIO, CASE WHEN CT.CAMBIO = 'N' THEN CT.VALOR_TAXA_CAMBIO WHEN O.CODIGO_MOEDA = E.CODIGO_INDICE THEN 1
  ELSE KOLVA_FIN_VALOR_INDICE(O.CODIGO_MOEDA, N.DATA_EMISSAO) END AS TAXA_NOTA
FROM KOLVA_VEN.CONTAINER CT
JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = CT.ID_INVOICE
JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO
JOIN KOLVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
LEFT JOIN KOLVA_FIN.INDICE MO ON MO.CODIGO_INDICE = O.CODIGO_MOEDA
WHERE CT.ID_INVOICE = :ID_INVOICE
UNION ALL
SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.SERIE, N.DATA_EMISSAO, MO.CIFRA, N.VALOR_TOTAL,
  CT.VALOR_TAXA_CAMBIO, CASE WHEN CT.CAMBIO = 'N' THEN CT.VALOR_TAXA_CAMBIO WHEN O.CODIGO_MOEDA = E.CODIGO_INDICE THEN 1
  ELSE KOLVA_FIN_VALOR_INDICE(O.CODIGO_MOEDA, N.DATA_EMISSAO) END
FROM KOLVA_VEN.CONTAINER CT
JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = CT.ID_INVOICE
JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO
JOIN KOLVA_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
JOIN KOLVA_VEN.BOLETIM_PEDIDO_REFATURADO R ON R.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
JOIN KOLVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO
LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
LEFT JOIN KOLVA_FIN.INDICE MO ON MO.CODIGO_INDICE = O.CODIGO_MOEDA
WHERE CT.ID_INVOICE = :ID_INVOICE
) NOTAS)";

// Null and invalid values count as not positive. The test is made on the result of centavos, so an
// amount that it brings down to zero is not positive either. It is used for ids and rates as well
// as for money.
bool positivo(const QVariant &v)
{
    return v.isValid() && !v.isNull() && centavos(v) > 0;
}

// A blank symbol gives an empty text, so the label beside an amount stays empty instead of showing
// "()". A symbol such as US$ becomes (US$).
QString entreParenteses(const QString &simbolo)
{
    return simbolo.trimmed().isEmpty() ? QString() : QStringLiteral("(") + simbolo + QStringLiteral(")");
}

// For amounts inside messages: up to two decimals, no trailing zeros and no thousands separator.
// 1500.00 is shown without decimals and 1500.50 with one.
QString textoSimples(const QVariant &v)
{
    return rtl::FormatFloat(QStringLiteral("0.##"), v.toDouble());
}

} // namespace

// Builds the queries first, then the bound controls, then the rows and finally the event links.
// The list is kept by reference and must outlive this window, since campo and most handlers go
// through it to reach the record.
TF_MovimentoContratoCambioDetalhe::TF_MovimentoContratoCambioDetalhe(TF_MovimentoContratoCambio &lista)
    : TF_DetailGrid5(&lista), m_lista(lista)
{
    setObjectName(QStringLiteral("F_MovimentoContratoCambioDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Movimento de Contratos de Câmbio"));

    // The unique_ptr passed in owns the query, and the pointer returned is only a shorter way to
    // reach it. The Q_ pointers must therefore never be deleted and become invalid when their
    // owner is reset.
    auto query = [](std::unique_ptr<db::Query> &q) {
        q = std::make_unique<db::Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        return q.get();
    };
    Q_Invoice = query(m_invoice);
    Q_Invoice->sql()
        << QStringLiteral("SELECT I.NUMERO_INVOICE, '(' || E.CODIGO_EMPRESA || ') ' || E.RAZAO_SOCIAL AS EMPRESA_INVOICE_ORDEM,")
        << QStringLiteral("  O.CODIGO_EMPRESA AS CODIGO_EMPRESA_INVOICE, IO.CODIGO_INDICE, IO.CIFRA AS MOEDA_ORDEM_VENDA")
        << QStringLiteral("FROM KOLVA_VEN.INVOICE I JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA")
        << QStringLiteral("LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.INDICE IO ON IO.CODIGO_INDICE = O.CODIGO_MOEDA")
        << QStringLiteral("WHERE I.ID_INVOICE = :ID_INVOICE");
    // One statement returns the three balances together, so they are always read with the same
    // movement, invoice, contract and date. The argument order is not the same in the three
    // functions: RETORNA_SALDO_APLICACAO takes the invoice before the movement, the other two take
    // the movement first.
    Q_Total = query(m_total);
    Q_Total->sql() << QStringLiteral("SELECT %1(:ID_MOVIMENTO, :ID_INVOICE, :DATA_MOVIMENTO) AS VALOR_SALDO_FINANCEIRO,")
                          .arg(kFuncaoSaldoFinanceiro)
                   << QStringLiteral("  %1(:ID_MOVIMENTO, :ID_CONTRATO) AS VALOR_SALDO_CONTRATO,").arg(kFuncaoSaldoContrato)
                   << QStringLiteral("  %1(:ID_INVOICE, :ID_MOVIMENTO) AS VALOR_SALDO_APLICACAO").arg(kFuncaoSaldoAplicacao);
    DS_Total = new db::DataSource(Q_Total, this);
    DS_Total->setObjectName(QStringLiteral("DS_Total"));
    // The COALESCE turns a missing setting into 0, which means off for the two options it covers.
    // A company without a parameter row gives an empty result, and each reader of Q_Parametro
    // tests isEmpty before it reads a column.
    Q_Parametro = query(m_parametro);
    Q_Parametro->sql() << QStringLiteral("SELECT UTILIZA_INTEGRACAO_OSGT, OSGT_PERMITE_EDITAR_CONTRATO,")
                       << QStringLiteral("  COALESCE(UTILIZA_LIQ_INVOICE_CONTRATO, 0) AS UTILIZA_LIQ_INVOICE_CONTRATO,")
                       << QStringLiteral("  COALESCE(PERMITE_INVOICE_OUTRA_EMPRESA, 0) AS PERMITE_INVOICE_OUTRA_EMPRESA")
                       << QStringLiteral("FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_Cotacao = query(m_cotacao);
    Q_Cotacao->sql() << QStringLiteral("SELECT KOLVA_FIN_VALOR_INDICE(:INDICE, :DATA_LIQUIDACAO) AS VALOR");
    query(m_nota);
    // kNotas is a complete SELECT over a parenthesised union, so a condition can simply be added
    // after its last line.
    for (const QString &linha : QString::fromUtf8(kNotas).split(u'\n'))
        m_nota->sql() << linha;
    // The condition stands outside the union and so filters both kinds of note, those of the
    // shipment orders and those of the re-invoiced ones. Placed inside, it would have to be
    // repeated in each half.
    m_nota->sql() << QStringLiteral("WHERE NOTA_SAIDA = :NOTA_SAIDA");

    // ---- controls, bound to the list's current movement
    db::DataSource *ds = m_lista.DS_MainTable;
    // Names the control and binds it to a column of the list's data source. The type of e is
    // deduced, so the caller gets back the same control class that it passed in.
    auto edit = [&](const char *nome, const char *campoMov, auto *e) {
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, ds, QLatin1String(campoMov));
        return e;
    };
    auto botao = [this](const char *nome) {
        QToolButton *b = ui::makeSpeedButton(clientArea(), QLatin1String(nome), QStringLiteral("..."), QString());
        return b;
    };
    auto rotulo = [this](const char *nome) {
        auto *l = new QLabel(clientArea());
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    // Builds one titled row. The controls were created on the client area and are moved into the
    // row here, so hiding the row hides them all; pnlTop2Visivel and
    // HabilitaCampoCotacaoSaldoInvoice depend on that.
    auto linha = [this](const QString &titulo, std::initializer_list<QWidget *> ws) {
        auto *w = new QWidget(clientArea());
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        auto *t = new QLabel(titulo, w);
        t->setMinimumWidth(170);
        h->addWidget(t);
        for (QWidget *x : ws) {
            x->setParent(w);
            h->addWidget(x);
        }
        h->addStretch();
        return w;
    };
    edtEmpresaInvoice = edit("edtEmpresaInvoice", "EMPRESA_INVOICE_ORDEM", new ui::DbEdit(clientArea()));
    edtEmpresaInvoice->setReadOnly(true);
    edtEmpresaInvoice->setMinimumWidth(360);
    pnlTop2 = linha(QStringLiteral("Empresa da Invoice"), {edtEmpresaInvoice});
    pnlTop2->setObjectName(QStringLiteral("pnlTop2"));

    DBEdit1 = edit("DBEdit1", "ID_CONTRATO_CAMBIO", new ui::DbEdit(clientArea()));
    SpeedButton1 = botao("SpeedButton1");
    edtNumeroContrato = edit("edtNumeroContrato", "NUMERO_CONTRATO", new ui::DbEdit(clientArea()));
    edtNumeroContrato->setReadOnly(true);
    edtNumeroContrato->setMinimumWidth(220);
    linhaContrato = linha(QStringLiteral("Contrato Câmbio"), {DBEdit1, SpeedButton1, edtNumeroContrato});
    DBEdit2 = edit("DBEdit2", "ID_INVOICE", new ui::DbEdit(clientArea()));
    SpeedButton2 = botao("SpeedButton2");
    edtNumeroInvoice = edit("edtNumeroInvoice", "NUMERO_INVOICE", new ui::DbEdit(clientArea()));
    edtNumeroInvoice->setReadOnly(true);
    linhaInvoice = linha(QStringLiteral("Invoice"), {DBEdit2, SpeedButton2, edtNumeroInvoice});
    cxDBDateEdit1 = edit("cxDBDateEdit1", "DATA_MOVIMENTO", new ui::DbDateEdit(clientArea()));
    QWidget *linhaData = linha(QStringLiteral("Data Vinculação"), {cxDBDateEdit1});
    edtNotaFiscal = edit("edtNotaFiscal", "NOTA_SAIDA", new ui::DbEdit(clientArea()));
    btnNotaFiscal = botao("btnNotaFiscal");
    edtDescNotaSaida = edit("edtDescNotaSaida", "DESC_NOTA_SAIDA", new ui::DbEdit(clientArea()));
    edtDescNotaSaida->setReadOnly(true);
    edtDescNotaSaida->setMinimumWidth(320);
    QWidget *linhaNota = linha(QStringLiteral("Nota Fiscal"), {edtNotaFiscal, btnNotaFiscal, edtDescNotaSaida});
    cxDBDateEdit2 = edit("cxDBDateEdit2", "DATA_LIQUIDACAO", new ui::DbDateEdit(clientArea()));
    // This is the settlement rate, TAXA_CONVERSAO, filled in by dataLiquidacaoExit. It is not the
    // rate that converts the invoice's balance, which is TAXA_CONVERSAO_INVOICE in
    // Edt_CotacaoContratoCambio further down.
    edtCotacao = edit("edtCotacao", "TAXA_CONVERSAO", new ui::DbNumericEdit(clientArea()));
    edtCotacao->setDisplayFormat(QStringLiteral(",0.0000"));
    QWidget *linhaLiquidacao = linha(QStringLiteral("Data Liquidação"), {cxDBDateEdit2, new QLabel(QStringLiteral("Cotação")), edtCotacao});
    DBEdit3 = edit("DBEdit3", "VALOR", new ui::DbNumericEdit(clientArea()));
    DBEdit3->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    lblMoedaValor = rotulo("lblMoedaValor");
    DBCheckBox1 = edit("DBCheckBox1", "ADIANTAMENTO", new ui::DbCheckBox(QStringLiteral("Adiantamento"), clientArea()));
    DBCheckBox1->setValueChecked(QStringLiteral("1"));
    DBCheckBox1->setValueUnchecked(QStringLiteral("0"));
    QWidget *linhaValor = linha(QStringLiteral("Valor"), {DBEdit3, lblMoedaValor, DBCheckBox1});
    lblSaldoContrato = rotulo("lblSaldoContrato");
    lblMoedaSaldoContrato = rotulo("lblMoedaSaldoContrato");
    linhaSaldoContrato = linha(QStringLiteral("Saldo do Contrato a Vincular"), {lblSaldoContrato, lblMoedaSaldoContrato});
    lblSaldoFinanceiro = rotulo("lblSaldoFinanceiro");
    lblMoedaSaldoFinanceiro = rotulo("lblMoedaSaldoFinanceiro");
    linhaSaldoInvoice = linha(QStringLiteral("Saldo Financeiro Invoice"), {lblSaldoFinanceiro, lblMoedaSaldoFinanceiro});
    // The rate from the invoice's currency to the contract's. The two read-only amounts next to it
    // are worked out from it by AtualizaSaldoMoedaInvoice and are not meant to be typed.
    Edt_CotacaoContratoCambio = edit("Edt_CotacaoContratoCambio", "TAXA_CONVERSAO_INVOICE", new ui::DbNumericEdit(clientArea()));
    Edt_CotacaoContratoCambio->setDisplayFormat(QStringLiteral(",0.0000"));
    edtSaldoMoedaInvoice = edit("edtSaldoMoedaInvoice", "VALOR_SALDO_MOEDA_INVOICE", new ui::DbNumericEdit(clientArea()));
    edtSaldoMoedaInvoice->setReadOnly(true);
    lblMoedaSaldoInvoiceConvertido = rotulo("lblMoedaSaldoInvoiceConvertido");
    edtValorMoedaContrato = edit("edtValorMoedaContrato", "VALOR_MOEDA_CONTRATO", new ui::DbNumericEdit(clientArea()));
    edtValorMoedaContrato->setReadOnly(true);
    lblMoedaValorConvertido = rotulo("lblMoedaValorConvertido");
    linhaCotacaoSaldo = linha(QStringLiteral("Cotação"), {Edt_CotacaoContratoCambio, new QLabel(QStringLiteral("Saldo Invoice")),
                                                          edtSaldoMoedaInvoice, lblMoedaSaldoInvoiceConvertido,
                                                          new QLabel(QStringLiteral("Valor")), edtValorMoedaContrato,
                                                          lblMoedaValorConvertido});
    linhaCotacaoSaldo->setObjectName(QStringLiteral("linhaCotacaoSaldo"));

    // The rows go in with the contract above the invoice, and the contract's balance above the
    // invoice's. invertePosicoes relies on this starting order when it swaps each pair.
    m_linhas = new QVBoxLayout(clientArea());
    for (QWidget *w : {pnlTop2, linhaContrato, linhaInvoice, linhaData, linhaNota, linhaLiquidacao, linhaValor,
                       linhaSaldoContrato, linhaSaldoInvoice, linhaCotacaoSaldo})
        m_linhas->addWidget(w);
    m_linhas->addStretch();

    B_DesfazLiquidacao = ui::makeSpeedButton(this, QStringLiteral("B_DesfazLiquidacao"), QStringLiteral("&Desfaz Liquidação"),
                                             QStringLiteral("Desfazer a Liquidação"));
    addToolButton(B_DesfazLiquidacao);
    connect(B_DesfazLiquidacao, &QToolButton::clicked, this, [this] {
        ui::guard([this] {
            if (B_DesfazLiquidacao->isEnabled())
                DesfazLiquidacao();
        });
    });
    // Attaches the code that runs when a field is left. These handlers keep the balances and
    // converted amounts up to date, so code that changes a field without the user leaving it has
    // to call the matching handler itself, as FormShow does with invoiceExit.
    auto sai = [](ui::DbLineEdit *e, std::function<void()> f) { e->onExit = [f](QWidget &) { f(); }; };
    sai(DBEdit1, [this] { contratoExit(); });
    sai(DBEdit2, [this] { invoiceExit(); });
    sai(edtNotaFiscal, [this] { notaFiscalExit(); });
    sai(cxDBDateEdit1, [this] { dataMovimentoExit(); });
    sai(cxDBDateEdit2, [this] { dataLiquidacaoExit(); });
    sai(DBEdit3, [this] { valorExit(); });
    sai(Edt_CotacaoContratoCambio, [this] { cotacaoSaldoExit(); });
    // The filter serves two purposes: on the settlement date it catches the focus coming in, and
    // on the contract and note fields it catches F3.
    cxDBDateEdit2->installEventFilter(this);
    DBEdit1->installEventFilter(this);
    edtNotaFiscal->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton1Click(); }); });
    connect(btnNotaFiscal, &QToolButton::clicked, this, [this] { ui::guard([this] { btnNotaFiscalClick(); }); });
    FirstTabField = DBEdit1;
    // As tall as all its rows, the ones some movements hide included (the
    // invoice's company, the balance quotation), so nothing scrolls.
    const QSize conteudo = sizeHint();
    // The width is at least 820, or more if the rows ask for it. The size is taken here, before
    // FormShow hides any row.
    resize(std::max(820, conteudo.width()), conteudo.height());
}

TF_MovimentoContratoCambioDetalhe::~TF_MovimentoContratoCambioDetalhe() = default;

db::Session &TF_MovimentoContratoCambioDetalhe::sessao() const
{
    return core::sessaoDataBase();
}

// Returns the field of the list's current record itself, not a copy. A value set through it
// changes the record that will be saved, so writers first make sure the query is in an editing
// state.
db::Field &TF_MovimentoContratoCambioDetalhe::campo(const char *nome) const
{
    return m_lista.MainTable->fieldByName(QLatin1String(nome));
}

db::Query &TF_MovimentoContratoCambioDetalhe::movimento() const
{
    return *m_lista.MainTable;
}

bool TF_MovimentoContratoCambioDetalhe::inserindo() const
{
    return m_lista.MainTable->state() == db::DataSetState::Insert;
}

// F3 acts as a click on the search button of the field that has the focus. The key is consumed
// only when there is such a button and it is enabled; otherwise the event goes on to the base
// class, as does the focus event, which is merely observed.
bool TF_MovimentoContratoCambioDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == cxDBDateEdit2)
        ui::guard([this] { dataLiquidacaoEnter(); });
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        QToolButton *b = watched == DBEdit1 ? SpeedButton1 : watched == edtNotaFiscal ? btnNotaFiscal : nullptr;
        if (b && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// Read-only keeps the field enabled, so its text can still be selected, and gives it the button
// colour. It is independent of setEnabled, and FormShow uses both. A widget that is not a
// DbLineEdit is left untouched.
void TF_MovimentoContratoCambioDetalhe::somenteLeitura(QWidget *w, bool sim)
{
    if (auto *e = qobject_cast<ui::DbLineEdit *>(w)) {
        e->setReadOnly(sim);
        e->setBackgroundRole(sim ? QPalette::Button : QPalette::Base);
        e->setAutoFillBackground(sim);
    }
}

// Puts the invoice above the contract and locks the invoice. The swap is done once, guarded by
// m_invertido, because a second one would restore the first order; the locking is applied on every
// call.
void TF_MovimentoContratoCambioDetalhe::invertePosicoes()
{
    if (!m_invertido) {
        // Expects a to be above b. Both are taken out before either goes back, and the lower
        // position is filled first so that the higher index is right again. With the contract at 1
        // and the invoice at 2, the invoice goes to 1 and then the contract to 2.
        auto troca = [this](QWidget *a, QWidget *b) {
            const int ia = m_linhas->indexOf(a), ib = m_linhas->indexOf(b);
            m_linhas->removeWidget(a);
            m_linhas->removeWidget(b);
            m_linhas->insertWidget(std::min(ia, ib), b);
            m_linhas->insertWidget(std::max(ia, ib), a);
        };
        troca(linhaContrato, linhaInvoice);
        troca(linhaSaldoContrato, linhaSaldoInvoice);
        m_invertido = true;
    }
    somenteLeitura(DBEdit2, true);
    SpeedButton2->setEnabled(false);
}

// Prepares the window for the current record. The parameters must be open before the permissions
// and the company row are worked out, and the balances must be read before the final call that
// converts them. The passes are ordered: state of the movement first, then the company's
// permission, then the two dates.
void TF_MovimentoContratoCambioDetalhe::FormShow()
{
    for (QLabel *l : {lblMoedaSaldoContrato, lblMoedaSaldoInvoiceConvertido, lblMoedaValorConvertido, lblMoedaSaldoFinanceiro,
                      lblMoedaValor})
        l->clear();
    TF_DetailGrid5::FormShow();
    Q_Parametro->close();
    Q_Parametro->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campo("CODIGO_EMPRESA").value());
    Q_Parametro->open();
    // Both dates start from the stored value. An invalid oldDataLiquidacao stands for a movement
    // that is not settled, and validaGravacao then checks the balances.
    oldDataLiquidacao = newDataLiquidacao = campo("DATA_LIQUIDACAO").asDateTime();
    rotulosMoeda();
    HabilitaCampoCotacaoSaldoInvoice(campo("CIFRA").asString(), campo("MOEDA_ORDEM_VENDA").asString());

    const bool liquidado = !campo("DATA_LIQUIDACAO").isNull();
    if (inserindo()) {
        somenteLeitura(DBEdit1, false);
        SpeedButton1->setEnabled(true);
        // The invoice of a new movement is locked just below, so the user never leaves that field.
        // Its exit code is run here to bring in the invoice's number, company and currency and to
        // propose a value.
        invoiceExit();
        somenteLeitura(DBEdit2, true);
        SpeedButton2->setEnabled(false);
        somenteLeitura(cxDBDateEdit1, false);
        somenteLeitura(cxDBDateEdit2, true);
        somenteLeitura(DBEdit3, false);
        DBCheckBox1->setEnabled(true);
        B_DesfazLiquidacao->setEnabled(false);
        B_Grava->setEnabled(true);
    } else {
        somenteLeitura(DBEdit1, true);
        somenteLeitura(DBEdit2, true);
        somenteLeitura(cxDBDateEdit1, true);
        // An open movement can have its settlement date and value changed only if the opener set
        // vPermitirLiquidar. A settled one is locked, and the same flag decides whether its
        // settlement may be undone.
        if (!liquidado) {
            somenteLeitura(cxDBDateEdit2, !m_lista.vPermitirLiquidar);
            somenteLeitura(DBEdit3, !m_lista.vPermitirLiquidar);
            B_DesfazLiquidacao->setEnabled(false);
            B_Grava->setEnabled(true);
            edtCotacao->setEnabled(true);
        } else {
            somenteLeitura(cxDBDateEdit2, true);
            somenteLeitura(DBEdit3, true);
            somenteLeitura(edtCotacao, true);
            B_DesfazLiquidacao->setEnabled(m_lista.vPermitirLiquidar);
        }
        SpeedButton1->setEnabled(false);
        SpeedButton2->setEnabled(false);
        DBCheckBox1->setEnabled(false);
    }
    // Needed for an existing movement, which did not go through invoiceExit, and harmless for a
    // new one, whose balances are simply read again.
    reabreTotal();

    // Editing is allowed without a parameter row, with the integration off, or with the
    // integration on and editing expressly permitted. With UTILIZA_INTEGRACAO_OSGT at 1 and
    // OSGT_PERMITE_EDITAR_CONTRATO at 0 the result is false, and the fields, buttons and menu
    // entries below are disabled.
    const bool permitido =
        Q_Parametro->isEmpty() || Q_Parametro->fieldByName(QStringLiteral("UTILIZA_INTEGRACAO_OSGT")).asInteger() == 0
        || Q_Parametro->fieldByName(QStringLiteral("OSGT_PERMITE_EDITAR_CONTRATO")).asInteger() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit2, DBEdit3, cxDBDateEdit1, cxDBDateEdit2, SpeedButton1,
                                                        SpeedButton2, DBCheckBox1, B_Novo, B_Grava, edtCotacao})
        w->setEnabled(permitido);
    // From an invoice the movement's invoice is the opener's: its search offers nothing.
    if (m_lista.CadastroInvoice)
        SpeedButton2->setEnabled(false);
    Novo1->setEnabled(permitido);
    Grava1->setEnabled(permitido);
    // This last pass settles the state of the two dates. With no settlement date both end up
    // enabled and writable, whatever was set above; with one, both are disabled. Changes to the
    // date rules have to take this block into account.
    if (permitido) {
        cxDBDateEdit1->setEnabled(false);
        cxDBDateEdit2->setEnabled(false);
        if (campo("DATA_LIQUIDACAO").isNull()) {
            for (ui::DbDateEdit *d : {cxDBDateEdit1, cxDBDateEdit2}) {
                d->setEnabled(true);
                somenteLeitura(d, false);
            }
        }
    }
    pnlTop2Visivel();
    // With one currency there is nothing to convert, so the rate is 1 and the converted amounts
    // equal the originals. The query must already be in an editing state, so merely viewing a
    // record does not change it.
    if (emEdicao(*m_lista.MainTable) && campo("CIFRA").asString() == campo("MOEDA_ORDEM_VENDA").asString())
        campo("TAXA_CONVERSAO_INVOICE").setAsFloat(1);
    V_CodigoIndiceInvoice = campo("CODIGO_INDICE_INVOICE").asFloat();
    AtualizaSaldoMoedaInvoice();
}

// The contract's symbol goes beside the contract's balance and the two converted amounts; the
// invoice's symbol goes beside the invoice's balance and the movement's value.
void TF_MovimentoContratoCambioDetalhe::rotulosMoeda()
{
    const QString contrato = entreParenteses(campo("CIFRA").asString());
    const QString invoice = entreParenteses(campo("MOEDA_ORDEM_VENDA").asString());
    for (QLabel *l : {lblMoedaSaldoContrato, lblMoedaSaldoInvoiceConvertido, lblMoedaValorConvertido})
        l->setText(contrato);
    for (QLabel *l : {lblMoedaSaldoFinanceiro, lblMoedaValor})
        l->setText(invoice);
}

// The invoice's company is shown only when the parameter allows invoices of another company, the
// company is known, and it differs from the one selected in the list. For the usual invoice of the
// same company the row would add nothing.
void TF_MovimentoContratoCambioDetalhe::pnlTop2Visivel()
{
    const bool outra = !Q_Parametro->isEmpty()
                       && Q_Parametro->fieldByName(QStringLiteral("PERMITE_INVOICE_OUTRA_EMPRESA")).asInteger() == 1;
    const qint64 empresaInvoice = campo("CODIGO_EMPRESA_INVOICE").asInteger();
    pnlTop2->setVisible(outra && empresaInvoice > 0 && empresaInvoice != m_lista.empresaAtual().toLongLong());
}

// The conversion row appears only when both currencies are known and differ. While either symbol
// is empty it stays hidden, as it does when both are the same.
void TF_MovimentoContratoCambioDetalhe::HabilitaCampoCotacaoSaldoInvoice(const QString &moedaCambio,
                                                                          const QString &moedaOrdemVenda)
{
    linhaCotacaoSaldo->setVisible(!moedaCambio.isEmpty() && !moedaOrdemVenda.isEmpty() && moedaCambio != moedaOrdemVenda);
}

// The movement's value in the contract's currency, from VALOR and TAXA_CONVERSAO_INVOICE. For
// instance 1000.00 at a rate of 1.25 gives 1250.00. Outside an editing state nothing is written,
// so browsing leaves the record as it was.
void TF_MovimentoContratoCambioDetalhe::CalculaValorMoedaContrato()
{
    if (emEdicao(*m_lista.MainTable))
        campo("VALOR_MOEDA_CONTRATO").setAsFloat(produtoDecimal(campo("VALOR").value(), campo("TAXA_CONVERSAO_INVOICE").value()));
}

// Gives an invalid QVariant when the balances are not open or have no row. It reads as null and
// positivo refuses it, so callers can use the result without testing the query first.
QVariant TF_MovimentoContratoCambioDetalhe::total(const char *coluna) const
{
    if (!Q_Total->active() || Q_Total->isEmpty())
        return {};
    return Q_Total->fieldByName(QLatin1String(coluna)).value();
}

// Reads the three balances for the record as it now stands, saved or not. It has to be called
// after a change of contract, invoice or date and before anything that uses total.
void TF_MovimentoContratoCambioDetalhe::reabreTotal()
{
    // One of the balance functions takes a date. While the movement has none, the server's date
    // and time are used, so the result does not depend on the workstation's clock.
    QVariant data = campo("DATA_MOVIMENTO").value();
    if (data.isNull() || !campo("DATA_MOVIMENTO").asDateTime().isValid())
        data = core::BuscaDataHoraServidor(sessao());
    Q_Total->close();
    Q_Total->paramByName(QStringLiteral("ID_MOVIMENTO")).setValue(campo("ID_MOVIMENTO_CONTRATO_CAMBIO").value());
    Q_Total->paramByName(QStringLiteral("ID_INVOICE")).setValue(campo("ID_INVOICE").value());
    Q_Total->paramByName(QStringLiteral("DATA_MOVIMENTO")).setValue(data);
    Q_Total->paramByName(QStringLiteral("ID_CONTRATO")).setValue(campo("ID_CONTRATO_CAMBIO").value());
    Q_Total->open();
    auto texto = [](const QVariant &v) {
        return v.isNull() ? QString() : rtl::FormatFloat(QStringLiteral("##,###,##0.00"), v.toDouble());
    };
    // The invoice label shows VALOR_SALDO_APLICACAO, the same figure that
    // AtualizaSaldoMoedaInvoice converts. VALOR_SALDO_FINANCEIRO is not shown; it serves
    // contratoExit and validaGravacao.
    lblSaldoContrato->setText(texto(total("VALOR_SALDO_CONTRATO")));
    lblSaldoFinanceiro->setText(texto(total("VALOR_SALDO_APLICACAO")));
}

// Converts the invoice's balance, then the movement's value. It uses the balances already read, so
// reabreTotal comes first whenever the invoice, contract or date has changed.
void TF_MovimentoContratoCambioDetalhe::AtualizaSaldoMoedaInvoice()
{
    if (!emEdicao(*m_lista.MainTable))
        return;
    // Without a positive rate no conversion is possible, and both amounts go to zero so that
    // figures from an earlier rate do not remain.
    if (!positivo(campo("TAXA_CONVERSAO_INVOICE").value())) {
        campo("VALOR_SALDO_MOEDA_INVOICE").setAsFloat(0);
        campo("VALOR_MOEDA_CONTRATO").setAsFloat(0);
        return;
    }
    if (Q_Total->active() && !Q_Total->isEmpty()) {
        // A balance that is not positive is shown as 0 rather than as a negative amount. A balance
        // of 500.00 at a rate of 1.25 gives 625.00, while one of -20.00 gives 0.
        const QVariant saldo = total("VALOR_SALDO_APLICACAO");
        campo("VALOR_SALDO_MOEDA_INVOICE")
            .setAsFloat(positivo(saldo) ? produtoDecimal(saldo, campo("TAXA_CONVERSAO_INVOICE").value()) : 0.0);
    }
    CalculaValorMoedaContrato();
}

// Brings in the data of the contract whose id was typed or picked. With no id the lookup is
// skipped, but the balances and the conversion row are still refreshed.
void TF_MovimentoContratoCambioDetalhe::contratoExit()
{
    if (!campo("ID_CONTRATO_CAMBIO").isNull()) {
        db::Params p;
        p.add(QStringLiteral("EMPRESA")).setValue(m_lista.empresaAtual());
        p.add(QStringLiteral("CONTRATO")).setValue(campo("ID_CONTRATO_CAMBIO").value());
        db::Query c;
        c.setDatabaseName(QStringLiteral("Data_Base"));
        c.sql() << QStringLiteral("SELECT C.OPERACAO, C.NUMERO_CONTRATO, C.MOEDA, IC.CIFRA FROM KOLVA_FIN.CONTRATO_CAMBIO C")
                << QStringLiteral("LEFT JOIN KOLVA_FIN.INDICE IC ON IC.CODIGO_INDICE = C.MOEDA")
                << QStringLiteral("WHERE C.CODIGO_EMPRESA = :EMPRESA AND C.ID_CONTRATO_CAMBIO = :CONTRATO");
        c.paramByName(QStringLiteral("EMPRESA")).setValue(m_lista.empresaAtual());
        c.paramByName(QStringLiteral("CONTRATO")).setValue(campo("ID_CONTRATO_CAMBIO").value());
        c.open();
        // The contract is searched only within the company selected in the list, so another
        // company's contract is also reported as not found. The abort ends the handler before any
        // balance or value is worked out from a contract that does not apply; the id itself stays
        // in the record.
        if (c.isEmpty()) {
            ui::showWarning(QStringLiteral("Contrato Câmbio não localizado. Por favor verifique."));
            if (emEdicao(*m_lista.MainTable))
                campo("NUMERO_CONTRATO").clear();
            for (QLabel *l : {lblMoedaSaldoContrato, lblMoedaSaldoInvoiceConvertido, lblMoedaValorConvertido})
                l->clear();
            throw rtl::SilentAbort();
        }
        // The record may be only open for viewing at this point, and the assignments that follow
        // need it in an editing state.
        garanteEdicao(*m_lista.MainTable);
        campo("NUMERO_CONTRATO")
            .setAsString(textoOperacao(c.fieldByName(QStringLiteral("OPERACAO")).asString()) + QStringLiteral(" - ")
                         + c.fieldByName(QStringLiteral("NUMERO_CONTRATO")).asString());
        const QString cifra = c.fieldByName(QStringLiteral("CIFRA")).asString();
        // The currency comes through a LEFT JOIN and can be missing. The symbol already in the
        // record is then kept instead of being overwritten with an empty one.
        if (!cifra.isEmpty()) {
            for (QLabel *l : {lblMoedaSaldoContrato, lblMoedaSaldoInvoiceConvertido, lblMoedaValorConvertido})
                l->setText(entreParenteses(cifra));
            campo("CIFRA").setAsString(cifra);
        }
        // Kept for dataLiquidacaoExit, which asks for the quotation of this index when contract
        // and invoice share a currency.
        codigo_indice = c.fieldByName(QStringLiteral("MOEDA")).asFloat();
    }
    HabilitaCampoCotacaoSaldoInvoice(campo("CIFRA").asString(), campo("MOEDA_ORDEM_VENDA").asString());
    // A new movement whose contract is in the invoice's currency converts at 1
    // (as one whose currencies were equal when it was shown).
    if (inserindo() && !campo("CIFRA").asString().isEmpty() && campo("CIFRA").asString() == campo("MOEDA_ORDEM_VENDA").asString())
        campo("TAXA_CONVERSAO_INVOICE").setAsFloat(1);
    reabreTotal();
    // A new movement with a value of zero is offered the smaller of the two balances, so the
    // proposal exceeds neither. With 800.00 on the contract and 500.00 on the invoice it is
    // 500.00; with 300.00 on the contract it is 300.00. A value already entered is not replaced,
    // and no proposal is made unless both balances are positive.
    const QVariant financeiro = total("VALOR_SALDO_FINANCEIRO"), contrato = total("VALOR_SALDO_CONTRATO");
    if (inserindo() && !positivo(campo("VALOR").value()) && centavos(campo("VALOR").value()) == 0 && positivo(financeiro)
        && positivo(contrato))
        campo("VALOR").setValue(centavos(contrato) > centavos(financeiro) ? financeiro : contrato);
    // Comes after the proposal, because the converted value is worked out from VALOR.
    AtualizaSaldoMoedaInvoice();
}

// Brings in the data of the invoice. It runs both when the field is left and from FormShow for a
// new movement. Without an editing state the invoice is still looked up and the labels and
// balances refreshed, but its columns are not written to the record.
void TF_MovimentoContratoCambioDetalhe::invoiceExit()
{
    Q_Invoice->close();
    Q_Invoice->paramByName(QStringLiteral("ID_INVOICE")).setValue(campo("ID_INVOICE").value());
    Q_Invoice->open();
    const bool edita = emEdicao(*m_lista.MainTable);
    auto inv = [this](const char *c) { return Q_Invoice->fieldByName(QLatin1String(c)).value(); };
    if (edita) {
        if (!Q_Invoice->isEmpty()) {
            campo("EMPRESA_INVOICE_ORDEM").setValue(inv("EMPRESA_INVOICE_ORDEM"));
            campo("CODIGO_EMPRESA_INVOICE").setValue(inv("CODIGO_EMPRESA_INVOICE"));
            campo("MOEDA_ORDEM_VENDA").setValue(inv("MOEDA_ORDEM_VENDA"));
        } else {
            campo("EMPRESA_INVOICE_ORDEM").clear();
            campo("CODIGO_EMPRESA_INVOICE").clear();
        }
        // The number is touched only when an invoice id is present: it is filled in if the invoice
        // exists and cleared if it does not.
        if (!campo("ID_INVOICE").isNull())
            campo("NUMERO_INVOICE").setValue(Q_Invoice->isEmpty() ? QVariant() : inv("NUMERO_INVOICE"));
    }
    if (!Q_Invoice->isEmpty())
        V_CodigoIndiceInvoice = inv("CODIGO_INDICE").toDouble();
    // Compares the company code written just above, so it has to follow the assignments.
    pnlTop2Visivel();
    reabreTotal();
    if (inserindo()) {
        // The same rule as in contratoExit, the smaller of two positive balances for a value of
        // zero, but the invoice side is VALOR_SALDO_APLICACAO here.
        const QVariant aplicacao = total("VALOR_SALDO_APLICACAO"), contrato = total("VALOR_SALDO_CONTRATO");
        if (centavos(campo("VALOR").value()) == 0 && positivo(aplicacao) && positivo(contrato))
            campo("VALOR").setValue(centavos(contrato) > centavos(aplicacao) ? aplicacao : contrato);
        if (campo("CIFRA").asString() == campo("MOEDA_ORDEM_VENDA").asString())
            campo("TAXA_CONVERSAO_INVOICE").setAsFloat(1);
    }
    const QString moeda = entreParenteses(campo("MOEDA_ORDEM_VENDA").asString());
    lblMoedaSaldoFinanceiro->setText(moeda);
    lblMoedaValor->setText(moeda);
    AtualizaSaldoMoedaInvoice();
    HabilitaCampoCotacaoSaldoInvoice(campo("CIFRA").asString(), campo("MOEDA_ORDEM_VENDA").asString());
}

// Looks for a note number among the notes of one invoice. On success m_nota stays open on the row
// found, which escreveNota and validaGravacao then read. If several notes carry the number, the
// first row returned is the one used.
bool TF_MovimentoContratoCambioDetalhe::buscaNota(const QVariant &idInvoice, const QVariant &nota)
{
    m_nota->close();
    m_nota->paramByName(QStringLiteral("ID_INVOICE")).setValue(idInvoice);
    m_nota->paramByName(QStringLiteral("NOTA_SAIDA")).setValue(nota);
    m_nota->open();
    return !m_nota->isEmpty();
}

// Copies the note found (or clears the note's columns).
void TF_MovimentoContratoCambioDetalhe::escreveNota(bool achou)
{
    // The columns of m_nota are read only when achou is true, so clearing works even if the query
    // was never opened. With true, buscaNota must have succeeded just before.
    // SEQUENCIAL_NOTA_SAIDA is not set here; validaGravacao takes care of it.
    auto nota = [this](const char *c) { return m_nota->fieldByName(QLatin1String(c)).value(); };
    campo("NOTA_SAIDA").setValue(achou ? nota("NOTA_SAIDA") : QVariant());
    campo("SERIE_NOTA").setValue(achou ? nota("SERIE") : QVariant());
    campo("CIFRA_NOTA").setValue(achou ? nota("CIFRA_NOTA") : QVariant());
    campo("VALOR_NOTA").setValue(achou ? nota("VALOR_TOTAL") : QVariant());
    edtDescNotaSaida->reset(); // a calculated text: shown again from the record
}

void TF_MovimentoContratoCambioDetalhe::notaFiscalExit()
{
    if (!emEdicao(*m_lista.MainTable))
        return;
    // An emptied number also clears the series, currency and value, so that they do not go on
    // describing the previous note.
    if (campo("NOTA_SAIDA").isNull()) {
        escreveNota(false);
        return;
    }
    // Notes are searched within an invoice, so without one there is nothing to search. The number
    // typed is removed along with the other note columns.
    if (campo("ID_INVOICE").isNull()) {
        escreveNota(false);
        ui::showWarning(QStringLiteral("Invoice Precisa ser Informada. Por favor verifique!"));
        return;
    }
    const bool achou = buscaNota(campo("ID_INVOICE").value(), campo("NOTA_SAIDA").value());
    // For a number that was not found this also clears what the user typed, before the warning
    // appears.
    escreveNota(achou);
    if (!achou)
        ui::showWarning(QStringLiteral("Nota Fiscal não localizada. Por favor verifique."));
}

void TF_MovimentoContratoCambioDetalhe::dataMovimentoExit()
{
    // The date is an argument of one of the balance functions, so a new date can give another
    // balance.
    reabreTotal();
}

void TF_MovimentoContratoCambioDetalhe::dataLiquidacaoEnter()
{
    // Called by eventFilter each time the field gets the focus, so it holds the date as it was
    // before the coming change.
    oldDataLiquidacao = campo("DATA_LIQUIDACAO").asDateTime();
}

// Fetches the rate of the settlement once a date is entered. An empty field, either of the two
// fixed texts, an invalid date or a record not being edited leaves the rates as they are.
void TF_MovimentoContratoCambioDetalhe::dataLiquidacaoExit()
{
    newDataLiquidacao = campo("DATA_LIQUIDACAO").asDateTime();
    const QString texto = cxDBDateEdit2->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("00/00/0000") || texto == QLatin1String("31/12/2000")
        || !newDataLiquidacao.isValid() || !emEdicao(*m_lista.MainTable))
        return;
    // With different currencies the quotation asked for is that of the invoice's currency; with
    // the same one it is that of the index read from the contract.
    const bool moedasDiferentes = campo("CIFRA").asString() != campo("MOEDA_ORDEM_VENDA").asString();
    Q_Cotacao->close();
    Q_Cotacao->paramByName(QStringLiteral("DATA_LIQUIDACAO")).setAsDate(newDataLiquidacao.date());
    Q_Cotacao->paramByName(QStringLiteral("INDICE")).setValue(moedasDiferentes ? V_CodigoIndiceInvoice : codigo_indice);
    Q_Cotacao->open();
    const QVariant cotacao = Q_Cotacao->isEmpty() ? QVariant() : Q_Cotacao->fieldByName(QStringLiteral("VALOR")).value();
    if (moedasDiferentes) {
        // A missing quotation leaves the present rate alone. The converted value is then worked
        // out from TAXA_CONVERSAO_INVOICE, not from the settlement rate just set.
        if (!cotacao.isNull())
            campo("TAXA_CONVERSAO").setValue(cotacao);
        CalculaValorMoedaContrato();
        return;
    }
    const bool liquidaPeloContrato = !Q_Parametro->isEmpty()
                                     && Q_Parametro->fieldByName(QStringLiteral("UTILIZA_LIQ_INVOICE_CONTRATO")).asInteger() != 0;
    // With the same currency, the parameter decides where the rate comes from: the contract's own
    // VALOR_CAMBIO, or the day's quotation. Either is written only if it has a value. When the
    // contract is the source, the quotation read above is not used as a substitute.
    if (liquidaPeloContrato) {
        if (!campo("ID_CONTRATO_CAMBIO").isNull()) {
            db::Params p;
            p.add(QStringLiteral("EMPRESA")).setValue(m_lista.empresaAtual());
            p.add(QStringLiteral("CONTRATO")).setValue(campo("ID_CONTRATO_CAMBIO").value());
            const QVariant taxa = sessao().scalar(QStringLiteral("SELECT VALOR_CAMBIO FROM KOLVA_FIN.CONTRATO_CAMBIO WHERE "
                                                                 "CODIGO_EMPRESA = :EMPRESA AND ID_CONTRATO_CAMBIO = :CONTRATO"),
                                                  p);
            if (!taxa.isNull())
                campo("TAXA_CONVERSAO").setValue(taxa);
        }
    } else if (!cotacao.isNull()) {
        campo("TAXA_CONVERSAO").setValue(cotacao);
    }
    // Both amounts are in the same currency here, so the value is copied without applying a rate.
    campo("VALOR_MOEDA_CONTRATO").setValue(campo("VALOR").value());
}

void TF_MovimentoContratoCambioDetalhe::valorExit()
{
    CalculaValorMoedaContrato();
}

void TF_MovimentoContratoCambioDetalhe::cotacaoSaldoExit()
{
    AtualizaSaldoMoedaInvoice();
}

// Lists the company's contracts that still have a balance. The function is called in the inner
// SELECT so that the outer WHERE can filter on its result by name. The displayed balance is cut to
// two decimals, not rounded: 12.349 becomes 1234 and is shown as 12.34. Choosing a contract runs
// contratoExit as if it had been typed.
void TF_MovimentoContratoCambioDetalhe::SpeedButton1Click()
{
    framework::FocaControle(DBEdit1);
    const QString sql = QStringLiteral(
                            "/*PRG# 7549*/ SELECT C.ID_CONTRATO_CAMBIO AS \"Código\",\n"
                            "  CASE C.OPERACAO WHEN 'P' THEN 'Pronto' WHEN 'C' THEN 'ACC' WHEN 'E' THEN 'ACE' END || ' - ' "
                            "|| C.NUMERO_CONTRATO AS \"Contrato\",\n"
                            "  CAST(CAST(C.SALDO * 100 AS INTEGER) AS REAL) / 100 AS \"Saldo\"\n"
                            "FROM (SELECT C.*, %1(:MOVIMENTO, C.ID_CONTRATO_CAMBIO) AS SALDO FROM KOLVA_FIN.CONTRATO_CAMBIO C\n"
                            "      WHERE C.CODIGO_EMPRESA = :EMPRESA) C\n"
                            "WHERE C.SALDO > 0")
                            .arg(kFuncaoSaldoContrato);
    if (escolheNaPesquisa(*m_lista.MainTable, "ID_CONTRATO_CAMBIO", sql,
                          {{QStringLiteral("MOVIMENTO"), campo("ID_MOVIMENTO_CONTRATO_CAMBIO").value()},
                           {QStringLiteral("EMPRESA"), m_lista.empresaAtual()}},
                          1, 2))
        contratoExit();
}

// Offers the notes of the movement's invoice, from the same kNotas text that buscaNota uses, so
// whatever is listed can also be found when the field is left. Without an invoice the note columns
// are cleared and no search opens.
void TF_MovimentoContratoCambioDetalhe::btnNotaFiscalClick()
{
    if (!positivo(campo("ID_INVOICE").value())) {
        ui::showWarning(QStringLiteral("Invoice Precisa ser Informada. Por favor verifique!"));
        if (emEdicao(*m_lista.MainTable))
            escreveNota(false);
        return;
    }
    framework::FocaControle(edtNotaFiscal);
    // A rate that is null or zero is listed as 1, so the column always shows a usable rate.
    QString sql = QStringLiteral("SELECT NOTA_SAIDA AS \"Número\", SERIE AS \"Série\", DATA_EMISSAO AS \"Data Emissão\", "
                                 "CIFRA_NOTA AS \"Moeda\", VALOR_TOTAL AS \"Valor Nota\",\n"
                                 "  CASE WHEN COALESCE(TAXA_NOTA, 0) = 0 THEN 1 ELSE TAXA_NOTA END AS \"Valor Taxa Cambio\"\nFROM (\n");
    sql += QString::fromUtf8(kNotas) + QStringLiteral("\n) LISTA");
    if (escolheNaPesquisa(*m_lista.MainTable, "NOTA_SAIDA", sql, {{QStringLiteral("ID_INVOICE"), campo("ID_INVOICE").value()}}, 1, 2))
        notaFiscalExit();
}

// Checks the record before it is saved. It also changes it: step 6 fills in the note's key and
// columns, or clears them. Step 4 locks the contract's row, so the earlier steps turn away
// incomplete records before other workstations are made to wait.
void TF_MovimentoContratoCambioDetalhe::validaGravacao()
{
    db::Query &m = *m_lista.MainTable;
    // 1. The contract, within the movement's company.
    db::Params p;
    // The company is the record's own here, while contratoExit looks in the company selected in
    // the list.
    p.add(QStringLiteral("EMPRESA")).setValue(campo("CODIGO_EMPRESA").value());
    p.add(QStringLiteral("CONTRATO")).setValue(campo("ID_CONTRATO_CAMBIO").value());
    const QVariant contrato = sessao().scalar(QStringLiteral("/*PRG# 7548*/ SELECT ID_CONTRATO_CAMBIO FROM KOLVA_FIN.CONTRATO_CAMBIO "
                                                             "WHERE CODIGO_EMPRESA = :EMPRESA AND ID_CONTRATO_CAMBIO = :CONTRATO"),
                                              p);
    // The lookup fails both for a missing contract and for one of another company. The id in the
    // record tells the two apart and picks the message.
    if (contrato.isNull())
        recusa(positivo(campo("ID_CONTRATO_CAMBIO").value())
                   ? QStringLiteral("Este Contrato de Câmbio não pertence à empresa selecionada! ")
                   : QStringLiteral("Não Informado um Contrato de Câmbio, por favor verifique!"));
    // 2. A settlement: not before the movement, and with a note.
    const bool liquidando = !campo("DATA_LIQUIDACAO").isNull();
    if (liquidando) {
        // Only the days are compared, not the times, so a settlement on the day of the movement is
        // accepted and one on the day before is refused.
        if (!campo("DATA_MOVIMENTO").isNull() && campo("DATA_MOVIMENTO").asDate() > campo("DATA_LIQUIDACAO").asDate())
            recusa(QStringLiteral("Operação não permitida!  A Data Liquidação deverá ser maior ou igual a Data de Movimento. "
                                  "Por favor verifique!"));
        if (campo("NOTA_SAIDA").isNull())
            recusa(QStringLiteral("Operação não permitida!  Para a Liquidação precisa ser Informado o Número da Nota Fiscal. "
                                  "Por favor verifique!"));
    }
    // 3.
    if (campo("DATA_MOVIMENTO").isNull())
        recusa(QStringLiteral("Operação não permitida!  A Data Vinculação tem que ser preenchida. Por favor verifique!"));
    // 4. The balances, unless an already settled movement is being edited.
    // The contract's row is locked first, within the save: workstations
    // linking the same contract at once take turns, and each reads the
    // balance the one before it left.
    if (m.state() == db::DataSetState::Insert || !oldDataLiquidacao.isValid()) {
        db::Params trava;
        trava.add(QStringLiteral("CONTRATO")).setValue(campo("ID_CONTRATO_CAMBIO").value());
        // Sets the column to its own value: the data stays the same, but the row is locked until
        // the transaction ends.
        sessao().execute(QStringLiteral("UPDATE KOLVA_FIN.CONTRATO_CAMBIO SET ID_CONTRATO_CAMBIO = ID_CONTRATO_CAMBIO "
                                        "WHERE ID_CONTRATO_CAMBIO = :CONTRATO"),
                         trava);
        // Must stay after the lock. The balances read when the fields were left may have been used
        // up by another workstation since then.
        reabreTotal();
        if (!positivo(total("VALOR_SALDO_FINANCEIRO")))
            recusa(QStringLiteral("A Invoice não possui saldo a ser vinculado."));
        const QVariant saldoContrato = total("VALOR_SALDO_CONTRATO");
        if (!positivo(saldoContrato))
            recusa(QStringLiteral("O Contrato Câmbio não possui saldo a ser vinculado."));
        // Both sides go through centavos, so the comparison is made on amounts in the same form.
        // With a balance of 500.00, a value of 500.00 passes and 500.01 is refused.
        if (centavos(campo("VALOR").value()) > centavos(saldoContrato))
            recusa(QStringLiteral("O  valor vinculado (") + textoSimples(campo("VALOR").value())
                   + QStringLiteral(")ultrapassa o Saldo disponível do Contrato (") + textoSimples(saldoContrato)
                   + QStringLiteral(")."));
    }
    // 5.
    if (!positivo(campo("VALOR").value()))
        recusa(QStringLiteral("Informe o Valor Maior que 0."));
    // 6. The note, resolved among the invoice's notes. A settlement needs one
    // of them: a note that is not found refuses the save (nothing stored).
    if (!campo("NOTA_SAIDA").isNull()) {
        if (campo("ID_INVOICE").isNull())
            recusaAviso(QStringLiteral("Invoice Precisa ser Informada. Por favor verifique!"));
        // The number is resolved again, because the invoice may have changed since the field was
        // left. The note's key, SEQUENCIAL_NOTA_SAIDA, is written only here.
        if (buscaNota(campo("ID_INVOICE").value(), campo("NOTA_SAIDA").value())) {
            campo("SEQUENCIAL_NOTA_SAIDA").setValue(m_nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).value());
            escreveNota(true);
        } else if (liquidando) {
            recusa(QStringLiteral("Nota Fiscal não localizada. Por favor verifique.\n"
                                  "A Liquidação precisa de uma Nota Fiscal da Invoice; o movimento não foi gravado."));
        } else {
            // While the movement is not being settled the note is optional. The user is warned,
            // the note's columns and key are cleared together, and the save goes on without it.
            ui::showWarning(QStringLiteral("Nota Fiscal não localizada. Por favor verifique."));
            escreveNota(false);
            campo("SEQUENCIAL_NOTA_SAIDA").clear();
        }
    }
    // 7. Different currencies need the quotation of the invoice's balance.
    const QString moedaInvoice = campo("MOEDA_ORDEM_VENDA").asString().trimmed();
    const QString moedaContrato = campo("CIFRA").asString().trimmed();
    // A symbol missing on one side counts as a different currency, so such a record also needs a
    // positive rate before it can be saved.
    if (moedaInvoice != moedaContrato && !positivo(campo("TAXA_CONVERSAO_INVOICE").value())) {
        ui::showError(QStringLiteral("A invoice escolhida está em %1 e o Contrato de Cambio em %2 . Por favor, informe a Cotação "
                                     "para o Saldo Financeiro da Invoice!")
                          .arg(moedaInvoice, moedaContrato));
        // The row is hidden when the currencies are not both known, and focus can only go to a
        // field that is visible and enabled.
        if (Edt_CotacaoContratoCambio->isVisible() && Edt_CotacaoContratoCambio->isEnabled())
            Edt_CotacaoContratoCambio->setFocus();
        // The message has already been shown, so the save is stopped without a second one.
        throw rtl::SilentAbort();
    }
}

// Clears the settlement date and rate and leaves the note and the value as they are. The change is
// stored immediately, and the record then returns to editing as an open movement. Any answer other
// than Yes changes nothing.
void TF_MovimentoContratoCambioDetalhe::DesfazLiquidacao()
{
    if (ui::ask(QStringLiteral("Deseja Desfazer a Liquidação do Movimento de Contrato de Câmbio?")) != ui::Result::Yes)
        return;
    db::Query &m = *m_lista.MainTable;
    try {
        garanteEdicao(m);
        campo("DATA_LIQUIDACAO").clear();
        campo("TAXA_CONVERSAO").clear();
        // Written at once, outside the save; the balance checks do not apply.
        const QDateTime antes = oldDataLiquidacao;
        // Any valid date would do. A record that is not new and has a valid oldDataLiquidacao
        // passes by the balance step of validaGravacao, which would otherwise refuse to undo a
        // settlement when no balance is left.
        oldDataLiquidacao = QDateTime(QDate(2000, 1, 1), QTime()); // a settled movement being undone
        try {
            m.post();
        } catch (...) {
            oldDataLiquidacao = antes;
            throw;
        }
        m.applyUpdates();
        m.commitUpdates();
        m.edit();
        // The date is now empty, so both copies become invalid, and the next save checks the
        // balances again as for any open movement.
        newDataLiquidacao = oldDataLiquidacao = campo("DATA_LIQUIDACAO").asDateTime();
        // Gives the fields the state of an open movement at once, without the window having to be
        // shown again.
        for (ui::DbDateEdit *d : {cxDBDateEdit1, cxDBDateEdit2}) {
            d->setEnabled(true);
            somenteLeitura(d, false);
        }
        somenteLeitura(DBEdit3, false);
        somenteLeitura(edtCotacao, false);
        B_DesfazLiquidacao->setEnabled(false);
    } catch (const rtl::SilentAbort &) {
        // A silent abort comes after a message the user has already seen, so it is passed on
        // unchanged. Other errors are reported here and go no further.
        throw;
    } catch (const std::exception &e) {
        ui::showError(QStringLiteral("Falha ao Desfazer a Liquidação! \nErro: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace kolva::exportorders

/*
 * Runs the dialog that moves labels from one export order to another. The constructor builds the
 * payment queries and the widgets; the exit handlers turn typed text into descriptions and into
 * QuantidadeCaixas and PesoCaixas. B_TransferenciaClick then checks destination, product and
 * amount, has validaDestino test the advance payment, and goes on to either the reading screen or
 * transfere. transfere hands the request to TransferenciaLotes, shows the text of resumo and
 * reloads the label dataset it shares with the host. Refusals go through recusa, which throws, so
 * a later step runs only when the earlier ones passed.
 */
#include "labeltransfer/TransferenciaEtiquetas.h"

#include "core/Kolva.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "labeltransfer/LeituraEtiquetas.h"
#include "labeltransfer/TransferenciaLotes.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyNavigator.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace kolva::labeltransfer {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
const QString kInformacao = QStringLiteral(".:: Informação ::.");
const QString kNenhuma = QStringLiteral("< Nenhuma >");
const QString kNenhum = QStringLiteral("< Nenhum > ");

// The module's shortest decimal text of a number ("60", "12,5").
QString numeroTexto(double v)
{
    return rtl::FormatFloat(QString(), v);
}

// Money as the database's mask 9G999G990D99 writes it, left-trimmed.
QString mascaraValor(rtl::Currency v)
{
    return rtl::FormatFloat(QStringLiteral("#,##0.00"), v);
}

} // namespace

TF_OrdemVendaExportacaoTransferenciaEtq::TF_OrdemVendaExportacaoTransferenciaEtq(db::Query &etiquetas, QWidget *parent)
    : TF_Single_Form5(parent), m_etiquetas(etiquetas)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoTransferenciaEtq"));
    setWindowTitle(QStringLiteral("Transferência de Etiquetas entre Ordens de Venda"));

    auto query = [this](const QStringList &linhas) { return m_queries.nova(linhas); };
    m_transferencia = std::make_unique<TransferenciaLotes>(sessao(), m_etiquetas);
    // These three pointers are borrowed from m_transferencia, so it has to be created first and
    // they are valid only while it lives.
    Q_ExecutaTransferencia = m_transferencia->Q_ExecutaTransferencia;
    Q_VerificaTransfEmpresa = m_transferencia->Q_VerificaTransfEmpresa;
    Q_VerficaProdtoOVDestino = m_transferencia->Q_VerficaProdtoOVDestino;
    // Pre-payment admissibility of the destination: a row when the order
    // need not have an advance, or has an advance payment order linked to
    // itself or to one of its invoices.
    const QString pagamento = QStringLiteral(
        "SELECT COALESCE(O.PRE_PAGAMENTO, 'P') AS PRE_PAGAMENTO, OPI.ID_ORDEM_PAGAMENTO, OPI.TIPO, "
        "KOLVA_VEN_PKG_ORDEM_VENDA_VALIDA_PRE_PAGTO_FATURAMENTO(:ID_ORDEM_VENDA) AS VALIDA_PRE_PAGTO_FATURAMENTO");
    // The LEFT JOINs keep the order's row even without a payment item, so an order marked 'F', or
    // one whose function result is 0, still yields a row. A null PRE_PAGAMENTO counts as 'P'. An
    // order with 'P', result 1 and no advance item yields none, which validaDestino reads as a
    // refusal.
    Q_ValidaFormaPgtoOvDestino = query({
        QStringLiteral("SELECT * FROM ("),
        pagamento,
        QStringLiteral("  FROM KOLVA_VEN.ORDEM_VENDA O"),
        QStringLiteral("  LEFT JOIN KOLVA_FIN.ORDEM_PAGAMENTO_ITEM OPI ON OPI.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA"),
        QStringLiteral("  WHERE O.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
        QStringLiteral("UNION"),
        pagamento,
        QStringLiteral("  FROM KOLVA_VEN.ORDEM_VENDA O"),
        QStringLiteral("  LEFT JOIN KOLVA_VEN.INVOICE I ON I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA"),
        QStringLiteral("  LEFT JOIN KOLVA_FIN.ORDEM_PAGAMENTO_ITEM OPI ON OPI.ID_INVOICE = I.ID_INVOICE"),
        QStringLiteral("  WHERE O.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
        QStringLiteral(") X"),
        QStringLiteral("WHERE (X.VALIDA_PRE_PAGTO_FATURAMENTO = 1 AND X.PRE_PAGAMENTO = 'P' AND X.ID_ORDEM_PAGAMENTO IS NOT NULL"),
        QStringLiteral("       AND X.TIPO = 'A')"),
        QStringLiteral("   OR X.VALIDA_PRE_PAGTO_FATURAMENTO = 0 OR X.PRE_PAGAMENTO = 'F'"),
    });
    // Expected advance of one product of the destination: the scheduled
    // quantity (produced once the schedule item is finished) times the unit
    // value; the percentage and rounding are applied on reading.
    Q_ValidaValorAdiantamento = query({
        QStringLiteral("SELECT /*prg #7313*/ P.CODIGO_PRODUTO, F.PERCENTUAL_ADIANTAMENTO,"),
        QStringLiteral("  CASE WHEN T.SITUACAO = 'f' THEN T.QUANTIDADE_PRODUZIDA ELSE T.QUANTIDADE_PRODUZIR END"),
        QStringLiteral("    * I.VALOR_UNITARIO AS VALOR_TOTAL"),
        QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_ITEM I"),
        QStringLiteral("JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"),
        QStringLiteral("JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO F"),
        QStringLiteral("  ON F.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO"),
        QStringLiteral("JOIN KOLVA_PCP.ITEM_TABELA_PCP T ON T.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"),
        QStringLiteral("  AND T.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("WHERE I.ID_ORDEM_VENDA = :id_ordem_venda AND I.SEQUENCIAL_PRODUTO = :sequencial_produto"),
        QStringLiteral("ORDER BY P.CODIGO_PRODUTO"),
    });
    // A SUM without GROUP BY gives one row even when nothing matches, with a null total. The
    // reader therefore has to test the value for null, not just the result for emptiness.
    Q_ValidaValorAdPago = query({QStringLiteral("SELECT SUM(VALOR_VINCULADO) AS TOTAL_VALOR_VINCULADO"),
                                 QStringLiteral("FROM KOLVA_FIN.ORDEM_PAGAMENTO_ITEM"),
                                 QStringLiteral("WHERE ID_ORDEM_VENDA = :id_ordem_venda AND TIPO = 'A'")});

    // ---- screen
    B_Transferencia = ui::makeSpeedButton(this, QStringLiteral("B_Transferencia"), QStringLiteral("&Transferir"),
                                          QStringLiteral("Transfere as etiquetas para a ordem de venda destino"));
    addToolButton(B_Transferencia, B_Sair);
    // The handler can throw, SilentAbort from recusa included, and Qt does not support exceptions
    // leaving a slot, hence the ui::guard wrapper here and around the other handlers.
    connect(B_Transferencia, &QToolButton::clicked, this, [this] { ui::guard([this] { B_TransferenciaClick(); }); });

    auto *grade = new QGridLayout(clientArea());
    // The validator matches the whole text, and a starred character class also accepts empty text,
    // so clearing a field does not hold back editingFinished.
    auto digitos = [this](const QString &padrao) { return new QRegularExpressionValidator(QRegularExpression(padrao), this); };
    // Builds one search row of edit, button and description, and stores the new widgets in the
    // members passed by reference. The description starts with the text that stands for an empty
    // field.
    auto linhaPesquisa = [&](int linha, const QString &rotulo, QLineEdit *&edit, const char *nomeEdit, QToolButton *&botao,
                             const char *nomeBotao, QLabel *&descricao, const char *nomeDescricao, const QString &vazio) {
        edit = new QLineEdit(clientArea());
        edit->setObjectName(QLatin1String(nomeEdit));
        edit->setMaximumWidth(110);
        botao = ui::makeSpeedButton(clientArea(), QLatin1String(nomeBotao), QStringLiteral("..."),
                                    QStringLiteral("Pesquisa (F3)"));
        // Without a focus policy, a click on the button does not take focus from the edit, so
        // opening the search does not by itself count as leaving the field.
        botao->setFocusPolicy(Qt::NoFocus);
        descricao = new QLabel(vazio, clientArea());
        descricao->setObjectName(QLatin1String(nomeDescricao));
        grade->addWidget(new QLabel(rotulo, clientArea()), linha, 0);
        grade->addWidget(edit, linha, 1);
        grade->addWidget(botao, linha, 2);
        grade->addWidget(descricao, linha, 3);
        // The widget context limits F3 to the edit that has focus. Both rows register the same
        // key, and a wider context would make it ambiguous between order and product.
        auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), edit, nullptr, nullptr, Qt::WidgetShortcut);
        connect(f3, &QShortcut::activated, botao, [botao] {
            if (botao->isEnabled())
                botao->click();
        });
    };
    linhaPesquisa(0, QStringLiteral("O.V. Destino"), edtOrdemVenda, "edtOrdemVenda", psqOrdemVenda, "psqOrdemVenda",
                  lblOVDestino, "lblOVDestino", kNenhuma);
    edtOrdemVenda->setValidator(digitos(QStringLiteral("[0-9]*")));
    linhaPesquisa(1, QStringLiteral("Produto"), edtProduto, "edtProduto", psqProduto, "psqProduto", lblProduto,
                  "lblProduto", kNenhum);

    rgCriterio = new QGroupBox(QStringLiteral("Critério"), clientArea());
    rgCriterio->setObjectName(QStringLiteral("rgCriterio"));
    criterios = new QButtonGroup(this);
    auto *colunaCriterio = new QVBoxLayout(rgCriterio);
    const QStringList itens{QStringLiteral("Quantidade Etiquetas"), QStringLiteral("Peso Líquido"),
                            QStringLiteral("Selecionadas"), QStringLiteral("Ler Etiqueta")};
    // The button id is the position in the list and must match the Criterio values: "Selecionadas"
    // is at position 2, as in the enum. Reordering the texts alone would change what a choice
    // does.
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), rgCriterio);
        criterios->addButton(b, i);
        colunaCriterio->addWidget(b);
    }
    // idClicked reports user clicks and not setChecked, so code that checks a button has to update
    // the panels itself, as setCriterio and FormShow do.
    connect(criterios, &QButtonGroup::idClicked, this, [this] { ui::guard([this] { rgCriterioClick(); }); });
    grade->addWidget(rgCriterio, 2, 0, 2, 2);

    auto painel = [&](const char *nome, QLineEdit *&edit, const char *nomeEdit, const QString &unidade) {
        auto *p = new QWidget(clientArea());
        p->setObjectName(QLatin1String(nome));
        auto *l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(QStringLiteral("0"), p);
        edit->setObjectName(QLatin1String(nomeEdit));
        edit->setMaximumWidth(110);
        l->addWidget(edit);
        if (!unidade.isEmpty())
            l->addWidget(new QLabel(unidade, p));
        l->addStretch();
        return p;
    };
    pnlQtdEtq = painel("pnlQtdEtq", edtQtdEtq, "edtQtdEtq", QString());
    edtQtdEtq->setValidator(digitos(QStringLiteral("[0-9]*")));
    pnlPesoEtq = painel("pnlPesoEtq", edtPesoEtq, "edtPesoEtq", QStringLiteral("Kg"));
    // The separator is escaped because it goes inside a regular expression. The pattern limits
    // characters and not their arrangement, so "1,2,3" can still be typed with a comma separator
    // and is left to the parse in edtPesoEtqExit.
    const QString separador = QRegularExpression::escape(QString(rtl::FormatSettings::ptBR().decimalSeparator));
    edtPesoEtq->setValidator(digitos(QStringLiteral("[0-9%1]*").arg(separador)));
    grade->addWidget(pnlQtdEtq, 2, 2, 1, 2);
    grade->addWidget(pnlPesoEtq, 3, 2, 1, 2);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(4, 1);
    setMinimumSize(560, 260);

    // Enter moves past the criterion group as it moves into it.
    if (ui::KeyNavigator *navegador = keyNavigator())
        connect(navegador, &ui::KeyNavigator::enterMovedFocus, this, [this](QWidget *, QWidget *para) {
            if (para && rgCriterio->isAncestorOf(para))
                ui::KeyNavigator::focusNext(this, para);
        });

    connect(psqOrdemVenda, &QToolButton::clicked, this, [this] { ui::guard([this] { psqOrdemVendaClick(); }); });
    connect(psqProduto, &QToolButton::clicked, this, [this] { ui::guard([this] { psqProdutoClick(); }); });
    // editingFinished comes from Enter as well as from losing focus, so an exit handler may run
    // more than once for one entry and must give the same result each time.
    connect(edtOrdemVenda, &QLineEdit::editingFinished, this, [this] { ui::guard([this] { edtOrdemVendaExit(); }); });
    connect(edtProduto, &QLineEdit::editingFinished, this, [this] { ui::guard([this] { edtProdutoExit(); }); });
    connect(edtQtdEtq, &QLineEdit::editingFinished, this, [this] { ui::guard([this] { edtQtdEtqExit(); }); });
    connect(edtPesoEtq, &QLineEdit::editingFinished, this, [this] { ui::guard([this] { edtPesoEtqExit(); }); });
}

// Defined here because the header only forward-declares TransferenciaLotes, and destroying the
// unique_ptr needs the complete type.
TF_OrdemVendaExportacaoTransferenciaEtq::~TF_OrdemVendaExportacaoTransferenciaEtq() = default;

db::Session &TF_OrdemVendaExportacaoTransferenciaEtq::sessao() const
{
    return core::sessaoDataBase();
}

int TF_OrdemVendaExportacaoTransferenciaEtq::criterio() const
{
    // The result is -1 while no button is checked; FormShow checks "Selecionadas", and the button
    // group then keeps one choice.
    return criterios->checkedId();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::setCriterio(int c)
{
    // An id without a button gives null and leaves the current choice as it was. The panels are
    // refreshed by hand afterwards because setChecked does not emit idClicked.
    if (QAbstractButton *b = criterios->button(c))
        b->setChecked(true);
    rgCriterioClick();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::FormShow()
{
    TF_Single_Form5::FormShow();
    QuantidadeCaixas = 0;
    PesoCaixas = 0;
    // Both panels are hidden directly, since checking "Selecionadas" below in code does not run
    // rgCriterioClick, and that criterion needs neither amount.
    pnlQtdEtq->setVisible(false);
    pnlPesoEtq->setVisible(false);
    if (QAbstractButton *b = criterios->button(Selecionadas))
        b->setChecked(true);
    edtOrdemVenda->setFocus();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::rgCriterioClick()
{
    // Just visibility and focus change here. An amount entered under another criterion stays
    // stored, so going from quantity to weight and back keeps QuantidadeCaixas.
    const int c = criterio();
    pnlQtdEtq->setVisible(c == QuantidadeEtiquetas);
    pnlPesoEtq->setVisible(c == PesoLiquido);
    if (c == QuantidadeEtiquetas)
        edtQtdEtq->setFocus();
    else if (c == PesoLiquido)
        edtPesoEtq->setFocus();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::recusa(const QString &texto, QWidget *foco)
{
    // The message is shown before the throw, so SilentAbort carries no text of its own. As the
    // method does not return, callers need no return or else after it, and the focus has to be set
    // before the exception leaves.
    ui::showWarning(texto, kAdvertencia);
    if (foco)
        foco->setFocus();
    throw rtl::SilentAbort();
}

// Refreshes the description without refusing anything: text that is not a number, an unknown order
// and the origin itself all leave the label empty. The refusal comes later, in
// B_TransferenciaClick.
void TF_OrdemVendaExportacaoTransferenciaEtq::edtOrdemVendaExit()
{
    const QString texto = edtOrdemVenda->text().trimmed();
    if (texto.isEmpty()) {
        lblOVDestino->setText(kNenhuma);
        return;
    }
    bool ok = false;
    const double id = texto.toDouble(&ok);
    QVariant d;
    if (ok) {
        // Any order but the origin: both bound, never pasted as text.
        db::Params p;
        p.add(QStringLiteral("ID")).setValue(id);
        p.add(QStringLiteral("ORIGEM")).setValue(vIdOrdemVendaOrigem);
        d = sessao().scalar(QStringLiteral("SELECT descricao FROM kolva_ven.ordem_venda "
                                           "WHERE id_ordem_venda = :ID AND id_ordem_venda <> :ORIGEM"),
                            p);
    }
    // With no row found the variant is null and becomes an empty text, which differs from the
    // placeholder shown for an empty field.
    lblOVDestino->setText(d.toString());
}

// The label is more than decoration: lerEtiquetas and resumo copy it into their texts, so it has
// to be refreshed whenever the product code changes.
void TF_OrdemVendaExportacaoTransferenciaEtq::edtProdutoExit()
{
    const QString texto = edtProduto->text().trimmed();
    if (texto.isEmpty()) {
        lblProduto->setText(kNenhum);
        return;
    }
    const QVariant d = core::BuscaCampo(sessao(), QStringLiteral("kolva_ven.produto"), QStringLiteral("descricao"),
                                        QStringLiteral("codigo_produto"), QString(), texto);
    lblProduto->setText(d.toString());
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtQtdEtqExit()
{
    // An emptied field becomes 0, which parses; the amount check in B_TransferenciaClick then
    // refuses it if the quantity criterion is in use.
    if (edtQtdEtq->text().trimmed().isEmpty())
        edtQtdEtq->setText(QStringLiteral("0"));
    double v = 0;
    if (!rtl::TryStrToFloat(edtQtdEtq->text().trimmed(), v))
        recusa(QStringLiteral("Informe um valor numérico válido!"), edtQtdEtq);
    // Reached only after a successful parse, because recusa throws. After a refusal
    // QuantidadeCaixas still holds the last accepted value.
    QuantidadeCaixas = v;
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtPesoEtqExit()
{
    double v = 0;
    if (!rtl::TryStrToFloat(edtPesoEtq->text().trimmed(), v))
        recusa(QStringLiteral("Informe um valor numérico válido!"), edtPesoEtq);
    // As with the quantity, a refused text leaves the previous weight in place. The value is in Kg
    // and may have decimals, such as 12,5.
    PesoCaixas = v;
}

void TF_OrdemVendaExportacaoTransferenciaEtq::psqOrdemVendaClick()
{
    // The focus goes to the edit first, so another field being left finishes its own exit handling
    // before the search dialog opens.
    edtOrdemVenda->setFocus();
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    // The origin is excluded by a bound parameter, so the list does not offer a choice that
    // B_TransferenciaClick would refuse.
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT id_ordem_venda AS \"Código\", descricao AS \"Descrição\", "
                       "numero_referencia_frigorifico AS \"N° Ref Frigorífico\", "
                       "numero_referencia_cliente AS \"N° Ref Cliente.\", shipping_marks AS \"Shipping Marks\"\n"
                       "FROM KOLVA_VEN.ORDEM_VENDA WHERE id_ordem_venda <> :origem ORDER BY descricao"),
        QVariantMap{{QStringLiteral("origem"), vIdOrdemVendaOrigem}}, 1, 2, 3, framework::pgWordSearch,
        QStringLiteral("Descrição"));
    // A null result means nothing was chosen, and the typed text and its description stay as they
    // were.
    if (escolhido.isNull())
        return;
    // setText does not emit editingFinished, so the exit handler is called by hand to refresh the
    // description. The id goes through numeroTexto to give plain digits, which edtOrdemVendaExit
    // can parse again.
    edtOrdemVenda->setText(numeroTexto(escolhido.toDouble()));
    edtOrdemVendaExit();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::psqProdutoClick()
{
    edtProduto->setFocus();
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT codigo_produto AS \"Código\", descricao AS \"Descrição\" FROM KOLVA_VEN.PRODUTO"), 1, 2, 3,
        framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    // The code is kept as text here, not turned into a number, and the description is refreshed by
    // the direct call for the same reason as in psqOrdemVendaClick.
    edtProduto->setText(escolhido.toString());
    edtProdutoExit();
}

// Tests the destination's advance payment in two stages: first whether the order is admissible at
// all, then whether the amount paid covers the share expected for the product. Returning normally
// means accepted; a refusal throws through recusa, before any label has been touched.
void TF_OrdemVendaExportacaoTransferenciaEtq::validaDestino(double destino)
{
    const int c = criterio();
    // Under "Selecionadas" the product is optional: absent, it stays null.
    QVariant sequencial;
    if (!edtProduto->text().trimmed().isEmpty())
        sequencial = core::BuscaCampo(sessao(), QStringLiteral("kolva_ven.produto"), QStringLiteral("sequencial_produto"),
                                      QStringLiteral("codigo_produto"), QString(), edtProduto->text().trimmed());
    // Each query is closed before its parameters change, so that open runs it again for this
    // destination instead of keeping the rows of an earlier attempt.
    Q_ValidaFormaPgtoOvDestino->close();
    Q_ValidaFormaPgtoOvDestino->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(destino);
    Q_ValidaFormaPgtoOvDestino->open();
    Q_ValidaValorAdiantamento->close();
    Q_ValidaValorAdiantamento->paramByName(QStringLiteral("id_ordem_venda")).setValue(destino);
    Q_ValidaValorAdiantamento->paramByName(QStringLiteral("sequencial_produto")).setValue(sequencial);
    Q_ValidaValorAdiantamento->open();
    Q_ValidaValorAdPago->close();
    Q_ValidaValorAdPago->paramByName(QStringLiteral("id_ordem_venda")).setValue(destino);
    Q_ValidaValorAdPago->open();
    Q_UNUSED(c);
    if (Q_ValidaFormaPgtoOvDestino->isEmpty())
        recusa(QStringLiteral("Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e a mesma não "
                              "possui uma ordem de pagamento de adiantamento vinculada!"));
    // No row means there is no amount to compare, and the check ends here. This is also the path
    // without a product: the parameter is null, and an SQL equality with null matches nothing.
    if (Q_ValidaValorAdiantamento->isEmpty())
        return;
    const double percentual = Q_ValidaValorAdiantamento->fieldByName(QStringLiteral("PERCENTUAL_ADIANTAMENTO")).asFloat();
    const rtl::Currency valorTotal =
        rtl::Currency::fromDouble(Q_ValidaValorAdiantamento->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat());
    // Rounded to cents before the comparison, so fractions of a cent do not decide it. With a
    // total of 1234.56 and 30 percent, 370.368 becomes 370.37: a payment of 370.37 passes and
    // 370.36 is refused.
    const rtl::Currency adiantamento =
        rtl::Currency::fromDouble(valorTotal.toDouble() * percentual / 100.0).rounded(2);
    // Null is kept apart from a sum because the message differs: with no payment linked it says
    // "R$0", while a real sum is written with the money mask. For the comparison null counts as
    // zero.
    const QVariant pago = Q_ValidaValorAdPago->isEmpty()
                              ? QVariant()
                              : Q_ValidaValorAdPago->fieldByName(QStringLiteral("TOTAL_VALOR_VINCULADO")).value();
    const rtl::Currency valorPago = pago.isNull() ? rtl::Currency() : rtl::Currency::fromDouble(pago.toDouble());
    if (adiantamento > valorPago)
        recusa(QStringLiteral("Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e o valor "
                              "referente ao Adiantamento pago não corresponde aos ")
               + numeroTexto(percentual)
               + QStringLiteral("% conforme condição de pagamento! Valor Adiantamento Calculado R$")
               + mascaraValor(adiantamento)
               + (pago.isNull() ? QStringLiteral(" Valor Adiantamento Pago R$0")
                                : QStringLiteral(" Valor Adiantamento Pago R$") + mascaraValor(valorPago)));
}

void TF_OrdemVendaExportacaoTransferenciaEtq::B_TransferenciaClick()
{
    // The checks below use QuantidadeCaixas and PesoCaixas, which are filled when a field is left
    // and not while typing, so the active field is left before they are read.
    clearActiveControl();
    const int c = criterio();
    // Destination
    const QString textoDestino = edtOrdemVenda->text().trimmed();
    double destino = 0;
    // An empty text leaves destino at 0 and falls into the refusal below, while text that is not a
    // number raises a conversion error instead.
    if (!textoDestino.isEmpty()) {
        bool ok = false;
        destino = textoDestino.toDouble(&ok);
        if (!ok)
            throw rtl::ConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(textoDestino));
    }
    // Looking up the id by itself is an existence test: null means there is no such order. The
    // empty text is tested first, so no lookup is made with the placeholder 0.
    if (textoDestino.isEmpty()
        || core::BuscaCampo(sessao(), QStringLiteral("kolva_ven.ordem_venda"), QStringLiteral("id_ordem_venda"),
                            QStringLiteral("id_ordem_venda"), QString(), destino)
               .isNull())
        recusa(QStringLiteral("A Ordem de Venda destino não existe.\nInforme uma Ordem de Venda válida!"));
    // Exact comparison of doubles works here because order ids are whole numbers, which a double
    // holds exactly up to 2^53.
    if (destino == vIdOrdemVendaOrigem)
        recusa(QStringLiteral("A Ordem de Venda destino não deve ser a mesma de origem.\nInforme uma Ordem de Venda válida!"));
    // Product
    if (c != Selecionadas) {
        // Quantity and weight pick labels by product, and the reading screen is given the product
        // too, so these criteria need an existing one. Ticked labels already say which labels are
        // meant.
        const QString produto = edtProduto->text().trimmed();
        if (produto.isEmpty()
            || core::BuscaCampo(sessao(), QStringLiteral("kolva_ven.produto"), QStringLiteral("sequencial_produto"),
                                QStringLiteral("codigo_produto"), QString(), produto)
                   .isNull())
            recusa(QStringLiteral("Informe um produto válido!"), edtProduto);
    }
    // Zero is the value set by FormShow, so this also catches a quantity that was not filled in.
    // The stored value is tested, not the text in the field.
    if (c == QuantidadeEtiquetas && QuantidadeCaixas <= 0)
        recusa(QStringLiteral("Informe uma quantidade válida!\n\nQuantidade Informada = ") + numeroTexto(QuantidadeCaixas),
               edtQtdEtq);
    if (c == PesoLiquido && PesoCaixas <= 0)
        recusa(QStringLiteral("Informe um peso válido!\n\nPeso Informado = ") + numeroTexto(PesoCaixas), edtPesoEtq);
    // Runs after the cheaper field checks and before the branch, so the reading screen is held to
    // the same payment rule as the direct transfer.
    validaDestino(destino);
    // This branch has to come before transfere, which has no case for reading and would treat the
    // criterion as "Selecionadas".
    if (c == LerEtiqueta) {
        lerEtiquetas(destino);
        return;
    }
    transfere(destino);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::lerEtiquetas(double destino)
{
    // criaLeitura, when set, replaces the default screen. The screen is owned here and is
    // destroyed when the method returns, after the modal run.
    std::unique_ptr<TF_OrdemVendaLeituraEtiquetas> leitura =
        criaLeitura ? criaLeitura() : std::make_unique<TF_OrdemVendaLeituraEtiquetas>();
    leitura->OrdemVendaOrigem = vIdOrdemVendaOrigem;
    leitura->OrdemVendaDestino = destino;
    leitura->lblProduto->setText(edtProduto->text().trimmed() + QStringLiteral("-") + lblProduto->text());
    // The screen gets a function and not a copy, so it reads the product field at the moment it
    // asks. Capturing this is sound because the screen ends before this dialog does.
    leitura->setProdutoTransferencia([this] { return edtProduto->text(); });
    leitura->showModal();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::transfere(double destino)
{
    db::Session &s = sessao();
    db::Query &etq = m_etiquetas;
    // Both variables are declared ahead of the closing object, which holds references to them;
    // locals are destroyed in reverse order, so they outlive its destructor.
    QVariant chaveLembrada;
    bool suspendeu = false;

    // Closing: whatever happened, the label dataset is read again, without
    // filter, on the remembered label, and the dialog closes.
    struct Fechamento {
        TF_OrdemVendaExportacaoTransferenciaEtq &dlg;
        db::Query &etq;
        QVariant &chave;
        bool &suspendeu;
        ~Fechamento()
        {
            // A destructor that lets an exception out ends the program, above all while another
            // exception is unwinding, so a failed reload is reported here and the remaining steps
            // still run.
            try {
                etq.close();
                etq.setFilter(nullptr);
                etq.setFiltered(false);
                etq.open();
                // The result of locate is not checked, since the remembered label may be one that
                // has just been moved away.
                if (!chave.isNull())
                    etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), chave);
            } catch (const std::exception &e) {
                ui::app().handleException(e);
            }
            // Re-enabled after the reload and the locate, so bound views do not follow the steps
            // in between, and only when this call disabled them, to keep the pair balanced.
            if (suspendeu)
                etq.enableControls();
            dlg.close();
        }
    };

    if (!s.inTransaction()) {
        // The key is read before the transfer filters the dataset and walks through it, as the
        // current row is lost from then on.
        if (etq.active() && !etq.isEmpty())
            chaveLembrada = etq.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
        etq.disableControls();
        suspendeu = true;
    }
    // From here on, a normal end and an exception both go through the closing steps. On success
    // they run after the summary has been shown, because the object dies at the end of the method.
    Fechamento fechamento{*this, etq, chaveLembrada, suspendeu};

    const int c = criterio();
    PedidoTransferencia pedido;
    pedido.criterio = c == QuantidadeEtiquetas ? CriterioTransferencia::QuantidadeEtiquetas
                      : c == PesoLiquido      ? CriterioTransferencia::PesoLiquido
                                              : CriterioTransferencia::Selecionadas;
    pedido.destino = destino;
    pedido.produto = edtProduto->text().trimmed();
    pedido.quantidade = QuantidadeCaixas;
    pedido.peso = PesoCaixas;
    ResultadoTransferencia r;
    try {
        // When this returns the transaction is already committed, so an error in the summary or
        // the reload does not undo the moves.
        r = m_transferencia->transfere(pedido);
    } catch (const std::exception &e) {
        // The transaction has been rolled back by the time the exception arrives here. The
        // original message is kept and extended, though its type becomes runtime_error.
        throw std::runtime_error((ui::exceptionMessage(e) + QStringLiteral("\n\nOperação não concluída!")).toStdString());
    }
    ui::showInformation(resumo(destino, r), kInformacao);
}

QString TF_OrdemVendaExportacaoTransferenciaEtq::resumo(double destino, const ResultadoTransferencia &r) const
{
    const int transferidas = r.transferidas, rejeitadas = r.rejeitadas;
    const double pesoTransferido = r.pesoTransferido, pesoRejeitado = r.pesoRejeitado;
    const int c = criterio();
    QString t = QStringLiteral("Processo finalizado!");
    // The weight criterion fills the rejected weight and the others fill the count, so the test
    // has to follow the criterion. With 12.5 rejected by weight, rejeitadas is still 0 and the
    // text says "12,5 Kg´s".
    const bool rejeitou = c == PesoLiquido ? pesoRejeitado > 0 : rejeitadas > 0;
    if (rejeitou) {
        t += QStringLiteral("\n\nPor não existir a \"Empresa de Produção\" da etiqueta flegada com permissão de produção\n"
                            "na Ordem de Venda Destino, ");
        t += c == PesoLiquido ? numeroTexto(pesoRejeitado) + QStringLiteral(" Kg´s foram rejeitados.")
                              : QString::number(rejeitadas) + QStringLiteral(" etiquetas foram rejeitadas.");
        t += QStringLiteral("\n\n");
    }
    // Labels that left the origin while this transfer ran are named: the
    // person sees why fewer moved than the list showed.
    if (!r.naoMovidas.isEmpty()) {
        t += QStringLiteral("\n\n") + QString::number(r.naoMovidas.size())
             + (r.naoMovidas.size() == 1
                    ? QStringLiteral(" etiqueta não foi transferida por não pertencer mais à Ordem de Venda origem:\n")
                    : QStringLiteral(" etiquetas não foram transferidas por não pertencerem mais à Ordem de Venda "
                                     "origem:\n"))
             + r.naoMovidas.join(QStringLiteral(", "));
    }
    t += QStringLiteral("\n\n");
    const QString produto = edtProduto->text().trimmed() + QStringLiteral("-") + lblProduto->text();
    const QString ordem = QStringLiteral("para a Ordem de Venda ") + numeroTexto(destino) + QStringLiteral("-")
                          + lblOVDestino->text() + QStringLiteral(".");
    // The product is named for quantity and weight, which move a single product. Ticked labels may
    // be of several products, so their sentence gives the count and the destination alone.
    if (c == QuantidadeEtiquetas)
        t += QStringLiteral("Foram transferidas ") + QString::number(transferidas) + QStringLiteral(" etiquetas do produto ")
             + produto + QStringLiteral("\n") + ordem;
    else if (c == PesoLiquido)
        t += QStringLiteral("Foram transferidos ") + numeroTexto(pesoTransferido) + QStringLiteral(" Kg´s do produto ")
             + produto + QStringLiteral("\n") + ordem;
    else
        t += QStringLiteral("Foram transferidas ") + QString::number(transferidas) + QStringLiteral(" etiquetas \n") + ordem;
    return t;
}

} // namespace kolva::labeltransfer

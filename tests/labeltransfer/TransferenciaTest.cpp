// The transfer dialog on the demo labels of order 107 (origin) and order 111
// (destination, produced by companies 1 and 2): the checks, the three
// criteria in one transaction, the pre-payment and advance messages, and the
// label dataset left reopened on the remembered row.
#include "FrameworkFixture.h"

#include "exportorders/items/EtiquetasOrdem.h"
#include "labeltransfer/LeituraEtiquetas.h"
#include "labeltransfer/TransferenciaEtiquetas.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/serial/FakeSerialDevice.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"

#include <QTest>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace kolva;
using labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq;
using Dlg = TF_OrdemVendaExportacaoTransferenciaEtq;
using ui::MessageKind;

// Sets up the label list of order 107 in etq, the same dataset the dialog works on, so its rows,
// ticks and cursor are both the input of a test and part of what it checks. What the operator
// would see is read back from script and erros.
class TransferenciaTest : public OnEngines<FrameworkDbTest> {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        etq.setDatabaseName(QStringLiteral("Data_Base"));
        exportorders::preparaEtiquetasOrdem(etq, upd);
        etq.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(107);
        etq.open();
        // An exception thrown while a button click is handled ends here as text instead of leaving
        // click(), so a test can look for it in erros.
        ui::app().setExceptionHandler([this](const std::exception &e) { erros << ui::exceptionMessage(e); });
    }
    void exec(const QString &sql) { session->execute(sql); }
    // The destination 111 makes product 1001 (and only it).
    void destinoFazSo1001()
    {
        // The old items go first, so that SEQUENCIAL_PRODUTO 1, which is product code 1001, is
        // left as the single item. Its price of 5 is also the one the advance percentage is worked
        // out from.
        exec(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 111"));
        exec(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                            "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO) VALUES (9111, 111, 1, 1000, 5)"));
    }
    // The dialog as the order editor opens it, filled as the operator would.
    std::unique_ptr<Dlg> dialogo(const QString &destino, const QString &produto, int criterio)
    {
        auto d = std::make_unique<Dlg>(etq);
        // The origin has to be known before edtOrdemVendaExit, because a destination equal to it
        // gets no description.
        d->vIdOrdemVendaOrigem = 107;
        d->show();
        d->edtOrdemVenda->setText(destino);
        // setText moves no focus, so the exit handlers that look up the descriptions are called by
        // hand.
        d->edtOrdemVendaExit();
        d->edtProduto->setText(produto);
        d->edtProdutoExit();
        d->setCriterio(criterio);
        return d;
    }
    // Ids of the listed labels of a product, in the dataset's order.
    QList<int> lotes(int produto = 0)
    {
        // Product 0 takes the labels of all products. The walk leaves the cursor past the last
        // row, so a test that checks the current row must do so before calling this.
        QList<int> r;
        for (etq.first(); !etq.eof(); etq.next())
            if (produto == 0 || etq.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asInteger() == produto)
                r << int(etq.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger());
        return r;
    }
    QList<int> naOrdem(int ordem)
    {
        QList<int> r;
        // A query of its own leaves the cursor of etq alone and shows what is in the table.
        // Results come sorted by id, not in the order of the label list.
        db::Query q(database);
        q.sql() << QStringLiteral("SELECT ID_LOTE_ENTRADA FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = :o "
                                  "AND ID_LOTE_ENTRADA < 1030 ORDER BY ID_LOTE_ENTRADA");
        q.paramByName(QStringLiteral("o")).setAsInteger(ordem);
        q.open();
        for (; !q.eof(); q.next())
            r << int(q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger());
        return r;
    }
    void marca(int lote)
    {
        // A failed ASSERT ends marca but not the calling test. On success the cursor stays on the
        // ticked row, so a test that cares about the current label locates it after its last
        // marca.
        ASSERT_TRUE(etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), lote)) << lote;
        etq.edit();
        etq.fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1);
        etq.post();
    }
    QStringList textos(MessageKind tipo) const
    {
        QStringList r;
        for (const auto &m : script.messages())
            if (m.kind == tipo)
                r << m.text;
        return r;
    }

    db::Query etq;
    db::UpdateSql upd;
    QStringList erros;
};

TEST_P(TransferenciaTest, ByCountTakesTheFirstLabelsAndCountsTheRejectedCompanies)
{
    // The two labels without a production line come first; their storage's
    // company does not produce the destination: both rejected.
    exec(QStringLiteral("UPDATE KOLVA_MAT.ALMOXARIFADO SET CODIGO_EMPRESA = 3 WHERE CODIGO_ALMOXARIFADO = 1"));
    etq.close();
    etq.open();
    // The order is taken before the click because moved labels leave the list. The next two checks
    // secure the premise: at least five labels of 1001, with 1020 and 1021 in front.
    const QList<int> ordem = lotes(1001);
    ASSERT_GE(ordem.size(), 5);
    ASSERT_EQ(ordem.mid(0, 2), QList<int>({1020, 1021}));
    auto d = dialogo(QStringLiteral("111"), QStringLiteral("1001"), Dlg::QuantidadeEtiquetas);
    d->edtQtdEtq->setText(QStringLiteral("3"));
    d->edtQtdEtqExit();
    d->B_Transferencia->click();

    // Rows 0 and 1 are rejected, so the three that move are rows 2 to 4. They are sorted because
    // naOrdem returns ids in ascending order.
    QList<int> esperado = ordem.mid(2, 3);
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(naOrdem(111), esperado); // labels 3, 4 and 5 of the dataset
    EXPECT_FALSE(session->inTransaction());
    ASSERT_EQ(textos(MessageKind::Information).size(), 1);
    const QString resumo = textos(MessageKind::Information).at(0);
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("Processo finalizado!\n\nPor não existir a \"Empresa de Produção\"")));
    EXPECT_TRUE(resumo.contains(QStringLiteral("na Ordem de Venda Destino, 2 etiquetas foram rejeitadas.")));
    EXPECT_TRUE(resumo.endsWith(QStringLiteral("Foram transferidas 3 etiquetas do produto 1001-") + d->lblProduto->text()
                                + QStringLiteral("\npara a Ordem de Venda 111-") + d->lblOVDestino->text()
                                + QStringLiteral(".")));
    EXPECT_FALSE(d->isVisible()); // the dialog closed itself
    // The label list was read again: the moved labels left it.
    EXPECT_FALSE(etq.filtered());
    for (int l : esperado)
        EXPECT_FALSE(etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), l)) << l;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_P(TransferenciaTest, ByWeightMovesWholeLabelsUntilTheWeightIsReached)
{
    // Equal weights make the result countable: 20 and 40 kg are below the 50 asked for, 60 is the
    // first total that reaches it, so three labels move.
    exec(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET PESO = 20 WHERE SEQUENCIAL_PRODUTO = 1"));
    etq.close();
    etq.open();
    auto d = dialogo(QStringLiteral("111"), QStringLiteral("1001"), Dlg::PesoLiquido);
    d->edtPesoEtq->setText(QStringLiteral("50"));
    d->edtPesoEtqExit();
    d->B_Transferencia->click();
    EXPECT_EQ(naOrdem(111).size(), 3); // 60 kg
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT SUM(PESO) FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = 111 "
                                             "AND ID_LOTE_ENTRADA < 1030")).toDouble(), 60.0);
    ASSERT_EQ(textos(MessageKind::Information).size(), 1);
    const QString resumo = textos(MessageKind::Information).at(0);
    EXPECT_TRUE(resumo.startsWith(QStringLiteral("Processo finalizado!\n\nForam transferidos 60 Kg´s do produto 1001-")));
}

TEST_P(TransferenciaTest, TickedLabelOfAForeignProductRollsEverythingBack)
{
    destinoFazSo1001();
    marca(1020);  // product 1001, listed first: written before the failure
    marca(1009);  // product 1002
    marca(1001);
    // The cursor goes to 1005 last, because marca moves it and the dialog takes the current row as
    // the one to return to.
    etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), 1005);
    // Without a product the three ticks all count, so the transfer meets 1009, which order 111
    // does not make, after 1020 has been written.
    auto d = dialogo(QStringLiteral("111"), QString(), Dlg::Selecionadas);
    d->B_Transferencia->click();
    EXPECT_TRUE(naOrdem(111).isEmpty());
    EXPECT_FALSE(session->inTransaction());
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros.at(0), QStringLiteral("Operação não Permitida! O Produto da Etiqueta selecionada não pertence à Ordem "
                                          "de Venda Destino!\n\nOperação não concluída!"));
    EXPECT_TRUE(textos(MessageKind::Information).isEmpty());
    // Reopened, unfiltered, marks cleared, back on the remembered label.
    EXPECT_EQ(etq.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger(), 1005);
    // The current row had to be compared before this, as lotes() walks the dataset to its end.
    // With 21 labels the list of order 107 is whole again after the rollback.
    EXPECT_EQ(lotes().size(), 21);
    for (etq.first(); !etq.eof(); etq.next())
        EXPECT_EQ(etq.fieldByName(QStringLiteral("SELECIONADO")).asInteger(), 0);
}

TEST_P(TransferenciaTest, TickedLabelsMoveWithTheProductAsABoundNumber)
{
    destinoFazSo1001();
    marca(1001);
    marca(1002);
    marca(1009); // product 1002: the product given filters it out
    etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), 1002);
    // Not a code: only rows of product 1001 can match, nothing is pasted anywhere.
    auto d = dialogo(QStringLiteral("111"), QStringLiteral("1001"), Dlg::Selecionadas);
    d->B_Transferencia->click();
    EXPECT_EQ(naOrdem(111), QList<int>({1001, 1002}));
    EXPECT_TRUE(textos(MessageKind::Information).value(0).endsWith(
        QStringLiteral("Foram transferidas 2 etiquetas \npara a Ordem de Venda 111-") + d->lblOVDestino->text() + "."));
    // The remembered label was moved: the list stays where it can.
    EXPECT_FALSE(etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), 1002));

    // No ticked label: nothing moves, the summary says 0.
    script.clear();
    // The tick on 1009 went with the reopening after the first transfer. Were it still set, this
    // run without a product would fail on it.
    auto d2 = dialogo(QStringLiteral("111"), QString(), Dlg::Selecionadas);
    d2->B_Transferencia->click();
    EXPECT_TRUE(textos(MessageKind::Information).value(0).contains(QStringLiteral("Foram transferidas 0 etiquetas ")));
    EXPECT_EQ(naOrdem(111).size(), 2);
}

TEST_P(TransferenciaTest, ChecksBeforeAnythingMoves)
{
    // An empty destination and the unknown 99999 share a message, while an existing order equal to
    // the origin has its own. The criterion decides which amount matters: a zero count is refused
    // with QuantidadeEtiquetas, but goes unmentioned with PesoLiquido, where the weight is checked
    // instead.
    const struct {
        const char *destino, *produto;
        int criterio;
        const char *qtd, *peso;
        const char *mensagem;
    } casos[] = {
        {"", "1001", Dlg::Selecionadas, "0", "0", "A Ordem de Venda destino não existe.\nInforme uma Ordem de Venda válida!"},
        {"99999", "1001", Dlg::Selecionadas, "0", "0",
         "A Ordem de Venda destino não existe.\nInforme uma Ordem de Venda válida!"},
        {"107", "1001", Dlg::Selecionadas, "0", "0",
         "A Ordem de Venda destino não deve ser a mesma de origem.\nInforme uma Ordem de Venda válida!"},
        {"111", "", Dlg::QuantidadeEtiquetas, "3", "0", "Informe um produto válido!"},
        {"111", "777", Dlg::LerEtiqueta, "0", "0", "Informe um produto válido!"},
        {"111", "1001", Dlg::QuantidadeEtiquetas, "0", "0", "Informe uma quantidade válida!\n\nQuantidade Informada = 0"},
        {"111", "1001", Dlg::PesoLiquido, "0", "", "Informe um peso válido!\n\nPeso Informado = 0"},
    };
    for (const auto &c : casos) {
        script.clear();
        auto d = dialogo(QString::fromUtf8(c.destino), QString::fromUtf8(c.produto), c.criterio);
        d->edtQtdEtq->setText(QString::fromUtf8(c.qtd));
        d->edtQtdEtqExit();
        if (*c.peso) {
            d->edtPesoEtq->setText(QString::fromUtf8(c.peso));
            d->edtPesoEtqExit();
        }
        d->B_Transferencia->click();
        const auto avisos = script.messages();
        // Exactly one message: the first failed check ends the attempt. The ASSERT also keeps
        // avisos[0] below from being read on an empty list.
        ASSERT_EQ(avisos.size(), 1u) << c.mensagem;
        EXPECT_EQ(avisos[0].kind, MessageKind::Warning);
        EXPECT_EQ(avisos[0].caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(avisos[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(d->isVisible()); // the dialog stays for another try
    }
    EXPECT_TRUE(naOrdem(111).isEmpty());
}

TEST_P(TransferenciaTest, PrePaymentOfProductionNeedsALinkedAdvance)
{
    // Company 1 checks pre-payment; order 111 pays before production.
    exec(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET VALIDA_PRE_PAGTO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 1"));
    exec(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET PRE_PAGAMENTO = 'P' WHERE ID_ORDEM_VENDA = 111"));
    const QString semAdiantamento = QStringLiteral(
        "Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e a mesma não possui uma ordem de "
        "pagamento de adiantamento vinculada!");
    for (int criterio : {int(Dlg::Selecionadas), int(Dlg::LerEtiqueta)}) {
        script.clear();
        marca(1001);
        auto d = dialogo(QStringLiteral("111"), QStringLiteral("1001"), criterio);
        // Replaces the maker of the reading screen. ADD_FAILURE does not stop the lambda, so a
        // real screen on a fake device is returned and the click can still run to its end.
        d->criaLeitura = [] {
            ADD_FAILURE() << "the reading screen must not open";
            return std::make_unique<labeltransfer::TF_OrdemVendaLeituraEtiquetas>(
                std::make_unique<serial::FakeSerialDevice>());
        };
        d->B_Transferencia->click();
        EXPECT_EQ(textos(MessageKind::Warning), QStringList({semAdiantamento}));
    }
    EXPECT_TRUE(naOrdem(111).isEmpty());

    // An advance linked to one of its invoices is enough.
    destinoFazSo1001();
    // The payment item names the invoice and the invoice names order 111, so the link is found
    // through two tables. TIPO 'A' is the kind that counts as an advance.
    exec(QStringLiteral("INSERT INTO KOLVA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (9001, 111, 'X1')"));
    exec(QStringLiteral("INSERT INTO KOLVA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, ID_INVOICE, "
                        "TIPO, VALOR_VINCULADO) VALUES (1, 55, 9001, 'A', 100)"));
    script.clear();
    // No marca here: the refused attempts did not reopen the dataset, so the tick on 1001 from the
    // loop is still set and this is the label that moves.
    auto d = dialogo(QStringLiteral("111"), QString(), Dlg::Selecionadas);
    d->B_Transferencia->click();
    EXPECT_TRUE(textos(MessageKind::Warning).isEmpty());
    EXPECT_EQ(naOrdem(111), QList<int>({1001}));
}

TEST_P(TransferenciaTest, AdvancePaidMustCoverThePercentageOfTheFirstItem)
{
    // Order 111: 30% in advance, product 1001 at 5 per kg, scheduled 1000 kg.
    exec(QStringLiteral("INSERT INTO KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO (ID_FORMA_PAGAMENTO_EXPORTACAO, CODIGO, "
                        "DESCRICAO, PERCENTUAL_ADIANTAMENTO) VALUES (900, 'ADT30', '30% ANTECIPADO', 30)"));
    exec(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 900 WHERE ID_ORDEM_VENDA = 111"));
    exec(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET PRE_PAGAMENTO = 'F' WHERE ID_ORDEM_VENDA = 111"));
    destinoFazSo1001();
    // While the schedule item has SITUACAO 'a', QUANTIDADE_PRODUZIR is the basis: 1000 kg x 5 =
    // 5000, and 30% of that is 1.500,00. QUANTIDADE_PRODUZIDA differs slightly, at 999.9, so that
    // the later switch to it shows in the amount.
    exec(QStringLiteral("INSERT INTO KOLVA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, "
                        "SITUACAO, QUANTIDADE_PRODUZIR, QUANTIDADE_PRODUZIDA) VALUES (9001, 111, 1, 'a', 1000, 999.9)"));
    const QString inicio = QStringLiteral(
        "Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e o valor referente ao Adiantamento "
        "pago não corresponde aos 30% conforme condição de pagamento! Valor Adiantamento Calculado R$");

    // Nothing linked: the paid value reads R$0.
    auto d = dialogo(QStringLiteral("111"), QStringLiteral("1001"), Dlg::Selecionadas);
    // The same dialog serves the three clicks of this test: a refusal leaves it open, and each
    // click reads the payments again.
    d->B_Transferencia->click();
    EXPECT_EQ(textos(MessageKind::Warning),
              QStringList({inicio + QStringLiteral("1.500,00 Valor Adiantamento Pago R$0")}));

    // A smaller advance linked; a finished schedule item counts what was produced.
    exec(QStringLiteral("UPDATE KOLVA_PCP.ITEM_TABELA_PCP SET SITUACAO = 'f' WHERE ID_ITEM_TABELA_PCP = 9001"));
    // With 'f' the basis is 999.9 kg: 999.9 x 5 x 30% = 1.499,85. Of the two payment items the 'A'
    // one counts and the 'C' one does not, otherwise 1.900,00 would be reported. Here they name
    // the order directly, without an invoice.
    exec(QStringLiteral("INSERT INTO KOLVA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, "
                        "ID_ORDEM_VENDA, TIPO, VALOR_VINCULADO) VALUES (1, 55, 111, 'A', 1000), (2, 56, 111, 'C', 900)"));
    script.clear();
    d->B_Transferencia->click();
    EXPECT_EQ(textos(MessageKind::Warning),
              QStringList({inicio + QStringLiteral("1.499,85 Valor Adiantamento Pago R$1.000,00")}));

    // Enough paid: the transfer runs.
    exec(QStringLiteral("UPDATE KOLVA_FIN.ORDEM_PAGAMENTO_ITEM SET VALOR_VINCULADO = 1499.85 WHERE ID_ORDEM_PAGAMENTO_ITEM = 1"));
    script.clear();
    marca(1001);
    d->B_Transferencia->click();
    EXPECT_TRUE(textos(MessageKind::Warning).isEmpty());
    EXPECT_EQ(naOrdem(111), QList<int>({1001}));
}

TEST_P(TransferenciaTest, SearchesFillTheCodesAndTheirDescriptions)
{
    // The searches go through this global form, which the test therefore creates before the first
    // search and owns until the end.
    framework::F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5();
    auto d = dialogo(QString(), QString(), Dlg::Selecionadas);
    EXPECT_EQ(d->lblOVDestino->text(), QStringLiteral("< Nenhuma >"));
    EXPECT_EQ(d->lblProduto->text(), QStringLiteral("< Nenhum > "));
    showActive(*d); // F3 reaches the edit of the active window
    QStringList codigos;
    // Runs while the search form is open, after F3 below. It collects the listed codes first,
    // since that walk ends past the last row, then locates 111 and confirms.
    script.onModal([&](QDialog &) {
        auto &f = *framework::F_PesquisaGlobal5;
        for (f.Query.first(); !f.Query.eof(); f.Query.next())
            codigos << f.Query.fieldByName(QStringLiteral("Código")).asString();
        ASSERT_TRUE(f.Query.locate(QStringLiteral("Código"), 111));
        f.B_OK->click();
    });
    d->edtOrdemVenda->setFocus();
    QTest::keyClick(d->edtOrdemVenda, Qt::Key_F3);
    EXPECT_FALSE(codigos.isEmpty());
    EXPECT_FALSE(codigos.contains(QStringLiteral("107"))); // never the origin
    EXPECT_EQ(d->edtOrdemVenda->text(), QStringLiteral("111"));
    EXPECT_EQ(d->lblOVDestino->text(),
              session->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 111"))
                  .toString());

    script.onModal([&](QDialog &) {
        auto &f = *framework::F_PesquisaGlobal5;
        ASSERT_TRUE(f.Query.locate(QStringLiteral("Código"), 1002));
        f.B_OK->click();
    });
    d->psqProduto->click();
    EXPECT_EQ(d->edtProduto->text(), QStringLiteral("1002"));
    EXPECT_EQ(d->lblProduto->text(),
              session->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 1002"))
                  .toString());
    // The origin itself typed: no description.
    d->edtOrdemVenda->setText(QStringLiteral("107"));
    // The result is an empty label, not the placeholder shown when no order was given.
    d->edtOrdemVendaExit();
    EXPECT_TRUE(d->lblOVDestino->text().isEmpty());
    // The dialog goes before the search form it uses, and the global is cleared so that later
    // tests do not find a deleted form.
    d.reset();
    delete framework::F_PesquisaGlobal5;
    framework::F_PesquisaGlobal5 = nullptr;
}

TEST_P(TransferenciaTest, EnterMovesToTheNextControlAndPastTheCriteria)
{
    // With QuantidadeEtiquetas chosen, the count edit is the field the criterion needs, and that
    // is where the second Enter has to land.
    auto d = dialogo(QString(), QString(), Dlg::QuantidadeEtiquetas);
    // Focus is reported for the active window alone, so the dialog is activated before focusWidget
    // is used.
    showActive(*d);
    d->edtOrdemVenda->setFocus();
    QTest::keyClick(d->edtOrdemVenda, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->edtProduto);
    QTest::keyClick(d->edtProduto, Qt::Key_Return);
    // Not left on a radio button: on to the count of labels.
    EXPECT_EQ(QApplication::focusWidget(), d->edtQtdEtq);
    // Leaving the two edits empty on the way must bring up no message and no search.
    EXPECT_TRUE(script.calls().empty());
}

KOLVA_SCREENS_ON_BOTH_ENGINES(TransferenciaTest);

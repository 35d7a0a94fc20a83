// The line level of the containers in the order editor's tab "Invoices",
// typed as a person types it (demo order 132: container 132 released for
// shipping without a sales invoice, lines 1321 and 1322; order 128: container
// 128 already invoiced): company and product with their checks and searches,
// the prices the order item allows, each line written when posted, and
// Delete on a line.
#include "ListaAcoesFixture.h"

#include "exportorders/containers/AbaContainers.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "platform/db/Query.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QComboBox>
#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class LinhasContainerOrdemTest : public OnEngines<ListaAcoesTest> {
protected:
    void nasInvoices(int id, const std::function<void()> &passos)
    {
        lista->RdBtnAmbas->click();
        naOrdem(id, editor->TabInvoices, passos);
    }
    ui::LevelGrid &grade() { return *editor->abaInvoices->cxGrid1; }
    test::GridDriver driver() { return test::GridDriver(grade()); }
    QModelIndex celula(int linha, const char *campo) { return driver().row(2, linha, QLatin1String(campo)); }
    db::Query &linhas() { return *editor->abaContainers->Q_ContainerProduto; }
    // Leaves the edited line for the other one: the row is posted.
    void saiDaLinha(int outra)
    {
        driver().click(celula(outra, "DESCRICAO_PRODUTO"));
    }
    // The texts of a cell's list; the list is closed choosing what the cell
    // holds (Esc would close the editor window, as the form's "Sair" key).
    QStringList itensDaLista(const QModelIndex &celula)
    {
        test::GridDriver g = driver();
        g.click(celula);
        g.press(Qt::Key_F2);
        auto *combo = qobject_cast<QComboBox *>(g.editor());
        if (!combo)
            return {};
        QStringList textos;
        for (int i = 0; i < combo->count(); ++i)
            textos << combo->itemText(i);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
        return textos;
    }
    QVariant naLinha(int linha, const char *coluna)
    {
        return banco(QStringLiteral("SELECT %1 FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = %2")
                         .arg(QLatin1String(coluna))
                         .arg(linha));
    }
};

} // namespace

TEST_P(LinhasContainerOrdemTest, AQuantityAndAPricePickedFromTheOrderItemAreWrittenWhenTheLineIsPosted)
{
    nasInvoices(132, [&] {
        test::GridDriver g = driver();
        ASSERT_TRUE(g.type(celula(1321, "QUANTIDADE"), QStringLiteral("975")));
        EXPECT_EQ(naLinha(1321, "QUANTIDADE").toDouble(), 900.0); // not before the post
        saiDaLinha(1322);
        EXPECT_EQ(linhas().state(), db::DataSetState::Browse);
        EXPECT_EQ(naLinha(1321, "QUANTIDADE").toDouble(), 975.0);
        // The stuffed figures stay as stored.
        EXPECT_TRUE(naLinha(1321, "QUANTIDADE_EXPEDIDO").isNull());

        // "Valor" lists the prices of the line's product in the order's
        // items; the one chosen is written at once.
        EXPECT_EQ(itensDaLista(celula(1322, "VALOR")), QStringList{QStringLiteral("6,5")});
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                        "SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_UNITARIO_FOB, "
                                        "VALOR_FRETE) VALUES (99132, 132, 5, 'P', 10, 6.75, 6.75, 0)"));
        EXPECT_EQ(itensDaLista(celula(1322, "VALOR")), (QStringList{QStringLiteral("6,5"), QStringLiteral("6,75")}));
        ASSERT_TRUE(g.choose(celula(1322, "VALOR"), QStringLiteral("6,75")));
        EXPECT_NEAR(naLinha(1322, "VALOR").toDouble(), 6.75, 1e-9);
        EXPECT_EQ(itensDaLista(celula(1322, "VALOR_UNITARIO_FOB")), (QStringList{QStringLiteral("6,5"), QStringLiteral("6,75")}));
        linhas().cancel(); // the list opened left the price as it was

        // A price no item of the order has is refused (the company does not
        // let container prices change), as in the container editor.
        script.clear();
        g.type(celula(1322, "VALOR"), QStringLiteral("7"));
        saiDaLinha(1321);
        ASSERT_FALSE(script.messages().empty());
        EXPECT_EQ(script.messages().back().text,
                  QStringLiteral("Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."));
        EXPECT_NEAR(naLinha(1322, "VALOR").toDouble(), 6.75, 1e-9);
        linhas().cancel();
    });
}

TEST_P(LinhasContainerOrdemTest, ACompanyOutsideTheRegisterIsRefusedAndOneOfAnotherSequenceToo)
{
    nasInvoices(132, [&] {
        test::GridDriver g = driver();
        script.clear();
        EXPECT_FALSE(g.type(celula(1321, "CODIGO_EMPRESA"), QStringLiteral("77")));
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(script.messages()[0].text, QStringLiteral("Empresa informada não foi localizada!\nInforme uma empresa válida."));
        // The cell stays open with what was typed; a valid company is taken.
        EXPECT_TRUE(g.typeInEditor(QStringLiteral("1")));
        EXPECT_EQ(linhas().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
        EXPECT_EQ(naLinha(1321, "CODIGO_EMPRESA").toInt(), 1);

        // Company 3 from its search, on the embark sequence company 1 has:
        // the posting rule refuses it and nothing is written.
        script.clear();
        script.onModal([&](QDialog &) { escolheNaPesquisa(QStringLiteral("Código"), 3); });
        g.search(celula(1321, "CODIGO_EMPRESA"));
        EXPECT_EQ(linhas().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 3);
        saiDaLinha(1322);
        ASSERT_FALSE(script.messages().empty());
        EXPECT_TRUE(script.messages().back().text.startsWith(QStringLiteral("A sequência 1 já foi informada para a empresa 1")))
            << script.messages().back().text.toStdString();
        EXPECT_EQ(naLinha(1321, "CODIGO_EMPRESA").toInt(), 1);
        linhas().cancel();
    });
}

TEST_P(LinhasContainerOrdemTest, AProductTypedOrSearchedTakesItsOrderItemsUnitAndPrices)
{
    // Product 1001 joins the order as a unit item.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_UNITARIO_FOB, "
                                    "VALOR_FRETE) VALUES (99133, 132, 1, 'U', 40, 9.25, 9.25, 0)"));
    nasInvoices(132, [&] {
        test::GridDriver g = driver();
        ASSERT_TRUE(g.type(celula(1322, "CODIGO_PRODUTO"), QStringLiteral("1001")));
        EXPECT_EQ(g.text(celula(1322, "DESCRICAO_TIPO_UNIDADE")), QStringLiteral("Unidade"));
        EXPECT_EQ(g.text(celula(1322, "VALOR")), QStringLiteral("9,25000"));
        EXPECT_EQ(g.text(celula(1322, "DESCRICAO_PRODUTO")),
                  banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 1001")).toString());
        saiDaLinha(1321);
        EXPECT_EQ(linhas().state(), db::DataSetState::Browse);
        EXPECT_EQ(naLinha(1322, "SEQUENCIAL_PRODUTO").toInt(), 1);
        EXPECT_EQ(naLinha(1322, "TIPO_UNIDADE").toString(), QStringLiteral("U"));
        EXPECT_NEAR(naLinha(1322, "VALOR").toDouble(), 9.25, 1e-9);

        // The search (F3) offers only the order's products.
        int ofertas = 0;
        script.onModal([&](QDialog &) {
            ofertas = framework::F_PesquisaGlobal5->Query.recordCount();
            escolheNaPesquisa(QStringLiteral("Código"), 1004);
        });
        g.search(celula(1322, "CODIGO_PRODUTO"));
        EXPECT_EQ(ofertas, 3);
        EXPECT_EQ(g.text(celula(1322, "DESCRICAO_TIPO_UNIDADE")), QStringLiteral("Peso"));
        EXPECT_EQ(g.text(celula(1322, "VALOR")), QStringLiteral("5,50000"));
        linhas().cancel();
    });
}

TEST_P(LinhasContainerOrdemTest, DeleteRemovesALineAfterAskingAndAnInvoicedContainersLinesStay)
{
    nasInvoices(132, [&] {
        test::GridDriver g = driver();
        g.click(celula(1321, "DESCRICAO_PRODUTO"));
        ASSERT_TRUE(editor->abaInvoices->b_exclui->isEnabled());
        script.answer(ui::Result::No);
        g.press(Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text, QStringLiteral("Deseja excluir registro?"));
        EXPECT_FALSE(naLinha(1321, "ID_CONTAINER").isNull());
        script.answer(ui::Result::Yes);
        g.press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(naLinha(1321, "ID_CONTAINER").isNull());
        EXPECT_FALSE(naLinha(1322, "ID_CONTAINER").isNull());
        EXPECT_FALSE(g.row(2, 1321).isValid());
    });
    // Container 128 has its sales invoice: its lines are neither typed nor deleted.
    nasInvoices(128, [&] {
        test::GridDriver g = driver();
        g.click(celula(1281, "DESCRICAO_PRODUTO"));
        EXPECT_FALSE(editor->abaInvoices->b_exclui->isEnabled());
        EXPECT_FALSE(g.type(celula(1281, "QUANTIDADE"), QStringLiteral("1")));
        EXPECT_EQ(linhas().state(), db::DataSetState::Browse);
        script.clear();
        g.press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(script.messages().empty());
        EXPECT_FALSE(naLinha(1281, "ID_CONTAINER").isNull());
    });
}

TEST_P(LinhasContainerOrdemTest, SeqIsShownAndTypedOnlyForTheTransferTypeF)
{
    nasInvoices(132, [&] {
        EXPECT_LT(grade().model()->viewColumnOf(2, QStringLiteral("SEQUENCIA_EMBARQUE")), 0);
    });
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET TIPO_TRANSFERENCIA = 'F' WHERE CODIGO_EMPRESA = 1"));
    nasInvoices(132, [&] {
        ASSERT_GE(grade().model()->viewColumnOf(2, QStringLiteral("SEQUENCIA_EMBARQUE")), 0);
        test::GridDriver g = driver();
        ASSERT_TRUE(g.type(celula(1322, "SEQUENCIA_EMBARQUE"), QStringLiteral("2")));
        script.clear();
        saiDaLinha(1321);
        // Another sequence of the same company's lines is no other company's: written.
        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(naLinha(1322, "SEQUENCIA_EMBARQUE").toInt(), 2);
        linhas().cancel();
    });
}

KOLVA_SCREENS_ON_BOTH_ENGINES(LinhasContainerOrdemTest);

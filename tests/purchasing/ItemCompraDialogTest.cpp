// The item dialog of a purchase order opened from the editor's item buttons,
// as a person uses it: the item total from the typed values, the check of the
// cost distribution and the switch to a stock item.
#include "CompraFixture.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"
#include "purchasing/OrdemCompraDiretaDetalheItemDistribuicao.h"
#include "tests/support/GridDriver.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDiretaDetalheItem;

namespace {

// Fixture for the item dialog. Dialogs run modally, so each helper registers a handler with
// script.onModal before the click that opens the dialog; the click returns only once the dialog is
// closed. The handlers nest in the order of the windows: list, order editor, item dialog, cost
// line. Stored results are read back from the database with item() and linhasCusto().
class ItemCompraDialogTest : public CompraTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the statements after it change data that it
        // provides. The tests below count on item 1 being worth 1,000.00 at a unit price of
        // 250.00.
        CompraTest::SetUp();
        ordemUmDeMil();
        // The classic chart of accounts: the rows here name no account.
        executa(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET PLANO_CONTAS_UNIFICADO = 0"));
    }
    // Opens order 1's first item in the item dialog and runs `acao` there.
    void abreItem(const std::function<void(TF_OrdemCompraDiretaDetalheItem &)> &acao)
    {
        // The list is filtered to company 1 and searched first, so that order 1 is among its rows
        // when vaiPara looks for it further down.
        auto &lista = novaLista();
        lista.escolheEmpresa(1);
        lista.btnLocaliza->click();
        auto *editor = lista.F_OrdemCompraDiretaDetalhe;
        // The handler of the editor registers that of the item dialog in turn, since the item
        // dialog opens only on the click on B_Altera inside the editor. The locals captured by
        // reference stay alive, as both dialogs are closed before this method returns.
        script.onModal([&, editor](QDialog &f) {
            ativa(f);
            script.onModal([&, editor](QDialog &d) {
                ativa(d);
                acao(*editor->F_OrdemCompraDiretaDetalheItem);
            });
            editor->B_Altera->click();
            // Whatever `acao` left unsaved is dropped here, the item before its order. Checks made
            // after abreItem therefore see just what the dialogs themselves have stored.
            editor->Q_ItemCompra->cancel();
            lista.MainTable->cancel();
            editor->B_Sair->click();
        });
        // btnAltera opens the current row, so the cursor must be on order 1 before the click.
        vaiPara(lista, 1);
        lista.btnAltera->click();
    }
    // Reads a column of item 1 from the table, not from the dialog's query, so edits not yet saved
    // don't show. The name is pasted into the SQL text and must be a plain column name.
    QVariant item(const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1").arg(QLatin1String(coluna)));
    }
    using LinhaCusto = std::function<void(purchasing::TF_OrdemCompraDiretaDetalheItemDistribuicao &)>;
    // "Incluir" of a cost row; `acao` runs in the cost-line dialog.
    void novaLinhaCusto(TF_OrdemCompraDiretaDetalheItem &d, const LinhaCusto &acao)
    {
        // The handler keeps its own copy of `acao` but refers to the dialog `d`, which must stay
        // open until the click below has returned.
        script.onModal([&d, acao](QDialog &f) {
            ativa(f);
            acao(*d.F_OrdemCompraDiretaDetalheItemDistribuicao);
        });
        d.B_AdicionaDistribuicao->click();
    }
    // Counts the stored cost rows of item 1; the rows shown in the grid are checked separately
    // through its model.
    int linhasCusto() { return valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1")).toInt(); }
};

} // namespace

// Item 1 is changed from end to end: quantity, tax, discount and surcharge are typed, the item is
// saved, and the stored columns are compared with a calculation by hand.
TEST_F(ItemCompraDialogTest, TheTotalFollowsWhatIsTyped)
{
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        // The category buys for stock only: the box shows it.
        EXPECT_FALSE(d.rgAplicacao->isEnabled());
        EXPECT_TRUE(d.rgAplicacao->button(0)->isChecked());
        EXPECT_FALSE(d.rgAplicacao->button(1)->isChecked());
        EXPECT_FALSE(d.gbDistribuicao->isVisible());
        digita(d.edtQuantidade, QStringLiteral("2"));
        // Moving the focus ends the edit of the quantity, and only then is the total read: 2 x
        // 250.00 = 500.00.
        d.edtValorUnitario->setFocus();
        EXPECT_EQ(d.txtValorTotal->text(), QStringLiteral("500,00"));
        digita(d.edtIPI, QStringLiteral("10"));
        // The 10 is typed before its type is switched from percentage to amount. The figure has to
        // stay 10 and be taken as money, which the stored VALOR_IPI of 10 and TIPO_IPI of "V"
        // confirm.
        d.cmbTipo->setFocus();
        QTest::keyClick(d.cmbTipo, Qt::Key_Down); // "$"
        digita(d.edtDesconto, QStringLiteral("15"));
        d.edtAcrescimo->setFocus();
        digita(d.edtAcrescimo, QStringLiteral("5"));
        d.B_Grava->click();
        d.B_Sair->click();
    });
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'\n').toStdString();
    // 500 - 15 + 5 = 490: discount and surcharge count in the stored total, the IPI of 10 does
    // not.
    EXPECT_DOUBLE_EQ(item("VALOR_TOTAL").toDouble(), 490.0);
    EXPECT_EQ(item("TIPO_IPI").toString(), QStringLiteral("V"));
    EXPECT_DOUBLE_EQ(item("VALOR_IPI").toDouble(), 10.0);
    // The percentage is derived from the amount typed: 10 of 500 is 2 %.
    EXPECT_DOUBLE_EQ(item("PERCENTUAL_IPI").toDouble(), 2.0);
}

// Covers both ways out of a distribution that doesn't add up: it is refused on saving and on
// leaving, and it stops mattering once the item goes to stock, because its cost rows are deleted.
TEST_F(ItemCompraDialogTest, TheDistributionMustAddUpAndAStockItemLosesIt)
{
    // With 'Ambos' the category allows stock and direct application, so the choice in the dialog
    // is enabled. Without it the box is locked, as the first test shows.
    executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    // 'A' is direct application, the kind of item that shows the distribution box; 'E' is stock.
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (10, 'Abate'), (20, 'Desossa')"));
    // 600 + 399.99 = 999.99, one cent short of the item's 1,000.00, so the check is shown to have
    // no tolerance for even the smallest difference.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, CODIGO_OBJETO_CUSTO, VALOR) "
                           "VALUES (1, 1, 10, 600), (2, 1, 20, 399.99)"));
    const QString divergente = QStringLiteral("Valor da distribuição divergente!\nValor do Item: 1.000,00 , Valor distribuido: 999,99");
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        EXPECT_TRUE(d.rgAplicacao->isEnabled());
        EXPECT_TRUE(d.gbDistribuicao->isVisible());
        EXPECT_EQ(d.cxGridDistribuicao->model()->rowCount(), 2);
        EXPECT_EQ(d.txtDistribuido->text(), QStringLiteral("999,99"));
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("0,01"));
        d.B_Grava->click();
        EXPECT_EQ(textos(), QStringList{divergente});
        d.B_Sair->click(); // refused as well: the dialog stays
        // The messages add up over the test, so a second copy of the same text proves that leaving
        // ran the check again.
        EXPECT_EQ(textos(), (QStringList{divergente, divergente}));
        EXPECT_TRUE(d.isVisible());

        // Switched to stock: the cost rows go at once and the item saves.
        QTest::mouseClick(d.rgAplicacao->button(0), Qt::LeftButton, {}, QPoint(8, 10)); // on "Estoque"
        d.B_Grava->click();
        EXPECT_FALSE(d.gbDistribuicao->isVisible());
        // Counted while the dialog is still open: the rows are gone from the table by the time of
        // the save, not just hidden with the box.
        EXPECT_EQ(linhasCusto(), 0);
        d.B_Sair->click();
    });
    // Still the two messages from before the switch, so neither the save nor the exit as a stock
    // item complained.
    EXPECT_EQ(textos().size(), 2) << textos().join(u'\n').toStdString();
    EXPECT_EQ(item("TIPO_APLICACAO").toString(), QStringLiteral("E"));
    EXPECT_EQ(linhasCusto(), 0);
}

// The dialog has a flag, vNaoValidarDistribuicao, that lets it close without the distribution
// check. A refusal by the approval rules for one item must not leave that flag set for the next
// item opened in the same editor.
TEST_F(ItemCompraDialogTest, AnItemRefusedByTheApprovalRulesLetsNoOtherItemSkipTheDistributionCheck)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (10, 'Abate')"));
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, CODIGO_OBJETO_CUSTO, VALOR) "
                           "VALUES (1, 1, 10, 999.99)"));
    // A stock material whose family has no approval rule (traceability not checked).
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET UTILIZA_NORMATIVA_BRC = 0"));
    // Family, group and material go in from parent to child, as the material refers to the other
    // two.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (40, 'Uniformes')"));
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES (40, 1, 'Botas')"));
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) "
                           "VALUES (4001, 'Bota branca 42', 40, 1)"));
    const QString divergente = QStringLiteral("Valor da distribuição divergente!\nValor do Item: 1.000,00 , Valor distribuido: 999,99");
    // The steps of abreItem are written out here because the test has to work on the editor's item
    // query before the item dialog is opened.
    auto &lista = novaLista();
    lista.escolheEmpresa(1);
    lista.btnLocaliza->click();
    auto *editor = lista.F_OrdemCompraDiretaDetalhe;
    script.onModal([&, editor](QDialog &f) {
        ativa(f);
        // A new stock item is refused by the approval rules.
        db::Query &itens = *editor->Q_ItemCompra;
        // The post is expected to fail. The guard keeps that failure from ending the handler, and
        // the reason is then read as a message through textos().
        ui::guard([&] {
            itens.append();
            itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setAsInteger(4001);
            itens.fieldByName(QStringLiteral("TIPO_APLICACAO")).setAsString(QStringLiteral("E"));
            itens.fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(1);
            itens.post();
        });
        EXPECT_TRUE(textos().value(0).contains(QStringLiteral("não possui Regras de Alçada"))) << textos().join(u'\n').toStdString();
        // The refused row is still being inserted and has to be given up before the query can move
        // to another row.
        itens.cancel();
        // B_Altera opens the current row, so the test can't go on unless the cursor is back on
        // item 1. The assertion leaves just this handler, not the whole test.
        ASSERT_TRUE(itens.locate(QStringLiteral("ID_ITEM_COMPRA"), 1));
        // Forgets the refusal's message, so that the list compared inside the item dialog starts
        // empty. It comes before the next handler is registered.
        script.clear();
        // The other item's dialog still checks its distribution when it is left.
        script.onModal([&, editor](QDialog &d) {
            ativa(d);
            auto &dlg = *editor->F_OrdemCompraDiretaDetalheItem;
            dlg.B_Sair->click();
            EXPECT_EQ(textos(), QStringList{divergente});
            EXPECT_TRUE(dlg.isVisible());
            // The distribution is still one cent short, so setting the flag by hand is what lets
            // the second click close the dialog.
            dlg.vNaoValidarDistribuicao = true;
            dlg.B_Sair->click();
        });
        editor->B_Altera->click();
        itens.cancel();
        lista.MainTable->cancel();
        editor->B_Sair->click();
    });
    vaiPara(lista, 1);
    lista.btnAltera->click();
    // One message in all: the exit with the flag set added none.
    EXPECT_EQ(textos(), QStringList{divergente});
}

// Types cost rows in the cost-line dialog against the amount still to be distributed: 1,000.00 at
// first, 400.00 after a row of 600, and 0.00 at the end.
TEST_F(ItemCompraDialogTest, CostRowsAreTypedAgainstWhatIsLeft)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (10, 'Abate', 1), "
                           "(30, 'Graxaria', 0)"));
    // Company 1 has its approval rules on: object 10 has one.
    executa(QStringLiteral("INSERT INTO KOLVA_GER.ALCADA_WF_CUSTO (ID_ALCADA_WF, CODIGO_OBJETO_CUSTO) VALUES (1, 10)"));
    const QString ultrapassado = QStringLiteral("Valor a ser distribuído foi ultrapassado !");
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        // Adds one cost row. `antes` runs first in the open cost line and tries the entries to be
        // refused; then the good object and value are typed over them and saved. The parameter
        // `valor` hides the fixture's query method of that name inside this lambda.
        auto linha = [&](const QString &valor, const QString &objeto, const std::function<void(QDialog &)> &antes) {
            script.onModal([&, valor, objeto, antes](QDialog &f) {
                ativa(f);
                auto &l = *d.F_OrdemCompraDiretaDetalheItemDistribuicao;
                antes(f);
                digita(l.dbObjCusto, objeto);
                digita(l.dbValor, valor);
                l.B_Grava->click();
            });
            d.B_AdicionaDistribuicao->click();
        };
        // 1,000.01 against 1,000.00 left is refused; so are 0 and unknown or inactive cost objects.
        linha(QStringLiteral("600"), QStringLiteral("10"), [&](QDialog &) {
            auto &l = *d.F_OrdemCompraDiretaDetalheItemDistribuicao;
            EXPECT_EQ(l.txtADistribuir->text(), QStringLiteral("1.000,00"));
            // One cent above the 1,000.00 left. Both saves with a bad value come before this
            // handler types any cost object, and the value is what they complain about.
            digita(l.dbValor, QStringLiteral("1000,01"));
            l.B_Grava->click();
            digita(l.dbValor, QStringLiteral("0"));
            l.B_Grava->click();
            // Cost objects are checked as soon as their field is left, without a save: 99 doesn't
            // exist and 30 exists but is inactive, which gives two different messages.
            digita(l.dbObjCusto, QStringLiteral("99"));
            l.dbValor->setFocus();
            digita(l.dbObjCusto, QStringLiteral("30"));
            l.dbValor->setFocus();
        });
        EXPECT_EQ(textos(), (QStringList{ultrapassado, QStringLiteral("O Valor deve ser maior do que 0 (zero)."),
                                         QStringLiteral("\"Objeto de Custo\" não encontrado!"),
                                         QStringLiteral("\"Objeto de Custo\" não ativado!")}));
        // 1,000.00 - 600.00 = 400.00. The four refused entries before it took nothing from the
        // amount left.
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("400,00"));
        // 400.01 exceeds what is left; 400.00 closes the distribution.
        linha(QStringLiteral("400"), QStringLiteral("10"), [&](QDialog &) {
            auto &l = *d.F_OrdemCompraDiretaDetalheItemDistribuicao;
            digita(l.dbValor, QStringLiteral("400,01"));
            l.B_Grava->click();
        });
        // Messages 0 to 3 belong to the first row, so the refusal of 400.01 is number 4.
        EXPECT_EQ(textos().value(4), ultrapassado);
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("0,00"));
        d.B_Grava->click();
    });
    EXPECT_EQ(textos().size(), 5) << textos().join(u'\n').toStdString();
    // The inner SELECT puts the rows in order of their key before they are joined into one text.
    // Both rows use object 10, so the same object may appear twice in a distribution.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(VALOR) FROM (SELECT VALOR FROM KOLVA_MAT.ITEM_COMPRA_CUSTO "
                                   "WHERE ID_ITEM_COMPRA = 1 ORDER BY ID_ITEM_COMPRA_CUSTO)")).toString(),
              QStringLiteral("600,400"));
}

// The first cost row settles the approval rule for the item. Later objects without a rule, or with
// a different one, are refused, and after such a refusal the dialog may be closed with an
// incomplete distribution.
TEST_F(ItemCompraDialogTest, CostObjectsMustShareTheFirstRowsApprovalRule)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    // The objects are checked against the approval rules only where the company has them switched
    // on, so the test sets this itself for company 1.
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ATIVAR_ALCADAS_COMPRAS = 1 WHERE CODIGO_EMPRESA = 1"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (10, 'Abate', 1), "
                           "(20, 'Desossa', 1), (40, 'Caldeira', 1)"));
    // Rules 1 and 2 of company 1 differ (limit and second level).
    executa(QStringLiteral("INSERT INTO KOLVA_GER.ALCADA_WF_CUSTO (ID_ALCADA_WF, CODIGO_OBJETO_CUSTO) VALUES (1, 10), (2, 20)"));
    const QString regra = QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque a Regra de "
                                         "Alçada para o Objeto de Custo ");
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        auto linha = [&](const LinhaCusto &acao) { novaLinhaCusto(d, acao); };
        linha([&](auto &l) {
            digita(l.dbObjCusto, QStringLiteral("10"));
            digita(l.dbValor, QStringLiteral("600"));
            l.B_Grava->click();
        });
        // A row that is accepted leaves the check of the distribution in force; compare the same
        // flag after the refusals below.
        EXPECT_FALSE(d.vNaoValidarDistribuicao);
        linha([&](auto &l) {
            digita(l.dbObjCusto, QStringLiteral("40")); // no rule
            digita(l.dbValor, QStringLiteral("400"));
            l.B_Grava->click();
            digita(l.dbObjCusto, QStringLiteral("20")); // another rule than object 10's
            l.dbValor->setFocus();
            l.B_Grava->click();
            // The answer is set before the click that asks for it. No drops the row that was
            // refused, which is why just the first row is counted at the end.
            script.answer(ui::Result::No);
            l.B_Sair->click();
        });
        // The refusals in the cost line have set the flag on the item dialog, so the user isn't
        // trapped between a rule that refuses the row and a check that demands it.
        EXPECT_TRUE(d.vNaoValidarDistribuicao);
        // 600 of 1,000 distributed, yet the dialog closes without its check.
        d.B_Sair->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Object 40 has no rule at all, while object 20 has rule 2 and the first row's object 10 has
    // rule 1; the second message therefore ends differently.
    EXPECT_EQ(textos().value(0), regra + QStringLiteral("40 - Caldeira"));
    EXPECT_EQ(textos().value(1), regra + QStringLiteral("20 - Desossa diverge da regra dos ítens já incluídos!"));
    EXPECT_FALSE(textos().join(u'\n').contains(QStringLiteral("divergente"))) << textos().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1")).toInt(), 1);
}

namespace {

// The item of direct application, in a category that allows both.
class ItemAplicacaoDiretaTest : public ItemCompraDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up creates item 1, so its category and application can be changed only
        // after it.
        ItemCompraDialogTest::SetUp();
        executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
        executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    }
    // The values of the item's cost rows, in order.
    QString valoresCusto()
    {
        // The rows are sorted by key in the inner SELECT, then joined with '/', so one comparison
        // covers the number of rows, their values and their order.
        return valor(QStringLiteral("SELECT GROUP_CONCAT(VALOR, '/') FROM (SELECT VALOR FROM KOLVA_MAT.ITEM_COMPRA_CUSTO "
                                    "WHERE ID_ITEM_COMPRA = 1 ORDER BY ID_ITEM_COMPRA_CUSTO)"))
            .toString();
    }
    // Chooses in the open search dialog the row whose column holds the value.
    static void escolhe(const QString &coluna, const QVariant &v)
    {
        // F_PesquisaGlobalXE is a global pointer to the search dialog, so this and coluna() are
        // called from a modal handler, while the search is open.
        auto &pesquisa = *framework::F_PesquisaGlobalXE;
        test::GridDriver lista(*pesquisa.DBGrid1);
        const int linha = lista.findRow(coluna, v);
        // An assertion that fails returns from this helper before the click, so no wrong row is
        // chosen.
        ASSERT_GE(linha, 0) << coluna.toStdString() << " " << v.toString().toStdString();
        lista.click(lista.cell(linha, coluna));
        pesquisa.B_OK->click();
    }
    // Returns the texts of one column in the order the grid shows them. Callers sort the result
    // when the order is not what they test.
    static QStringList coluna(const QString &campo)
    {
        QStringList out;
        test::GridDriver lista(*framework::F_PesquisaGlobalXE->DBGrid1);
        for (int r = 0; r < framework::F_PesquisaGlobalXE->DBGrid1->model()->rowCount(); ++r)
            out << lista.text(lista.cell(r, campo));
        return out;
    }
};

} // namespace

TEST_F(ItemAplicacaoDiretaTest, TheMaterialSearchOffersTheUsersGroupsForDirectPurchases)
{
    QStringList listadas;
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        // Spare parts (family 30, group 1) are not granted to KOLVA for direct purchases.
        script.onModal([&](QDialog &) {
            // The column is read before a row is chosen, because choosing presses OK in the
            // search.
            listadas = coluna(QStringLiteral("Código"));
            escolhe(QStringLiteral("Código"), 2001);
        });
        d.edtMaterial->setFocus();
        QTest::keyClick(d.edtMaterial, Qt::Key_F3);
        // The search was the active window, so the item dialog is made active again before more is
        // typed into it.
        ativa(d);
        EXPECT_EQ(d.txtMaterial->text(), QStringLiteral("Detergente alcalino clorado 50 L"));
        EXPECT_EQ(d.txtUnidade->text(), QStringLiteral("BB"));
        // Typed, it is refused and the item's material columns are cleared.
        digita(d.edtMaterial, QStringLiteral("3001"));
        d.edtQuantidade->setFocus();
        EXPECT_TRUE(d.txtMaterial->text().isEmpty());
        d.B_Sair->click();
    });
    listadas.sort();
    // 3001 is missing from the search, and typing it gives the same answer as a material that
    // can't be found: the group's permission applies to both ways of entering a material.
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("2001")}));
    EXPECT_EQ(textos().value(0), QStringLiteral("ATENÇÃO! Material não localizada. Por favor verifique."));
}

// Picks a distribution table, generates cost rows from it and generates them again from another
// table. Each time the rows have to add up to the item's 1,000.00.
TEST_F(ItemAplicacaoDiretaTest, ADistributionTableSplitsTheItemByItsPercentages)
{
    executa(QStringLiteral("INSERT INTO KOLVA_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (2, 'Três áreas')"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, "
                           "CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (3, 2, 3201, 110, 33.33), (4, 2, 3201, 120, 33.33), "
                           "(5, 2, 3105, 110, 33.34)"));
    const QString pergunta = QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ");
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        ASSERT_TRUE(d.gbDistribuicao->isVisible());
        // An unknown table: message, no description; a text that is no number: no description.
        digita(d.edtTabelaDistribuicao, QStringLiteral("9"));
        d.edtQuantidade->setFocus();
        EXPECT_TRUE(d.txtTabelaDistribuicao->text().isEmpty());
        // Only the 9 gives a message. The "x" clears the description silently, as the full list of
        // messages at the end shows.
        digita(d.edtTabelaDistribuicao, QStringLiteral("x"));
        d.edtQuantidade->setFocus();
        EXPECT_TRUE(d.txtTabelaDistribuicao->text().isEmpty());
        // Chosen in its search.
        script.onModal([&](QDialog &) { escolhe(QStringLiteral("Tabela"), 2); });
        d.edtTabelaDistribuicao->setFocus();
        QTest::keyClick(d.edtTabelaDistribuicao, Qt::Key_F3);
        ativa(d);
        EXPECT_EQ(d.txtTabelaDistribuicao->text(), QStringLiteral("Três áreas"));
        // No keeps the (empty) distribution; Yes writes the split.
        script.answer(ui::Result::No);
        d.btnGerarDistribuicao->click();
        EXPECT_EQ(linhasCusto(), 0);
        script.answer(ui::Result::Yes);
        d.btnGerarDistribuicao->click();
        // 33.33 % of 1,000 is 333.30, twice, and 33.34 % is 333.40; together they make 1,000.00
        // and leave nothing to distribute.
        EXPECT_EQ(valoresCusto(), QStringLiteral("333.3/333.3/333.4"));
        EXPECT_EQ(d.cxGridDistribuicao->model()->rowCount(), 3);
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("0,00"));
        // Generating again replaces the rows: table 1 gives 60 % and 40 %.
        digita(d.edtTabelaDistribuicao, QStringLiteral("1"));
        d.edtQuantidade->setFocus();
        script.answer(ui::Result::Yes);
        d.btnGerarDistribuicao->click();
        EXPECT_EQ(valoresCusto(), QStringLiteral("600/400"));
        d.B_Grava->click(); // the rows add up: saved without a message
        d.B_Sair->click();
    });
    // One message for the unknown table 9, then three questions: answered No, then Yes, then Yes
    // for table 1. The question names the table by its description.
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("ATENÇÃO! Tabela Distribuição não localizada. Por favor verifique."),
                                     pergunta + QStringLiteral("Três áreas?"), pergunta + QStringLiteral("Três áreas?"),
                                     pergunta + QStringLiteral("Embalagem: Desossa 60% / Expedição 40%?")}));
}

TEST_F(ItemAplicacaoDiretaTest, NewInTheCostLineSavesAndStartsTheNextRowAndExcluiDeletesOne)
{
    // Approval rules are off here, so objects 110 and 120 can be used without giving them a rule
    // first.
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ATIVAR_ALCADAS_COMPRAS = 0"));
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        script.onModal([&](QDialog &f) {
            ativa(f);
            auto &l = *d.F_OrdemCompraDiretaDetalheItemDistribuicao;
            digita(l.dbObjCusto, QStringLiteral("110"));
            digita(l.dbValor, QStringLiteral("600"));
            // B_Novo stores the row and begins another in the same cost-line dialog, so a single
            // modal handler covers both rows.
            l.B_Novo->click();
            // The first row is stored; the next starts with what is left.
            EXPECT_EQ(valoresCusto(), QStringLiteral("600"));
            // The cost line works on the item dialog's own query, so its state shows there that
            // the next row has already been started.
            EXPECT_EQ(d.Q_Distrib->state(), db::DataSetState::Insert);
            EXPECT_EQ(l.txtADistribuir->text(), QStringLiteral("400,00"));
            EXPECT_TRUE(l.dbObjCusto->text().isEmpty());
            digita(l.dbObjCusto, QStringLiteral("120"));
            digita(l.dbValor, QStringLiteral("400"));
            l.B_Grava->click();
            l.B_Sair->click();
        });
        d.B_AdicionaDistribuicao->click();
        EXPECT_EQ(valoresCusto(), QStringLiteral("600/400"));
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("0,00"));

        // "Excluir" on the row of 400 asks first; No keeps it, Yes deletes it.
        ativa(d);
        test::GridDriver grade(*d.cxGridDistribuicao);
        // The row is found by its value instead of a fixed position. The index can be used again
        // after the first question, as No removes nothing.
        const int linha = grade.findRow(QStringLiteral("VALOR"), 400);
        ASSERT_GE(linha, 0);
        grade.click(grade.cell(linha, QStringLiteral("VALOR")));
        script.answer(ui::Result::No);
        d.B_ExcluiDistribuicao->click();
        EXPECT_EQ(valoresCusto(), QStringLiteral("600/400"));
        grade.click(grade.cell(linha, QStringLiteral("VALOR")));
        script.answer(ui::Result::Yes);
        d.B_ExcluiDistribuicao->click();
        EXPECT_EQ(valoresCusto(), QStringLiteral("600"));
        EXPECT_EQ(d.cxGridDistribuicao->model()->rowCount(), 1);
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("400,00"));
        // With the 400 row deleted only 600 of 1,000 is distributed, so the check is switched off
        // to let the dialog close.
        d.vNaoValidarDistribuicao = true;
        d.B_Sair->click();
    });
    // Exactly the two delete questions; saving with B_Novo and B_Grava asked nothing.
    EXPECT_EQ(script.callsOf(ui::ScriptedInteraction::CallType::Message).size(), 2u) << textos().join(u'\n').toStdString();
}

// With the unified chart the account decides about the cost object. The four cost lines go through
// its cases: one object (filled in and locked), two objects (a choice), no cost centre (object
// cleared) and a parent account (refused).
TEST_F(ItemAplicacaoDiretaTest, TheUnifiedChartDecidesTheCostObjectOfEachAccount)
{
    // Reverses the setting made by the base fixture, which turns the unified chart off.
    executa(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET PLANO_CONTAS_UNIFICADO = 1"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ATIVAR_ALCADAS_COMPRAS = 0"));
    // Boxes may be charged to any commitment.
    executa(QStringLiteral("UPDATE KOLVA_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 1 WHERE CODIGO_FAMILIA = 10 AND CODIGO_GRUPO = 1"));
    // Object 130 exists and is active but is not tied to account 3201, so its refusal below can
    // come only from the account.
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (130, 'Caldeira', 1)"));
    // 3300: no cost centre, no objects; 3000: the parent of 3105 and 3201.
    executa(QStringLiteral("INSERT INTO KOLVA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
                           "CODIGO_GRUPO_EMPENHO) VALUES (3300, 'Fretes', 1, 1, 1), (3000, 'Custos e despesas', 1, 1, 1)"));
    executa(QStringLiteral("INSERT INTO KOLVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
                           "POSSUI_CENTRO_CUSTO) VALUES (903, 3300, 'Fretes', 1, 0)"));
    QStringList contas, objetos;
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        auto linha = [&](const LinhaCusto &acao) { novaLinhaCusto(d, acao); };
        // An unknown commitment is refused; 3105 (chosen in the search) fixes its only object.
        linha([&](auto &l) {
            EXPECT_EQ(l.Label4->text(), QStringLiteral("Conta Contábil"));
            digita(l.dbEmpenho, QStringLiteral("9999"));
            l.dbObjCusto->setFocus();
            // The refused account keeps the focus, and so F3 can be pressed in the field right
            // after without setting the focus again.
            EXPECT_TRUE(l.dbEmpenho->hasFocus());
            script.onModal([&](QDialog &) {
                contas = coluna(QStringLiteral("Conta Contábil"));
                escolhe(QStringLiteral("Conta Contábil"), 3105);
            });
            QTest::keyClick(l.dbEmpenho, Qt::Key_F3);
            EXPECT_EQ(l.txtEmpenho->text(), QStringLiteral("Manutenção de máquinas e equipamentos"));
            // Account 3105 allows just one object, so it is filled in without being typed, and
            // both the field and its button are locked.
            EXPECT_EQ(l.txtObjCusto->text(), QStringLiteral("Desossa"));
            EXPECT_FALSE(l.b_ObjCusto->isEnabled());
            EXPECT_TRUE(l.dbObjCusto->isReadOnly());
            // F3 in the locked object opens no search.
            const size_t modais = script.callsOf(ui::ScriptedInteraction::CallType::Modal).size();
            // Compares the number of modal calls before and after the key: a locked object must
            // not be changed through the search either.
            QTest::keyClick(l.dbObjCusto, Qt::Key_F3);
            EXPECT_EQ(script.callsOf(ui::ScriptedInteraction::CallType::Modal).size(), modais);
            digita(l.dbValor, QStringLiteral("300"));
            l.B_Grava->click();
        });
        // 3201 allows two objects: one of them, not any other.
        linha([&](auto &l) {
            digita(l.dbEmpenho, QStringLiteral("3201"));
            l.dbValor->setFocus();
            EXPECT_TRUE(l.b_ObjCusto->isEnabled());
            EXPECT_FALSE(l.dbObjCusto->isReadOnly());
            script.onModal([&](QDialog &) {
                objetos = coluna(QStringLiteral("Objeto Custo"));
                // Cancelled, as the search serves here only to read which objects it offers; the
                // object itself is typed afterwards.
                framework::F_PesquisaGlobalXE->B_Cancela->click();
            });
            l.dbObjCusto->setFocus();
            QTest::keyClick(l.dbObjCusto, Qt::Key_F3);
            digita(l.dbObjCusto, QStringLiteral("130"));
            digita(l.dbValor, QStringLiteral("300"));
            l.B_Grava->click(); // refused: not one of the account's objects
            digita(l.dbObjCusto, QStringLiteral("120"));
            l.dbValor->setFocus();
            l.B_Grava->click();
        });
        // 3300 has no cost centre: the object typed first is cleared.
        linha([&](auto &l) {
            digita(l.dbObjCusto, QStringLiteral("120"));
            digita(l.dbEmpenho, QStringLiteral("3300"));
            digita(l.dbValor, QStringLiteral("200"));
            l.B_Grava->click();
        });
        // 3000 only sums its children: not an account to charge.
        linha([&](auto &l) {
            digita(l.dbEmpenho, QStringLiteral("3000"));
            digita(l.dbValor, QStringLiteral("200"));
            l.B_Grava->click();
            // The refused row can't be saved, so the question about changed data is answered No
            // and the row is dropped.
            script.answer(ui::Result::No);
            l.B_Sair->click();
        });
        // 300 + 300 + 200 = 800 of 1,000, since the row for account 3000 was never stored; without
        // the flag the dialog would refuse to close.
        d.vNaoValidarDistribuicao = true;
        d.B_Sair->click();
    });
    contas.sort();
    // The search does list the parent account 3000; it is turned down later, when its row is
    // saved.
    EXPECT_EQ(contas, (QStringList{QStringLiteral("3000"), QStringLiteral("3105"), QStringLiteral("3201"), QStringLiteral("3300")}));
    objetos.sort();
    EXPECT_EQ(objetos, (QStringList{QStringLiteral("110"), QStringLiteral("120")}));
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no "
                                          "grupo famila deste material! Verifique o cadastro de Conta Contábil!"),
                           QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
                           QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                                          "É necessário configurá-la no cadastro de Plano de Contas! "),
                           QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
    // COALESCE is needed for the 3300 row: joining a NULL object with || would make the whole text
    // NULL, and GROUP_CONCAT would leave that row out.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CODIGO_EMPENHO || ':' || COALESCE(CODIGO_OBJETO_CUSTO, '-') || ':' || VALOR, ' ') "
                                   "FROM (SELECT * FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1 "
                                   "ORDER BY ID_ITEM_COMPRA_CUSTO)"))
                  .toString(),
              QStringLiteral("3105:110:300 3201:120:300 3300:-:200"));
}

namespace {

// The item dialog on both engines: a new item of direct application and the
// saves the distribution makes.
class ItemCompraNosMotoresTest : public OnEngines<ItemCompraDialogTest> {
protected:
    void SetUp() override
    {
        ItemCompraDialogTest::SetUp();
        // Only the category is opened to both applications here. Item 1 keeps its application, so
        // a test that needs direct application sets it itself.
        executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    }
    // "Inclui" of order 1's items: `acao` runs in the item dialog.
    void novoItem(const std::function<void(TF_OrdemCompraDiretaDetalheItem &)> &acao)
    {
        // The same path as abreItem, but through B_Adiciona, so the item dialog opens on a new
        // item.
        auto &lista = novaLista();
        lista.escolheEmpresa(1);
        lista.btnLocaliza->click();
        auto *editor = lista.F_OrdemCompraDiretaDetalhe;
        script.onModal([&, editor](QDialog &f) {
            ativa(f);
            script.onModal([&, editor](QDialog &d) {
                ativa(d);
                acao(*editor->F_OrdemCompraDiretaDetalheItem);
            });
            editor->B_Adiciona->click();
            // Leaving the dialog may already have given up the new item, so the query is cancelled
            // only if an edit is still pending.
            if (editor->Q_ItemCompra->state() != db::DataSetState::Browse)
                editor->Q_ItemCompra->cancel();
            lista.MainTable->cancel();
            editor->B_Sair->click();
        });
        vaiPara(lista, 1);
        lista.btnAltera->click();
    }
    // Counts stored items only; a new item still being typed is not included.
    int itens() { return valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1")).toInt(); }
};

} // namespace

// A new item of direct application with a value and no distribution yet:
// "Sair" and "Não" leave it, nothing written; "Sim" keeps the check of the
// distribution, which holds it.
TEST_P(ItemCompraNosMotoresTest, ANewDirectApplicationItemCanBeLeftWithoutKeepingIt)
{
    const int antes = itens();
    // Starts as true so that the test fails if the handler never gets to the point of closing the
    // dialog.
    bool aberto = true;
    QStringList aoGravar;
    novoItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        QTest::mouseClick(d.rgAplicacao->button(1), Qt::LeftButton, {}, QPoint(8, 10)); // "Aplicação Direta"
        digita(d.edtQuantidade, QStringLiteral("2"));
        digita(d.edtValorUnitario, QStringLiteral("50"));
        d.edtIPI->setFocus();
        ASSERT_EQ(d.txtValorTotal->text(), QStringLiteral("100,00"));
        // Drops the messages so far, so that the copy taken after the click holds just what
        // leaving with Yes has brought up.
        script.clear();
        script.answer(ui::Result::Yes);
        d.B_Sair->click();
        aoGravar = textos();
        // Yes means save, and saving checks the distribution: 100.00 against 0.00. The item is
        // refused and the dialog stays open for the second attempt.
        EXPECT_TRUE(d.isVisible());
        script.answer(ui::Result::No);
        d.B_Sair->click();
        aberto = d.isVisible();
    });
    // Two messages, the question and then the refusal. The size is asserted first because the next
    // line reads the second entry.
    ASSERT_EQ(aoGravar.size(), 2) << aoGravar.join(u'|').toStdString();
    EXPECT_EQ(aoGravar[1], QStringLiteral("Valor da distribuição divergente!\nValor do Item: 100,00 , Valor distribuido: 0,00"));
    EXPECT_FALSE(aberto);
    EXPECT_EQ(itens(), antes);
}

// "Incluir" of a cost row stores the changed item first (the rows refer to
// it as stored), and says so: leaving afterwards no longer drops the change.
TEST_P(ItemCompraNosMotoresTest, IncluirOfACostRowSavesTheChangedItemAndSaysSo)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    QStringList mensagens;
    bool linhaAberta = false;
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        digita(d.edtQuantidade, QStringLiteral("5"));
        d.edtValorUnitario->setFocus();
        // Cleared once the quantity has been taken over, so that the notice about the saved item
        // is the only message left to compare.
        script.clear();
        novaLinhaCusto(d, [&](purchasing::TF_OrdemCompraDiretaDetalheItemDistribuicao &l) {
            linhaAberta = true;
            // Copied as soon as the cost line is open, which shows that the item was saved and the
            // notice given before the line appeared.
            mensagens = textos();
            script.answer(ui::Result::No);
            l.B_Sair->click();
        });
    });
    EXPECT_TRUE(linhaAberta);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O item foi gravado antes da distribuição financeira.")});
    // The cost row was dropped and abreItem cancels what is pending, yet the quantity is 5: the
    // item itself was stored by the click on "Incluir".
    EXPECT_DOUBLE_EQ(item("QUANTIDADE").toDouble(), 5.0);
}

// TEST_P only defines the cases; they need this instantiation to run, once for each engine.
KOLVA_SCREENS_ON_BOTH_ENGINES(ItemCompraNosMotoresTest);

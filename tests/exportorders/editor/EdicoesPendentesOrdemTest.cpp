// What a person types in the order editor's grids without leaving the row is
// kept when the order is saved with "Grava" or with "Sair" answered "Sim";
// a row refused by its rule stops the save, shows where it is and writes
// nothing of the order.
#include "EditorFixture.h"

#include "exportorders/finance/AbaFinanceiro.h"
#include "exportorders/finance/DescontosOrdem.h"
#include "exportorders/items/AbaProdutos.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/GridDriver.h"

#include <QApplication>
#include <QTabWidget>

using namespace kolva;
using namespace kolva::exportorders;
using kolva::test::GridDriver;

namespace {

// How the person leaves the editor to save it.
enum class Salva { Grava, SairSim };

// Adds to the order fixture one path that opens an order, edits it, saves it and reports whether
// the editor closed, plus two probes: one reads the database, the other looks through the messages
// the script has recorded.
class EdicoesPendentesOrdemTest : public EditorOrdemTest {
protected:
    // Opens order `id` on `aba`, runs `passos` and saves the way asked
    // without leaving the row. Returns whether the editor closed.
    bool salvaOrdem(int id, QWidget *aba, Salva como, const std::function<void()> &passos)
    {
        // Set inside the modal handler but read after it: the handler runs while the click on
        // B_Altera is still in progress, so the result is ready when that click returns.
        bool fechou = false;
        EXPECT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
        // Registered before the click that opens the editor, because a modal dialog holds that
        // click until it closes.
        script.onModal([&](QDialog &d) {
            showActive(d);
            editor->PageControl1->setCurrentWidget(aba);
            passos();
            // A button's click() does not move the focus as a mouse press would, so the row is
            // still being edited when the save begins. That is the condition under test.
            if (como == Salva::Grava) {
                editor->B_Grava->click();
            } else {
                // Queued before the click, since the question comes up while the click is still
                // running.
                script.answer(ui::Result::Yes);
                editor->B_Sair->click();
            }
            // Read before the fallback exit below, so a refused save returns false even though the
            // dialog is closed in the end.
            fechou = !d.isVisible();
            if (!fechou) {
                // Discards what a refused save left pending; a dialog left open would keep the
                // B_Altera click from returning.
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        lista->B_Altera->click();
        return fechou;
    }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    // Looks at everything recorded since the last script.clear(), so a caller that loops over
    // cases has to clear first or it sees the question of an earlier case.
    bool perguntou() const
    {
        for (const auto &m : script.messages())
            if (m.text == QStringLiteral("Dados alterados. Deseja gravar o registro?"))
                return true;
        return false;
    }
};

} // namespace

TEST_F(EdicoesPendentesOrdemTest, AnItemTypedInTheNewRowIsWrittenBySavingWithoutLeavingTheRow)
{
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_VALOR_BASE_FOB = 0 WHERE CODIGO_EMPRESA = 1"));
    // The grid takes the product's code and the item table stores its sequence, so each case
    // carries both: 1012 is typed and 12 is looked up.
    struct Caso { Salva como; const char *produto; int sequencial; };
    for (const Caso c : {Caso{Salva::Grava, "1012", 12}, Caso{Salva::SairSim, "1009", 9}}) {
        // With the item removed first, the row read back at the end can only come from what this
        // case typed.
        session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = %1")
                             .arg(c.sequencial));
        script.clear();
        const bool fechou = salvaOrdem(107, editor->TabProdutos, c.como, [&] {
            GridDriver g(*editor->abaProdutos->grdProdutos);
            ASSERT_TRUE(g.type(g.newItemCell(QStringLiteral("CODIGO_PRODUTO")), QLatin1String(c.produto)));
            // The new row is found again by its code, not by an assumed position. A failed ASSERT
            // here leaves only this lambda, so salvaOrdem still goes on to close the editor.
            const int nova = g.findRow(QStringLiteral("CODIGO_PRODUTO"), QLatin1String(c.produto));
            ASSERT_GE(nova, 0);
            ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("QUANTIDADE")), QStringLiteral("3")));
            ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("VALOR_UNITARIO")), QStringLiteral("4")));
        });
        EXPECT_TRUE(fechou) << c.produto;
        // Compared both ways: "Sair" must have asked and "Grava" must not.
        EXPECT_EQ(c.como == Salva::SairSim, perguntou()) << c.produto;
        // Quantity and price are joined into one text, so 3 and 4 read "3/4"; a missing row gives
        // an empty text and fails too.
        EXPECT_EQ(banco(QStringLiteral("SELECT QUANTIDADE || '/' || VALOR_UNITARIO FROM KOLVA_VEN.ORDEM_VENDA_ITEM "
                                       "WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = %1")
                            .arg(c.sequencial))
                      .toString(),
                  QStringLiteral("3/4"))
            << c.produto;
    }
}

TEST_F(EdicoesPendentesOrdemTest, ADiscountTypedInTheFinanceGridIsWrittenBySavingWithoutLeavingTheRow)
{
    lista->escolheEmpresa(3);
    lista->RdBtnAmbas->click();
    const QString valor = QStringLiteral("SELECT VALOR FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO WHERE ID_ORDEM_VENDA = 112");
    // Pins the starting value, so the steps 250, 300, 350 each differ from the one before and no
    // case can pass on an old value.
    ASSERT_EQ(banco(valor).toInt(), 250);
    struct Caso { Salva como; const char *digitado; int gravado; };
    for (const Caso c : {Caso{Salva::Grava, "300", 300}, Caso{Salva::SairSim, "350", 350}}) {
        script.clear();
        const bool fechou = salvaOrdem(112, editor->TabFinanceiro, c.como, [&] {
            DescontosOrdem &d = *editor->abaFinanceiro->descontos;
            GridDriver g(*d.DTV_Desconto);
            const int linha = g.findRow(QStringLiteral("NUMERO_TITULO"), QStringLiteral("TR-112"));
            ASSERT_GE(linha, 0);
            ASSERT_TRUE(g.type(g.cell(linha, QStringLiteral("VALOR")), QLatin1String(c.digitado)));
        });
        EXPECT_TRUE(fechou) << c.digitado;
        // "Grava" must leave no message at all; "Sair" must leave exactly one, and it must be the
        // question about saving.
        EXPECT_TRUE(script.messages().size() == (c.como == Salva::SairSim ? 1u : 0u) && (c.como == Salva::Grava || perguntou()))
            << c.digitado;
        EXPECT_EQ(banco(valor).toInt(), c.gravado);
    }
}

// Pairs a valid change of the order's description with a discount row that is refused, so a
// partial save would show as a changed description.
TEST_F(EdicoesPendentesOrdemTest, ARowRefusedByItsRuleStopsTheSaveShowsItsGridAndWritesNothing)
{
    lista->escolheEmpresa(3);
    lista->RdBtnAmbas->click();
    const QString ordem = QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 112");
    const QString antes = banco(ordem).toString();
    ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), 112));
    script.onModal([&](QDialog &d) {
        showActive(d);
        editor->PageControl1->setCurrentWidget(editor->TabDados);
        digita(editor->edtDescricao, QStringLiteral("ORDEM REVISTA"), editor->edtCodigoPais);
        editor->PageControl1->setCurrentWidget(editor->TabFinanceiro);
        DescontosOrdem &desc = *editor->abaFinanceiro->descontos;
        GridDriver g(*desc.DTV_Desconto);
        const int linha = g.findRow(QStringLiteral("NUMERO_TITULO"), QStringLiteral("TR-112"));
        ASSERT_GE(linha, 0);
        ASSERT_TRUE(g.type(g.cell(linha, QStringLiteral("NUMERO_TITULO")), QStringLiteral("TR-108")));
        // Leaves the finance tab before saving, so finding it current afterwards proves that the
        // save brought it back.
        editor->PageControl1->setCurrentWidget(editor->TabDados);
        script.clear();
        editor->B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Título inexistente ou não pertence a invoice informada !")});
        EXPECT_EQ(editor->PageControl1->currentWidget(), editor->TabFinanceiro);
        EXPECT_EQ(QApplication::focusWidget(), desc.DTV_Desconto);
        // The refused row stays open with the typed title in it, ready to be corrected, instead of
        // being cancelled or reverted.
        EXPECT_EQ(desc.Q_Desconto->state(), db::DataSetState::Edit);
        EXPECT_EQ(desc.Q_Desconto->fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("TR-108"));
        // Checked while the editor is still open, and again after it closes, so neither the
        // refused save nor the exit may write the description.
        EXPECT_EQ(banco(ordem).toString(), antes);
        script.answer(ui::Result::No);
        editor->B_Sair->click();
        EXPECT_FALSE(d.isVisible());
    });
    lista->B_Altera->click();
    EXPECT_EQ(banco(ordem).toString(), antes);
    // The discount row holds only the title's sequence, so its number is read through the join.
    EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_TITULO FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO D JOIN KOLVA_FIN.TITULO_RECEBER T "
                                   "ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER WHERE D.ID_ORDEM_VENDA = 112"))
                  .toString(),
              QStringLiteral("TR-112"));
}

TEST_F(EdicoesPendentesOrdemTest, AnUnknownProductCodeTypedInTheNewRowStopsTheSaveNamingItAndStaysToBeCorrected)
{
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_VALOR_BASE_FOB = 0 WHERE CODIGO_EMPRESA = 1"));
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = 12"));
    // The test depends on code 9999 belonging to no product; a null result means that no row was
    // found.
    ASSERT_TRUE(banco(QStringLiteral("SELECT 1 FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 9999")).isNull());
    // Count and sum together reveal an added item as well as a changed quantity; COALESCE makes an
    // order without items read "0/0" instead of null.
    const QString itens = QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(QUANTIDADE), 0) FROM KOLVA_VEN.ORDEM_VENDA_ITEM "
                                         "WHERE ID_ORDEM_VENDA = 107");
    // Taken after product 12 is deleted, so it is the state both passes must return to.
    const QString antes = banco(itens).toString();
    const QString recusa = QStringLiteral("Produto inválido ou não cadastrado: 9999");
    // The first pass is refused, corrected and saved; the second is refused and then abandoned.
    for (const Salva como : {Salva::Grava, Salva::SairSim}) {
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), 107));
        script.onModal([&](QDialog &d) {
            showActive(d);
            editor->PageControl1->setCurrentWidget(editor->TabProdutos);
            GridDriver g(*editor->abaProdutos->grdProdutos);
            ASSERT_TRUE(g.type(g.newItemCell(QStringLiteral("CODIGO_PRODUTO")), QStringLiteral("9999")));
            const int nova = g.findRow(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("9999"));
            ASSERT_GE(nova, 0);
            ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("QUANTIDADE")), QStringLiteral("3")));
            editor->PageControl1->setCurrentWidget(editor->TabDados);
            script.clear();
            if (como == Salva::Grava) {
                editor->B_Grava->click();
            } else {
                script.answer(ui::Result::Yes);
                editor->B_Sair->click();
            }
            EXPECT_TRUE(d.isVisible());
            // Uses contains, not equality, because on the "Sair" pass the question about saving
            // may be among the messages as well.
            EXPECT_TRUE(textos().contains(recusa)) << textos().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(editor->PageControl1->currentWidget(), editor->TabProdutos);
            EXPECT_EQ(QApplication::focusWidget(), editor->abaProdutos->grdProdutos);
            EXPECT_EQ(banco(itens).toString(), antes);
            if (como == Salva::Grava) {
                // Corrected in the same row, the item is written.
                ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("CODIGO_PRODUTO")), QStringLiteral("1012")));
                // Forgets the first refusal, so the check after the second save sees only that
                // save's messages.
                script.clear();
                editor->B_Grava->click();
                EXPECT_FALSE(textos().contains(recusa));
            } else {
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
            EXPECT_FALSE(d.isVisible());
        });
        lista->B_Altera->click();
        if (como == Salva::Grava)
            EXPECT_EQ(banco(QStringLiteral("SELECT QUANTIDADE FROM KOLVA_VEN.ORDEM_VENDA_ITEM "
                                           "WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = 12"))
                          .toInt(),
                      3);
        else
            EXPECT_EQ(banco(itens).toString(), antes);
        // Removes the item the "Grava" pass wrote, so the next pass starts from the same baseline;
        // after the "Sair" pass there is nothing to delete.
        session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = 12"));
        EXPECT_EQ(banco(itens).toString(), antes);
    }
}

// Copy and move of an export order from the list, driven as a person would.
#include "ListaAcoesFixture.h"

#include "exportorders/list/TF_CopiaMove_OrdemVenda.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Both tests of copying and the one of moving select an order in the list, queue a handler, and
// click a list button; the handler then works the dialog while that click is still running.
// Copying (SpeedButton2) and moving (SpeedButton1) use the same dialog class, reached through the
// global F_CopiaMove_OrdemVenda, with different panels shown. Messages gather in textos() during
// the test, so checks look at the last one, at the whole list, or for a given text. After the
// click returns, the database and the list are checked for the outcome.
class CopiaMoveOrdemTest : public ListaAcoesTest {
protected:
    // Counts orders by key alone, so it relies on the test data keeping its own orders, such as
    // 101 and 104, below 1000.
    int ordensNovas() { return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA >= 1000")).toInt(); }
    // Counts the whole table without regard to the order, so 0 means that no prepared copy is left
    // at all.
    int copiasPreparadas() { return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_COPIA")).toInt(); }
};

} // namespace

TEST_F(CopiaMoveOrdemTest, CopyThreeTimesWithATextTypedInTheGrid)
{
    seleciona(104);
    const int linhasAntes = lista->MainTable->recordCount();
    // The checks in the handler run only if the dialog opens; this flag, asserted after the click,
    // makes the test fail if it never does.
    bool mostrou = false;
    script.onModal([&](QDialog &d) {
        showActive(d);
        mostrou = true;
        TF_CopiaMove_OrdemVenda &c = *F_CopiaMove_OrdemVenda;
        EXPECT_EQ(&d, &c);
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Copiar Ordem de Venda"));
        EXPECT_TRUE(c.pnlCopia->isVisible());
        EXPECT_FALSE(c.pnlMove->isVisible());
        EXPECT_FALSE(c.B_Move->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.edtQntdCopias);
        // Leaving the quantity as it was is refused and the focus stays.
        c.grdCopia->setFocus();
        // value(0) gives an empty string when there is no message, so a missing refusal fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(textos().value(0), QStringLiteral("Atenção! Informe uma quantidade de copias válidas!"));
        EXPECT_EQ(QApplication::focusWidget(), c.edtQntdCopias);
        // Three copies are prepared when the edit is left.
        digita(c.edtQntdCopias, QStringLiteral("3"));
        c.grdCopia->setFocus();
        // An ASSERT, because row 1 is edited below. The next check shows that the three rows are
        // already in the database before the user confirms.
        ASSERT_EQ(c.Q_Copia->recordCount(), 3);
        EXPECT_EQ(copiasPreparadas(), 3);
        // The second copy gets its own description, typed and not yet posted.
        auto *modelo = c.grdCopia->dataModel();
        // Rows count from 0, so index 1 is the second copy. The change leaves the dataset in Edit,
        // and the description count after the dialog shows that B_Copia still saves it.
        ASSERT_TRUE(modelo->setData(modelo->index(1, 0), QStringLiteral("Cópia para Xangai")));
        EXPECT_EQ(c.Q_Copia->state(), db::DataSetState::Edit);
        // The answer is queued first because the question appears while B_Copia's click is
        // running.
        script.answer(ui::Result::Yes);
        c.B_Copia->click();
    });
    lista->SpeedButton2->click();
    ASSERT_TRUE(mostrou);
    EXPECT_EQ(F_CopiaMove_OrdemVenda, nullptr);
    EXPECT_TRUE(textos().contains(QStringLiteral("Deseja criar 3 cópias da Ordem de Venda 104?")));
    EXPECT_EQ(textos().last().toStdString(), QStringLiteral("Ordem de venda copiada com sucesso!").toStdString());
    EXPECT_EQ(ordensNovas(), 3);
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE DESCRICAO = 'Cópia para Xangai'")).toInt(), 1);
    // Each copy must bring along all items of the order: if order 104 had 2 items, 6 would be
    // expected.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA >= 1000")).toInt(),
              3 * banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104")).toInt());
    EXPECT_EQ(copiasPreparadas(), 0);
    // The list shows the copies and stays on the order.
    EXPECT_EQ(lista->MainTable->recordCount(), linhasAntes + 3);
    EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), 104);
}

TEST_F(CopiaMoveOrdemTest, CopyRefusedWithoutPreparedRowsAndCancelDropsThem)
{
    seleciona(104);
    script.onModal([&](QDialog &d) {
        showActive(d);
        TF_CopiaMove_OrdemVenda &c = *F_CopiaMove_OrdemVenda;
        // Calling click() from code does not move the focus, so the quantity edit is not left and
        // its own check adds no message. The exact list below depends on that.
        c.B_Copia->click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção! Informe o número de Cópias desejada!")});
        digita(c.edtQntdCopias, QStringLiteral("2"));
        c.grdCopia->setFocus();
        EXPECT_EQ(c.Q_Copia->recordCount(), 2);
        // Entering again and leaving with the same number is refused.
        c.edtQntdCopias->setFocus();
        c.grdCopia->setFocus();
        EXPECT_EQ(textos().last().toStdString(), QStringLiteral("Atenção! Informe uma quantidade de copias válidas!").toStdString());
        // The refusal leaves the two rows prepared earlier in place, neither dropping them nor
        // adding two more.
        EXPECT_EQ(copiasPreparadas(), 2);
        c.B_Sair->click(); // "&Cancela"
        // The two messages are the missing copies and the unchanged quantity; cancelling adds
        // none.
        EXPECT_EQ(textos().size(), 2) << textos().join(QLatin1Char('|')).toStdString();
    });
    lista->SpeedButton2->click();
    // The dialog had 2 prepared rows when it was cancelled, so 0 here shows that cancelling
    // removes them from the database.
    EXPECT_EQ(copiasPreparadas(), 0);
    EXPECT_EQ(ordensNovas(), 0);
}

TEST_F(CopiaMoveOrdemTest, MoveChecksTheDestinationAndMovesTheOrder)
{
    // An order with produced lots is refused before the dialog opens.
    seleciona(101);
    lista->SpeedButton1->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Atenção! Não é possível mover esta Ordem de venda pois existe Produção vinculada!")});
    EXPECT_EQ(script.callsOf(ui::ScriptedInteraction::CallType::Modal).size(), 0u);

    // Drops the messages and calls of the refused order, so the checks below see only those of
    // order 104.
    script.clear();
    seleciona(104);
    // Filled by the search handler two dialogs deep and read after both have closed, so it is
    // declared outside them.
    QStringList empresasOferecidas;
    script.onModal([&](QDialog &d) {
        showActive(d);
        TF_CopiaMove_OrdemVenda &c = *F_CopiaMove_OrdemVenda;
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Mover Ordem de Venda"));
        EXPECT_FALSE(c.pnlCopia->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.edtEmpresaDestino);
        // The refusal keeps the dialog open, and the steps below go on in the same one.
        c.B_Move->click();
        EXPECT_EQ(textos().last().toStdString(), QStringLiteral("Atenção! Informe a empresa destino desejada!").toStdString());
        // A company the user may see but without export parameters; one that does not exist.
        digita(c.edtEmpresaDestino, QStringLiteral("2"));
        QTest::keyClick(c.edtEmpresaDestino, Qt::Key_Return);
        EXPECT_EQ(textos().last().toStdString(),
                  QStringLiteral("Operação não permitida! Empresa Destino não possui Módulo de Exportação configurado!").toStdString());
        c.B_Move->click();
        EXPECT_EQ(textos().last().toStdString(),
                  QStringLiteral("Operação não permitida! Empresa Destino não possui Módulo de Exportação configurado!").toStdString());
        digita(c.edtEmpresaDestino, QStringLiteral("9"));
        QTest::keyClick(c.edtEmpresaDestino, Qt::Key_Return);
        EXPECT_EQ(textos().last().toStdString(), QStringLiteral("Atenção! Informe uma Empresa Destino válida!").toStdString());
        // The search never offers the order's own company.
        script.onModal([&](QDialog &) {
            auto &q = framework::F_PesquisaGlobal5->Query;
            for (q.first(); !q.eof(); q.next())
                empresasOferecidas << q.fieldByName(QStringLiteral("Código")).asString();
            // Queued while the outer handler is still running; the b_pais click opens the search
            // and uses it. The loop has read every row before the choice is made.
            escolheNaPesquisa(QStringLiteral("Código"), 3);
        });
        c.b_pais->click();
        // The choice fills both the code and the company's name, with no typing or Return key.
        EXPECT_EQ(c.edtEmpresaDestino->text(), QStringLiteral("3"));
        EXPECT_EQ(c.lblEmpresaDestinoSelecionada->text(), QStringLiteral("Comercial Exportadora Pampa S.A."));
        script.answer(ui::Result::Yes);
        c.B_Move->click();
    });
    lista->SpeedButton1->click();
    // Company 1, which holds the order, is missing. Company 2 is offered although the dialog
    // refuses it, so the export parameters are checked after the choice and not by the search.
    EXPECT_EQ(empresasOferecidas, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(textos().contains(QStringLiteral("Deseja mover a Ordem de Venda 104 para a Empresa 3?")));
    EXPECT_EQ(textos().last().toStdString(), QStringLiteral("Ordem de venda movida com sucesso!").toStdString());
    EXPECT_EQ(banco(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toInt(), 3);
    // The list of company 1 no longer holds it.
    EXPECT_FALSE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), 104));
}

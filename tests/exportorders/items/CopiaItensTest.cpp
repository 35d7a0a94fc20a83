// "Copiar Itens" from the order editor: the origin chosen by its search, the
// ticks, the copy through CLAUSULA_IN key 1 and that list left empty.
#include "ListaAcoesFixture.h"

#include "core/Kolva.h"
#include "exportorders/items/TF_OrdemVendaExportacaoCopia.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>
#include <QTabWidget>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Drives two nested modals, the order editor and the copy dialog opened from it, and offers
// database counts to compare before and after.
class CopiaItensTest : public ListaAcoesTest {
protected:
    int itens(int ordem)
    {
        return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = %1").arg(ordem)).toInt();
    }
    // The list that carries the ticked items to the copy. It is shared by key, so rows left behind
    // would mix with the next use; the tests expect 0 after success, refusal and failure alike.
    int listaChave1() { return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1")).toInt(); }
    // Opens order `ordem` in the editor, shows "Produtos" and runs the action
    // in the item copy dialog.
    void naCopia(int ordem, const std::function<void(TF_OrdemVendaExportacaoCopia &)> &acao)
    {
        seleciona(ordem);
        script.onModal([&](QDialog &) {
            editor->PageControl1->setCurrentWidget(editor->TabProdutos);
            // Set inside the editor's handler, just before the click that opens the second dialog.
            // Unlike a helper that closes what is left open, this one expects the action to press
            // B_Sair itself; otherwise the click on btnCopiar would not return.
            script.onModal([&](QDialog &d) {
                showActive(d);
                acao(static_cast<TF_OrdemVendaExportacaoCopia &>(d));
            });
            editor->btnCopiar->click();
            // Taken after the copy dialog has closed but with the editor still open, so it shows
            // whether the editor reloaded its list.
            produtosDepois = editor->Q_Produto->recordCount();
            script.answer(ui::Result::No);
            editor->B_Sair->click();
        });
        lista->B_Altera->click();
    }
    static void marcaLinha(TF_OrdemVendaExportacaoCopia &d, int linha)
    {
        // In this grid the tick is in column 2. Rows count from 0.
        auto *m = d.DbtvProducao->dataModel();
        ASSERT_TRUE(m->setData(m->index(linha, 2), Qt::Checked, Qt::CheckStateRole));
    }
    // -1 is no possible record count, so it shows that the editor's handler did not get that far.
    int produtosDepois = -1;
};

} // namespace

TEST_F(CopiaItensTest, TickedItemsOfAnotherOrderAreCopiedAndKeyOneIsLeftEmpty)
{
    const int antes = itens(108);
    // A list left under key 1 by another reader is not copied.
    core::InsereClausulaIn(*session, 1, 1141.0);
    QStringList oferecidas;
    naCopia(108, [&](TF_OrdemVendaExportacaoCopia &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Copiar Itens"));
        EXPECT_EQ(d.edtOrdemVenda->text(), QStringLiteral("0"));
        EXPECT_EQ(d.qryOrdemVendas->recordCount(), 0);
        // Nothing ticked: refused before any database call, the list emptied.
        d.B_Novo->click();
        EXPECT_EQ(textos().last(), QStringLiteral("ATENÇÃO: É necessário selecionar ao menos um item para copiar. Por favor verifique."));
        EXPECT_EQ(listaChave1(), 0);
        // F3 in the origin edit: the company's orders other than this one.
        script.onModal([&](QDialog &) {
            auto &q = framework::F_PesquisaGlobal5->Query;
            for (q.first(); !q.eof(); q.next())
                oferecidas << q.fieldByName(QStringLiteral("Código")).asString();
            escolheNaPesquisa(QStringLiteral("Código"), 104);
        });
        d.edtOrdemVenda->setFocus();
        QTest::keyClick(d.edtOrdemVenda, Qt::Key_F3);
        EXPECT_EQ(d.edtOrdemVenda->text(), QStringLiteral("104"));
        EXPECT_EQ(d.txtOrdemVenda->text(), banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString());
        // Choosing the origin loads its items at once, without a further button.
        ASSERT_EQ(d.qryOrdemVendas->recordCount(), itens(104));
        // Tick all, invert (none), then the first two.
        d.b_SelecionarTodosEtqOV->click();
        d.b_InverterSelecaoEtqOV->click();
        marcaLinha(d, 0);
        marcaLinha(d, 1);
        d.B_Novo->click();
        EXPECT_EQ(textos().last(), QStringLiteral("Produto(s) copiado(s) com sucesso!"));
        EXPECT_EQ(listaChave1(), 0);
        // The dialog is empty again.
        EXPECT_EQ(d.edtOrdemVenda->text(), QStringLiteral("0"));
        EXPECT_TRUE(d.txtOrdemVenda->text().isEmpty());
        EXPECT_EQ(d.qryOrdemVendas->recordCount(), 0);
        d.B_Sair->click();
    });
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("108")));
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("104")));
    // Each offered order must belong to company 1, the company of the order being edited.
    for (const QString &o : oferecidas)
        EXPECT_EQ(banco(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(o)).toInt(), 1) << o.toStdString();
    EXPECT_EQ(itens(108), antes + 2);
    // Matches the copies to their sources, items 1041 and 1042, by product. The bound on the id
    // keeps items that order 108 already had out of the count.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM C JOIN KOLVA_VEN.ORDEM_VENDA_ITEM O "
                                   "ON O.ID_ORDEM_VENDA_ITEM IN (1041, 1042) AND O.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO "
                                   "WHERE C.ID_ORDEM_VENDA = 108 AND C.ID_ORDEM_VENDA_ITEM >= 5000")).toInt(),
              2);
    // The editor's item list shows them once the dialog closed.
    EXPECT_EQ(produtosDepois, antes + 2);
}

TEST_F(CopiaItensTest, AFailedCopyKeepsTheDialogAndEmptiesKeyOne)
{
    const int antes = itens(108);
    // Forces the failure: the next item id would be 1041, which an item of order 104 already has,
    // so the insert breaks the unique key.
    enterprise::runScript(*session, QStringLiteral("ALTER SEQUENCE KOLVA_VEN.SQ_ORDEM_VENDA_ITEM RESTART WITH 1041;"));
    naCopia(108, [&](TF_OrdemVendaExportacaoCopia &d) {
        digita(d.edtOrdemVenda, QStringLiteral("104"));
        QTest::keyClick(d.edtOrdemVenda, Qt::Key_Return);
        ASSERT_GT(d.qryOrdemVendas->recordCount(), 0);
        marcaLinha(d, 0);
        d.B_Novo->click();
        // Just the start is compared, since the rest is the database's own error text.
        EXPECT_TRUE(textos().last().startsWith(
            QStringLiteral("ATENÇÃO: Não foi possível copiar os produtos! Ocorreu o seguinte erro: ")))
            << textos().last().toStdString();
        EXPECT_EQ(script.messages().back().kind, ui::MessageKind::Error);
        EXPECT_EQ(listaChave1(), 0);
        // The origin stays for another try, whereas a successful copy sets it back to 0.
        EXPECT_EQ(d.edtOrdemVenda->text(), QStringLiteral("104"));
        d.B_Sair->click();
    });
    // The failed copy leaves no item behind in the target order.
    EXPECT_EQ(itens(108), antes);
}

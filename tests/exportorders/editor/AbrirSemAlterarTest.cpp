// Opening and looking change nothing: an order, a tab or an item dialog
// opened and left untouched asks nothing and writes nothing; a tab's show
// steps run at every show of the tab.
#include "EditorFixture.h"

#include "exportorders/editor/AbaVenda.h"
#include "exportorders/items/AbaProdutos.h"
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheProduto.h"
#include "platform/ui/DbControls.h"

#include <QTabWidget>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

const QString kPergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");

class AbrirSemAlterarTest : public EditorOrdemTest {
protected:
    // The order's company chosen in the list, every situation shown.
    void daEmpresaDa(int ordem)
    {
        lista->escolheEmpresa(
            session->scalar(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(ordem))
                .toInt());
        lista->RdBtnAmbas->click();
    }
    // Opens order `id`, runs `passos` and leaves by "Sair" with no answer
    // scripted; returns whether the editor closed.
    bool sai(int id, const std::function<void()> &passos)
    {
        bool fechou = false;
        EXPECT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
        script.onModal([&](QDialog &d) {
            showActive(d);
            passos();
            script.answer(ui::Result::Cancel); // a prompt, when one comes, keeps the editor open
            editor->B_Sair->click();
            fechou = !d.isVisible();
            if (!fechou) {
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        lista->B_Altera->click();
        return fechou;
    }
};

} // namespace

TEST_F(AbrirSemAlterarTest, VisitingTheTabsOfAnOrderAndLeavingAsksNothing)
{
    daEmpresaDa(107);
    EXPECT_TRUE(sai(107, [&] {
        for (QWidget *aba : {editor->TabProdutos, editor->TabDados})
            editor->PageControl1->setCurrentWidget(aba);
    }));
    EXPECT_FALSE(textos().contains(kPergunta)) << textos().join(u'|').toStdString();
}

TEST_F(AbrirSemAlterarTest, AnItemThatIsNotSummarisedOpenedAndLeftKeepsItsName)
{
    daEmpresaDa(113);
    const QString nome = QStringLiteral("SELECT NOME FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 1132");
    const QString antes = session->scalar(nome).toString();
    ASSERT_FALSE(antes.isEmpty());
    bool abriu = false;
    sai(113, [&] {
        editor->PageControl1->setCurrentWidget(editor->TabProdutos);
        ASSERT_TRUE(editor->Q_Produto->locate(QStringLiteral("ID_ORDEM_VENDA_ITEM"), 1132));
        script.onModal([&](QDialog &d) {
            abriu = true;
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = *editor->abaProdutos->dialogo;
            EXPECT_EQ(editor->Q_Produto->fieldByName(QStringLiteral("NOME")).asString(), antes);
            script.answer(ui::Result::Yes); // a prompt would save what the show changed
            dlg.B_Sair->click();
        });
        editor->abaProdutos->SpeedButton8->click();
    });
    EXPECT_TRUE(abriu);
    EXPECT_FALSE(textos().contains(kPergunta)) << textos().join(u'|').toStdString();
    EXPECT_EQ(session->scalar(nome).toString(), antes);
}

TEST_F(AbrirSemAlterarTest, TheSaleTabLocksTheCommissionWhenShownAgainAfterAnInvoiceWasAdded)
{
    daEmpresaDa(107);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 107")), 0);
    sai(107, [&] {
        editor->PageControl1->setCurrentWidget(editor->TabDados);
        EXPECT_FALSE(editor->abaVenda->edtPercentualComissao->isReadOnly());
        editor->PageControl1->setCurrentWidget(editor->TabInvoices);
        // An invoice added meanwhile (as the tab's editor writes it).
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) "
                                        "VALUES (9107, 107, 'INV-9107')"));
        editor->PageControl1->setCurrentWidget(editor->TabDados);
        EXPECT_TRUE(editor->abaVenda->edtPercentualComissao->isReadOnly());
    });
}

// The order list's keys and its "Produtos" column as a person uses them:
// Enter through the period's dates, "Localiza" on the dates typed, and the
// products' read-only pop-up.
#include "EditorFixture.h"

#include "exportorders/list/TeclasListaOrdens.h"
#include "platform/ui/DbGrid.h"

#include <QDateEdit>
#include <QPlainTextEdit>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class TeclasListaOrdensTest : public EditorOrdemTest {
protected:
    QModelIndex celulaProdutos(int linha)
    {
        const QModelIndex i = lista->grdOV->model()->index(linha, TF_OrdemVendaExportacao::ColunaProdutos);
        lista->grdOV->scrollTo(i);
        return i;
    }
    void clica(const QModelIndex &i)
    {
        QTest::mouseClick(lista->grdOV->viewport(), Qt::LeftButton, {}, lista->grdOV->visualRect(i).center());
    }
};

} // namespace

TEST_F(TeclasListaOrdensTest, EnterGoesFromTheInitialDateToTheFinalOneAndThenToAbertas)
{
    showActive(*lista);
    // "Fechadas" checked: Enter as Tab would stop on it, the list goes to "Abertas".
    lista->RdBtnFechadas->click();
    lista->edtDataInicial->setFocus();
    QTest::keyClick(lista->edtDataInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), lista->edtDataFinal);
    QTest::keyClick(lista->edtDataFinal, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), lista->RdBtnAbertas);
    // Moving on changes nothing: still the closed orders.
    EXPECT_TRUE(lista->RdBtnFechadas->isChecked());
    // Without "Abertas" to take it, the focus stays on the final date.
    lista->RdBtnAbertas->setEnabled(false);
    lista->edtDataFinal->setFocus();
    QTest::keyClick(lista->edtDataFinal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), lista->edtDataFinal);
}

TEST_F(TeclasListaOrdensTest, ProdutosOpensTheOrdersProductsInAReadOnlyPopup)
{
    ASSERT_GT(lista->MainTable->recordCount(), 1);
    // The second order's products, every one of them, however narrow the column.
    lista->MainTable->first();
    lista->MainTable->next();
    const QString produtos = lista->MainTable->fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString();
    ASSERT_FALSE(produtos.isEmpty());
    lista->grdOV->setColumnWidth(TF_OrdemVendaExportacao::ColunaProdutos, 60);
    clica(celulaProdutos(1));
    MemoPopupSomenteLeitura *popup = lista->teclas->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), popup);
    EXPECT_EQ(popup->memo->toPlainText(), produtos);
    EXPECT_EQ(lista->MainTable->recNo(), 2); // the row clicked is the current order
    // Read-only: typing changes neither the text nor the order.
    QTest::keyClicks(popup->memo, QStringLiteral("xyz"));
    EXPECT_EQ(popup->memo->toPlainText(), produtos);
    EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Browse);
    QTest::keyClick(popup->memo, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(lista->teclas->popup(), nullptr);

    // From the keyboard on the focused cell: F4 or Alt+Down; another column opens nothing.
    lista->grdOV->setFocus();
    lista->grdOV->setCurrentIndex(celulaProdutos(0));
    QTest::keyClick(lista->grdOV, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(lista->teclas->popup(), nullptr);
    EXPECT_EQ(lista->teclas->popup()->memo->toPlainText(),
              lista->MainTable->fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString());
    lista->teclas->popup()->close();
    QApplication::processEvents();
    lista->grdOV->setCurrentIndex(lista->grdOV->model()->index(0, 2));
    QTest::keyClick(lista->grdOV, Qt::Key_F4);
    EXPECT_EQ(lista->teclas->popup(), nullptr);
    clica(lista->grdOV->model()->index(0, 2));
    EXPECT_EQ(lista->teclas->popup(), nullptr);
}

TEST_F(TeclasListaOrdensTest, LocalizaListsTheOrdersOfThePeriodTypedWithTheKeys)
{
    showActive(*lista);
    lista->RdBtnAbertas->click();
    const int antes = lista->MainTable->recordCount();
    const QDate hoje = session->serverNow().date();
    const QDate inicio = hoje.addDays(-60);
    // Typed over the initial date (day, month, year), Enter on to the final one.
    lista->edtDataInicial->setFocus(Qt::TabFocusReason);
    lista->edtDataInicial->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(lista->edtDataInicial, inicio.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(lista->edtDataInicial, Qt::Key_Return);
    EXPECT_EQ(lista->edtDataInicial->date(), inicio);
    EXPECT_EQ(lista->MainTable->recordCount(), antes); // the dates alone list nothing new
    QTest::mouseClick(lista->B_Localiza, Qt::LeftButton);
    const int esperadas =
        session
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE CODIGO_EMPRESA = 1 AND CATEGORIA = 'C' "
                                    "AND DATA_CONCLUSAO_EXPEDICAO IS NULL AND DATA_CRIACAO >= '%1'")
                         .arg(inicio.toString(Qt::ISODate)))
            .toInt();
    EXPECT_EQ(lista->MainTable->recordCount(), esperadas);
    EXPECT_LT(esperadas, antes);
}

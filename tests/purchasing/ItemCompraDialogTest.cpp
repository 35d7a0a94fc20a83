// The item dialog of a purchase order opened from the editor's item buttons,
// as a person uses it: the item total from the typed values, the check of the
// cost distribution and the switch to a stock item.
#include "CompraFixture.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDiretaDetalheItem;

namespace {

class ItemCompraDialogTest : public CompraTest {
protected:
    void SetUp() override
    {
        CompraTest::SetUp();
        ordemUmDeMil();
    }
    // Opens order 1's first item in the item dialog and runs `acao` there.
    void abreItem(const std::function<void(TF_OrdemCompraDiretaDetalheItem &)> &acao)
    {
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
            editor->B_Altera->click();
            editor->Q_ItemCompra->cancel();
            lista.MainTable->cancel();
            editor->B_Sair->click();
        });
        vaiPara(lista, 1);
        lista.btnAltera->click();
    }
    QVariant item(const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1").arg(QLatin1String(coluna)));
    }
    int linhasCusto() { return valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1")).toInt(); }
};

} // namespace

TEST_F(ItemCompraDialogTest, TheTotalFollowsWhatIsTyped)
{
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        // The category buys for stock only.
        EXPECT_FALSE(d.rgAplicacao->isEnabled());
        EXPECT_FALSE(d.gbDistribuicao->isVisible());
        digita(d.edtQuantidade, QStringLiteral("2"));
        d.edtValorUnitario->setFocus();
        EXPECT_EQ(d.txtValorTotal->text(), QStringLiteral("500,00"));
        digita(d.edtIPI, QStringLiteral("10"));
        d.cmbTipo->setFocus();
        QTest::keyClick(d.cmbTipo, Qt::Key_Down); // "$"
        digita(d.edtDesconto, QStringLiteral("15"));
        d.edtAcrescimo->setFocus();
        digita(d.edtAcrescimo, QStringLiteral("5"));
        d.B_Grava->click();
        d.B_Sair->click();
    });
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(item("VALOR_TOTAL").toDouble(), 490.0);
    EXPECT_EQ(item("TIPO_IPI").toString(), QStringLiteral("V"));
    EXPECT_DOUBLE_EQ(item("VALOR_IPI").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(item("PERCENTUAL_IPI").toDouble(), 2.0);
}

TEST_F(ItemCompraDialogTest, TheDistributionMustAddUpAndAStockItemLosesIt)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (10, 'Abate'), (20, 'Desossa')"));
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
        EXPECT_EQ(textos(), (QStringList{divergente, divergente}));
        EXPECT_TRUE(d.isVisible());

        // Switched to stock: the cost rows go at once and the item saves.
        QTest::mouseClick(d.rgAplicacao->button(0), Qt::LeftButton, {}, QPoint(8, 10)); // on "Estoque"
        d.B_Grava->click();
        EXPECT_FALSE(d.gbDistribuicao->isVisible());
        EXPECT_EQ(linhasCusto(), 0);
        d.B_Sair->click();
    });
    EXPECT_EQ(textos().size(), 2) << textos().join(u'\n').toStdString();
    EXPECT_EQ(item("TIPO_APLICACAO").toString(), QStringLiteral("E"));
    EXPECT_EQ(linhasCusto(), 0);
}

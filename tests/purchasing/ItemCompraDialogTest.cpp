// The item dialog of a purchase order opened from the editor's item buttons,
// as a person uses it: the item total from the typed values, the check of the
// cost distribution and the switch to a stock item.
#include "CompraFixture.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"
#include "purchasing/OrdemCompraDiretaDetalheItemDistribuicao.h"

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
        // The classic chart of accounts: the rows here name no account.
        executa(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET PLANO_CONTAS_UNIFICADO = 0"));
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
            digita(l.dbValor, QStringLiteral("1000,01"));
            l.B_Grava->click();
            digita(l.dbValor, QStringLiteral("0"));
            l.B_Grava->click();
            digita(l.dbObjCusto, QStringLiteral("99"));
            l.dbValor->setFocus();
            digita(l.dbObjCusto, QStringLiteral("30"));
            l.dbValor->setFocus();
        });
        EXPECT_EQ(textos(), (QStringList{ultrapassado, QStringLiteral("O Valor deve ser maior do que 0 (zero)."),
                                         QStringLiteral("\"Objeto de Custo\" não encontrado!"),
                                         QStringLiteral("\"Objeto de Custo\" não ativado!")}));
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("400,00"));
        // 400.01 exceeds what is left; 400.00 closes the distribution.
        linha(QStringLiteral("400"), QStringLiteral("10"), [&](QDialog &) {
            auto &l = *d.F_OrdemCompraDiretaDetalheItemDistribuicao;
            digita(l.dbValor, QStringLiteral("400,01"));
            l.B_Grava->click();
        });
        EXPECT_EQ(textos().value(4), ultrapassado);
        EXPECT_EQ(d.txtADistribuir->text(), QStringLiteral("0,00"));
        d.B_Grava->click();
    });
    EXPECT_EQ(textos().size(), 5) << textos().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(VALOR) FROM (SELECT VALOR FROM KOLVA_MAT.ITEM_COMPRA_CUSTO "
                                   "WHERE ID_ITEM_COMPRA = 1 ORDER BY ID_ITEM_COMPRA_CUSTO)")).toString(),
              QStringLiteral("600,400"));
}

TEST_F(ItemCompraDialogTest, CostObjectsMustShareTheFirstRowsApprovalRule)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE ID_ITEM_COMPRA = 1"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ATIVAR_ALCADAS_COMPRAS = 1 WHERE CODIGO_EMPRESA = 1"));
    executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (10, 'Abate', 1), "
                           "(20, 'Desossa', 1), (40, 'Caldeira', 1)"));
    // Rules 1 and 2 of company 1 differ (limit and second level).
    executa(QStringLiteral("INSERT INTO KOLVA_GER.ALCADA_WF_CUSTO (ID_ALCADA_WF, CODIGO_OBJETO_CUSTO) VALUES (1, 10), (2, 20)"));
    const QString regra = QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque a Regra de "
                                         "Alçada para o Objeto de Custo ");
    abreItem([&](TF_OrdemCompraDiretaDetalheItem &d) {
        auto linha = [&](const std::function<void(purchasing::TF_OrdemCompraDiretaDetalheItemDistribuicao &)> &acao) {
            script.onModal([&, acao](QDialog &f) {
                ativa(f);
                acao(*d.F_OrdemCompraDiretaDetalheItemDistribuicao);
            });
            d.B_AdicionaDistribuicao->click();
        };
        linha([&](auto &l) {
            digita(l.dbObjCusto, QStringLiteral("10"));
            digita(l.dbValor, QStringLiteral("600"));
            l.B_Grava->click();
        });
        EXPECT_FALSE(d.vNaoValidarDistribuicao);
        linha([&](auto &l) {
            digita(l.dbObjCusto, QStringLiteral("40")); // no rule
            digita(l.dbValor, QStringLiteral("400"));
            l.B_Grava->click();
            digita(l.dbObjCusto, QStringLiteral("20")); // another rule than object 10's
            l.dbValor->setFocus();
            l.B_Grava->click();
            script.answer(ui::Result::No);
            l.B_Sair->click();
        });
        EXPECT_TRUE(d.vNaoValidarDistribuicao);
        // 600 of 1,000 distributed, yet the dialog closes without its check.
        d.B_Sair->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(textos().value(0), regra + QStringLiteral("40 - Caldeira"));
    EXPECT_EQ(textos().value(1), regra + QStringLiteral("20 - Desossa diverge da regra dos ítens já incluídos!"));
    EXPECT_FALSE(textos().join(u'\n').contains(QStringLiteral("divergente"))) << textos().join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1")).toInt(), 1);
}

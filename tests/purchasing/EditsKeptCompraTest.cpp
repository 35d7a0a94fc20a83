// Every edit a person makes in the purchase order screens is kept, and what a
// person only opens and leaves changes nothing: the same two tables as the
// export order screens' (screens opened untouched; values typed with keys and
// saved with Grava or Sair answered "Sim" without leaving the row).
#include "CompraFixture.h"
#include "tests/support/TelasIntocadas.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"
#include "purchasing/OrdemCompraDiretaDetalheItemDistribuicao.h"
#include "purchasing/OrdemCompraDiretaEnviar.h"
#include "tests/support/BoundControls.h"
#include "tests/support/DigestoBanco.h"
#include "tests/support/GridDriver.h"
#include "tests/support/Keyboard.h"

#include <QTabWidget>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;
using purchasing::TF_OrdemCompraDiretaDetalhe;

namespace {

enum class Salva { Grava, SairSim };

class EditsKeptCompra : public OnEngines<CompraTest> {
protected:
    void SetUp() override
    {
        CompraTest::SetUp();
        executa(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET PLANO_CONTAS_UNIFICADO = 0"));
        lista = &novaLista();
        lista->escolheEmpresa(1);
        lista->btnLocaliza->click();
        editor = lista->F_OrdemCompraDiretaDetalhe;
    }
    // Opens order `numero` in the editor, runs `passos` and leaves it: by
    // "Sair" answering "Não" when nothing is to be saved, else as asked.
    void naOrdem(int numero, const std::function<void()> &passos, Salva como = Salva::SairSim, bool salva = false)
    {
        script.onModal([&](QDialog &f) {
            ativa(f);
            passos();
            if (salva && como == Salva::Grava) {
                editor->B_Grava->click();
            } else {
                script.answer(salva ? ui::Result::Yes : ui::Result::No);
                editor->B_Sair->click();
            }
            if (editor->isVisible()) {
                lista->MainTable->cancel();
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        lista->btnLocaliza->click();
        vaiPara(*lista, numero);
        lista->btnAltera->click();
    }
    // The item dialog on the order's first item.
    void noItem(const std::function<void(purchasing::TF_OrdemCompraDiretaDetalheItem &)> &passos, bool salva)
    {
        script.onModal([&](QDialog &d) {
            ativa(d);
            auto &dlg = *editor->F_OrdemCompraDiretaDetalheItem;
            passos(dlg);
            if (salva)
                dlg.B_Grava->click();
            if (dlg.isVisible()) {
                script.answer(ui::Result::No);
                dlg.B_Sair->click();
            }
        });
        editor->B_Altera->click();
    }
    // The cost-line dialog on the item's first cost line; `passos` runs in it.
    void naLinhaCusto(purchasing::TF_OrdemCompraDiretaDetalheItem &item,
                      const std::function<void(purchasing::TF_OrdemCompraDiretaDetalheItemDistribuicao &)> &passos, bool salva)
    {
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            abriu = true;
            ativa(d);
            auto &linha = *item.F_OrdemCompraDiretaDetalheItemDistribuicao;
            passos(linha);
            if (salva)
                linha.B_Grava->click();
            if (linha.isVisible()) {
                script.answer(ui::Result::No);
                linha.B_Sair->click();
            }
        });
        ASSERT_FALSE(item.Q_Distrib->isEmpty());
        item.Q_Distrib->first();
        item.B_AlteraDistribuicao->click();
        EXPECT_TRUE(abriu);
    }
    // Order 1 of one item of 1,000.00, bought for a cost object (10, active,
    // with its approval rule) on one cost line of its whole total; the
    // order's total and its one instalment the same.
    void itemComLinhaDeCusto()
    {
        ordemUmDeMil();
        executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = 1000 WHERE NUMERO_ORDEM_COMPRA = 1"));
        executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 1000 WHERE NUMERO_ORDEM_COMPRA = 1"));
        executa(QStringLiteral("UPDATE KOLVA_MAT.CATEGORIA_COMPRA_DIRETA SET APLICACAO = 'Ambos' WHERE ID_CATEGORIA_COMPRA_DIRETA = 2"));
        executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET TIPO_APLICACAO = 'A' WHERE NUMERO_ORDEM_COMPRA = 1"));
        executa(QStringLiteral("DELETE FROM KOLVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO IN (10, 20)"));
        executa(QStringLiteral("INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES "
                               "(10, 'Abate', 1), (20, 'Desossa', 1)"));
        executa(QStringLiteral("DELETE FROM KOLVA_GER.ALCADA_WF_CUSTO WHERE CODIGO_OBJETO_CUSTO IN (10, 20)"));
        executa(QStringLiteral("INSERT INTO KOLVA_GER.ALCADA_WF_CUSTO (ID_ALCADA_WF, CODIGO_OBJETO_CUSTO) VALUES (1, 10), (1, 20)"));
        executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA_CUSTO"));
        executa(QStringLiteral("INSERT INTO KOLVA_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, CODIGO_OBJETO_CUSTO, VALOR) "
                               "SELECT 1, ID_ITEM_COMPRA, 10, 1000 FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"));
    }
    void visitaAbas() { test::visitaAbas(*editor->PageControl1); }

    TF_OrdemCompraDireta *lista = nullptr;
    TF_OrdemCompraDiretaDetalhe *editor = nullptr;
};

} // namespace

TEST_P(EditsKeptCompra, ScreensOpenedAndLeftUntouchedAskNothingAndChangeNoByte)
{
    const std::vector<test::TelaIntocada> telas = {
        {"purchase editor, every tab (pending order 1)", [&] { naOrdem(1, [&] { visitaAbas(); }); }},
        {"purchase editor, every tab (approved order 3)", [&] { naOrdem(3, [&] { visitaAbas(); }); }},
        {"purchase item dialog (order 1)", [&] { naOrdem(1, [&] { noItem([](auto &) {}, false); }); }},
        {"purchase cost-line dialog (the item's cost line)",
         [&] { naOrdem(1, [&] { noItem([&](auto &item) { naLinhaCusto(item, [](auto &) {}, false); }, false); }); }},
        {"sending form (approved order 3 ticked in the list), closed without sending",
         [&] {
             lista->btnLocaliza->click();
             test::GridDriver g(*lista->cxGridPrincipalDBTV);
             const int linha = g.findRow(QStringLiteral("NUMERO_ORDEM_COMPRA"), 3);
             ASSERT_GE(linha, 0);
             g.clickBox(g.cell(linha, QStringLiteral("SELECIONADO")));
             bool abriu = false;
             script.onModal([&](QDialog &f) {
                 abriu = true;
                 ativa(f);
                 dynamic_cast<purchasing::TF_OrdemCompraDiretaEnviar &>(f).B_Sair->click();
             });
             lista->btnEnviarOrdemCompra->click();
             EXPECT_TRUE(abriu);
         }},
    };
    itemComLinhaDeCusto();
    test::esperaNadaPerguntadoNemAlterado(telas, script, [&] { return demo->digest(); });
}

TEST_P(EditsKeptCompra, ValuesTypedAsAPersonTypesThemAreStoredWhenSavedWithoutLeavingTheRow)
{
    struct Valor {
        const char *nome;
        std::function<void()> digitaESalva;
        QString sql;
        QString esperado;
    };
    // Order 1 with one item of 1,000.00, its order total and its one instalment the same.
    ordemUmDeMil();
    executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 1000 WHERE NUMERO_ORDEM_COMPRA = 1"));
    const QString daOrdem = QStringLiteral(" FROM KOLVA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1");
    const std::vector<Valor> valores = {
        {"purchase editor: Previsão Entrega, digits only",
         [&] {
             naOrdem(1, [&] {
                 digita(editor->edtPrevisaoEntrega, QStringLiteral("15032027"));
                 editor->edtFornecedor->setFocus();
             }, Salva::Grava, true);
         },
         QStringLiteral("SELECT substr(PREVISAO_ENTREGA, 1, 10)") + daOrdem, QStringLiteral("2027-03-15")},
        {"purchase editor: Justificativa with accents, by Sair and Sim",
         [&] {
             naOrdem(1, [&] {
                 editor->edtJustificativa->setFocus();
                 QTest::keyClick(editor->edtJustificativa, Qt::Key_A, Qt::ControlModifier);
                 test::typeText(editor->edtJustificativa, QStringLiteral("Reposição urgente"));
             }, Salva::SairSim, true);
         },
         QStringLiteral("SELECT OBSERVACAO") + daOrdem, QStringLiteral("Reposição urgente")},
        {"instalment grid: Valor Parcela, by Grava without leaving the row",
         [&] {
             executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 900 WHERE NUMERO_ORDEM_COMPRA = 1"));
             naOrdem(1, [&] {
                 editor->PageControl1->setCurrentWidget(editor->tabCondicoesComerciais);
                 test::GridDriver g(*editor->cxGridParcelas);
                 editor->btnAlteraParcela->click();
                 ASSERT_TRUE(g.type(g.cell(0, QStringLiteral("VALOR_PARCELA")), QStringLiteral("1.000,00")));
             }, Salva::Grava, true);
         },
         QStringLiteral("SELECT VALOR_PARCELA FROM KOLVA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = 1"), QStringLiteral("1000")},
        {"item dialog: Quantidade with the thousands dot",
         [&] {
             naOrdem(1, [&] {
                 noItem([&](auto &d) {
                     digita(d.edtQuantidade, QStringLiteral("1.000"));
                     d.edtValorUnitario->setFocus();
                 }, true);
             });
         },
         QStringLiteral("SELECT QUANTIDADE FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"), QStringLiteral("1000")},
        {"cost-line dialog: Objeto de Custo, by Grava in each dialog without leaving the edit",
         [&] {
             itemComLinhaDeCusto();
             naOrdem(1, [&] {
                 noItem([&](auto &item) {
                     naLinhaCusto(item, [&](auto &linha) { digita(linha.dbObjCusto, QStringLiteral("20")); }, true);
                 }, true);
             }, Salva::Grava, true);
         },
         QStringLiteral("SELECT CODIGO_OBJETO_CUSTO || ':' || CAST(VALOR AS INTEGER) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO"),
         QStringLiteral("20:1000")},
    };
    for (const Valor &v : valores) {
        SCOPED_TRACE(v.nome);
        script.clear();
        v.digitaESalva();
        const QVariant gravado = valor(v.sql);
        const QString texto = gravado.typeId() == QMetaType::Double ? QString::number(gravado.toDouble(), 'g', 15) : gravado.toString();
        EXPECT_EQ(texto.toStdString(), v.esperado.toStdString()) << v.nome << " | " << textos().join(u'|').toStdString();
    }
}

// Every control of the purchase editor bound to a column of the order, in
// every tab, gets a new value typed as a person types it; "Grava" without
// leaving the control; the order opened again shows the value stored. A
// control added to the editor joins by itself.
TEST_P(EditsKeptCompra, EveryBoundControlOfThePurchaseEditorKeepsWhatIsTyped)
{
    // Codes name rows that exist; category 3 asks for a justification,
    // which the order has; a new payment condition regenerates the
    // instalments when the person answers "Sim"; the issue date may not
    // come after the delivery forecast (ten days ahead).
    const QDate ontem = QDate::currentDate().addDays(-1);
    const test::OwnValues proprios = {
        {QStringLiteral("edtEmissao"), {ontem.toString(QStringLiteral("ddMMyyyy")), ontem.toString(Qt::ISODate)}},
        {QStringLiteral("edtFornecedor"), {QStringLiteral("510"), QStringLiteral("510")}},
        {QStringLiteral("edtCategoria"), {QStringLiteral("3"), QStringLiteral("3")}},
        {QStringLiteral("edtMoeda"), {QStringLiteral("2"), QStringLiteral("2")}},
        {QStringLiteral("edtLocalEntrega"), {QStringLiteral("2"), QStringLiteral("2")}},
        {QStringLiteral("edtTransportadora"), {QStringLiteral("1"), QStringLiteral("1")}},
        {QStringLiteral("cmbPrazoPagamento"), {QString(), QString(), true}},
    };
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET SEQUENCIAL_TRANSPORTADORA = NULL, "
                           "OBSERVACAO = 'Reposição do estoque de embalagens' WHERE NUMERO_ORDEM_COMPRA = 1"));
    QStringList feitos;
    test::typeEveryControl(*editor, script, [&](const std::function<void()> &passos, bool salva) {
        naOrdem(1, passos, Salva::Grava, salva);
    }, proprios, feitos);

    // What no person types: the names and descriptions the codes bring, the
    // order's number, situation, origin and export order, its total and the
    // payment condition's discount, all shown only.
    const QStringList naoDigitaveis = {"txtFornecedor", "txtCategoria", "txtMoeda", "txtTotal", "txtNumeroOrdem",
                                       "txtSituacao", "txtOrigem", "txtOrdemVenda", "txtLocalEntrega", "txtTransportadora",
                                       "txtDesconto2"};
    QStringList controles;
    for (const QString &n : test::untyped(*editor, feitos))
        if (!n.contains(u'.'))
            controles << n;
    EXPECT_EQ(controles.join(u' ').toStdString(), naoDigitaveis.join(u' ').toStdString());
}

// Every column of the purchase editor's grids that a person can type into,
// typed in the first row and saved by "Grava" without leaving the row. The
// instalment's amount opens for typing with "Altera" (the order's one
// instalment of 900.00 against a total of 3,480.00 until it is typed).
TEST_P(EditsKeptCompra, EveryEditableGridColumnOfThePurchaseEditorKeepsWhatIsTyped)
{
    const test::OwnValues proprios = {
        {QStringLiteral("cxGridParcelas.VALOR_PARCELA"),
         {QStringLiteral("3.480,00"), QStringLiteral("3480"), false, [&] { editor->btnAlteraParcela->click(); }}},
    };
    executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 900 WHERE NUMERO_ORDEM_COMPRA = 1"));
    QStringList feitos;
    test::typeEveryColumn(*editor, script, [&](const std::function<void()> &passos, bool salva) {
        naOrdem(1, passos, Salva::Grava, salva);
    }, proprios, feitos);
    EXPECT_EQ(feitos.join(u' ').toStdString(), "cxGridParcelas.VALOR_PARCELA");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = 1")).toInt(), 1);

    // The items are typed in the item dialog; the due date and the payment
    // data come from the payment condition and the supplier's payment data
    // (chosen through the search of "Forma Pagamento", which writes at once).
    QStringList colunas;
    for (const QString &n : test::untyped(*editor, feitos))
        if (n.contains(u'.'))
            colunas << n;
    const QStringList naoDigitaveis = {
        "cxGridParcelas.DATA_VENCIMENTO", "cxGridParcelas.FORMA_PAGAMENTO", "cxGridParcelas.DADOS_PAGAMENTO",
        "cxGridItens.CODIGO_MATERIAL", "cxGridItens.DESCRICAO_MATERIAL", "cxGridItens.MARCA", "cxGridItens.QUANTIDADE",
        "cxGridItens.CODIGO_UNIDADE_MEDIDA", "cxGridItens.VALOR_UNITARIO", "cxGridItens.PERCENTUAL_IPI",
        "cxGridItens.VALOR_ICMS_ST", "cxGridItens.TOTAL_ITEM"};
    // The receiving divergences and their history are shown only.
    QStringList ocorrencias;
    for (ui::LevelGrid *g : {editor->cxGridOcorrencias, editor->cxGridHistorico})
        for (const ui::GridColumn &c : g->level(0).columns)
            ocorrencias << g->objectName() + QStringLiteral(".0.") + c.fieldName;
    EXPECT_EQ(colunas.join(u' ').toStdString(), (naoDigitaveis + ocorrencias).join(u' ').toStdString());
}

// The same over the item dialog (order 1's one item) and the cost-line
// dialog (that item's one cost line): every bound control typed, saved by
// the dialog's "Grava" without leaving it, read back from the dialog
// opened again.
TEST_P(EditsKeptCompra, EveryBoundControlOfTheItemAndCostLineDialogsKeepsWhatIsTyped)
{
    auto &item = [&]() -> purchasing::TF_OrdemCompraDiretaDetalheItem & {
        naOrdem(1, [&] { noItem([](auto &) {}, false); });
        return *editor->F_OrdemCompraDiretaDetalheItem;
    }();
    const test::OpenScreen noItemDaOrdem = [&](const std::function<void()> &passos, bool salva) {
        naOrdem(1, [&] { noItem([&](auto &) { passos(); }, salva); });
    };
    const test::OwnValues doItem = {{QStringLiteral("edtMaterial"), {QStringLiteral("1002"), QStringLiteral("1002")}}};

    // A stock item of a stock category: the application is fixed. (A new
    // quantity or price changes the order's total: leaving the order then
    // asks to save it, answered "Não"; the item is kept by its own Grava.)
    ordemUmDeMil();
    QStringList feitos;
    test::typeEveryControl(item, script, noItemDaOrdem, doItem, feitos);
    // The cost lines are typed in their own dialog, below.
    const std::string linhasDeCusto = " cxGridDistribuicao.CODIGO_OBJETO_CUSTO cxGridDistribuicao.DESCRICAO_OBJ "
                                      "cxGridDistribuicao.CODIGO_EMPENHO cxGridDistribuicao.DESCRICAO_EMPENHO "
                                      "cxGridDistribuicao.VALOR";
    EXPECT_EQ(test::untyped(item, feitos).join(u' ').toStdString(), "rgAplicacao txtMaterial txtUnidade txtValorTotal" + linhasDeCusto);

    // An item of direct application, its whole total on one cost line, of a
    // category that takes both: back to stock (its cost line goes).
    const auto itemComoEra = [&] {
        executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET CODIGO_MATERIAL = 1001, VALOR_IPI = 0, "
                               "PERCENTUAL_IPI = 0, TIPO_IPI = 'P', VALOR_ICMS_ST = 0, ACRESCIMO_VALOR = 0, DESCONTO_VALOR = 0 "
                               "WHERE NUMERO_ORDEM_COMPRA = 1"));
        itemComLinhaDeCusto();
    };
    itemComoEra();
    test::typeEveryControl(item, script, noItemDaOrdem, doItem, feitos);
    EXPECT_EQ(test::untyped(item, feitos).join(u' ').toStdString(), "txtMaterial txtUnidade txtValorTotal" + linhasDeCusto);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO")).toInt(), 0);

    // The cost line: a value within the item's total, a ledger account the
    // material's group may use and a cost object of the approval rule. (Once
    // the line holds 999.99 the item refuses to close with "Valor da
    // distribuição divergente!", as it must; the line is kept all the same.)
    itemComoEra();
    // (The dialog is made again each time the item shows.)
    const test::CurrentForm linha = [&] { return static_cast<QWidget *>(item.F_OrdemCompraDiretaDetalheItemDistribuicao); };
    naOrdem(1, [&] { noItem([](auto &) {}, false); });
    ASSERT_NE(linha(), nullptr);
    const test::OwnValues daLinha = {
        {QStringLiteral("dbValor"), {QStringLiteral("999,99"), QStringLiteral("999.99")}},
        {QStringLiteral("dbEmpenho"), {QStringLiteral("3201"), QStringLiteral("3201")}},
        {QStringLiteral("dbObjCusto"), {QStringLiteral("20"), QStringLiteral("20")}},
    };
    QStringList daLinhaFeitos;
    test::typeEveryControl(linha, script, [&](const std::function<void()> &passos, bool salva) {
        naOrdem(1, [&] {
            noItem([&](auto &i) { naLinhaCusto(i, [&](auto &) { passos(); }, salva); }, false);
        });
    }, daLinha, daLinhaFeitos);
    EXPECT_EQ(test::untyped(*linha(), daLinhaFeitos).join(u' ').toStdString(), "dbLbl_Empenho dbLbl_Objeto");
}

KOLVA_SCREENS_ON_BOTH_ENGINES(EditsKeptCompra);

// The order editor's tab "Produtos" and the item dialog driven as a person
// would: the price rule, the template copy, the produced-quantity refusal and
// the label file and picture opened through the private folder.
#include "Digita.h"
#include "EditorFixture.h"

#include "core/Kolva.h"
#include "exportorders/items/AbaProdutos.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "framework/report/TF_Preview.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/GridDriver.h"

#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "platform/report/ui/ReportViewer.h"

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Drives the items tab and the item dialog of the order editor, then checks the stored rows. A
// test first sets parameters and data through session, because the editor is opened by
// nosProdutos, which runs the given steps on the tab. Steps inside the dialog are handed to
// script.onModal before the click that opens it. Within them dialogo() gives the dialog and item()
// a field of the current row of Q_Produto, the dataset shared by grid and dialog. Checks after
// nosProdutos read the database, to prove what was really saved.
class TelaProdutosTest : public OnEngines<EditorOrdemTest> {
protected:
    void nosProdutos(int id, const std::function<void()> &passos) { naOrdem(id, editor->TabProdutos, passos); }
    AbaProdutos &aba() { return *editor->abaProdutos; }
    TF_OrdemVendaExportacaoDetalheProduto &dialogo() { return *editor->abaProdutos->dialogo; }
    // Follows the current row: after a move in the grid or a locate, the same name gives the value
    // of another item.
    db::Field &item(const char *nome) { return editor->Q_Produto->fieldByName(QLatin1String(nome)); }
    // Sets the parameters of company 1 and is called before the editor is opened. The product
    // specification is switched on in both cases, so only the price rule differs between them.
    void baseFob(bool ligada)
    {
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_VALOR_BASE_FOB = %1, "
                                        "UTILIZA_ESPECIFICACAO_PRODUTO = 1 WHERE CODIGO_EMPRESA = 1")
                             .arg(ligada ? 1 : 0));
    }
    // Selects the item of product `codigo` in the grid.
    void itemDoProduto(int codigo)
    {
        // A failed ASSERT ends only this helper, so the calling test would go on with the item
        // that happened to be current.
        ASSERT_TRUE(editor->Q_Produto->locate(QStringLiteral("CODIGO_PRODUTO"), codigo)) << codigo;
    }
};

} // namespace

// The sale price is read-only here and comes from the two typed parts: 10 + 2.5 = 12.5. The total
// then follows the quantity: 3 x 12.5 = 37.5.
TEST_P(TelaProdutosTest, WithFobBaseTheSalePriceIsFobPlusFreightAndTheTotalFollowsTheQuantity)
{
    baseFob(true);
    nosProdutos(107, [&] {
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            // A new item starts as weight, with zero quantity and prices, not summarised.
            EXPECT_EQ(item("TIPO_UNIDADE").asString(), QStringLiteral("P"));
            EXPECT_EQ(item("VALOR_UNITARIO").asFloat(), 0);
            EXPECT_EQ(item("RESUMIDO").asInteger(), 0);
            EXPECT_TRUE(dlg.pnlFob->isVisible());
            EXPECT_TRUE(dlg.edtValorUnitario->isReadOnly());
            digita(dlg.edtCodigoProduto, QStringLiteral("1009"), dlg.edtQuantidade);
            EXPECT_EQ(dlg.edtDescProduto->text(), QStringLiteral("COSTELA BOVINA CONGELADA"));
            digita(dlg.edtValorFob, QStringLiteral("10"), dlg.edtFrete);
            // Numbers are typed with a decimal comma: "2,5" is read as 2.5.
            digita(dlg.edtFrete, QStringLiteral("2,5"), dlg.edtQuantidade);
            EXPECT_DOUBLE_EQ(item("VALOR_UNITARIO").asFloat(), 12.5);
            digita(dlg.edtQuantidade, QStringLiteral("3"), dlg.edtValorFob);
            EXPECT_DOUBLE_EQ(item("VALOR_TOTAL").asFloat(), 37.5);
            dlg.B_Grava->click();
            dlg.B_Sair->click();
        });
        aba().b_AdicionaProduto->click();
        // No message may have appeared; if one did, its text is printed with the failure.
        EXPECT_TRUE(textos().isEmpty()) << textos().join('|').toStdString();
    });
    // The new item is found by its quantity of 3, so no other item of order 107 may have that
    // quantity.
    const QVariant preco = session->scalar(QStringLiteral(
        "SELECT VALOR_UNITARIO FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND QUANTIDADE = 3"));
    EXPECT_DOUBLE_EQ(preco.toDouble(), 12.5);
}

// With the FOB panel hidden the price is typed directly. The quantity is changed after the price,
// to show that working out the total (4 x 7.25 = 29) does not touch the price.
TEST_P(TelaProdutosTest, WithoutFobBaseTheTypedSalePriceStays)
{
    baseFob(false);
    nosProdutos(107, [&] {
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            EXPECT_FALSE(dlg.pnlFob->isVisible());
            digita(dlg.edtValorUnitario, QStringLiteral("7,25"), dlg.edtQuantidade);
            digita(dlg.edtQuantidade, QStringLiteral("4"), dlg.edtValorUnitario);
            EXPECT_DOUBLE_EQ(item("VALOR_UNITARIO").asFloat(), 7.25);
            EXPECT_DOUBLE_EQ(item("VALOR_TOTAL").asFloat(), 29);
            dlg.B_Grava->click();
            dlg.B_Sair->click();
        });
        // Opens the dialog on the current item, the one itemDoProduto selected, while
        // b_AdicionaProduto starts a new one.
        aba().SpeedButton8->click();
    });
    EXPECT_DOUBLE_EQ(session->scalar(QStringLiteral("SELECT VALOR_UNITARIO FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN "
                                                    "KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                                    "WHERE I.ID_ORDEM_VENDA = 107 AND P.CODIGO_PRODUTO = 1001"))
                         .toDouble(),
                     7.25);
}

// Walks one new item through four product changes: 1001 with a full template, 1002 with a partial
// one, 1009 with none, and 1001 again. Typing the same code twice in a row must not copy again, or
// the person's own texts would be lost.
TEST_P(TelaProdutosTest, TheTemplateIsCopiedOncePerProductAndWhatItLacksIsCleared)
{
    baseFob(false);
    nosProdutos(107, [&] {
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            digita(dlg.edtCodigoProduto, QStringLiteral("1001"), dlg.edtQuantidade);
            EXPECT_EQ(item("DESCRICAO_PRODUTO").asString(), QStringLiteral("FROZEN BONELESS BEEF STRIPLOIN"));
            EXPECT_EQ(item("DESCRICAO_LAYOUT_TESTEIRA").asString(), QStringLiteral("CHINA PADRÃO"));
            EXPECT_EQ(item("CODIGO_FICHA_TECNICA").asString(), QStringLiteral("FT-001"));
            EXPECT_EQ(item("DESC_IMAGEM_ETIQUETA").asString(), QStringLiteral("SELO CHINA"));
            EXPECT_EQ(item("ARQUIVO").asString(), QStringLiteral("etiqueta-contrafile.jpg"));
            // The flag tells that the template brought a label file to be stored with the item; it
            // goes back to false for product 1002, whose template has none.
            EXPECT_TRUE(dlg.copiaTemplate.gravaArquivoEtiqueta);
            EXPECT_TRUE(dlg.btnVisualizarArquivo->isEnabled());

            // The same product again: what the person changed stays.
            digita(dlg.edtDescricaoProduto, QStringLiteral("DESCRIÇÃO DO CLIENTE"), dlg.edtQuantidade);
            // The code is entered again without being changed, so the template must not be copied
            // over the description typed just before.
            digita(dlg.edtCodigoProduto, QStringLiteral("1001"), dlg.edtQuantidade);
            EXPECT_EQ(item("DESCRICAO_PRODUTO").asString(), QStringLiteral("DESCRIÇÃO DO CLIENTE"));

            // Another product: its template, and the groups it has no key for are cleared.
            digita(dlg.edtCodigoProduto, QStringLiteral("1002"), dlg.edtQuantidade);
            EXPECT_EQ(item("DESCRICAO_PRODUTO").asString(), QStringLiteral("FROZEN BEEF RUMP CAP"));
            EXPECT_EQ(item("DESCRICAO_LAYOUT_TESTEIRA").asString(), QStringLiteral("HALAL ÁRABE"));
            // Product 1002 has an end-label layout but no inner one. What 1001 had filled must go,
            // or the item would mix the details of two products.
            EXPECT_TRUE(item("LAYOUT_INTERNA").isNull());
            EXPECT_TRUE(item("ID_FICHA_TECNICA").isNull());
            EXPECT_TRUE(item("CODIGO_FICHA_TECNICA").isNull());
            EXPECT_TRUE(item("ID_IMAGEM_ETIQUETA").isNull());
            EXPECT_TRUE(item("NOME_ARQUIVO_ETIQUETA").isNull());
            EXPECT_FALSE(dlg.copiaTemplate.gravaArquivoEtiqueta);

            // A product without template clears everything; back to 1001 copies it again.
            digita(dlg.edtCodigoProduto, QStringLiteral("1009"), dlg.edtQuantidade);
            EXPECT_TRUE(item("DESCRICAO_PRODUTO").isNull());
            EXPECT_TRUE(item("LAYOUT_TESTEIRA").isNull());
            digita(dlg.edtCodigoProduto, QStringLiteral("1001"), dlg.edtQuantidade);
            // Order 107 already has an item of product 1001, so the quantity of 100 is what tells
            // the new item apart in the query below.
            digita(dlg.edtQuantidade, QStringLiteral("100"), dlg.edtValorUnitario);
            dlg.B_Grava->click();
            dlg.B_Sair->click();
        });
        aba().b_AdicionaProduto->click();
        EXPECT_TRUE(textos().isEmpty()) << textos().join('|').toStdString();
    });
    // The template's label file went into the stored item.
    const QVariant arquivo = session->scalar(QStringLiteral(
        "SELECT ARQUIVO_ETIQUETA FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND QUANTIDADE = 100"));
    const QVariant modelo = session->scalar(
        QStringLiteral("SELECT ARQUIVO_ETIQUETA FROM KOLVA_VEN.PRODUTO_TEMPLATE_EXPORTACAO WHERE SEQUENCIAL_PRODUTO = 1"));
    // Without this check the comparison below would also pass with two empty values.
    ASSERT_FALSE(modelo.toByteArray().isEmpty());
    EXPECT_EQ(arquivo.toByteArray(), modelo.toByteArray());
}

// The produced amount is compared in the unit of the item: 4 boxes x 375 = 1500 for weight (P),
// and 4 boxes for units (U). Going below it is refused, while a quantity equal to it is accepted,
// as the last case shows.
TEST_P(TelaProdutosTest, LoweringTheQuantityBelowWhatWasProducedIsRefused)
{
    // Four boxes of product 1009 made for order 107's production schedule: 1,500 kg.
    session->execute(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET PESO = 375 WHERE ID_LOTE_ENTRADA BETWEEN 1013 AND 1016"));
    // Starts above the 1500 produced, so that the first, refused case has a stored value to keep.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 2000 WHERE ID_ORDEM_VENDA = 107 "
                                    "AND SEQUENCIAL_PRODUTO = 9"));
    const QString quantidade = QStringLiteral(
        "SELECT QUANTIDADE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = 9");
    // One try at changing the quantity: the unit, the text typed, the message expected and the
    // quantity stored afterwards.
    struct Caso {
        const char *tipo;
        const char *digitada;
        const char *mensagem; // nullptr: accepted
        double gravada;
    };
    // The cases run in order on the same stored item, so each starts from the result of the one
    // before: the refused "3" must leave the 1600 that the second case saved. Reordering them
    // changes the expected values.
    const Caso casos[] = {
        {"P", "1200", "Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a produzida(1500)",
         2000},
        {"P", "1600", nullptr, 1600},
        {"U", "3", "Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a produzida(4)", 1600},
        {"U", "4", nullptr, 4},
    };
    for (const Caso &c : casos) {
        // The unit is changed in the database before the editor opens, so the dialog reads the
        // item already in that unit. The quantity stays as the previous case left it.
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = '%1' WHERE "
                                        "ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = 9")
                             .arg(QLatin1String(c.tipo)));
        // Drops the messages of the case before, since the check below compares the whole list.
        script.clear();
        nosProdutos(107, [&] {
            itemDoProduto(1009);
            script.onModal([&](QDialog &d) {
                showActive(d);
                TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
                digita(dlg.edtQuantidade, QString::fromUtf8(c.digitada), dlg.edtValorUnitario);
                // The check runs at saving: a refused quantity can be typed, but it does not get
                // past this click.
                dlg.B_Grava->click();
                EXPECT_EQ(textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList())
                    << c.digitada;
                if (c.mensagem) { // refused: the item's change was cancelled
                    EXPECT_EQ(item("QUANTIDADE").asFloat(), c.gravada) << c.digitada;
                }
                script.clear();
                script.answer(ui::Result::No); // a close prompt, if any, drops what is left
                dlg.B_Sair->click();
            });
            aba().SpeedButton8->click();
        });
        EXPECT_DOUBLE_EQ(session->scalar(quantidade).toDouble(), c.gravada) << c.digitada;
    }
}

// Loads a label file, opens it and the label picture, then removes the file and saves. The name
// has a space and an upper-case extension, and both must survive in the item and in the opened
// copy.
TEST_P(TelaProdutosTest, LabelFileIsStoredInTheItemAndOpenedFromThePrivateFolderByItsBaseName)
{
    baseFob(false);
    QTemporaryDir origem;
    const QString caminho = origem.filePath(QStringLiteral("rotulo china.JPG"));
    {
        // The inner block closes the file, so its bytes are on disk before the dialog loads it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the text is raw bytes, 4 + 18 = 22. The space after the last
        // escape also ends it; a letter from a to f there would be read as part of the number.
        f.write(QByteArray("\xFF\xD8\xFF\xE0 etiqueta de teste", 22));
    }
    // Declared outside the steps because the opened paths are checked after the editor has closed.
    std::vector<ui::ScriptedInteraction::Call> abertos;
    nosProdutos(107, [&] {
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            EXPECT_FALSE(dlg.btnVisualizarArquivo->isEnabled());
            // A file of another type is refused and nothing is loaded.
            script.answerFile(origem.filePath(QStringLiteral("rotulo.png")));
            // The .png file is never created, so the refusal cannot depend on its contents, and
            // the item's file name has to stay null.
            dlg.btnCarregarArquivo->click();
            EXPECT_EQ(textos(), QStringList{QStringLiteral(" Tipo de Arquivo inválido! ")});
            EXPECT_TRUE(item("NOME_ARQUIVO_ETIQUETA").isNull());

            script.answerFile(caminho);
            dlg.btnCarregarArquivo->click();
            EXPECT_EQ(item("ARQUIVO").asString(), QStringLiteral("rotulo china.JPG"));
            EXPECT_TRUE(dlg.btnVisualizarArquivo->isEnabled());
            dlg.btnVisualizarArquivo->click();

            // The label picture's stored name has folders: only its base name is used.
            digita(dlg.edtImagem, QStringLiteral("2"), dlg.edtQuantidade);
            EXPECT_EQ(item("DESC_IMAGEM_ETIQUETA").asString(), QStringLiteral("SELO HALAL"));
            dlg.btnVisualizarImagem->click();

            // Taken after both views, so it holds the label file first and the picture second.
            abertos = script.callsOf(ui::ScriptedInteraction::CallType::OpenInSystem);
            dlg.btnExcluirArquivo->click();
            EXPECT_FALSE(dlg.btnVisualizarArquivo->isEnabled());
            dlg.B_Grava->click();
            dlg.B_Sair->click();
        });
        aba().SpeedButton8->click();
    });
    ASSERT_EQ(abertos.size(), 2u);
    EXPECT_EQ(abertos[0].text, rtl::PrivateFolder::filePath(QStringLiteral("rotulo china.JPG")));
    QFile aberto(abertos[0].text);
    ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
    // The bytes match those loaded although the path is in the private folder, so the opened file
    // is a copy and not the person's own file.
    EXPECT_EQ(aberto.readAll(), QByteArray("\xFF\xD8\xFF\xE0 etiqueta de teste", 22));
    EXPECT_EQ(abertos[1].text, rtl::PrivateFolder::filePath(QStringLiteral("selo-halal.jpg")));
    // The picture lies directly in the private folder: the folders in its stored name must not
    // create or reach another one.
    EXPECT_EQ(QFileInfo(abertos[1].text).dir().absolutePath(), QDir(rtl::PrivateFolder::path()).absolutePath());
    // Removing the file from the item clears its name; the bytes stay until overwritten.
    EXPECT_TRUE(session->scalar(QStringLiteral("SELECT NOME_ARQUIVO_ETIQUETA FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN "
                                               "KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                               "WHERE I.ID_ORDEM_VENDA = 107 AND P.CODIGO_PRODUTO = 1001"))
                    .isNull());
}

// Two refusals on the same item, tried one after the other: a picture of another type, then a
// technical sheet of another type. Each save shows a single message.
TEST_P(TelaProdutosTest, APictureThatIsNotOfProductsIsRefusedAtSaving)
{
    baseFob(false);
    nosProdutos(107, [&] {
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            digita(dlg.edtImagem, QStringLiteral("3"), dlg.edtQuantidade);
            dlg.B_Grava->click();
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Imagem não cadastrada ou não é do tipo produtos!")});
            script.clear();
            // The picture is emptied first; with it still wrong, the next save could stop there
            // and not reach the check of the technical sheet.
            digita(dlg.edtImagem, QString(), dlg.edtQuantidade);
            digita(dlg.edtFichaTecnica, QStringLiteral("FT-900"), dlg.edtQuantidade);
            dlg.B_Grava->click();
            EXPECT_EQ(textos(), QStringList{QStringLiteral("A ficha técnica deve ser do tipo 'Produto Acabado' !")});
            script.clear();
            // Answers a close prompt with No, so the refused values are dropped and the dialog can
            // close.
            script.answer(ui::Result::No);
            dlg.B_Sair->click();
        });
        aba().SpeedButton8->click();
    });
}

// Both ways of deleting are used: Ctrl+Delete on the grid answered with No, which changes nothing,
// and the button answered with Yes.
TEST_P(TelaProdutosTest, DeletingAnItemAsksAndYesDeletesItAtOnce)
{
    const QString itens = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107");
    const int antes = count(itens);
    nosProdutos(107, [&] {
        itemDoProduto(1010);
        aba().grdProdutos->setFocus();
        // The answer is set before the key is pressed, as the question appears while the key is
        // being handled.
        script.answer(ui::Result::No);
        QTest::keyClick(aba().grdProdutos, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja excluir registro?")});
        EXPECT_EQ(count(itens), antes);
        script.answer(ui::Result::Yes);
        aba().b_ExcluiProduto->click();
        EXPECT_EQ(count(itens), antes - 1); // written at once, before the order is saved
        EXPECT_FALSE(editor->Q_Produto->locate(QStringLiteral("CODIGO_PRODUTO"), 1010));
    });
    // Counted again after the editor has closed: the deletion does not depend on saving the order.
    EXPECT_EQ(count(itens), antes - 1);
}

// Types straight into the grid cells, without the dialog. The price rule must work there too, and
// a row is stored by moving to another one, with no save button.
TEST_P(TelaProdutosTest, ItemsTypedInTheGridFollowThePriceRuleAndAreWrittenWhenTheRowIsLeft)
{
    baseFob(true);
    // %1 takes the internal product number, not the code typed: 2 stands for product 1002 and 12
    // for product 1012.
    const QString preco = QStringLiteral(
        "SELECT VALOR_UNITARIO FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107 AND SEQUENCIAL_PRODUTO = %1");
    nosProdutos(107, [&] {
        test::GridDriver g(*aba().grdProdutos);
        const int picanha = g.findRow(QStringLiteral("CODIGO_PRODUTO"), 1002);
        ASSERT_GE(picanha, 0);
        ASSERT_TRUE(g.type(g.cell(picanha, QStringLiteral("VALOR_UNITARIO_FOB")), QStringLiteral("10")));
        ASSERT_TRUE(g.type(g.cell(picanha, QStringLiteral("VALOR_FRETE")), QStringLiteral("2,5")));
        // Read from the dataset while the row is still being edited, so the rule acts on each cell
        // and does not wait for the row to be stored.
        EXPECT_DOUBLE_EQ(item("VALOR_UNITARIO").asFloat(), 12.5);
        // A new item in the grid's new-item row: the product typed brings its description.
        ASSERT_TRUE(g.type(g.newItemCell(QStringLiteral("CODIGO_PRODUTO")), QStringLiteral("1012")));
        EXPECT_EQ(item("DESC_PRODUTO").asString(), QStringLiteral("FARINHA DE OSSOS"));
        EXPECT_DOUBLE_EQ(session->scalar(preco.arg(2)).toDouble(), 12.5); // leaving the row wrote it
        // The new item is looked up by its product instead of assuming that it stands in the last
        // row.
        const int nova = g.findRow(QStringLiteral("CODIGO_PRODUTO"), 1012);
        ASSERT_GE(nova, 0);
        ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("QUANTIDADE")), QStringLiteral("3")));
        ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("VALOR_UNITARIO_FOB")), QStringLiteral("4")));
        // No freight is typed for this item, so its price is the FOB value alone: 3 x 4 = 12.
        EXPECT_DOUBLE_EQ(item("VALOR_TOTAL").asFloat(), 12);
        // Moving to another row is what stores the new item; the query after the steps depends on
        // this click.
        g.click(g.cell(picanha, QStringLiteral("DESC_PRODUTO")));
        EXPECT_TRUE(textos().isEmpty()) << textos().join('|').toStdString();
    });
    EXPECT_DOUBLE_EQ(session->scalar(preco.arg(12)).toDouble(), 4);
}

// With a proforma, the items cannot be added, deleted or typed in the grid, but the dialog still
// opens. There the product, unit, quantity and price are locked, and the packing texts stay open.
TEST_P(TelaProdutosTest, AnOrderLinkedToAProformaLetsOnlyThePackingAndLabelDetailsChange)
{
    // Company 1 works with proformas; order 107 is linked to proforma PF-1001.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_PROFORMA = 1 "
                                    "WHERE ID_ORDEM_VENDA = 107"));
    lista->Atualiza(); // the list reads the order again
    nosProdutos(107, [&] {
        // Stops here with the messages shown if the items were not opened, since the button states
        // below would then prove nothing.
        ASSERT_TRUE(editor->Q_Produto->active()) << textos().join('|').toStdString();
        EXPECT_FALSE(aba().b_AdicionaProduto->isEnabled());
        EXPECT_FALSE(aba().b_ExcluiProduto->isEnabled());
        EXPECT_TRUE(aba().SpeedButton8->isEnabled());
        EXPECT_TRUE(aba().grdProdutos->isReadOnly());
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            // Goes through the locked controls and prints the name of one that is still enabled,
            // which a row of separate checks would need to repeat.
            for (QWidget *w : std::initializer_list<QWidget *>{dlg.edtCodigoProduto, dlg.btnProduto, dlg.rgTipoUnidade,
                                                                dlg.edtQuantidade, dlg.chkResumido, dlg.edtValorUnitario})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_TRUE(dlg.edtEmbalagemPrimaria->isEnabled());
            script.answer(ui::Result::No);
            dlg.B_Sair->click();
        });
        aba().SpeedButton8->click();
    });
}

TEST_P(TelaProdutosTest, TheAdvanceFollowsThePaymentFormsPercentage)
{
    // percentual is put into the statement as it stands, so that NULL is written as a database
    // null and not as text.
    struct Caso {
        const char *percentual;
        bool vazio;
    };
    for (const Caso &c : {Caso{"NULL", true}, Caso{"30", false}}) {
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO SET PERCENTUAL_ADIANTAMENTO = %1 "
                                        "WHERE ID_FORMA_PAGAMENTO_EXPORTACAO = (SELECT ID_FORMA_PAGAMENTO_EXPORTACAO "
                                        "FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 107)")
                             .arg(QLatin1String(c.percentual)));
        // Summed from the stored items, apart from the tab's own figures, so that the label is
        // checked against an independent total.
        const double total = session->scalar(QStringLiteral("SELECT SUM(QUANTIDADE * VALOR_UNITARIO) FROM "
                                                            "KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107"))
                                 .toDouble();
        nosProdutos(107, [&] {
            if (c.vazio) {
                EXPECT_TRUE(aba().lblAdiantamento->text().isEmpty());
            } else {
                // Multiplying by 30 gives the advance in hundredths, which is rounded before
                // dividing by 100. A total of 1234.56 gives 37036.8, rounded to 37037, shown as
                // 370.37 in the local number format.
                EXPECT_EQ(aba().lblAdiantamento->text(),
                          rtl::FormatFloat(QStringLiteral(",0.00"), std::round(total * 30) / 100.0));
            }
        });
    }
}

TEST_P(TelaProdutosTest, TheTechnicalSheetLinkShowsTheItemsProductInTheExportLayout)
{
    session->execute(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = 1"));
    baseFob(false);
    // Left in the list of key 1 by an earlier order print: not shown with the item's product.
    core::InsereClausulaIn(*session, 1, 2);
    // Counts preview pages that show the other sheet. It is declared out here because the
    // preview's handler fills it and the check comes after the editor has closed.
    int paginas = 0;
    nosProdutos(107, [&] {
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            EXPECT_TRUE(dlg.pnlCurto->isVisible());
            EXPECT_TRUE(dlg.lblVisualizarFichaTecnica->isEnabled());
            // Local list of the texts on the first page; inside this handler it hides the
            // fixture's textos(), which gives the messages.
            QStringList textos;
            // The preview opens on top of the item dialog, so its handler is set from inside the
            // dialog's own handler, before the link is activated.
            script.onModal([&](QDialog &v) {
                // The cast to a reference throws if some other dialog opened, so the test cannot
                // go on with the wrong window.
                auto &preview = dynamic_cast<framework::TF_Preview &>(v);
                preview.GeraRelatorio();
                textos = preview.ppViewer1->document().pages.at(0).texts();
                for (const auto &p : preview.ppViewer1->document().pages)
                    if (p.texts().contains(QStringLiteral("FROZEN BONELESS BEEF - RUMP CAP")))
                        ++paginas;
            });
            // Raises the link's signal directly, so the test does not depend on where the link
            // text is drawn.
            emit dlg.lblVisualizarFichaTecnica->linkActivated(QStringLiteral("ficha"));
            // The export layout: the language descriptions instead of the two descriptions.
            EXPECT_TRUE(textos.contains(QStringLiteral("FROZEN BONELESS BEEF - STRIPLOIN")));
            EXPECT_FALSE(textos.contains(QStringLiteral("Descrição de Tipo:")));
            dlg.B_Sair->click();
        });
        aba().SpeedButton8->click();
    });
    // Zero means that the entry left in the list did not bring its own sheet into this preview.
    EXPECT_EQ(paginas, 0);
}

// The change to upper case happens while typing, so it is checked in the edits as well as in the
// stored columns.
TEST_P(TelaProdutosTest, ThePackingAndLabelTextsAreTypedInUpperCase)
{
    baseFob(false);
    nosProdutos(107, [&] {
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            digita(dlg.edtEmbalagemPrimaria, QStringLiteral("saco a vacuo"), dlg.edtEmbalagemSecundaria);
            digita(dlg.edtEmbalagemSecundaria, QStringLiteral("caixa 20 kg"), dlg.edtTesteira);
            digita(dlg.edtSifDipoa, QStringLiteral("sif 1234"), dlg.edtTesteira);
            EXPECT_EQ(dlg.edtEmbalagemPrimaria->text(), QStringLiteral("SACO A VACUO"));
            // Typing in the middle keeps the cursor where it was.
            dlg.edtDescricaoProduto->setFocus();
            dlg.edtDescricaoProduto->setText(QStringLiteral("FROZEN BEEF"));
            // Position 7 is just after "FROZEN ". Nine characters are typed, so the cursor must
            // end at 16; replacing the whole text at each key would otherwise send it to the end.
            dlg.edtDescricaoProduto->setCursorPosition(7);
            QTest::keyClicks(dlg.edtDescricaoProduto, QStringLiteral("boneless "));
            EXPECT_EQ(dlg.edtDescricaoProduto->text(), QStringLiteral("FROZEN BONELESS BEEF"));
            EXPECT_EQ(dlg.edtDescricaoProduto->cursorPosition(), 16);
            // Other texts keep what was typed.
            EXPECT_FALSE(dlg.edtQuantidade->upperCase());
            dlg.B_Grava->click();
            dlg.B_Sair->click();
        });
        aba().SpeedButton8->click();
    });
    // Reads a column of the stored item of product 1001 by name. The name is pasted into the
    // statement, prefix included, because a column cannot be passed as a value.
    auto coluna = [&](const char *nome) {
        return session
            ->scalar(QStringLiteral("SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P "
                                    "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.ID_ORDEM_VENDA = 107 "
                                    "AND P.CODIGO_PRODUTO = 1001")
                         .arg(QLatin1String(nome)))
            .toString();
    };
    EXPECT_EQ(coluna("I.EMBALAGEM_PRIMARIA"), QStringLiteral("SACO A VACUO"));
    EXPECT_EQ(coluna("I.EMBALAGEM_SECUNDARIA"), QStringLiteral("CAIXA 20 KG"));
    EXPECT_EQ(coluna("I.SIF_DIPOA"), QStringLiteral("SIF 1234"));
    EXPECT_EQ(coluna("I.DESCRICAO_PRODUTO"), QStringLiteral("FROZEN BONELESS BEEF"));
}

// The order's observation (500 characters, though its column holds more)
// and inner label text are typed on the tab and saved with the order.
TEST_P(TelaProdutosTest, TheOrdersObservationAndInnerLabelTextAreTypedOnTheTab)
{
    // The running number makes each stretch of the text different, so a cut at the wrong end would
    // be noticed; repeated text could hide it.
    QString longo;
    for (int i = 0; longo.size() < 600; ++i)
        longo += QStringLiteral("Observação %1; ").arg(i);
    // Exactly 600 characters, 100 more than the memo takes.
    longo.truncate(600);
    nosProdutos(107, [&] {
        AbaProdutos &a = aba();
        ASSERT_NE(a.mmoObservacao, nullptr);
        ASSERT_NE(a.mmoTextoEtiquetaInterna, nullptr);
        EXPECT_TRUE(a.mmoObservacao->isVisible());
        EXPECT_EQ(qobject_cast<QGroupBox *>(a.mmoObservacao->parentWidget())->title(), QStringLiteral("Observação"));
        EXPECT_EQ(qobject_cast<QGroupBox *>(a.mmoTextoEtiquetaInterna->parentWidget())->title(),
                  QStringLiteral("Texto Etiqueta Interna"));
        EXPECT_EQ(a.mmoObservacao->textLimit(), 500);
        EXPECT_EQ(a.mmoTextoEtiquetaInterna->textLimit(), 500);
        // A paste longer than 500 characters keeps the first 500.
        a.mmoObservacao->setFocus();
        // Selects the present text, so that the paste replaces it and the result is only the
        // pasted part.
        QTest::keyClick(a.mmoObservacao, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(longo);
        QTest::keyClick(a.mmoObservacao, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(a.mmoObservacao->toPlainText(), longo.left(500));
        a.mmoTextoEtiquetaInterna->setFocus();
        QTest::keyClick(a.mmoTextoEtiquetaInterna, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(a.mmoTextoEtiquetaInterna, QStringLiteral("PRODUTO DO BRASIL - MANTER CONGELADO"));
        // Focus leaves the memo before saving, as with a person; click() on the save button does
        // not move it by itself.
        a.grdProdutos->setFocus();
        if (qEnvironmentVariableIsSet("KEEP_PNG")) // KEEP_PNG=/tmp/x.png keeps a picture of the tab
            editor->grab().save(qEnvironmentVariable("KEEP_PNG"));
        script.clear();
        editor->B_Grava->click();
        // The editor closes when the order is saved. If it is still visible, the messages that
        // kept it open are printed.
        EXPECT_FALSE(editor->isVisible()) << textos().join(u'|').toStdString();
    });
    const auto coluna = [&](const char *nome) {
        return session->scalar(QStringLiteral("SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 107").arg(QLatin1String(nome)))
            .toString();
    };
    // The stored text also has 500 characters, so the limit held on the way to the database,
    // though the column could take more.
    EXPECT_EQ(coluna("OBSERVACAO"), longo.left(500));
    EXPECT_EQ(coluna("TEXTO_ETIQUETA_INTERNA"), QStringLiteral("PRODUTO DO BRASIL - MANTER CONGELADO"));
}

// The item dialog with all the packing and label details fits its width: no
// sideways scrolling, and the codes, numbers and dates wide enough to read.
// KEEP_PNG=/tmp/item.png keeps a picture of it.
TEST_P(TelaProdutosTest, TheItemDialogFitsItsWidth)
{
    // With the FOB base on, its panel is shown as well as the specification, so the dialog is
    // measured with both sets of fields.
    baseFob(true);
    nosProdutos(107, [&] {
        itemDoProduto(1001);
        script.onModal([&](QDialog &d) {
            showActive(d);
            // Lets pending layout work finish; widths measured before it could belong to an
            // earlier layout.
            QApplication::processEvents();
            TF_OrdemVendaExportacaoDetalheProduto &dlg = dialogo();
            ASSERT_TRUE(dlg.grpEspecificacao->isVisible());
            auto *rolagem = dlg.findChild<QScrollArea *>(QStringLiteral("ClientScroll"));
            ASSERT_NE(rolagem, nullptr);
            // On failure, prints the width that the content needs next to the width available.
            EXPECT_FALSE(rolagem->horizontalScrollBar()->isVisible())
                << "needs " << rolagem->widget()->minimumSizeHint().width() << ", has " << rolagem->viewport()->width();
            const int direita = rolagem->viewport()->width();
            for (QWidget *e : std::initializer_list<QWidget *>{
                     dlg.edtLayoutTesteira, dlg.edtLayoutInterna, dlg.edtImagem, dlg.edtFichaTecnica, dlg.edtQuantidadePecas,
                     dlg.edtTara, dlg.edtValidade, dlg.edtPesoPadrao, dlg.edtPrevisaoInicio, dlg.edtPrevisaoEmbarque,
                     dlg.edtDescLayoutTesteira, dlg.btnVisualizarImagem, dlg.btnExcluirArquivo, dlg.edtEmbalagemSecundaria}) {
                EXPECT_GE(e->width(), 80) << e->objectName().toStdString();
                // The right edge of each control is converted to the coordinates of the visible
                // area, since the controls sit in different parents and their own x positions
                // cannot be compared.
                EXPECT_LE(e->mapTo(rolagem->viewport(), QPoint(e->width(), 0)).x(), direita) << e->objectName().toStdString();
            }
            // A code typed whole is seen whole.
            EXPECT_GE(dlg.edtPrevisaoInicio->width(), dlg.edtPrevisaoInicio->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")));
            if (qEnvironmentVariableIsSet("KEEP_PNG"))
                d.grab().save(qEnvironmentVariable("KEEP_PNG"));
            dlg.B_Sair->click();
        });
        aba().SpeedButton8->click();
    });
}

// On an order with no item yet, the first item typed in the grid shows its
// total in the display format at once and the footer sums it, as it does
// once the order is opened again.
TEST_P(TelaProdutosTest, AFirstItemShowsItsTotalFormattedAndSummedFromTheFirstKeystroke)
{
    // Without the FOB base the sale price can be typed in the grid, which this test does.
    baseFob(false);
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 107"));
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 107"));
    nosProdutos(107, [&] {
        test::GridDriver g(*aba().grdProdutos);
        ASSERT_TRUE(g.type(g.newItemCell(QStringLiteral("CODIGO_PRODUTO")), QStringLiteral("1012")));
        const int nova = g.findRow(QStringLiteral("CODIGO_PRODUTO"), 1012);
        ASSERT_GE(nova, 0);
        ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("QUANTIDADE")), QStringLiteral("1450")));
        ASSERT_TRUE(g.type(g.cell(nova, QStringLiteral("VALOR_UNITARIO")), QStringLiteral("25")));
        // 1450 x 25 = 36250, shown in the cell with five decimals and in the footer with two. The
        // row has not been left yet, so both have to follow the value still being edited.
        EXPECT_EQ(g.cell(nova, QStringLiteral("VALOR_TOTAL")).data().toString(), QStringLiteral("36.250,00000"));
        EXPECT_EQ(g.footerText(QStringLiteral("VALOR_TOTAL")), QStringLiteral("36.250,00"));
    });
}

// The tests above are parameterized; this line makes them run, once for each of the two database
// engines.
KOLVA_SCREENS_ON_BOTH_ENGINES(TelaProdutosTest);

// The container editor, its line dialog, the criteria form and the move and
// copy dialogs, driven as a person would over the demo database (order 128:
// invoices INV-128 and INV-128-B; containers 128 released, 901 warehouse,
// 902 mixed with criteria, 903 empty warehouse).
#include "Digita.h"
#include "FrameworkFixture.h"

#include "exportorders/containers/ContainerSql.h"
#include "exportorders/containers/RegrasContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoCriterioExpedicaoContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheMoverCopiarContainer.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Interaction.h"
#include "tests/support/GridDriver.h"
#include "tests/support/LinhaBanco.h"

#include "platform/rtl/SilentAbort.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Runs the real editor and its dialogs offscreen of any person: clicks and keys go to the widgets,
// `script` supplies the answers and records the messages, and results are read back from the
// database. A modal dialog blocks its caller, so what happens inside one is registered with
// script.onModal before the call that opens it. Nested dialogs follow the same rule at each level.
class TelaContainerTest : public OnEngines<FrameworkDbTest> {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        // The search dialog is reached through a global pointer, so it must exist before a test
        // opens a search. TearDown deletes it.
        framework::F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5();
        ctx.sessao = [this]() -> db::Session & { return *session; };
        ctx.idOrdem = [] { return QVariant(128); };
        ctx.empresaOrdem = [] { return QVariant(1); };
        // Follows the cursor of `invoices`, so the current invoice changes when a dialog moves
        // that cursor.
        ctx.idInvoiceAtual = [this] { return invoices.fieldByName(QStringLiteral("ID_INVOICE")).value(); };
        // Missing keys read as 0 here and as an empty text in the next callback, so a test sets
        // just the parameters it is about.
        ctx.parametro = [this](const char *n) { return parametros.value(QLatin1String(n)); };
        ctx.parametroTexto = [this](const char *n) { return textos.value(QLatin1String(n)); };
        ctx.modoTransporte = [] { return QStringLiteral("M"); };
        preparaContainers(containers);
        containers.setDatabaseName(QStringLiteral("Data_Base"));
        containers.afterInsert = [this](db::DataSet &d) { novoContainer(d, ctx); };
        containers.beforePost = [this](db::DataSet &d) { antesDeGravarContainer(d, *session); };
        containers.afterPost = [this](db::DataSet &d) { depoisDeGravarContainer(d, ctx); };
        containers.paramByName(QStringLiteral("id_ordem_venda")).setAsInteger(128);
        containers.open();
        invoices.setDatabaseName(QStringLiteral("Data_Base"));
        invoices.sql() << QStringLiteral("SELECT ID_INVOICE, NUMERO_INVOICE, PORTO_ORIGEM, MODO_TRANSPORTE FROM KOLVA_VEN.INVOICE "
                                         "WHERE ID_ORDEM_VENDA = 128 ORDER BY ID_INVOICE");
        invoices.open();
        ds = std::make_unique<db::DataSource>(&containers);
        editor = std::make_unique<TF_OrdemVendaExportacaoDetalheContainer>(containers, ds.get(), ctx);
        // Can be set only now because it calls the editor. The after-post handler uses ctx at each
        // post, so this later assignment is seen.
        ctx.linhasDaNotaRemessa = [this](db::DataSet &) { editor->BuscaDadosProdutoNFRemessa(); };
        containers.afterPost = [this](db::DataSet &d) { depoisDeGravarContainer(d, ctx); };
    }
    // The editor goes first, while the datasets and the session it works on are still there. The
    // global is reset to null so that no later test finds a deleted dialog.
    void TearDown() override
    {
        editor.reset();
        delete framework::F_PesquisaGlobal5;
        framework::F_PesquisaGlobal5 = nullptr;
        FrameworkDbTest::TearDown();
    }
    // Opens container `id` in the editor, runs `passos` and leaves with "&Sair".
    void noContainer(int id, const std::function<void()> &passos, ui::Result aoSair = ui::Result::No)
    {
        ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), id)) << id;
        script.onModal([&](QDialog &d) {
            showActive(d);
            passos();
            script.clear();
            script.answer(aoSair);
            editor->B_Sair->click();
        });
        editor->AlteraRegistro(containers);
    }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    QString ultimaMensagem() const { return script.messages().empty() ? QString() : script.messages().back().text; }
    // Hands the dialogs the fixture's own queries by reference, so they act on the container the
    // test has located, and the test sees where they leave the cursors.
    ContextoMoverCopiar contextoMover()
    {
        ContextoMoverCopiar m;
        m.sessao = ctx.sessao;
        m.idOrdem = ctx.idOrdem;
        m.containers = [this]() -> db::Query & { return containers; };
        m.invoices = [this]() -> db::Query & { return invoices; };
        // Rows are read when the query opens, so a moved or copied container shows after this.
        m.reabreContainers = [this] {
            containers.close();
            containers.open();
        };
        return m;
    }

    ContextoContainer ctx;
    QHash<QString, int> parametros;
    QHash<QString, QString> textos;
    db::Query containers, invoices;
    // Declared before the editor, which is given a raw pointer to it, so it is destroyed after the
    // editor.
    std::unique_ptr<db::DataSource> ds;
    std::unique_ptr<TF_OrdemVendaExportacaoDetalheContainer> editor;
};

} // namespace

TEST_P(TelaContainerTest, AWarehouseContainerOpensWithItsListsAndTakesAShippingMark)
{
    noContainer(901, [&] {
        // The three lists are filled for the opened container before the steps run; nothing has
        // been clicked yet.
        EXPECT_EQ(editor->Q_ContainerProduto->recordCount(), 2);
        EXPECT_EQ(editor->Q_ContainerCertificado->recordCount(), 1);
        EXPECT_EQ(editor->Q_ShipingMarks->recordCount(), 1);
        EXPECT_TRUE(editor->edtArmazem->isEnabled());
        EXPECT_TRUE(editor->btnTransportadora->isEnabled());
        EXPECT_TRUE(editor->btnIncluiItem->isEnabled());
        EXPECT_EQ(editor->lblFreteCompanhia->text(), QStringLiteral("Frete Marítimo"));
        EXPECT_FALSE(editor->grpNotas->isEnabled()); // not an indirect export

        // A shipping mark needs its text; a filled one is written at once.
        editor->btnIncluiShipping->click();
        // Posted directly, without the screen's guard, so the abort reaches the test. The row
        // stays in insert state, and the text filled in next belongs to that same row.
        EXPECT_THROW(editor->Q_ShipingMarks->post(), rtl::SilentAbort);
        EXPECT_EQ(ultimaMensagem(), QStringLiteral("Informe o Shiping! "));
        editor->Q_ShipingMarks->fieldByName(QStringLiteral("SHIPING_MARK")).setAsString(QStringLiteral("LOTE 9 / BRAZIL"));
        editor->B_Grava->click(); // posts the mark and saves the container
    });
    // The mark that was there and the new one. The refused attempt left no row behind.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_SHIPING WHERE ID_CONTAINER = 901")).toInt(), 2);
}

TEST_P(TelaContainerTest, LocalStuffingLocksTheWarehouseFieldsAndAReleasedContainerItsLines)
{
    // Container 132 belongs to another order, so the query is reopened with that order's id.
    containers.close();
    containers.paramByName(QStringLiteral("id_ordem_venda")).setAsInteger(132);
    containers.open();
    noContainer(132, [&] {
        EXPECT_FALSE(editor->edtArmazem->isEnabled());
        EXPECT_FALSE(editor->btnArmazem->isEnabled());
        EXPECT_FALSE(editor->btnIncluiItem->isEnabled()); // released: it has a sales order
        EXPECT_FALSE(editor->btnExcluiItem->isEnabled());
        // Switching to "Armazem" opens them and names the type.
        editor->rgTipoEstufagem->button(1)->click();
        // The fields react at once to the click, without a save, and the dataset's description
        // changes with the button.
        EXPECT_TRUE(editor->edtArmazem->isEnabled());
        EXPECT_EQ(containers.fieldByName(QStringLiteral("DESC_TIPO_ESTUFAGEM")).asString(), QStringLiteral("Armazem"));
    });
}

TEST_P(TelaContainerTest, OlderLinesGetTheirKeysWhenTheEditorOpens)
{
    // Makes sure the demo row really lacks its key; otherwise the checks below would pass without
    // the editor doing anything.
    ASSERT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 108 "
                                   "AND ID_CONTAINER_PRODUTO IS NULL")).toInt(),
              1);
    containers.close();
    containers.paramByName(QStringLiteral("id_ordem_venda")).setAsInteger(108);
    containers.open();
    noContainer(108, [&] {
        // Looks at the rows the editor shows. The count after closing looks at the table, so the
        // keys are both displayed and stored.
        for (editor->Q_ContainerProduto->first(); !editor->Q_ContainerProduto->eof(); editor->Q_ContainerProduto->next())
            EXPECT_FALSE(editor->Q_ContainerProduto->fieldByName(QStringLiteral("ID_CONTAINER_PRODUTO")).isNull());
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 108 "
                                   "AND ID_CONTAINER_PRODUTO IS NULL")).toInt(),
              0);
}

TEST_P(TelaContainerTest, UncheckingIndirectExportRemovesItsNotesAndAMarkedContainerNeedsANote)
{
    // Set by SQL, which bypasses the editor's own rule, to get a marked container that has no
    // entry note.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET EXPORTACAO_INDIRETA = 1, CODIGO_FORNECEDOR_IND = 500 "
                                    "WHERE ID_CONTAINER = 902"));
    containers.close();
    containers.open();
    // Marked without notes: the editor does not close.
    noContainer(902, [&] {
        EXPECT_TRUE(editor->grpNotas->isEnabled());
        // Answers No in case leaving asks to save. The missing note must keep the editor open all
        // the same.
        script.answer(ui::Result::No);
        editor->B_Sair->click();
        EXPECT_EQ(ultimaMensagem(), QStringLiteral("Este Container está marcado como Exportação Indireta e não foi informado "
                                                   "nenhuma Nota de Entrada! Por favor, verifique!"));
        EXPECT_TRUE(editor->isVisible());
        // A note chosen in the supplier's closed electronic notes.
        script.onModal([&](QDialog &) {
            auto &f = *framework::F_PesquisaGlobal5;
            // The search is limited to the supplier's closed notes, which leaves 2 rows to choose
            // from.
            EXPECT_EQ(f.Query.recordCount(), 2); // note 45020 is not closed
            ASSERT_TRUE(f.Query.locate(QStringLiteral("Documento"), 45017));
            f.B_OK->click();
        });
        editor->btnIncluiNota->click();
        EXPECT_EQ(editor->Q_ExportIndireta->recordCount(), 1);
        // The note is already in the table while the container is still open in the editor, so it
        // does not wait for the container's save.
        EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_EXPORT_INDIRETA WHERE ID_CONTAINER = 902")).toInt(), 1);
        // Unchecking removes the notes and the supplier, the container saved.
        editor->chkExportacaoIndireta->click();
        // Unchecking takes effect at once: the group is locked and the listed note is gone before
        // the editor closes.
        EXPECT_FALSE(editor->grpNotas->isEnabled());
        EXPECT_EQ(editor->Q_ExportIndireta->recordCount(), 0);
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_EXPORT_INDIRETA WHERE ID_CONTAINER = 902")).toInt(), 0);
    // COALESCE keeps the joined text from becoming NULL when the supplier is cleared, so "0/0"
    // means flag off and no supplier.
    EXPECT_EQ(banco(QStringLiteral("SELECT EXPORTACAO_INDIRETA || '/' || COALESCE(CODIGO_FORNECEDOR_IND, 0) FROM KOLVA_VEN.CONTAINER "
                                   "WHERE ID_CONTAINER = 902")).toString(),
              QStringLiteral("0/0"));
}

TEST_P(TelaContainerTest, ANewLineTakesTheOrderItemsPricesAndAForeignPriceIsReset)
{
    noContainer(903, [&] {
        // The line dialog belongs to the editor and edits the editor's own line query, so the
        // fields can be checked through `linha` while the dialog is open.
        auto &dlg = *editor->F_ContainerProduto;
        auto linha = [&](const char *n) -> db::Field & { return editor->Q_ContainerProduto->fieldByName(QLatin1String(n)); };
        script.onModal([&](QDialog &d) {
            showActive(d);
            EXPECT_EQ(dlg.edtEmpresa->text(), QStringLiteral("1")); // the invoice's billing company
            EXPECT_FALSE(dlg.edtValor->isEnabled());                 // prices come from the order's items
            // Typing the code and going on to the quantity looks the product up: the description
            // and the order item's price of 5.5 must be there afterwards.
            digita(dlg.edtProduto, QStringLiteral("1010"), dlg.edtQuantidade);
            EXPECT_FALSE(dlg.edtDescProduto->text().isEmpty());
            EXPECT_DOUBLE_EQ(linha("VALOR").asFloat(), 5.5);
            digita(dlg.edtQuantidade, QStringLiteral("200"), dlg.edtDesconto);
            // 200 units at 5.5 make 1100, computed when the quantity is left and before any save.
            EXPECT_DOUBLE_EQ(linha("VALOR_TOTAL").asFloat(), 1100);
            // A price no item of the product has: warned and reset to 0.
            linha("VALOR").setAsFloat(9);
            // The price box is disabled, so the value is put into the field and the exit step is
            // called by hand. The refusal also sets the price to 0, so it has to be set to 5.5
            // again before saving.
            EXPECT_THROW(dlg.saiValor(false), rtl::SilentAbort);
            EXPECT_EQ(ultimaMensagem(), QStringLiteral("Valor digitado não pertence ao produto desta Ordem de Venda."));
            EXPECT_EQ(linha("VALOR").asFloat(), 0);
            linha("VALOR").setAsFloat(5.5);
            dlg.B_Grava->click();
        });
        editor->btnIncluiItem->click();
        EXPECT_EQ(editor->Q_ContainerProduto->recordCount(), 1);
    });
    // Product code 1010 is stored as product key 10; then follow the quantity 200, the company's
    // embark sequence 1 and the dispatch place A.
    EXPECT_EQ(test::linhaDoBanco(*session, QStringLiteral("SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, SEQUENCIA_EMBARQUE, "
                                                          "LOCAL_EXPEDICAO FROM KOLVA_VEN.CONTAINER_PRODUTO "
                                                          "WHERE ID_CONTAINER = 903")),
              QStringLiteral("10/200/1/A")); // a warehouse container ships from the warehouse
}

// Container 903 has no line: its computed columns have read no value when
// the first line is typed, and the line's values show formatted as typed.
TEST_P(TelaContainerTest, TheFirstLineOfAContainerShowsItsValuesFormattedAsTyped)
{
    noContainer(903, [&] {
        auto &dlg = *editor->F_ContainerProduto;
        // Filled inside the dialog, because the texts must be taken while the line is still being
        // typed, and compared after it has closed.
        QStringList vistos;
        script.onModal([&](QDialog &d) {
            showActive(d);
            digita(dlg.edtProduto, QStringLiteral("1010"), dlg.edtQuantidade);
            digita(dlg.edtQuantidade, QStringLiteral("14500"), dlg.edtDesconto);
            // The quantity shows three decimals and the totals two, with a point for thousands and
            // a comma for decimals. 14500 at 5.5 is 79750, and the transfer total is the same
            // because no discount was typed.
            vistos << dlg.edtQuantidade->text() << dlg.edtTotal->text() << dlg.edtTotalTransferencia->text();
            // The line need not be stored for this check, so leaving is answered with No.
            script.answer(ui::Result::No);
            dlg.B_Sair->click();
        });
        editor->btnIncluiItem->click();
        EXPECT_EQ(vistos, (QStringList{QStringLiteral("14.500,000"), QStringLiteral("79.750,00"),
                                       QStringLiteral("79.750,00")}));
    });
}

// Three dialogs are open at once: the editor, the line dialog and the criteria form. Each inner
// handler is registered inside the outer one, just before the click that opens its dialog.
TEST_P(TelaContainerTest, ACriterionCopiedToAnotherLineIsListedUnderThatLine)
{
    noContainer(902, [&] {
        auto &dlg = *editor->F_ContainerProduto;
        ASSERT_TRUE(editor->Q_ContainerProduto->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9021));
        script.onModal([&](QDialog &d) {
            showActive(d);
            script.onModal([&](QDialog &c) {
                showActive(c);
                auto &f = *dlg.F_Criterios;
                ASSERT_EQ(f.Q_CriterioExpedicao->recordCount(), 2);
                ASSERT_TRUE(f.Q_Produtos->active());
                // The line's own row stays; line 9022 takes a copy.
                ASSERT_TRUE(f.Q_Produtos->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9021));
                // Clicking the line's own row leaves its mark at 1, since the criterion belongs
                // there and cannot be taken away by unchecking.
                f.AlterarClick();
                EXPECT_EQ(f.Q_Produtos->fieldByName(QStringLiteral("ALTERAR")).asInteger(), 1);
                ASSERT_TRUE(f.Q_Produtos->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9022));
                EXPECT_EQ(f.Q_Produtos->fieldByName(QStringLiteral("ALTERAR")).asInteger(), 0);
                // On another line the click sets the mark from 0 to 1 and writes the copy.
                f.AlterarClick();
                EXPECT_EQ(f.Q_Produtos->fieldByName(QStringLiteral("ALTERAR")).asInteger(), 1);
                f.B_Sair->click();
            });
            dlg.B_Criterios->click();
            // The column of the source line must still say so after the criteria form has closed
            // and its line was shown again.
            EXPECT_EQ(editor->Q_ContainerProduto->fieldByName(QStringLiteral("CRITERIOS")).asString(), QStringLiteral("Sim"));
            script.answer(ui::Result::No);
            dlg.B_Sair->click();
        });
        editor->btnAlteraItem->click();
        // The copied line now lists its own criterion and may not be deleted.
        ASSERT_TRUE(editor->Q_ContainerProduto->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9022));
        EXPECT_EQ(editor->Q_ContainerProduto->fieldByName(QStringLiteral("CRITERIOS")).asString(), QStringLiteral("Sim"));
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = 9022 "
                                   "AND SEQUENCIAL_PRODUTO = 3")).toInt(),
              1);
}

TEST_P(TelaContainerTest, MoveFindsTheDestinationAmongThisOrdersInvoicesOnly)
{
    // One dialog object serves all the showings below, so what was typed in one showing could
    // appear in the next if it were not emptied.
    TF_OrdemVendaExportacaoDetalheMoverContainer mover(contextoMover());
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 902));
    // Container 902 is in INV-128-B, which is why that number gets a text of its own. An empty, an
    // unknown and another order's number share one text, because the search does not look beyond
    // this order.
    const std::pair<const char *, const char *> recusas[] = {
        {"", "Invoice inválida !"},
        {"INV-999", "Invoice inválida !"},
        {"INV-104", "Invoice inválida !"}, // another order's invoice
        {"INV-128-B", "Este container já pertence a esta invoice !"},
    };
    for (const auto &[numero, texto] : recusas) {
        script.onModal([&](QDialog &d) {
            showActive(d);
            mover.edInvoice->setText(QLatin1String(numero));
            mover.SpeedButton2->click();
            EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(texto)) << numero;
            // A refusal keeps the dialog open for another try, so the test has to leave it with
            // the other button, which gives Cancel.
            EXPECT_TRUE(mover.isVisible());
            mover.SpeedButton1->click();
        });
        // Runs the handler registered above; the call returns after the handler has closed the
        // dialog.
        EXPECT_EQ(mover.showModal(), ui::Result::Cancel);
    }
    script.onModal([&](QDialog &d) {
        showActive(d);
        EXPECT_TRUE(mover.edInvoice->text().isEmpty()); // emptied at each show
        mover.edInvoice->setText(QStringLiteral("INV-128"));
        mover.SpeedButton2->click();
    });
    EXPECT_EQ(mover.showModal(), ui::Result::Ok);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Container movido de invoice com sucesso !"));
    // INV-128 is the invoice with id 128, and the container's row now points to it.
    EXPECT_EQ(banco(QStringLiteral("SELECT ID_INVOICE FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902")).toInt(), 128);
}

TEST_P(TelaContainerTest, CopyMakesTheChosenNumberOfCopiesIntoTheSameOrAnotherInvoice)
{
    TF_OrdemVendaExportacaoDetalheCopiarContainer copiar(contextoMover());
    // At least one copy has to be made, so 0 cannot be entered.
    EXPECT_EQ(copiar.AdrockQuantidade->minimum(), 1);
    EXPECT_EQ(copiar.AdrockQuantidade->maximum(), 9999);
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 901));
    script.onModal([&](QDialog &d) {
        showActive(d);
        // The count starts at 1, so leaving it alone makes a single copy.
        EXPECT_EQ(copiar.AdrockQuantidade->value(), 1);
        copiar.edInvoice->setText(QStringLiteral("INV-128-B")); // its own invoice: allowed
        copiar.AdrockQuantidade->setValue(3);
        copiar.SpeedButton2->click();
    });
    EXPECT_EQ(copiar.showModal(), ui::Result::Ok);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Cópia efetuada com sucesso !"));
    // The original and 3 copies make 4. The copies keep the container number, so it can be used to
    // count them.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = 901 AND NUMERO_CONTAINER = 'MSKU7000901'")).toInt(), 4);
    // The invoices are sorted by id and the query opened on the first, so standing on 901 shows
    // that the dialog went to the destination invoice.
    EXPECT_EQ(invoices.fieldByName(QStringLiteral("ID_INVOICE")).asInteger(), 901);
}

TEST_P(TelaContainerTest, TheLineGridsBandsAreEachAsWideAsTheirVisibleColumns)
{
    auto &g = *editor->grdProdutos;
    ui::GridBandHeader &h = *g.bandHeader();
    // Finds a column by its field name, so the checks do not depend on the order of the columns.
    auto coluna = [&](const char *campo) { return g.dataModel()->columnOf(QLatin1String(campo)); };
    auto largura = [&](const char *campo) { return g.columnWidth(coluna(campo)); };
    // The width of the visible columns under a band, as a person sees them.
    auto visiveis = [&](int banda) {
        // Adds up the widths from the grid itself and skips hidden columns, so the bands are
        // compared with a figure that the band header did not supply.
        int soma = 0;
        for (int c = 0; c < g.dataModel()->columnCount(); ++c)
            if (h.bandOfColumn(c) == banda && !g.isColumnHidden(c))
                soma += g.columnWidth(c);
        return soma;
    };
    // Checks the stated width and the drawn rectangle of each band, because the two could drift
    // apart.
    auto confereBandas = [&] {
        for (int b = 0; b < h.bandCount(); ++b) {
            EXPECT_EQ(h.bandWidth(b), visiveis(b)) << "band " << b;
            EXPECT_EQ(h.bandRect(b).width(), visiveis(b)) << "band " << b;
        }
    };
    // FOB values shown: the sale band over its five columns; the mixed
    // container shows "Expedir" and hides the ordered quantity.
    parametros[QStringLiteral("UTILIZA_VALOR_BASE_FOB")] = 1;
    // Kept outside the first opening so that the second one can compare its column widths with
    // them.
    int unitario = 0, total = 0, descricao = 0;
    noContainer(902, [&] {
        ASSERT_EQ(h.bandCount(), 5);
        EXPECT_EQ(h.bandCaption(1), QStringLiteral("Estufado"));
        EXPECT_EQ(h.bandCaption(2), QStringLiteral("Venda"));
        EXPECT_EQ(h.bandCaption(3), QStringLiteral("Venda (Descontos Transferência)"));
        EXPECT_EQ(h.bandOfColumn(coluna("PESO_BRUTO_EXPEDIDO")), 1);
        EXPECT_EQ(g.dataModel()->headerData(coluna("PESO_EXPEDIDO"), Qt::Horizontal).toString(), QStringLiteral("Peso Liq."));
        EXPECT_FALSE(g.isColumnHidden(coluna("VALOR_TOTAL_FOB")));
        EXPECT_FALSE(g.isColumnHidden(coluna("LOCAL_EXPEDICAO")));
        EXPECT_TRUE(g.isColumnHidden(coluna("QUANTIDADE")));
        confereBandas();
        unitario = largura("VALOR");
        total = largura("VALOR_TOTAL");
        descricao = largura("DESCRICAO_PRODUTO");
    });
    // Without FOB values the sale band narrows to its two columns, which keep their widths.
    parametros[QStringLiteral("UTILIZA_VALOR_BASE_FOB")] = 0;
    // The editor reads the parameter again at this opening: the same object now hides the FOB
    // columns it showed before.
    noContainer(902, [&] {
        EXPECT_TRUE(g.isColumnHidden(coluna("VALOR_TOTAL_FOB")));
        EXPECT_EQ(largura("VALOR"), unitario);
        EXPECT_EQ(largura("VALOR_TOTAL"), total);
        // With the FOB columns hidden, the sale band is exactly the unit price and the total
        // together.
        EXPECT_EQ(h.bandWidth(2), unitario + total);
        confereBandas();
        // "Local": the ordered quantity instead of "Expedir"; the first band follows.
        editor->rgTipoEstufagem->button(0)->click();
        EXPECT_FALSE(g.isColumnHidden(coluna("QUANTIDADE")));
        EXPECT_TRUE(g.isColumnHidden(coluna("LOCAL_EXPEDICAO")));
        // Swapping the two columns must not stretch the description to fill the gap; the band
        // changes its width and the column does not.
        EXPECT_EQ(largura("DESCRICAO_PRODUTO"), descricao);
        confereBandas();
    });
}

TEST_P(TelaContainerTest, TheSanitaryCertificateMaskRefusesOrNormalizesWhatIsTyped)
{
    // Turns an exception raised while a key is handled into a shown message, which is how the
    // refusals below get into script.messages().
    ui::app().setExceptionHandler([](const std::exception &e) { ui::showError(ui::exceptionMessage(e)); });
    // Marks a case whose text must be rejected; it is compared with `gravado` and is not itself a
    // value to store.
    const QString refused = QStringLiteral("(refused)");
    // A mask has three parts split by semicolons: the pattern, whether literals are saved (1) or
    // not (0), and the blank character. In the pattern, 0 is a required digit, L a required letter
    // and > turns what follows to upper case. So 1234567 under the first mask is stored as
    // 123/4567, while SP-123456 under the second loses its dash.
    const struct {
        const char *mascara;
        const char *digitado;
        QString gravado;
    } casos[] = {
        {"000\\/0000;1;_", "1234567", QStringLiteral("123/4567")},  // literals saved: laid in
        {"000\\/0000;1;_", "123/4567", QStringLiteral("123/4567")}, // typed as shown
        {"000\\/0000;1;_", "12A/4567", refused},                     // a letter where a digit goes
        {"000\\/0000;1;_", "12/45", refused},                        // required digits left empty
        {">LL-000000;0;_", "sp123456", QStringLiteral("SP123456")},     // literals not saved; upper case
        {">LL-000000;0;_", "SP-123456", QStringLiteral("SP123456")},
        {">LL-000000;0;_", "1P-123456", refused},
        {"", "livre 12/A", QStringLiteral("livre 12/A")},              // no mask: as typed
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.digitado);
        textos[QStringLiteral("MASCARA_CERTIFICADO_SANITARIO")] = QString::fromLatin1(caso.mascara);
        // Read anew for each case, because the accepted cases before it have changed the stored
        // number.
        const QVariant antes = banco(QStringLiteral("SELECT NUMERO FROM KOLVA_VEN.CONTAINER_CERTIFICADO WHERE ID_CONTAINER = 901"));
        noContainer(901, [&] {
            test::GridDriver g(*editor->grdCertificados);
            // Brings the certificates' page to the front, so the grid is visible when the keys are
            // sent to it.
            editor->pcContainer->setCurrentWidget(editor->grdCertificados->parentWidget());
            script.clear();
            const bool aceito = g.type(g.cell(0, QStringLiteral("NUMERO")), QString::fromLatin1(caso.digitado));
            if (caso.gravado == refused) {
                EXPECT_FALSE(aceito);
                ASSERT_FALSE(script.messages().empty());
                EXPECT_EQ(script.messages().back().text,
                          QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações."));
                // Gives up the rejected text. The cell editor would otherwise still hold it when
                // the helper tries to leave the screen.
                QTest::keyClick(g.editor(), Qt::Key_Escape);
                return;
            }
            EXPECT_TRUE(aceito);
            // Writes the certificate right away, so the No given on leaving does not matter to the
            // stored number.
            editor->Q_ContainerCertificado->post();
        });
        const QVariant agora = banco(QStringLiteral("SELECT NUMERO FROM KOLVA_VEN.CONTAINER_CERTIFICADO WHERE ID_CONTAINER = 901"));
        // A rejected text must leave the number from before the case in the table.
        EXPECT_EQ(agora.toString(), caso.gravado == refused ? antes.toString() : caso.gravado);
    }
    // The container number's mask, too, is the company's of each opening.
    textos[QStringLiteral("MASCARA_NUMERO_CONTAINER")] = QStringLiteral(">LLLL0000000;1;_");
    noContainer(901, [&] { EXPECT_EQ(editor->edtNumeroContainer->editMaskText(), QStringLiteral(">LLLL0000000;1;_")); });
    // A missing parameter reads as an empty text, so the next opening must clear the mask and not
    // keep the former one.
    textos.remove(QStringLiteral("MASCARA_NUMERO_CONTAINER"));
    noContainer(901, [&] { EXPECT_EQ(editor->edtNumeroContainer->editMaskText(), QString()); });
}

TEST_P(TelaContainerTest, AnOsgtLockLeavesOnlyTheLinesToLookAt)
{
    // Collects 7 buttons, menu entries and panels and then the pages from index 1 on. Page 0 holds
    // the lines and is left out because it stays usable under the lock.
    auto estados = [&] {
        std::vector<bool> e{editor->B_Grava->isEnabled(), editor->B_Novo->isEnabled(), editor->Grava1->isEnabled(),
                            editor->Novo1->isEnabled(), editor->Panel1->isEnabled(), editor->btnIncluiItem->isEnabled(),
                            editor->btnExcluiItem->isEnabled()};
        for (int i = 1; i < editor->pcContainer->count(); ++i)
            e.push_back(editor->pcContainer->widget(i)->isEnabled());
        return e;
    };
    // The size 11 stands for those 7 and 4 further pages. A page added to the editor changes the
    // size, and both comparisons fail until this is adjusted.
    const std::vector<bool> todos(11, true), nenhum(11, false);
    // Set before the editor opens, so the opening itself has to apply the lock.
    editor->defineBloqueioOsgt(true);
    noContainer(901, [&] {
        EXPECT_EQ(estados(), nenhum);
        EXPECT_FALSE(editor->edtNumeroContainer->isEnabled());
        EXPECT_FALSE(editor->btnIncluiCertificado->isEnabled());
        // The lines are still there to be looked at, and the line dialog opens.
        EXPECT_TRUE(editor->pcContainer->widget(0)->isEnabled());
        EXPECT_TRUE(editor->btnAlteraItem->isEnabled());
        EXPECT_EQ(editor->Q_ContainerProduto->recordCount(), 2);
    });
    // Container 128's negotiated exchange has no date. Unlocked and changed,
    // "Sair" asks for it; only looked at, or locked (it cannot be typed),
    // leaving is not refused for it.
    auto sai = [&](bool bloqueia, bool altera = true) {
        // Opens container 128, tries to leave and returns whether the editor stayed open and which
        // messages it showed.
        editor->defineBloqueioOsgt(bloqueia);
        EXPECT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 128));
        QStringList mensagens;
        bool ficou = false;
        script.onModal([&](QDialog &d) {
            showActive(d);
            script.clear();
            // Typing is possible only without the lock. The key goes through the widget and the
            // focus then moves on, so the number box has been left before "Sair" is clicked.
            if (altera && !bloqueia) {
                editor->edtNumeroContainer->setFocus();
                QTest::keyClick(editor->edtNumeroContainer, Qt::Key_End);
                QTest::keyClicks(editor->edtNumeroContainer, QStringLiteral("9"));
                editor->edtDataCambio->setFocus();
            }
            editor->B_Sair->click();
            // Copied at once, because the second attempt to leave could add messages that do not
            // belong to the first.
            for (const auto &m : script.messages())
                mensagens << m.text;
            ficou = editor->isVisible();
            // If the first attempt was refused, the date is supplied and the editor left with No.
            // Without this the dialog would stay open and AlteraRegistro would not return.
            if (ficou) {
                editor->edtDataCambio->setFocus();
                containers.fieldByName(QStringLiteral("DATA_TAXA_CAMBIO")).setValue(QDate(2026, 4, 29));
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        editor->AlteraRegistro(containers);
        return std::pair(ficou, mensagens);
    };
    const auto [ficouLivre, mensagensLivre] = sai(false);
    EXPECT_TRUE(ficouLivre);
    ASSERT_FALSE(mensagensLivre.isEmpty());
    // The exchange rule must be the first thing reported on leaving.
    EXPECT_TRUE(mensagensLivre.front().contains(QStringLiteral("câmbio negociado")));
    const auto [ficouTravado, mensagensTravado] = sai(true);
    EXPECT_FALSE(ficouTravado);
    EXPECT_TRUE(mensagensTravado.isEmpty());
    // Unlocked but unchanged: the same missing date no longer holds the user back.
    const auto [ficouOlhando, mensagensOlhando] = sai(false, false);
    EXPECT_FALSE(ficouOlhando);
    EXPECT_TRUE(mensagensOlhando.isEmpty()) << mensagensOlhando.join(u'|').toStdString();
    // The date put in to get out was not saved, because leaving was answered with No. The row
    // keeps its gap for the later calls of `sai`.
    EXPECT_TRUE(banco(QStringLiteral("SELECT DATA_TAXA_CAMBIO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 128")).isNull());
    // The next opening decides anew.
    editor->defineBloqueioOsgt(false);
    // Everything is enabled again in the same editor object, so the lock leaves no disabled
    // control behind.
    noContainer(901, [&] { EXPECT_EQ(estados(), todos); });
}

KOLVA_SCREENS_ON_BOTH_ENGINES(TelaContainerTest);

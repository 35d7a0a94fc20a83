// Counter-marks of an export order, from the editor's tab "Contra Marca":
// the free quantities listed, the three limits of the save with their
// messages, editing and the refusal on an order with produced boxes.
#include "ListaAcoesFixture.h"

#include "exportorders/items/AbaContraMarca.h"
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheContraMarca.h"
#include "platform/ui/DbControls.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QTabWidget>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Order 113 (company 1, market China: at most 27,000 kg) holds counter-mark 1
// "LOTE A - MARCA CLIENTE" with 600 of item 1131 and 1,200 of item 1132.
class ContraMarcaTest : public ListaAcoesTest {
protected:
    // Reads the quantity at the moment of the call, so expected values are worked out from the
    // stored order and not written as constants that the seed data could outgrow.
    double item(int id)
    {
        return banco(QStringLiteral("SELECT QUANTIDADE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = %1").arg(id)).toDouble();
    }
    // Opens the order, shows the tab and runs the action with the tab.
    void naAba(int ordem, const std::function<void(AbaContraMarca &)> &acao)
    {
        seleciona(ordem);
        // The handler is set before the click at the end because the editor is modal: the action
        // runs inside that click, and naAba returns once the editor has closed. Values a test
        // needs afterwards must be captured by reference or read from the database.
        script.onModal([&](QDialog &) {
            editor->PageControl1->setCurrentWidget(editor->tbContraMarca);
            acao(*editor->abaContraMarca);
            // Queued before the exit click, since the prompt about unsaved changes is answered
            // while that click is still running.
            script.answer(ui::Result::No);
            editor->B_Sair->click();
        });
        lista->B_Altera->click();
    }
    // The dialog of a new (or the current) counter-mark, with the action.
    void noDialogo(AbaContraMarca &aba, bool novo, const std::function<void(TF_OrdemVendaExportacaoDetalheContraMarca &)> &acao)
    {
        // The cast below is unchecked, so the next modal to open has to be the counter-mark
        // dialog. With novo false the tab's current counter-mark is opened, so a test that needs
        // another one must select its row first.
        script.onModal([&](QDialog &d) {
            showActive(d);
            acao(static_cast<TF_OrdemVendaExportacaoDetalheContraMarca &>(d));
            // A dialog that saved has closed itself. Answering No just for one still open avoids
            // leaving an unused answer behind for a later prompt, such as the editor's own.
            if (d.isVisible()) {
                script.answer(ui::Result::No); // leave without saving
                static_cast<TF_OrdemVendaExportacaoDetalheContraMarca &>(d).B_Sair->click();
            }
        });
        (novo ? aba.AddContraMarca : aba.AltContraMarca)->click();
    }
    // Types into column 4, the share column, through the grid's data model. A failed ASSERT_TRUE
    // leaves this helper alone, so the calling test carries on with the old quantity and fails
    // again further down.
    static void quantidade(TF_OrdemVendaExportacaoDetalheContraMarca &d, int linha, const QString &valor)
    {
        auto *m = d.grdItens->dataModel();
        ASSERT_TRUE(m->setData(m->index(linha, 4), valor));
    }
    static QVariant valor(TF_OrdemVendaExportacaoDetalheContraMarca &d, int linha, const char *campo)
    {
        // Rows count from 0 here and records from 1, so linha 0 reads record 1. The call also
        // moves the dialog's current record, which stays where the last read put it.
        d.Q_ContraMarcaItem->setRecNo(linha + 1);
        return d.Q_ContraMarcaItem->fieldByName(QLatin1String(campo)).value();
    }
    // Counts the counter-marks of order 113 alone. The seed has one, so 1 means that nothing was
    // added and 2 that one save went through.
    int contraMarcas() { return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA WHERE ID_ORDEM_VENDA = 113")).toInt(); }
};

} // namespace

// Counter-mark 1 already takes part of two items, so the new one must offer the remainder of those
// and the whole of the others. The save is then checked twice: in the tab, which must reload by
// itself, and in the tables.
TEST_F(ContraMarcaTest, ANewCounterMarkListsWhatTheOthersLeaveFreeAndIsSaved)
{
    naAba(113, [&](AbaContraMarca &aba) {
        EXPECT_TRUE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tbContraMarca)));
        // The tab's query has one row per item of a counter-mark, not one per counter-mark: the
        // single seeded mark gives 2 rows, and their weights 600 + 1,200 make the footer's
        // 1.800,00.
        EXPECT_EQ(aba.Q_ContraMarca->recordCount(), 2);
        EXPECT_EQ(aba.grdContraMarca->footerText(QStringLiteral("PESO")), QStringLiteral("1.800,00"));
        noDialogo(aba, true, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhes Contra Marca"));
            EXPECT_FALSE(d.edtContraMarca->isReadOnly());
            // The order's four items are listed, each ticked from the start, so a new counter-mark
            // takes everything still free unless the user unticks or lowers something.
            ASSERT_EQ(d.Q_ContraMarcaItem->recordCount(), 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(valor(d, i, "SELECIONADO").toInt(), 1) << i;
            // Free means ordered less what other counter-marks hold: 600 of item 1131 and 1,200 of
            // item 1132 are gone, while item 1133 is in no counter-mark and is offered whole.
            EXPECT_DOUBLE_EQ(valor(d, 0, "QUANTIDADE").toDouble(), item(1131) - 600);
            EXPECT_DOUBLE_EQ(valor(d, 1, "QUANTIDADE").toDouble(), item(1132) - 1200);
            EXPECT_DOUBLE_EQ(valor(d, 2, "QUANTIDADE").toDouble(), item(1133));
            EXPECT_EQ(d.grdItens->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Peso"));
            digita(d.edtContraMarca, QStringLiteral("LOTE B"));
            d.grdItens->setFocus();
            // Untick the last item: it is not saved.
            auto *m = d.grdItens->dataModel();
            // Column 0 holds the tick, and it is set through the check state role as a click would
            // do. The row stays in the list; the tick alone decides whether it is written.
            ASSERT_TRUE(m->setData(m->index(3, 0), Qt::Unchecked, Qt::CheckStateRole));
            d.B_Grava->click();
            EXPECT_FALSE(d.isVisible());
        });
        // The 2 earlier rows plus the 3 items left ticked. The tab was not reopened, so this also
        // shows that saving refreshes its query.
        EXPECT_EQ(aba.Q_ContraMarca->recordCount(), 5);
    });
    EXPECT_EQ(contraMarcas(), 2);
    // Shared tail of the three queries below. The join yields one row per saved item of LOTE B,
    // with the counter-mark's own columns repeated on each.
    const QString daNova = QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA M JOIN KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI "
                                          "ON CI.ID_ORDEM_VENDA_CONTRA_MARCA = M.ID_ORDEM_VENDA_CONTRA_MARCA WHERE M.CONTRA_MARCA = 'LOTE B'");
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) ") + daNova).toInt(), 3);
    EXPECT_DOUBLE_EQ(banco(QStringLiteral("SELECT SUM(CI.QUANTIDADE) ") + daNova).toDouble(),
                     item(1131) - 600 + item(1132) - 1200 + item(1133));
    // MAX picks one value out of the limit repeated on the three joined rows. 27,000 is the
    // market's weight limit, stored with the counter-mark when it is saved.
    EXPECT_DOUBLE_EQ(banco(QStringLiteral("SELECT MAX(M.QUANTIDADE_MAXIMA_PESO) ") + daNova).toDouble(), 27000);
}

TEST_F(ContraMarcaTest, TheGridGroupsByCounterMarkWithFootersSeenOpenOrClosed)
{
    // A second counter-mark with one item.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA, "
                                    "CONTRA_MARCA, QUANTIDADE_MAXIMA_VOLUME, QUANTIDADE_MAXIMA_PESO) VALUES (2, 113, 'LOTE C', 0, 27000)"));
    // Item row 900 is the key by which the double click further down finds its grid row.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM (ID_OV_CONTRA_MARCA_ITEM, "
                                    "ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA_ITEM, QUANTIDADE) VALUES (900, 2, 1133, 300)"));
    naAba(113, [&](AbaContraMarca &aba) {
        ui::LevelGrid &grade = *aba.grdContraMarca;
        ui::LevelGridModel &m = *grade.model();
        db::Query &q = *aba.Q_ContraMarca;
        ASSERT_EQ(q.recordCount(), 3);
        // The weight of LOTE C is summed from the query instead of being taken as 300, so the
        // footer checks do not depend on how PESO is derived from the quantity.
        double pesoC = 0;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.valueAt(r, q.fieldByName("DESC_CONTRA_MARCA").index()).toString() == "2 - LOTE C")
                pesoC += q.valueAt(r, q.fieldByName("PESO").index()).toDouble();
        // A zero would mean that no row carried the caption "2 - LOTE C", and the footer
        // comparisons below would then say nothing about that group.
        ASSERT_GT(pesoC, 0);
        // Each counter-mark's row, and right under it its footer, seen while the group is closed.
        const int peso = m.viewColumnOf(0, QStringLiteral("PESO"));
        // Flattens the top level into text, group rows by their caption and footer rows by their
        // PESO cell, so one comparison checks order, captions and sums together.
        QStringList linhas;
        for (int r = 0; r < m.rowCount(); ++r)
            linhas << (m.nodeOf(m.index(r, 0))->kind == ui::LevelGridModel::Node::Footer
                           ? QStringLiteral("rodapé ") + m.index(r, peso).data().toString()
                           : m.index(r, 0).data().toString());
        EXPECT_EQ(linhas, (QStringList{"Contra Marca: 1 - LOTE A - MARCA CLIENTE", "rodapé 1.800,00", "Contra Marca: 2 - LOTE C",
                                       "rodapé " + rtl::FormatFloat("#,###,##0.00", pesoC)}));
        // Lets pending layout work finish first, because visualRect below depends on the view's
        // current geometry.
        QApplication::processEvents();
        // Top-level rows are group, footer, group, footer, so row 2 is LOTE C and row 3 its
        // footer. The footer is a sibling of the group and not its child, which is why it has a
        // visible rectangle while the group is closed.
        EXPECT_FALSE(grade.view()->isExpanded(m.index(2, 0)));
        EXPECT_FALSE(grade.view()->visualRect(m.index(3, 0)).isEmpty());
        // The grid's own footer adds up both counter-marks although their groups are closed.
        EXPECT_DOUBLE_EQ(grade.footerValue(QStringLiteral("PESO")).toDouble(), 1800 + pesoC);
        EXPECT_EQ(grade.bandOf(QStringLiteral("VOLUME")), QStringLiteral("Quantidade"));
        // A double click on an item's row alters its counter-mark.
        QString alterada;
        // Set before the double click, which opens the dialog modally. The name is copied out
        // because the dialog is gone by the time it is compared.
        script.onModal([&](QDialog &d) {
            alterada = static_cast<TF_OrdemVendaExportacaoDetalheContraMarca &>(d).edtContraMarca->text();
            script.answer(ui::Result::No);
            static_cast<TF_OrdemVendaExportacaoDetalheContraMarca &>(d).B_Sair->click();
        });
        test::GridDriver g(grade);
        // Row 900 belongs to the second counter-mark, so getting LOTE C shows that the clicked row
        // decides which one is altered, not the first row of the query.
        g.doubleClick(g.row(0, 900, QStringLiteral("DESCRICAO_PRODUTO")));
        EXPECT_EQ(alterada, QStringLiteral("LOTE C"));
    });
}

// Each case tries to save a new counter-mark LOTE C and expects one refusal, with the dialog left
// open and nothing written. Rows with linha -1 keep the offered quantities and change the data
// instead, so that the sum of the free quantities passes the market's limit.
TEST_F(ContraMarcaTest, SavingChecksProductionTheItemAndTheMarketLimit)
{
    struct Caso {
        const char *nome;
        const char *preparo; // SQL run before the editor opens ("" for none)
        int linha;           // row whose quantity is typed (-1: none)
        const char *digitado;
        QString mensagem;
    };
    const QString produto1131 = banco(QStringLiteral("SELECT P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA_ITEM I "
                                                     "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                                     "WHERE I.ID_ORDEM_VENDA_ITEM = 1131")).toString();
    // The texts are compared whole, trailing spaces included. In "acima do item", 800 typed on top
    // of the 600 held by counter-mark 1 makes 1,400 of item 1131, more than was ordered. The loop
    // does not undo a case's SQL, so cases that change data come after those that need the seeded
    // values.
    const Caso casos[] = {
        {"quantidade zero", "", 0, "0", QStringLiteral("Atenção! É Necessário informar a quantidade!")},
        {"acima do item", "", 0, "800",
         QStringLiteral("Atenção! Peso programado nas contra marcas (LOTE C), é maior que o informado para o item da O.V, produto (")
             + produto1131 + QStringLiteral(")! ")},
        {"acima do mercado", "UPDATE KOLVA_PEC.DESTINO_ABATE SET PESO_MAXIMO_CONTRA_MARCA = 5000 WHERE ID_DESTINO_ABATE = 2", -1, "",
         QStringLiteral("Atenção! A soma do Peso dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino "
                        "2 - China, 5.000 Kg! ")},
        {"volume acima do mercado",
         "UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'U' WHERE ID_ORDEM_VENDA = 113", -1, "",
         QStringLiteral("Atenção! A soma do valume dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino "
                        "2 - China, 2200 Caixas! ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Tests the first character, so an empty string skips the SQL. After an update the order
        // list is reloaded, so that the editor opens from the changed data.
        if (*c.preparo) {
            session->execute(QString::fromUtf8(c.preparo));
            lista->Atualiza();
        }
        // Drops what the previous case left in the script; otherwise its message could be mistaken
        // for the refusal expected now.
        script.clear();
        naAba(113, [&](AbaContraMarca &aba) {
            noDialogo(aba, true, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
                digita(d.edtContraMarca, QStringLiteral("LOTE C"));
                if (c.linha >= 0)
                    quantidade(d, c.linha, QString::fromLatin1(c.digitado));
                d.B_Grava->click();
                // Guards the back() calls below, which must not run on an empty list. Inside a
                // lambda the assertion returns from the lambda alone, and noDialogo still closes
                // the dialog.
                ASSERT_FALSE(script.messages().empty());
                EXPECT_EQ(script.messages().back().text.toStdString(), c.mensagem.toStdString());
                EXPECT_EQ(script.messages().back().kind, ui::MessageKind::Error);
                EXPECT_TRUE(d.isVisible()); // the user's input stays
            });
        });
        // Still the seeded one: the refused save wrote nothing, and leaving with No did not save
        // it either.
        EXPECT_EQ(contraMarcas(), 1);
    }
}

// Two edits of the same counter-mark: the first is refused because production has programmed more
// than it keeps, the second passes once the quantity covers that amount.
TEST_F(ContraMarcaTest, EditingNamesProductionOrdersAndDropsUntickedItems)
{
    // Production orders 71 and 72 program 700 of the 600 kept of item 1131.
    session->execute(QStringLiteral("INSERT INTO KOLVA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_PRODUZIR, ID_OV_CONTRA_MARCA_ITEM) VALUES "
                                    "(71, 71, 113, NULL, 500, 500, 1), (72, 72, 113, NULL, 200, 200, 1)"));
    naAba(113, [&](AbaContraMarca &aba) {
        noDialogo(aba, false, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            // Editing lists the order's four items too, not just the two already in the
            // counter-mark, so that more can be ticked.
            ASSERT_EQ(d.Q_ContraMarcaItem->recordCount(), 4);
            // Its two products ticked with their quantities, the others unticked with what is free.
            EXPECT_EQ(valor(d, 0, "SELECIONADO").toInt(), 1);
            EXPECT_DOUBLE_EQ(valor(d, 0, "QUANTIDADE").toDouble(), 600);
            EXPECT_EQ(valor(d, 2, "SELECIONADO").toInt(), 0);
            EXPECT_DOUBLE_EQ(valor(d, 2, "QUANTIDADE").toDouble(), item(1133));
            // Unlike in a new counter-mark, where the name can be typed although every item is
            // ticked, the name of this existing one is locked while it holds ticked items.
            EXPECT_TRUE(d.edtContraMarca->isReadOnly());
            // Saved without a change: 600 is kept but 500 + 200 = 700 are programmed, so the save
            // is refused and the message names both production orders.
            d.B_Grava->click();
            EXPECT_EQ(textos().last().toStdString(),
                      QStringLiteral("Atenção! A Quantidade da Contra Marca não pode ser menor que a programada na Ordem de "
                                     "Produção (OP 71, OP 72) ! ").toStdString());
        });
        // Raised to 700 and the second product unticked.
        noDialogo(aba, false, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            // Exactly the programmed 700: the rule refuses less than that amount, so an equal
            // quantity must pass.
            quantidade(d, 0, QStringLiteral("700"));
            auto *m = d.grdItens->dataModel();
            ASSERT_TRUE(m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
            EXPECT_TRUE(d.edtContraMarca->isReadOnly()); // one still ticked
            d.B_Grava->click();
            EXPECT_FALSE(d.isVisible());
        });
    });
    // One string shows both effects: item 1131 now has 700, and item 1132 no longer has a row.
    // With a single row left, the order in which GROUP_CONCAT joins them does not matter.
    EXPECT_EQ(banco(QStringLiteral("SELECT GROUP_CONCAT(ID_ORDEM_VENDA_ITEM || ':' || QUANTIDADE) FROM "
                                   "KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM WHERE ID_ORDEM_VENDA_CONTRA_MARCA = 1")).toString(),
              QStringLiteral("1131:700"));
}

// Adding, altering and deleting each end in a message and leave the data as it was once boxes of
// the order have been produced.
TEST_F(ContraMarcaTest, AnOrderWithProducedBoxesRefusesTheThreeActions)
{
    // Box lots of production order 1 (product 9) belong to order 107.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_DESTINO_ABATE = 2 WHERE ID_ORDEM_VENDA = 107"));
    // Gives the alter and delete actions a counter-mark to work on, so that their refusal comes
    // from the produced boxes and not from an empty list.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA, "
                                    "CONTRA_MARCA) VALUES (50, 107, 'X')"));
    naAba(107, [&](AbaContraMarca &aba) {
        // No handler for a dialog is set here, because the refusal has to come before one opens.
        aba.AddContraMarca->click();
        aba.AltContraMarca->click();
        script.answer(ui::Result::Yes);
        aba.ExclContraMarca->click();
    });
    // (then the close prompt of the order the two first actions posted)
    EXPECT_EQ(textos().mid(0, 3), (QStringList{QStringLiteral("Atenção! Ordem de Venda possui itens produzidos! "),
                                     QStringLiteral("Atenção! Ordem de Venda possui itens produzidos! "),
                                     QStringLiteral("Atenção! Ordem de Venda, possui itens produzidos! ")}));
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA WHERE ID_ORDEM_VENDA = 107")).toInt(), 1);
}

TEST_F(ContraMarcaTest, DeletingACounterMarkTakesItsItems)
{
    naAba(113, [&](AbaContraMarca &aba) {
        // The answer to the delete confirmation, queued first because the prompt appears during
        // the click.
        script.answer(ui::Result::Yes);
        aba.ExclContraMarca->click();
        EXPECT_EQ(aba.Q_ContraMarca->recordCount(), 0);
    });
    EXPECT_EQ(contraMarcas(), 0);
    // Checked in the item table itself: orphaned items would not show in the tab or in the count
    // of counter-marks.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM WHERE ID_ORDEM_VENDA_CONTRA_MARCA = 1")).toInt(), 0);
}

// After adding or changing a counter-mark every group of the tab is open.
// The dialog's share column sits in the band "Quantidade" beside the unit
// type, its footer sums what the items leave free, and its shares show
// decimals only when the item current in the order's item list is sold by
// weight.
TEST_F(ContraMarcaTest, AfterSavingEveryGroupIsOpenAndTheDialogFollowsTheCurrentItemsUnit)
{
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'U' WHERE ID_ORDEM_VENDA_ITEM = 1133"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA, "
                                    "CONTRA_MARCA, QUANTIDADE_MAXIMA_VOLUME, QUANTIDADE_MAXIMA_PESO) VALUES (2, 113, 'LOTE C', 5000, 27000)"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM (ID_OV_CONTRA_MARCA_ITEM, "
                                    "ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA_ITEM, QUANTIDADE) VALUES (900, 2, 1133, 300)"));
    naAba(113, [&](AbaContraMarca &aba) {
        ui::LevelGrid &grade = *aba.grdContraMarca;
        // Returns one flag per group from top to bottom, skipping the footers that sit between
        // them. Pending events are processed first so that any expansion still under way is
        // counted.
        auto gruposAbertos = [&] {
            QApplication::processEvents();
            ui::LevelGridModel &m = *grade.model();
            QList<bool> abertos;
            for (int r = 0; r < m.rowCount(); ++r)
                if (m.nodeOf(m.index(r, 0))->kind == ui::LevelGridModel::Node::Group)
                    abertos << grade.view()->isExpanded(m.index(r, 0));
            return abertos;
        };
        EXPECT_EQ(gruposAbertos(), (QList<bool>{false, false})); // shown closed
        // The person picks an item in "Produtos", then changes a counter-mark.
        auto itemAtual = [&](int id) {
            editor->PageControl1->setCurrentWidget(editor->TabProdutos);
            ASSERT_TRUE(editor->Q_Produto->locate(QStringLiteral("ID_ORDEM_VENDA_ITEM"), id));
            editor->PageControl1->setCurrentWidget(editor->tbContraMarca);
        };
        // Finds the item's row in the query and reads the displayed text at the same row of the
        // grid, so it relies on both having the same order. An item not found gives an empty
        // string, which fails the comparison.
        auto textoDaCota = [](TF_OrdemVendaExportacaoDetalheContraMarca &d, int item) {
            auto *m = d.grdItens->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (d.Q_ContraMarcaItem->valueAt(r, d.Q_ContraMarcaItem->fieldByName("ID_ORDEM_VENDA_ITEM").index()).toInt() == item)
                    return m->index(r, 4).data().toString();
            return QString();
        };
        itemAtual(1133);
        test::GridDriver g(grade);
        // Makes LOTE C the current counter-mark, since the alter action works on the current row.
        g.click(g.row(0, 900, QStringLiteral("DESCRICAO_PRODUTO")));
        noDialogo(aba, false, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            ui::GridBandHeader &bandas = *d.grdItens->bandHeader();
            // Columns 3 and 4 share the one band, number 0; -1 means that a column stands under no
            // band.
            ASSERT_EQ(bandas.bandCount(), 1);
            EXPECT_EQ(bandas.bandCaption(0), QStringLiteral("Quantidade"));
            EXPECT_EQ(bandas.bandOfColumn(3), 0); // "Tipo"
            EXPECT_EQ(bandas.bandOfColumn(4), 0); // the share
            EXPECT_EQ(bandas.bandOfColumn(2), -1);
            EXPECT_EQ(d.grdItens->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
            EXPECT_EQ(d.grdItens->model()->columnCount(), 5);
            // The footer keeps two decimals even while a unit item is current and the shares show
            // none, so 300 appears without decimals above a total that has them.
            double livre = 0;
            for (int r = 0; r < d.Q_ContraMarcaItem->recordCount(); ++r)
                livre += d.Q_ContraMarcaItem->valueAt(r, d.Q_ContraMarcaItem->fieldByName("VOLUME").index()).toDouble();
            EXPECT_EQ(d.grdItens->footerText(4), rtl::FormatFloat(QStringLiteral("#,##0.00"), livre));
            EXPECT_EQ(textoDaCota(d, 1133), QStringLiteral("300"));
            if (qEnvironmentVariableIsSet("KEEP_PNG")) // KEEP_PNG=/tmp/x.png keeps pictures of the dialog and the tab
                d.grab().save(qEnvironmentVariable("KEEP_PNG"));
            // Nothing was changed in the dialog; the save by itself must open both groups, not
            // just that of the counter-mark edited.
            d.B_Grava->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(gruposAbertos(), (QList<bool>{true, true}));

        // With an item sold by weight current, the shares show two decimals.
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'P' WHERE ID_ORDEM_VENDA_ITEM = 1133"));
        // Closed again first, so that open groups afterwards are the work of the next save and not
        // left over from the last one.
        grade.collapseAll();
        // The current item is now 1131, while the share read below is still that of item 1133: the
        // same 300 turns from "300" into "300,00".
        itemAtual(1131);
        g.click(g.row(0, 900, QStringLiteral("DESCRICAO_PRODUTO")));
        noDialogo(aba, false, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            EXPECT_EQ(textoDaCota(d, 1133), QStringLiteral("300,00"));
            d.B_Grava->click();
        });
        EXPECT_EQ(gruposAbertos(), (QList<bool>{true, true}));
        // Adding one opens every group too.
        grade.collapseAll();
        noDialogo(aba, true, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            digita(d.edtContraMarca, QStringLiteral("LOTE D"));
            d.grdItens->setFocus();
            auto *m = d.grdItens->dataModel();
            // Starts at row 1, so the first item alone stays ticked and LOTE D takes what the
            // other counter-marks leave free of it.
            for (int r = 1; r < m->rowCount(); ++r)
                ASSERT_TRUE(m->setData(m->index(r, 0), Qt::Unchecked, Qt::CheckStateRole));
            d.B_Grava->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(gruposAbertos(), (QList<bool>{true, true, true}));
        // With KEEP_PNG=/tmp/x.png this picture goes to /tmp/x-aba.png. A value without ".png" is
        // left unchanged by the replace, and the picture then overwrites that of the dialog.
        if (qEnvironmentVariableIsSet("KEEP_PNG"))
            editor->grab().save(qEnvironmentVariable("KEEP_PNG").replace(QStringLiteral(".png"), QStringLiteral("-aba.png")));
    });
}

namespace {

// The same screens on both engines.
class ContraMarcaNosMotoresTest : public OnEngines<ContraMarcaTest> {};

} // namespace

// A new counter-mark left without its name and saved on the way out ("Sair",
// "Sim") is refused naming the name; typed, it is saved.
TEST_P(ContraMarcaNosMotoresTest, ACounterMarkWithoutANameIsNotSaved)
{
    naAba(113, [&](AbaContraMarca &aba) {
        noDialogo(aba, true, [&](TF_OrdemVendaExportacaoDetalheContraMarca &d) {
            ASSERT_GT(d.Q_ContraMarcaItem->recordCount(), 0);
            // Empties the script so that the count below covers the exit alone: the question
            // whether to save, then the refusal.
            script.clear();
            script.answer(ui::Result::Yes); // "Dados alterados": save
            d.B_Sair->click();
            EXPECT_TRUE(d.isVisible());
            const auto mensagens = script.messages();
            ASSERT_EQ(mensagens.size(), 2u);
            // Message 0 is the question and message 1 the refusal. A missing name is a warning,
            // while the limits tested above are reported as errors.
            EXPECT_EQ(mensagens[1].kind, ui::MessageKind::Warning);
            EXPECT_EQ(mensagens[1].text, QStringLiteral("ATENÇÃO: É necessário informar a Contra Marca."));
            // The focus goes to the empty name, so the user can type it at once; the dialog is
            // still open and nothing has been written.
            EXPECT_EQ(QApplication::focusWidget(), d.edtContraMarca);
            EXPECT_EQ(contraMarcas(), 1);
            if (qEnvironmentVariableIsSet("KEEP_PNG"))
                d.grab().save(qEnvironmentVariable("KEEP_PNG").replace(QStringLiteral(".png"), QStringLiteral("-cm.png")));
            // The same dialog is used again, which shows that a refused save does not block a
            // later one.
            digita(d.edtContraMarca, QStringLiteral("LOTE C"));
            d.grdItens->setFocus();
            d.B_Grava->click();
            EXPECT_FALSE(d.isVisible());
        });
    });
    EXPECT_EQ(contraMarcas(), 2);
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA WHERE ID_ORDEM_VENDA = 113 "
                                   "AND CONTRA_MARCA = 'LOTE C'"))
                  .toInt(),
              1);
}

// GoogleTest runs a TEST_P suite only where it is instantiated, so without this line the test
// above would not run on any engine.
KOLVA_SCREENS_ON_BOTH_ENGINES(ContraMarcaNosMotoresTest);

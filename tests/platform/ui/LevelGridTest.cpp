// The level grid as a person uses it: invoices, their containers and the
// containers' lines; the focused level decides what add, modify and delete
// act on; footers, group footers and detail footers read as numbers; a
// display value kept across a reload; a new record typed in a detail list's
// new-item row; bands and columns changed at run time.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/GridDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::ui;
using kolva::test::GridDriver;

namespace {

// source is built with the address of ds, so ds is declared first; members are destroyed in
// reverse order, which ends the source while its dataset still exists.
struct Table {
    db::MemTable ds;
    db::DataSource source{&ds};
    // Each row gives its values in the order of the fields. String fields get a size of 30, the
    // other types 0.
    Table(std::initializer_list<std::pair<const char *, db::FieldType>> fields,
          std::initializer_list<QVariantList> rows)
    {
        for (const auto &[name, type] : fields)
            ds.addField(QString::fromLatin1(name), type, type == db::FieldType::String ? 30 : 0);
        // The fields are defined before the open and the rows appended after it, because a
        // MemTable opens empty.
        ds.open();
        for (const QVariantList &row : rows) {
            ds.append();
            // The loop is bounded by the row, not by the field list: a shorter row leaves its last
            // fields unset, and a longer one would ask for a field that does not exist.
            for (int i = 0; i < row.size(); ++i)
                ds.field(i).setValue(row[i]);
            ds.post();
        }
        // Appending leaves the cursor on the last record. Going back to the first gives each test
        // a known start, invoice 10 in the fixture.
        ds.first();
    }
};

// The field name is read as Latin-1 and the caption as UTF-8, so a caption may hold accented
// letters. The other properties keep GridColumn's defaults until the caller changes them.
GridColumn column(const char *field, const char *caption = "")
{
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    return c;
}

struct LevelGridFixture : ::testing::Test {
    using T = db::FieldType;
    // scope takes script by reference and so must be declared after it; on destruction the scope
    // ends first, while the script still exists.
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    // The footers expected below come from these numbers: VALOR sums to 100 + 50 + 25.5 = 175.5,
    // and the two "M" invoices alone to 125.5.
    Table invoices{{{"ID_INVOICE", T::Int32}, {"NUMERO_INVOICE", T::String}, {"MODO", T::String}, {"VALOR", T::Float},
                    {"DEAD_LINE", T::Date}},
                   {{10, "INV-10", "M", 100.0, QDate(2024, 5, 1)}, {20, "INV-20", "A", 50.0, QDate()},
                    {30, "INV-30", "M", 25.5, QDate()}}};
    // Invoice 10 has two containers with 7 + 3 = 10 of VALOR_FRETE, invoice 20 has one, and
    // invoice 30 has none, which gives the tests an empty detail list.
    Table containers{{{"ID_CONTAINER", T::Int32}, {"ID_INVOICE", T::Int32}, {"NUMERO_CONTAINER", T::String},
                      {"VALOR_FRETE", T::Float}},
                     {{100, 10, "MSKU1", 7.0}, {101, 10, "MSKU2", 3.0}, {200, 20, "TGHU1", 4.0}}};
    // Container 100 holds 10 + 2.5 = 12.5 of QUANTIDADE, and container 200 has no lines.
    Table lines{{{"ID_LINHA", T::Int32}, {"ID_CONTAINER", T::Int32}, {"PRODUTO", T::String}, {"QUANTIDADE", T::Float}},
                {{1000, 100, "Picanha", 10.0}, {1001, 100, "Alcatra", 2.5}, {1010, 101, "Cupim", 4.0}}};
    // The form owns the grid and the label as child widgets, so neither is deleted by hand. It is
    // declared after the tables and so destroyed before them, and the grid never outlives its data
    // sources.
    QWidget form;
    LevelGrid *grid = new LevelGrid(&form);
    QLabel *lblTotal = new QLabel(&form);

    void SetUp() override
    {
        GridColumn valor = column("VALOR", "Valor");
        valor.footer = GridColumn::Footer::Sum;
        // This format serves the cells and the footer text alike: 1500 reads "1.500,00" and a sum
        // of 185.75 reads "185,75".
        valor.displayFormat = QStringLiteral(",0.00");
        GridColumn frete = column("VALOR_FRETE", "Frete");
        frete.footer = GridColumn::Footer::Sum;
        GridColumn quantidade = column("QUANTIDADE", "Quantidade");
        quantidade.footer = GridColumn::Footer::Sum;
        // Only the footer gets a format here. The cells have none, so a quantity of 4.0 reads "4".
        quantidade.footerFormat = QStringLiteral(",0.000");
        // This column comes first in the container level but is hidden, and the test of bands and
        // columns relies on that: NUMERO_CONTAINER must still land in view column 0.
        GridColumn idInvoice = column("ID_INVOICE");
        idInvoice.visible = false;
        // The position in this list is the level number used by all the tests: 0 invoices, 1
        // containers, 2 lines. masterField names the field that holds the key of the row one level
        // up, so container 101 with ID_INVOICE 10 hangs under invoice 10. Only level 1 has a
        // new-item row.
        grid->setLevels({
            {.source = &invoices.source,
             .columns = {column("NUMERO_INVOICE", "Invoice"), column("MODO", "Modo"), valor,
                         column("DEAD_LINE", "Dead Line")},
             .keyField = QStringLiteral("ID_INVOICE")},
            {.source = &containers.source,
             .columns = {idInvoice, column("NUMERO_CONTAINER", "No. Container"), frete},
             .keyField = QStringLiteral("ID_CONTAINER"),
             .masterField = QStringLiteral("ID_INVOICE"),
             .newItemRow = QStringLiteral("Clique aqui para incluir um novo registro")},
            {.source = &lines.source,
             .columns = {column("PRODUTO", "Produto"), quantidade},
             .keyField = QStringLiteral("ID_LINHA"),
             .masterField = QStringLiteral("ID_CONTAINER")},
        });
        // A label reads the footer sum, as screens show a total beside the grid.
        QObject::connect(grid->model(), &LevelGridModel::footersChanged, lblTotal,
                         [this] { lblTotal->setText(grid->footerText(QStringLiteral("VALOR"))); });
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        layout->addWidget(lblTotal);
        form.resize(900, 500);
        form.show();
        // Keys typed by the tests need an active window. If the wait fails, the fatal assertion
        // ends SetUp and GoogleTest skips the test body, though TearDown still runs.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // An exception that reaches the application becomes an error message, which the scripted
        // interaction records. The tick box test counts those messages to see that a refused post
        // is reported once.
        app().setExceptionHandler([](const std::exception &e) { showError(exceptionMessage(e)); });
    }
    // The handler belongs to the application object, which outlives the fixture, so each test
    // takes its own away.
    void TearDown() override { app().removeExceptionHandler(); }
    // Reads the key from the dataset's current record, so it tells where the cursor stands and not
    // what the grid displays.
    int current(db::MemTable &t, const char *key) { return t.fieldByName(QString::fromLatin1(key)).asInteger(); }
};

TEST_F(LevelGridFixture, TheFocusedLevelDecidesWhatDeleteActsOn)
{
    GridDriver g(*grid);
    // The screen's "Exclui": the focused row of the focused level goes.
    auto exclui = [&] {
        // The dataset is asked for at each call, so the same lambda deletes a container or an
        // invoice depending on the last click. A failed ASSERT here leaves only the lambda, not
        // the test.
        db::DataSet *ds = grid->focusedDataSet();
        ASSERT_NE(ds, nullptr);
        ds->deleteRecord();
    };
    g.click(g.row(0, 20));
    EXPECT_EQ(grid->focusedLevel(), 0);
    EXPECT_EQ(grid->focusedDataSet(), &invoices.ds);
    EXPECT_EQ(current(invoices.ds, "ID_INVOICE"), 20);

    // The spy starts after the first click, so it sees only the jump from level 0 to 2. That jump
    // must come as one signal carrying 2, with no stop at level 1.
    QSignalSpy levels(grid, &LevelGrid::focusedLevelChanged);
    g.click(g.row(2, 1010, "PRODUTO"));
    EXPECT_EQ(grid->focusedLevel(), 2);
    ASSERT_EQ(levels.count(), 1);
    EXPECT_EQ(levels.at(0).at(0).toInt(), 2);
    // The line and its masters are current in their datasets.
    EXPECT_EQ(current(lines.ds, "ID_LINHA"), 1010);
    EXPECT_EQ(current(containers.ds, "ID_CONTAINER"), 101);
    EXPECT_EQ(current(invoices.ds, "ID_INVOICE"), 10);
    EXPECT_EQ(g.text(g.row(2, 1010, "QUANTIDADE")), QStringLiteral("4"));

    g.click(g.row(1, 100, "NUMERO_CONTAINER"));
    EXPECT_EQ(grid->focusedLevel(), 1);
    exclui();
    EXPECT_EQ(containers.ds.recordCount(), 2);
    EXPECT_EQ(invoices.ds.recordCount(), 3);
    EXPECT_EQ(lines.ds.recordCount(), 3);
    EXPECT_FALSE(g.row(1, 100).isValid());
    EXPECT_TRUE(g.isExpanded(g.row(0, 10))); // the invoice stays open

    g.click(g.row(0, 30));
    exclui();
    EXPECT_EQ(invoices.ds.recordCount(), 2);
    EXPECT_FALSE(g.row(0, 30).isValid());
}

TEST_F(LevelGridFixture, APickListPostedAtOnceWritesTheRecordAndKeepsThePlace)
{
    GridDriver g(*grid);
    g.click(g.row(1, 101, "NUMERO_CONTAINER"));
    EXPECT_EQ(grid->focusedKey().toInt(), 101);
    // These are references into the model's own columns, so the pick list set below takes effect
    // without another call of setLevels.
    GridLevel &invoiceLevel = grid->model()->levelAt(0);
    GridColumn &modo = invoiceLevel.columns[size_t(grid->model()->columnOf(0, QStringLiteral("MODO")))];
    modo.editor = GridColumn::Editor::PickList;
    modo.pickList = {QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("R")};
    modo.postAtOnce = true;
    grid->setColumnColor(0, QStringLiteral("MODO"), QColor(Qt::lightGray));
    EXPECT_EQ(g.row(0, 30, "MODO").data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::lightGray));
    // The focus is still on container 101 of invoice 10, so choosing in invoice 30 has to move it
    // there first. postAtOnce then brings the dataset back to Browse without the row being left.
    ASSERT_TRUE(g.choose(g.row(0, 30, "MODO"), QStringLiteral("R")));
    EXPECT_EQ(invoices.ds.state(), db::DataSetState::Browse);
    // Record 2 is the third one appended, invoice 30; valueAt reads it by position, whichever
    // record is current.
    EXPECT_EQ(invoices.ds.valueAt(2, invoices.ds.fieldByName(QStringLiteral("MODO")).index()).toString(),
              QStringLiteral("R"));
    EXPECT_EQ(g.text(g.row(0, 30, "MODO")), QStringLiteral("R"));
    EXPECT_EQ(grid->focusedLevel(), 0);
    EXPECT_EQ(grid->focusedKey().toInt(), 30);
}

TEST_F(LevelGridFixture, RightOpensARowWithAllItsChildrenAndLeftClosesThem)
{
    GridDriver g(*grid);
    QTreeView &view = *grid->view();
    LevelGridModel &m = *grid->model();
    // Looks the row up by key at each call, because indexes may change when the rows are laid out
    // again.
    auto open = [&](int level, int key) { return view.isExpanded(m.indexOfRecord(level, m.recordOfKey(level, key))); };
    EXPECT_FALSE(open(0, 10));
    g.expand(g.row(0, 10));
    EXPECT_TRUE(open(0, 10));
    EXPECT_TRUE(open(1, 100));
    EXPECT_TRUE(open(1, 101));
    EXPECT_FALSE(open(0, 20));
    g.collapse(g.row(0, 10));
    // Closing the invoice closes its containers too, so they are not left marked as expanded
    // beneath a closed row.
    EXPECT_FALSE(open(0, 10));
    EXPECT_FALSE(open(1, 100));
    EXPECT_FALSE(open(1, 101));
    // What was open stays open when the rows are laid out again (a post).
    g.expand(g.row(0, 20));
    // The edit is made on invoice 10 while invoice 20 is the open one. After the post the open
    // state must still be on 20 and must not have passed to the edited row.
    invoices.ds.first();
    invoices.ds.edit();
    invoices.ds.fieldByName(QStringLiteral("MODO")).setValue(QStringLiteral("R"));
    invoices.ds.post();
    EXPECT_TRUE(open(0, 20));
    EXPECT_FALSE(open(0, 10));
}

TEST_F(LevelGridFixture, FootersOfEveryLevelFollowAnEditAsNumbers)
{
    GridDriver g(*grid);
    EXPECT_DOUBLE_EQ(g.footer("VALOR"), 175.5);
    EXPECT_EQ(lblTotal->text(), QString()); // nothing changed yet
    // The second argument is the key of the master row: invoice 10 for level 1 (7 + 3), container
    // 100 for level 2 (10 + 2.5).
    EXPECT_DOUBLE_EQ(grid->detailFooterValue(1, 10, QStringLiteral("VALOR_FRETE")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(grid->detailFooterValue(2, 100, QStringLiteral("QUANTIDADE")).toDouble(), 12.5);

    // The text is typed with a decimal comma. The record is still in Edit afterwards, yet the
    // footer already counts the new value: 100 + 60.25 + 25.5 = 185.75.
    ASSERT_TRUE(g.type(g.row(0, 20, "VALOR"), QStringLiteral("60,25")));
    EXPECT_EQ(invoices.ds.state(), db::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(g.footer("VALOR"), 185.75);
    EXPECT_EQ(lblTotal->text(), QStringLiteral("185,75"));
    ASSERT_TRUE(g.type(g.row(2, 1001, "QUANTIDADE"), QStringLiteral("7,5"))); // leaving the invoice posts it
    EXPECT_EQ(invoices.ds.state(), db::DataSetState::Browse);
    // The line's edit is not posted yet, and the sum is already 10 + 7.5; the click below posts
    // it.
    EXPECT_DOUBLE_EQ(grid->detailFooterValue(2, 100, QStringLiteral("QUANTIDADE")).toDouble(), 17.5);
    g.click(g.row(0, 10));
    EXPECT_EQ(lines.ds.state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(lines.ds.valueAt(1, 3).toDouble(), 7.5);
    EXPECT_EQ(grid->focusedLevel(), 0); // the focus is kept through the post

    // Grouped by the mode of transport: each group's footer row carries its sums.
    grid->setGroupBy({QStringLiteral("MODO")}, {QStringLiteral("Modo")});
    // The first list is left empty and VALOR stands in the second, so the sum appears in the
    // group's footer row and not on its caption row.
    grid->setGroupSummaries({}, {QStringLiteral("VALOR")});
    EXPECT_DOUBLE_EQ(grid->groupFooterValue({QStringLiteral("M")}, QStringLiteral("VALOR")).toDouble(), 125.5);
    EXPECT_DOUBLE_EQ(grid->groupFooterValue({QStringLiteral("A")}, QStringLiteral("VALOR")).toDouble(), 60.25);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Groups are ordered by their value and not by first appearance: "A" comes first although the
    // first invoice is an "M".
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Modo: A"));
    const QModelIndex modoA = grid->model()->index(0, 0);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QString()); // nothing under the caption
    // The footer is the last child row of its group, hence rowCount - 1. Column 2 is VALOR, and
    // the text follows that column's format.
    EXPECT_EQ(grid->model()->index(grid->model()->rowCount(modoA) - 1, 2, modoA).data().toString(), QStringLiteral("60,25"));
    // Invoice 30 goes from 25.5 to 30, so group "M" becomes 100 + 30 = 130 and the whole grid 100
    // + 60.25 + 30 = 190.25.
    ASSERT_TRUE(g.type(g.row(0, 30, "VALOR"), QStringLiteral("30")));
    g.click(g.row(0, 10));
    EXPECT_DOUBLE_EQ(grid->groupFooterValue({QStringLiteral("M")}, QStringLiteral("VALOR")).toDouble(), 130);
    EXPECT_DOUBLE_EQ(g.footer("VALOR"), 190.25);
    // Two grouping fields: groups inside groups.
    grid->setGroupBy({QStringLiteral("MODO"), QStringLiteral("NUMERO_INVOICE")});
    // A nested group is named by its values from the outside in; the outer value alone still gives
    // the sum of the whole "M" group.
    EXPECT_DOUBLE_EQ(grid->groupFooterValue({QStringLiteral("M"), QStringLiteral("INV-30")}, QStringLiteral("VALOR")).toDouble(),
                     30);
    EXPECT_DOUBLE_EQ(grid->groupFooterValue({QStringLiteral("M")}, QStringLiteral("VALOR")).toDouble(), 130);
    const QModelIndex modoM = grid->model()->index(1, 0);
    EXPECT_EQ(grid->model()->rowCount(modoM), 3); // two invoices' groups and the footer
    // No captions were passed this time, so the group row shows the field name before the value.
    EXPECT_EQ(grid->model()->index(0, 0, modoM).data().toString(), QStringLiteral("NUMERO_INVOICE: INV-10"));
}

TEST_F(LevelGridFixture, ADisplayValueStaysWithItsRecordAcrossAReload)
{
    GridDriver g(*grid);
    // The display value replaces the field's value in the cell and in the sum, 100 + 1500 + 25.5 =
    // 1625.5, while the record keeps its 50.
    grid->setDisplayValue(0, 20, QStringLiteral("VALOR"), 1500.0);
    EXPECT_EQ(g.text(g.row(0, 20, "VALOR")), QStringLiteral("1.500,00"));
    EXPECT_DOUBLE_EQ(grid->displayValue(0, 20, QStringLiteral("VALOR")).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(g.footer("VALOR"), 1625.5);
    EXPECT_EQ(lblTotal->text(), QStringLiteral("1.625,50"));
    // The dataset is read again (another order of its rows): the value follows its key.
    invoices.ds.first();
    // Invoice 10 is deleted, and the close drops the remaining rows. Invoice 20 comes back as the
    // only record, so a value remembered by its old row position would not be found.
    invoices.ds.deleteRecord();
    invoices.ds.close();
    invoices.ds.open();
    EXPECT_FALSE(g.row(0, 20).isValid()); // a MemTable opens empty
    invoices.ds.append();
    invoices.ds.fieldByName(QStringLiteral("ID_INVOICE")).setValue(20);
    invoices.ds.fieldByName(QStringLiteral("VALOR")).setValue(50.0);
    invoices.ds.post();
    EXPECT_EQ(g.text(g.row(0, 20, "VALOR")), QStringLiteral("1.500,00"));
    EXPECT_DOUBLE_EQ(invoices.ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 50); // the data are untouched
    grid->clearDisplayValues();
    EXPECT_EQ(g.text(g.row(0, 20, "VALOR")), QStringLiteral("50,00"));
}

TEST_F(LevelGridFixture, TypingInADetailListsNewItemRowAddsARecordToItsMaster)
{
    GridDriver g(*grid);
    // Level 1 has one new-item row per master; this is the one in the container list of invoice
    // 20.
    const QModelIndex newItem = g.newItemRow(1, 20, "NUMERO_CONTAINER");
    ASSERT_TRUE(newItem.isValid());
    EXPECT_EQ(newItem.siblingAtColumn(0).data().toString(), QStringLiteral("Clique aqui para incluir um novo registro"));
    ASSERT_TRUE(g.type(newItem, QStringLiteral("CAIU9")));
    EXPECT_EQ(containers.ds.state(), db::DataSetState::Insert);
    EXPECT_EQ(grid->focusedLevel(), 1);
    EXPECT_EQ(current(invoices.ds, "ID_INVOICE"), 20);
    EXPECT_EQ(current(containers.ds, "ID_INVOICE"), 20); // linked to its master
    // Until the post, the typed text is read from the new-item row itself, and the next value goes
    // into the same record. That is why the count ends at 4 and not 5.
    EXPECT_EQ(g.text(g.newItemRow(1, 20, "NUMERO_CONTAINER")), QStringLiteral("CAIU9"));
    ASSERT_TRUE(g.type(g.newItemRow(1, 20, "VALOR_FRETE"), QStringLiteral("2,5")));
    containers.ds.fieldByName(QStringLiteral("ID_CONTAINER")).setValue(201); // the screen's key, as onNewRecord would
    g.click(g.row(0, 10)); // leaving the row posts it
    EXPECT_EQ(containers.ds.state(), db::DataSetState::Browse);
    ASSERT_EQ(containers.ds.recordCount(), 4);
    EXPECT_EQ(g.text(g.row(1, 201, "NUMERO_CONTAINER")), QStringLiteral("CAIU9"));
    EXPECT_EQ(g.row(1, 201).parent().siblingAtColumn(0), g.row(0, 20).siblingAtColumn(0));
    // The new container's 2.5 joins the 4 that invoice 20 already had.
    EXPECT_DOUBLE_EQ(grid->detailFooterValue(1, 20, QStringLiteral("VALOR_FRETE")).toDouble(), 6.5);

    // Esc drops a record begun in the new-item row.
    ASSERT_TRUE(g.type(g.newItemRow(1, 30, "NUMERO_CONTAINER"), QStringLiteral("XX")));
    g.press(Qt::Key_Escape);
    EXPECT_EQ(containers.ds.state(), db::DataSetState::Browse);
    EXPECT_EQ(containers.ds.recordCount(), 4);
}

TEST_F(LevelGridFixture, BandsAndColumnsChangedAtRunTime)
{
    GridDriver g(*grid);
    // DEAD_LINE is in neither band. The spy below is made after this call, so it counts only the
    // resets caused by the column setters.
    grid->setBands({{QStringLiteral("Embarque"), {QStringLiteral("NUMERO_INVOICE"), QStringLiteral("MODO")}},
                    {QStringLiteral("Valores"), {QStringLiteral("VALOR")}}});
    EXPECT_EQ(grid->bandOf(QStringLiteral("MODO")), QStringLiteral("Embarque"));
    EXPECT_TRUE(grid->findChild<QWidget *>(QStringLiteral("Bands"))->isVisible());
    g.click(g.row(1, 101, "NUMERO_CONTAINER"));
    // A model reset makes a Qt view drop its current index and expanded rows, so the four column
    // changes below must get by without one.
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    grid->setColumnCaption(0, QStringLiteral("NUMERO_INVOICE"), QStringLiteral("Fatura"));
    grid->setColumnFormat(0, QStringLiteral("VALOR"), QStringLiteral(",0.000"));
    grid->setColumnVisible(0, QStringLiteral("DEAD_LINE"), false);
    grid->setColumnReadOnly(1, QStringLiteral("NUMERO_CONTAINER"), true);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fatura"));
    EXPECT_EQ(g.text(g.row(0, 10, "VALOR")), QStringLiteral("100,000"));
    // Column 3 is DEAD_LINE in the order given to setLevels.
    EXPECT_TRUE(grid->view()->isColumnHidden(3));
    EXPECT_FALSE(g.row(1, 101, "NUMERO_CONTAINER").flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid->focusedLevel(), 1); // the person's place is kept
    EXPECT_EQ(current(containers.ds, "ID_CONTAINER"), 101);
    // The container level lays its visible columns over the shown columns:
    // its hidden key takes no place.
    EXPECT_EQ(grid->model()->viewColumnOf(1, QStringLiteral("NUMERO_CONTAINER")), 0);
    EXPECT_EQ(grid->model()->viewColumnOf(1, QStringLiteral("VALOR_FRETE")), 1);
    // With column 0 hidden, the columns still shown start at 1, and the container's first visible
    // column moves there with them.
    grid->setColumnVisible(0, QStringLiteral("NUMERO_INVOICE"), false);
    EXPECT_EQ(grid->model()->viewColumnOf(1, QStringLiteral("NUMERO_CONTAINER")), 1);
    EXPECT_EQ(g.text(g.row(1, 101, "NUMERO_CONTAINER")), QStringLiteral("MSKU2"));
}

TEST_F(LevelGridFixture, ClickingATickBoxMakesItsRowTheCurrentOne)
{
    // Documents to send under their invoices, each with a tick box: a click
    // on the box of another row ticks it and that row becomes current, as
    // in the flat grid.
    Table envio{{{"ID_INVOICE", T::Int32}, {"NUMERO_INVOICE", T::String}, {"ENVIAR", T::Int32}},
                {{10, "INV-10", 0}, {20, "INV-20", 1}, {30, "INV-30", 0}}};
    // Invoice 20 and document 3 start ticked, so a click on either must untick it.
    Table documentos{{{"ID_DOC", T::Int32}, {"ID_INVOICE", T::Int32}, {"DESCRICAO", T::String}, {"ENVIAR", T::Int32}},
                     {{1, 10, "Packing List", 0}, {2, 10, "Commercial Invoice", 0}, {3, 20, "Certificado", 1}}};
    QWidget tela;
    auto *lista = new LevelGrid(&tela);
    (new QVBoxLayout(&tela))->addWidget(lista);
    GridColumn marca = column("ENVIAR", "Enviar");
    marca.checkBox = true;
    // Both levels share the tick box but differ in posting: a document's tick is posted at once,
    // an invoice's waits until its row is left.
    GridColumn marcaAtOnce = marca;
    marcaAtOnce.postAtOnce = true;
    lista->setLevels({
        {.source = &envio.source, .columns = {column("NUMERO_INVOICE", "Invoice"), marca},
         .keyField = QStringLiteral("ID_INVOICE")},
        {.source = &documentos.source, .columns = {column("DESCRICAO", "Documento"), marcaAtOnce},
         .keyField = QStringLiteral("ID_DOC"), .masterField = QStringLiteral("ID_INVOICE")},
    });
    tela.resize(700, 400);
    tela.show();
    QApplication::setActiveWindow(&tela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));

    GridDriver g(*lista);
    g.click(g.row(0, 20, "NUMERO_INVOICE"));
    ASSERT_EQ(lista->focusedKey().toInt(), 20);
    struct Case {
        int level;
        int key;
        bool checkedAfter;
    };
    // The order matters, since each case starts from the focus and the ticks left by the one
    // before.
    const Case cases[] = {
        {0, 30, true},  // another invoice, from an invoice
        {1, 2, true},   // a document of another invoice: its level and its master follow
        {1, 1, true},   // another document of the same invoice
        {0, 10, true},  // back to the top level
        {0, 20, false}, // an invoice ticked before is unticked
        {1, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1, key %2").arg(c.level).arg(c.key).toStdString());
        const QModelIndex box = g.row(c.level, c.key, "ENVIAR");
        g.clickBox(box);
        // The row is looked up again after the click, because a post may lay the rows out anew and
        // leave the earlier index stale.
        EXPECT_EQ(g.isChecked(g.row(c.level, c.key, "ENVIAR")), c.checkedAfter);
        EXPECT_EQ(lista->focusedLevel(), c.level);
        EXPECT_EQ(lista->focusedKey().toInt(), c.key);
        const QModelIndex currentRow = lista->view()->currentIndex();
        EXPECT_EQ(currentRow.siblingAtColumn(0), g.row(c.level, c.key));
        EXPECT_TRUE(lista->view()->selectionModel()->isRowSelected(currentRow.row(), currentRow.parent()));
        // The record must be current in the dataset as well as in the view, so the cursor of the
        // clicked level's dataset is compared too.
        db::MemTable &ds = c.level == 0 ? envio.ds : documentos.ds;
        EXPECT_EQ(ds.fieldByName(QString::fromLatin1(c.level == 0 ? "ID_INVOICE" : "ID_DOC")).asInteger(), c.key);
    }
    // The documents' ticks were posted at once; the last invoice tick is
    // posted when its row is left.
    EXPECT_EQ(documentos.ds.state(), db::DataSetState::Browse);
    const int enviar = documentos.ds.fieldByName(QStringLiteral("ENVIAR")).index();
    EXPECT_EQ(documentos.ds.valueAt(0, enviar).toInt(), 1);
    EXPECT_EQ(documentos.ds.valueAt(1, enviar).toInt(), 1);
    EXPECT_EQ(documentos.ds.valueAt(2, enviar).toInt(), 0);
    const int enviarInvoice = envio.ds.fieldByName(QStringLiteral("ENVIAR")).index();
    EXPECT_EQ(envio.ds.valueAt(0, enviarInvoice).toInt(), 1);
    EXPECT_EQ(envio.ds.valueAt(1, enviarInvoice).toInt(), 0);
    EXPECT_EQ(envio.ds.valueAt(2, enviarInvoice).toInt(), 1);

    // A row whose edit cannot be posted keeps the person: the box clicked
    // elsewhere is not ticked and the refusal is shown once.
    g.clickBox(g.row(0, 30, "ENVIAR"));
    // The refusal below needs an invoice edit still pending, which this click leaves because the
    // invoice column does not post at once.
    ASSERT_EQ(envio.ds.state(), db::DataSetState::Edit);
    // Clicking a document makes the grid post the invoice first. This hook throws, so the focus
    // has to stay on invoice 30.
    envio.ds.beforePost = [](db::DataSet &) { throw std::runtime_error("Invoice bloqueada para envio."); };
    g.clickBox(g.row(1, 1, "ENVIAR"));
    EXPECT_EQ(lista->focusedLevel(), 0);
    EXPECT_EQ(lista->focusedKey().toInt(), 30);
    // Document 1 was already ticked in the loop above, so had the refused click gone through, the
    // box would now be empty.
    EXPECT_TRUE(g.isChecked(g.row(1, 1, "ENVIAR")));
    EXPECT_EQ(documentos.ds.valueAt(0, enviar).toInt(), 1);
    ASSERT_EQ(script.messages().size(), size_t(1));
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("Invoice bloqueada para envio."));
    // The hook is removed before the pending edit is cancelled, so no later post can run into it.
    envio.ds.beforePost = nullptr;
    envio.ds.cancel();
}

} // namespace

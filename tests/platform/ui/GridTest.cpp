// The data grid as a person uses it: cells typed in through their editors,
// refused values kept in edit, a search on F3, the new-item row, footers read
// as numbers, display values kept per record, columns changed at run time.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/GridDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::ui;
using kolva::test::GridDriver;

namespace {

// Puts a grid over a four-record table in memory and works it through its editors, keys and
// clicks, then checks the model, the dataset and the messages shown. Tests that act as a person
// set the data source, show the form and only then make a GridDriver, since focus and editors need
// an active window. Grid rows count from 0 and recNo() from 1, so row 2 is record 3. Numbers are
// typed and shown with a decimal comma.
struct GridFixture : ::testing::Test {
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    db::MemTable ds;
    db::DataSource source{&ds};
    QWidget form;
    DbGrid *grid = new DbGrid(&form);
    QString handled;

    void SetUp() override
    {
        ds.addField(QStringLiteral("ID"), db::FieldType::Int32);
        ds.addField(QStringLiteral("NOME"), db::FieldType::String, 40);
        ds.addField(QStringLiteral("VALOR"), db::FieldType::Float);
        ds.addField(QStringLiteral("TIPO"), db::FieldType::String, 1);
        ds.addField(QStringLiteral("EMISSAO"), db::FieldType::Date);
        ds.addField(QStringLiteral("OBS"), db::FieldType::Memo);
        ds.addField(QStringLiteral("ATIVO"), db::FieldType::String, 1);
        ds.open();
        // The expected footers come from these values: sum 43.5, smallest 5, largest 20.25, count
        // 4. Changing a row here changes the numbers in many tests.
        const struct { int id; const char *nome; double valor; const char *tipo; } rows[] = {
            {1, "Alcatra", 10.5, "E"}, {2, "Picanha", 20.25, "I"}, {3, "Fraldinha", 5, "E"}, {4, "Maminha", 7.75, "I"}};
        for (const auto &r : rows) {
            ds.append();
            ds.fieldByName(QStringLiteral("ID")).setValue(r.id);
            ds.fieldByName(QStringLiteral("NOME")).setValue(QString::fromUtf8(r.nome));
            ds.fieldByName(QStringLiteral("VALOR")).setValue(r.valor);
            ds.fieldByName(QStringLiteral("TIPO")).setValue(QString::fromLatin1(r.tipo));
            ds.fieldByName(QStringLiteral("ATIVO")).setValue(QStringLiteral("N"));
            ds.post();
        }
        ds.first();
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        form.resize(900, 400);
        // An exception that reaches the application leaves its text in handled and is also shown,
        // so it counts among the script's messages beside those the tests' own rules show.
        app().setExceptionHandler([this](const std::exception &e) {
            handled = exceptionMessage(e);
            showError(handled);
        });
    }
    // The handler holds this fixture's pointer, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { app().removeExceptionHandler(); }

    static GridColumn column(const char *field, GridColumn::Editor editor = GridColumn::Editor::Text)
    {
        GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.editor = editor;
        return c;
    }
    void show()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Reads the current record, not a given row, so the result depends on where the last click or
    // edit left the dataset.
    QString field(const char *name) { return ds.fieldByName(QString::fromLatin1(name)).asString(); }
};

TEST_F(GridFixture, FootersAreNumbersAndAPostRepaintsOnlyItsRow)
{
    GridColumn valor = column("VALOR", GridColumn::Editor::Number);
    valor.footer = GridColumn::Footer::Sum;
    GridColumn menor = column("VALOR"), maior = column("VALOR"), conta = column("ID");
    menor.footer = GridColumn::Footer::Min;
    maior.footer = GridColumn::Footer::Max;
    conta.footer = GridColumn::Footer::Count;
    DataSetModel *m = grid->setDataSource(&source, {column("NOME"), valor, menor, maior, conta});
    show();
    GridDriver g(*grid);
    EXPECT_DOUBLE_EQ(grid->footerValue(1).toDouble(), 43.5);
    EXPECT_EQ(grid->footerText(1), QStringLiteral("43,50"));
    EXPECT_DOUBLE_EQ(grid->footerValue(2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(grid->footerValue(3).toDouble(), 20.25);
    EXPECT_EQ(grid->footerValue(4).toInt(), 4);

    // The spy starts after the grid is set up and shown, so only resets caused by the edit and the
    // post are counted.
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    std::set<int> repainted;
    // One signal can cover a block of rows, so each row from the first to the last is noted; the
    // set drops repeats from the several changes of one edit.
    QObject::connect(m, &QAbstractItemModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &b) {
        for (int r = a.row(); r <= b.row(); ++r)
            repainted.insert(r);
    });
    ASSERT_TRUE(g.type(g.cell(1, "VALOR"), QStringLiteral("100,5")));
    EXPECT_EQ(ds.state(), db::DataSetState::Edit);
    // 43.5 - 20.25 + 100.5 = 123.75, while the record is still in edit and nothing has been
    // posted.
    EXPECT_DOUBLE_EQ(grid->footerValue(1).toDouble(), 123.75); // the typed value counts at once
    g.click(g.cell(3, "NOME")); // leaving the row posts it
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(g.text(g.cell(1, "VALOR")), QStringLiteral("100,5"));
    EXPECT_DOUBLE_EQ(g.footer("VALOR"), 123.75);
    EXPECT_DOUBLE_EQ(grid->footerValue(3).toDouble(), 100.5);
    EXPECT_EQ(resets.count(), 0);
    // Row 1 is the edited one. A post that announced the whole grid as changed would put rows 0 to
    // 3 in the set.
    EXPECT_EQ(repainted, std::set<int>{1});
}

TEST_F(GridFixture, AFooterCanTotalAnotherFieldThanItsColumns)
{
    // Under "ID": the sum of VALOR (not of the ids, 10); under "NOME": the
    // largest VALOR. VALOR itself is not a column.
    GridColumn id = column("ID"), nome = column("NOME");
    id.footer = GridColumn::Footer::Sum;
    id.footerFieldName = QStringLiteral("VALOR");
    nome.footer = GridColumn::Footer::Max;
    nome.footerFieldName = QStringLiteral("VALOR");
    DataSetModel *m = grid->setDataSource(&source, {id, nome, column("TIPO")});
    // Display values are kept by record key, so the key field must be named before
    // setDisplayValue() below.
    m->setKeyFieldName(QStringLiteral("ID"));
    EXPECT_EQ(grid->footerText(0), QStringLiteral("43,50"));
    EXPECT_DOUBLE_EQ(grid->footerValue(1).toDouble(), 20.25);
    // A changed record and a display value of the other field count.
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("VALOR")).setValue(100.5);
    ds.post();
    // 43.5 - 10.5 + 100.5 = 133.5: the total follows a field that has no column of its own.
    EXPECT_DOUBLE_EQ(grid->footerValue(0).toDouble(), 133.5);
    m->setDisplayValue(2, QStringLiteral("VALOR"), 1000.0); // record 3, 5.00
    // The display value stands in for the stored one in the total: 133.5 - 5 + 1000 = 1128.5.
    EXPECT_DOUBLE_EQ(grid->footerValue(0).toDouble(), 1128.5);
    EXPECT_DOUBLE_EQ(grid->footerValue(1).toDouble(), 1000);
}

TEST_F(GridFixture, DisplayValuesStayWithTheirRecordAcrossAReload)
{
    GridColumn valor = column("VALOR");
    valor.displayFormat = QStringLiteral(",0.00");
    valor.footer = GridColumn::Footer::Sum;
    DataSetModel *m = grid->setDataSource(&source, {column("ID"), valor});
    // Without a key field there is nothing to tie the value to a record, so the call must throw
    // rather than tie it to a row number.
    EXPECT_THROW(m->setDisplayValue(1, QStringLiteral("VALOR"), 1), std::runtime_error); // no key field
    m->setKeyFieldName(QStringLiteral("ID"));
    m->setDisplayValue(1, QStringLiteral("VALOR"), 1000.0); // record 2
    // The column's format applies to display values too: the comma asks for thousands separators
    // and 0.00 for two decimals, so 1000 reads 1.000,00.
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("1.000,00"));
    // 43.5 - 20.25 + 1000 = 1023.25.
    EXPECT_DOUBLE_EQ(grid->footerValue(1).toDouble(), 1023.25);
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 10.5); // the data are untouched

    // Record 1 goes away: record 2 moves up a row and keeps its value.
    ds.first();
    ds.deleteRecord();
    // After the reload record 2 is on row 0 and record 3 on row 1. A value kept by row would now
    // show on record 3, which must read its own 5,00.
    m->reload();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("2"));
    EXPECT_EQ(m->displayValue(0, QStringLiteral("VALOR")).toDouble(), 1000.0);
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), QStringLiteral("5,00"));
    m->clearDisplayValues();
    // With the display values cleared, record 2 shows its stored 20.25 again.
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("20,25"));
}

TEST_F(GridFixture, ACellsTextColourFollowsItsValueAndItsDisplayValue)
{
    GridColumn valor = column("VALOR");
    // An invalid QColor means no colour of its own: the model then returns nothing for the role
    // and the view uses its palette.
    valor.textColor = [](const QVariant &v) { return v.toDouble() > 10 ? QColor(Qt::red) : QColor(); };
    DataSetModel *m = grid->setDataSource(&source, {column("ID"), valor});
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)); // 10.5
    EXPECT_FALSE(m->data(m->index(2, 1), Qt::ForegroundRole).isValid());                     // 5
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::ForegroundRole).isValid());                     // no rule
    m->setKeyFieldName(QStringLiteral("ID"));
    m->setDisplayValue(2, QStringLiteral("VALOR"), 50.0);
    // Record 3 stores 5, which the rule leaves plain; the display value 50 turns it red, so the
    // rule is given what the cell shows.
    EXPECT_EQ(m->data(m->index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(GridFixture, ColumnsSetUpFromTheResultSetAndChangedWithoutAReset)
{
    const std::vector<GridColumn> columns = columnsOf(ds);
    // One column for each of the seven fields, in the order they were added: index 2 is VALOR,
    // index 4 EMISSAO. The editor follows the field's type.
    ASSERT_EQ(columns.size(), size_t(7));
    EXPECT_EQ(columns[2].fieldName, QStringLiteral("VALOR"));
    EXPECT_EQ(columns[2].editor, GridColumn::Editor::Number);
    EXPECT_EQ(columns[4].editor, GridColumn::Editor::Date);
    DataSetModel *m = grid->setDataSource(&source, columns);
    show();
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    // The current cell is set before the columns change, so the check at the end can tell whether
    // the changes moved it.
    grid->setCurrentIndex(m->index(2, 1));
    m->setColumnCaption(2, QStringLiteral("Valor R$"));
    m->setColumnFormat(2, QStringLiteral(",0.000"));
    grid->setColumnVisible(3, false);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor R$"));
    // The new format has three decimals, so 20.25 reads 20,250 at once, with no new
    // setDataSource() call.
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), QStringLiteral("20,250"));
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grid->currentIndex().row(), 2); // the person's place is kept
}

TEST_F(GridFixture, EachEditorWritesWhatIsTyped)
{
    db::MemTable tipos;
    tipos.addField(QStringLiteral("CODIGO"), db::FieldType::String, 1);
    tipos.addField(QStringLiteral("DESCRICAO"), db::FieldType::String, 20);
    tipos.open();
    // The description has accented letters and is decoded as UTF-8; the one-letter key is plain
    // ASCII.
    for (auto [k, d] : {std::pair{"E", "Exportação"}, std::pair{"I", "Interno"}}) {
        tipos.append();
        tipos.fieldByName(QStringLiteral("CODIGO")).setValue(QString::fromLatin1(k));
        tipos.fieldByName(QStringLiteral("DESCRICAO")).setValue(QString::fromUtf8(d));
        tipos.post();
    }
    // A lookup cell shows the description from the list but stores the key: choosing Exportação
    // writes E.
    GridColumn tipo = column("TIPO", GridColumn::Editor::Lookup);
    tipo.listSource = &tipos;
    tipo.listKeyField = QStringLiteral("CODIGO");
    tipo.listField = QStringLiteral("DESCRICAO");
    GridColumn nome = column("NOME", GridColumn::Editor::PickList);
    // Editable means a text outside the list is accepted too, which typing Cupim below depends on.
    nome.pickListEditable = true;
    nome.listSource = &ds; // the names already used
    nome.listField = QStringLiteral("NOME");
    int popups = 0;
    nome.onPopup = [&] { ++popups; };
    GridColumn obs = column("OBS", GridColumn::Editor::Memo);
    GridColumn ativo = column("ATIVO");
    ativo.checkBox = true;
    ativo.valueChecked = QStringLiteral("S");
    ativo.valueUnchecked = QStringLiteral("N");
    grid->setDataSource(
        &source, {column("ID"), nome, column("VALOR", GridColumn::Editor::Number), tipo,
                  column("EMISSAO", GridColumn::Editor::Date), obs, ativo});
    show();
    GridDriver g(*grid);

    EXPECT_EQ(g.text(g.cell(1, "TIPO")), QStringLiteral("Interno"));
    ASSERT_TRUE(g.choose(g.cell(1, "TIPO"), QStringLiteral("Exportação")));
    EXPECT_EQ(field("TIPO"), QStringLiteral("E"));
    EXPECT_EQ(g.text(g.cell(1, "TIPO")), QStringLiteral("Exportação"));

    // The list comes from the dataset being edited, in record order. Reading it must not move the
    // current record; the recNo() check at the end holds it to that.
    EXPECT_EQ(g.listOf(g.cell(1, "NOME")),
              (QStringList{"Alcatra", "Picanha", "Fraldinha", "Maminha"}));
    ASSERT_TRUE(g.type(g.cell(1, "NOME"), QStringLiteral("Cupim")));
    EXPECT_EQ(field("NOME"), QStringLiteral("Cupim"));
    // NOME has been used twice so far, once to read its list and once to type in it.
    EXPECT_EQ(popups, 2);

    ASSERT_TRUE(g.type(g.cell(1, "VALOR"), QStringLiteral("1234,56")));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 1234.56);
    ASSERT_TRUE(g.type(g.cell(1, "EMISSAO"), QStringLiteral("05/03/2024")));
    // The day comes first: 05/03/2024 is 5 March, not 3 May.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("EMISSAO")).asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(g.text(g.cell(1, "EMISSAO")), QStringLiteral("05/03/2024"));
    // Digits alone: the slashes come by themselves, as in the date edit.
    ASSERT_TRUE(g.type(g.cell(1, "EMISSAO"), QStringLiteral("15032027")));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("EMISSAO")).asDate(), QDate(2027, 3, 15));
    ASSERT_TRUE(g.type(g.cell(1, "OBS"), QStringLiteral("Entrega no porto")));
    EXPECT_EQ(field("OBS"), QStringLiteral("Entrega no porto"));
    g.tick(g.cell(1, "ATIVO"));
    EXPECT_EQ(field("ATIVO"), QStringLiteral("S"));
    EXPECT_TRUE(g.isChecked(g.cell(1, "ATIVO")));
    // Every edit was on row 1, so the dataset must still be on record 2, with no value refused on
    // the way.
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(GridFixture, ARefusedValueShowsItsMessageAndKeepsTheCellInEdit)
{
    GridColumn valor = column("VALOR", GridColumn::Editor::Number);
    // The rule gets the typed value before it is written. It shows its own warning and throws
    // SilentAbort, which stops the write without a second message: hence exactly one message after
    // -3.
    valor.validate = [](const QVariant &v) {
        if (v.toString().startsWith(u'-')) {
            showWarning(QStringLiteral("O valor não pode ser negativo!"));
            throw rtl::SilentAbort();
        }
    };
    DataSetModel *m = grid->setDataSource(&source, {column("NOME"), valor});
    show();
    GridDriver g(*grid);

    EXPECT_FALSE(g.type(g.cell(2, "VALOR"), QStringLiteral("-3")));
    ASSERT_EQ(script.messages().size(), size_t(1));
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("O valor não pode ser negativo!"));
    // The editor must still be open with the refused text in it, so the person can correct it
    // instead of typing it again.
    auto *editor = qobject_cast<QLineEdit *>(g.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("-3"));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 5); // nothing written

    // A text the field cannot read: the field's own message, still in edit.
    EXPECT_FALSE(g.typeInEditor(QStringLiteral("abc")));
    EXPECT_EQ(script.messages().size(), size_t(2));
    // This refusal comes from the field and not from the rule, so it arrives as an ordinary
    // exception through the fixture's handler, and its text names the bad input.
    EXPECT_TRUE(handled.contains(QStringLiteral("abc"))) << handled.toStdString();
    ASSERT_NE(qobject_cast<QLineEdit *>(g.editor()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(g.editor())->text(), QStringLiteral("abc"));

    // A good value is taken.
    EXPECT_TRUE(g.typeInEditor(QStringLiteral("6,5")));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), 6.5);
    EXPECT_EQ(m->data(m->index(2, 1)).toString(), QStringLiteral("6,5"));
}

TEST_F(GridFixture, F3RunsTheCellsSearchOnItsRow)
{
    GridColumn nome = column("NOME", GridColumn::Editor::Button);
    int searches = 0;
    // The handler puts the record in edit before writing, as setValue() needs, and adds recNo() to
    // the text so the checks can tell which row the search ran on.
    nome.onButton = [&] {
        ++searches;
        ds.edit();
        ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Escolhido %1").arg(ds.recNo()));
    };
    grid->setDataSource(&source, {column("ID"), nome});
    show();
    GridDriver g(*grid);
    g.search(g.cell(2, "NOME"));
    EXPECT_EQ(searches, 1);
    // Row 2 is record 3: the search must run after the dataset has moved to the cell's row.
    EXPECT_EQ(field("NOME"), QStringLiteral("Escolhido 3"));
    // The button beside the editor does the same; a typed code is written as typed.
    ASSERT_TRUE(g.type(g.cell(2, "NOME"), QStringLiteral("Cupim")));
    // Typing writes the text and runs no search; the counter, which is 2 only after the button's
    // click, confirms it.
    EXPECT_EQ(field("NOME"), QStringLiteral("Cupim"));
    g.click(g.cell(0, "NOME"));
    g.press(Qt::Key_F2);
    ASSERT_NE(g.editor(), nullptr);
    // The edit and its button are siblings in one cell widget, so the button is looked up from the
    // edit's parent by its object name.
    auto *button = g.editor()->parentWidget()->findChild<QToolButton *>(QStringLiteral("CellButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(field("NOME"), QStringLiteral("Escolhido 1"));
    // A read-only grid runs no search.
    grid->setReadOnly(true);
    g.search(g.cell(1, "NOME"));
    // The count stays at 2 because F3 on a read-only grid must not reach the handler, which would
    // put the record in edit.
    EXPECT_EQ(searches, 2);
}

TEST_F(GridFixture, ACodeTypedInASearchCellIsTakenWhenTheFocusLeavesForAnotherControl)
{
    // A form whose Enter moves on (or a click elsewhere): the cell is left
    // from the edit beside its button, and what was typed is kept.
    auto *outro = new QLineEdit(&form);
    form.layout()->addWidget(outro);
    GridColumn nome = column("NOME", GridColumn::Editor::Button);
    // The search does nothing here, so a changed NOME can only come from the typed text.
    nome.onButton = [] {};
    grid->setDataSource(&source, {column("ID"), nome});
    show();
    GridDriver g(*grid);
    g.click(g.cell(1, "NOME"));
    g.press(Qt::Key_F2);
    ASSERT_NE(g.editor(), nullptr);
    // The keys go straight to the edit with no Enter or Tab after them, so nothing but the loss of
    // focus can commit the text.
    QTest::keyClicks(g.editor(), QStringLiteral("Cupim"));
    outro->setFocus();
    // Lets the work queued by the focus change run before the editor is checked to be gone.
    QApplication::processEvents();
    EXPECT_EQ(g.editor(), nullptr);
    EXPECT_EQ(field("NOME"), QStringLiteral("Cupim"));
}

TEST_F(GridFixture, AColumnPostedAtOnceWritesTheRecordWithTheTick)
{
    GridColumn ativo = column("ATIVO");
    ativo.checkBox = true;
    ativo.valueChecked = QStringLiteral("S");
    ativo.valueUnchecked = QStringLiteral("N");
    // The record is posted as soon as the cell changes, without waiting for the person to leave
    // the row.
    ativo.postAtOnce = true;
    GridColumn tipo = column("TIPO", GridColumn::Editor::PickList);
    tipo.pickList = {QStringLiteral("E"), QStringLiteral("I")};
    tipo.postAtOnce = true;
    tipo.color = QColor(Qt::lightGray);
    DataSetModel *m = grid->setDataSource(&source, {column("NOME"), ativo, tipo});
    show();
    GridDriver g(*grid);
    EXPECT_EQ(m->data(g.cell(0, "TIPO"), Qt::BackgroundRole).value<QColor>(), QColor(Qt::lightGray));
    EXPECT_FALSE(m->data(g.cell(0, "NOME"), Qt::BackgroundRole).isValid());
    g.tick(g.cell(2, "ATIVO"));
    // The current cell is still on the ticked row, so Browse here means the tick itself posted the
    // record.
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    // valueAt() reads by row and field index, so the check does not rely on which record is
    // current.
    EXPECT_EQ(ds.valueAt(2, ds.fieldByName(QStringLiteral("ATIVO")).index()).toString(), QStringLiteral("S"));
    ASSERT_TRUE(g.choose(g.cell(1, "TIPO"), QStringLiteral("E")));
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    EXPECT_EQ(ds.valueAt(1, ds.fieldByName(QStringLiteral("TIPO")).index()).toString(), QStringLiteral("E"));
    m->setColumnColor(2, QColor());
    // An invalid colour takes the column's colour away: the role is empty again, as for NOME,
    // which never had one.
    EXPECT_FALSE(m->data(g.cell(0, "TIPO"), Qt::BackgroundRole).isValid());
}

TEST_F(GridFixture, TypingInTheNewItemRowAppendsARecord)
{
    DataSetModel *m = grid->setDataSource(&source, {column("NOME"), column("VALOR", GridColumn::Editor::Number)});
    m->setNewItemRow(QStringLiteral("Clique aqui para incluir um novo registro"));
    show();
    GridDriver g(*grid);
    // Four records and the new-item row, which the model counts as a row though the dataset has no
    // record for it.
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_TRUE(m->isNewItemRow(4));
    EXPECT_EQ(g.text(g.newItemCell("NOME")), QStringLiteral("Clique aqui para incluir um novo registro"));
    // The prompt is not repeated in every cell; the number cell of the new-item row stays empty.
    EXPECT_EQ(m->data(g.newItemCell("VALOR")).toString(), QString());

    ASSERT_TRUE(g.type(g.newItemCell("NOME"), QStringLiteral("Cupim")));
    EXPECT_EQ(ds.state(), db::DataSetState::Insert);
    EXPECT_EQ(field("NOME"), QStringLiteral("Cupim"));
    // The record being inserted takes row 4, where the new-item row was, and a new-item row
    // follows it: five records and one more row.
    ASSERT_EQ(m->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 4); // on the new record
    ASSERT_TRUE(g.type(g.cell(4, "VALOR"), QStringLiteral("3,5")));
    g.click(g.cell(0, "NOME")); // leaving it posts it
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    // The dataset counts five records, while the model has a sixth row that must never be taken
    // for data.
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(g.text(g.cell(4, "NOME")), QStringLiteral("Cupim"));
    EXPECT_TRUE(m->isNewItemRow(5));
    // Without rights to change the grid there is no new-item row.
    grid->setReadOnly(true);
    // The five records stay; only the new-item row goes.
    EXPECT_EQ(m->rowCount(), 5);
}

// A view reads a cell's roles together (its delegate's style option): each
// must be what the cell gives when read alone, on every kind of row.
TEST_F(GridFixture, TheRolesReadTogetherAreThoseReadOneByOne)
{
    // The columns differ on purpose: a check box, a plain text, a number with format and colour
    // rule, a fixed colour with alignment, and a date left empty. Each takes its own way to a
    // role's value.
    GridColumn ativo = column("ATIVO");
    ativo.checkBox = true;
    ativo.valueChecked = QStringLiteral("S");
    ativo.valueUnchecked = QStringLiteral("N");
    GridColumn valor = column("VALOR", GridColumn::Editor::Number);
    valor.displayFormat = QStringLiteral(",0.00");
    // With a limit of 8, record 1 (10.5) is red and records 3 and 4 (5 and 7.75) are not. Record 2
    // is judged by its display value of 99.5.
    valor.textColor = [](const QVariant &v) { return v.toDouble() > 8 ? QColor(Qt::red) : QColor(); };
    GridColumn tipo = column("TIPO");
    tipo.color = QColor(Qt::lightGray);
    tipo.alignment = Qt::AlignCenter;
    DataSetModel *m = grid->setDataSource(&source, {ativo, column("NOME"), valor, tipo, column("EMISSAO")});
    m->setKeyFieldName(QStringLiteral("ID"));
    m->setDisplayValue(1, QStringLiteral("VALOR"), 99.5);
    m->setNewItemRow(QStringLiteral("Clique aqui para incluir um novo registro"));
    show();
    // Some of these roles have no value in many cells. Both ways of reading must then agree on an
    // empty answer too.
    const int roles[] = {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole, Qt::TextAlignmentRole, Qt::BackgroundRole,
                         Qt::ForegroundRole, Qt::FontRole, Qt::DecorationRole, Qt::ToolTipRole, GridSpanTextRole};
    auto compare = [&](const char *when) {
        // Every row, the new-item row, one past the end and no cell at all.
        for (int row = 0; row <= m->rowCount(); ++row)
            for (int c = -1; c < m->columnCount(); ++c) {
                const QModelIndex cell = c < 0 ? QModelIndex() : m->index(row, c);
                // Built anew for each cell, so every role starts empty and an answer from the cell
                // before cannot hide one left unset.
                std::vector<QModelRoleData> together(std::begin(roles), std::end(roles));
                m->multiData(cell, together);
                for (const QModelRoleData &d : together)
                    EXPECT_EQ(d.data(), m->data(cell, d.role()))
                        << when << ": row " << row << " column " << c << " role " << d.role();
            }
    };
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->index(4, 1).data().toString(), QStringLiteral("Clique aqui para incluir um novo registro"));
    compare("browsing");
    // A row in edit shows the field being typed.
    ds.setRecNo(4);
    // The cursor is on record 4, so row 3 is read from the edit in progress and the other rows
    // from stored values.
    ds.edit();
    ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Cupim"));
    ds.fieldByName(QStringLiteral("ATIVO")).setValue(QStringLiteral("S"));
    compare("editing");
    // Drops the edit, so the insert below starts from the four original records.
    ds.cancel();
    // Rows being inserted move the rows under them.
    ds.setRecNo(3);
    ds.insert();
    ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Acém"));
    compare("inserting");
    // Takes the inserted row away again; the rows counted below are the original four and the
    // new-item row.
    ds.cancel();
    // A cell asked after its row went away (the new-item row of a grid made
    // read-only) is no cell.
    const QModelIndex gone = m->index(4, 1);
    ASSERT_TRUE(gone.isValid());
    grid->setReadOnly(true);
    ASSERT_EQ(m->rowCount(), 4);
    std::vector<QModelRoleData> together(std::begin(roles), std::end(roles));
    // A view can still hold such an index, so multiData() must check the row against the present
    // count and leave every role empty.
    m->multiData(gone, together);
    for (const QModelRoleData &d : together)
        EXPECT_FALSE(d.data().isValid()) << "role " << d.role();
}

// Drags the right edge of a column title by dx pixels, as a person widens a column.
void dragColumnEdge(DbGrid &grid, int column, int dx)
{
    QHeaderView *h = grid.horizontalHeader();
    // One pixel inside the column's right edge, where the header takes a press as a resize. The
    // height is near the bottom, so the press falls on the titles and not on the band captions
    // above them.
    const QPoint from(h->sectionViewportPosition(column) + h->sectionSize(column) - 1, h->height() - 4);
    const QPoint to = from + QPoint(dx, 0);
    // The events go to the header's viewport, which is where the header listens for the mouse,
    // with both local and global positions.
    auto send = [&](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, h->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(h->viewport(), &e);
    };
    // The pointer first hovers over the edge with no button down, then presses, moves with the
    // button held and releases. The release reports no button held, as a real one does.
    send(QEvent::MouseMove, from, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST_F(GridFixture, BandsCaptionTheirColumnsAndKeepTheirWidthUntilFittedToThem)
{
    grid->setDataSource(&source, {column("ID"), column("NOME"), column("VALOR"), column("TIPO"), column("ATIVO")});
    // These are the columns' own widths: NOME and VALOR make a band of 300, TIPO and ATIVO one of
    // 90, and ID at 60 is in neither.
    const int widths[] = {60, 200, 100, 40, 50};
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, widths[c]);
    // A grid without bands, used only for the height of an ordinary title row.
    DbGrid plain(&form);
    plain.setDataSource(&source, {column("ID")});
    grid->setBands({{QStringLiteral("Produto"), {QStringLiteral("NOME"), QStringLiteral("VALOR")}},
                    {QStringLiteral("Classe"), {QStringLiteral("TIPO"), QStringLiteral("ATIVO")}}});
    show();
    GridBandHeader &h = *grid->bandHeader();
    auto width = [&](int c) { return grid->columnWidth(c); };
    auto bandSpan = [&](int band) {
        const QRect r = h.bandRect(band);
        return std::pair(r.left(), r.width());
    };
    // A row of band captions above the titles, each over its columns.
    ASSERT_EQ(h.bandCount(), 2);
    EXPECT_EQ(h.bandCaption(0), QStringLiteral("Produto"));
    EXPECT_GE(h.height(), 2 * plain.horizontalHeader()->height());
    // ID belongs to no band, which is reported as -1.
    EXPECT_EQ(h.bandOfColumn(0), -1);
    EXPECT_EQ(h.bandOfColumn(2), 0);
    EXPECT_EQ(bandSpan(0), std::pair(h.sectionViewportPosition(1), 300));
    EXPECT_EQ(bandSpan(1), std::pair(h.sectionViewportPosition(3), 90));
    // Each band's edge is drawn, so a person sees where one band ends.
    {
        const QImage shown = h.grab().toImage();
        const QRect r = h.bandRect(0);
        // Compares a pixel on the band's right edge with one just inside its left side, both at
        // half height, so the caption's background is told apart from the line.
        EXPECT_NE(shown.pixelColor(r.right(), r.height() / 2), shown.pixelColor(r.left() + 5, r.height() / 2));
    }

    // Hiding a column: its band keeps its width and the other columns fill it in proportion.
    grid->setColumnVisible(2, false);
    EXPECT_EQ(h.bandWidth(0), 300);
    // NOME is the only column left in the band and takes all 300, its own 200 and the 100 VALOR
    // gave up.
    EXPECT_EQ(width(1), 300);
    grid->setColumnVisible(4, false);
    EXPECT_EQ(width(3), 90);
    // Fitted: every column back at its own width, each band as wide as its visible columns.
    h.fitBandsToColumns();
    // The 300 shown before was only a share of the band. NOME's own width of 200 was kept apart
    // and comes back.
    EXPECT_EQ(width(1), 200);
    EXPECT_EQ(width(3), 40);
    EXPECT_EQ(bandSpan(0), std::pair(h.sectionViewportPosition(1), 200));
    EXPECT_EQ(h.bandWidth(1), 40);
    // Shown again inside the fitted band: the band's width is shared until fitted again.
    grid->setColumnVisible(2, true);
    EXPECT_EQ(width(1) + width(2), 200);
    // The band stays at 200 and is shared 200 to 100: 200 * 200 / 300 = 133 with the fraction
    // dropped, which leaves 67 for VALOR.
    EXPECT_EQ(width(1), 133);
    h.fitBandsToColumns();
    EXPECT_EQ(width(1), 200);
    EXPECT_EQ(width(2), 100);
    EXPECT_EQ(h.bandWidth(0), 300);
    // A band given a width lays its columns over it; fitted, they are back at their own.
    h.setBandWidth(0, 600);
    // The same two-to-one share of 600 gives 400 and 200. Sharing does not alter the own widths,
    // so the next fit returns NOME to 200.
    EXPECT_EQ(width(1), 400);
    EXPECT_EQ(width(2), 200);
    h.fitBandsToColumns();
    EXPECT_EQ(width(1), 200);

    // A person widening a column widens its band (and it stays so when the
    // band is fitted); a column outside the bands changes none.
    dragColumnEdge(*grid, 2, 50);
    // The drag adds 50 to VALOR alone: the band grows from 300 to 350 and NOME is not squeezed or
    // stretched to make up for it.
    EXPECT_EQ(width(2), 150);
    EXPECT_EQ(h.bandWidth(0), 350);
    EXPECT_EQ(width(1), 200);
    h.fitBandsToColumns();
    // Fitting keeps 150, so a drag sets the column's own width, unlike a share of a band.
    EXPECT_EQ(width(2), 150);
    dragColumnEdge(*grid, 0, 20);
    EXPECT_EQ(width(0), 80);
    EXPECT_EQ(h.bandWidth(0), 350);
    // ID grew from 60 to 80, so the band starts further right but is as wide as before.
    EXPECT_EQ(bandSpan(0), std::pair(h.sectionViewportPosition(1), 350));
    // A band whose columns are all hidden has nothing to caption.
    grid->setColumnVisible(3, false);
    // ATIVO has been hidden since earlier in the test, so hiding TIPO leaves the second band with
    // no visible column.
    EXPECT_TRUE(h.bandRect(1).isEmpty());
}

} // namespace

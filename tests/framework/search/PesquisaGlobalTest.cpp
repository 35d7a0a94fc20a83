/*
 * Runs the search dialogs end to end against the fixture's customers, whose codes are 1, 2, 3, 4,
 * 10 and 12. A handler queued with script.onModal works the controls while Open is blocked in its
 * modal call and notes what it sees in locals captured by reference; the test checks those and
 * Open's result afterwards. So a handler must be queued before the Open it answers. The search()
 * helper wraps this path for the tables of cases, and exceptions raised while events are handled
 * are collected in errors.
 */
#include "framework/search/PesquisaGlobal.h"

#include "SearchFixture.h"
#include "core/datamodule/GlobalLibrary.h"
#include "platform/db/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <numeric>

using namespace kolva;
using namespace kolva::framework;

namespace {

// The quoted aliases serve as grid captions, as entries of the column box and as names for
// locate(). There is no ORDER BY, so a test either asks the dialog for an order or sorts the codes
// before comparing.
const QString kSql = QStringLiteral(
    "SELECT CODIGO \"Código\", NOME \"Razão Social\", CIDADE \"Cidade\" FROM KOLVA_VEN.CLIENTE");

// Collects the first column, whatever it holds, and leaves the data set past its last row. A
// handler that wants to choose a certain row must therefore call locate() after this. A closed
// data set gives an empty list.
QList<qlonglong> codes(db::DataSet &q)
{
    QList<qlonglong> out;
    if (!q.active())
        return out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asInteger();
    return out;
}

// Takes a copy, so the caller's list keeps the order in which the rows came.
QList<qlonglong> sorted(QList<qlonglong> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// What one search left behind: the value Open returned, null after a cancel, and the matching
// codes in ascending order.
struct SearchRun {
    QVariant result;
    QList<qlonglong> rows;
    // True when the search click itself closed the dialog, as a single match does.
    bool closedBySearch = false;
};

class PesquisaGlobal : public OnEngines<test::CustomerFixture> {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        // An exception thrown by a button's slot inside the modal loop ends up here and not in the
        // test body, so only its text is kept and each test decides how many it expects.
        ui::app().setExceptionHandler([this](const std::exception &e) { errors << ui::exceptionMessage(e); });
    }
    void TearDown() override
    {
        // Removed before the fixture is torn down, because the handler captures this test object.
        ui::app().removeExceptionHandler();
        CustomerFixture::TearDown();
    }

    // Opens the dialog on kSql, types a search and reads what it left.
    SearchRun search(const QString &column, const QString &op, const QString &text, CaseMode mode,
                     const QString &sql = kSql)
    {
        // A new form for each call, so no condition or text of an earlier case can leak into the
        // next.
        TF_PesquisaGlobal5 form;
        SearchRun run;
        script.onModal([&](QDialog &) {
            form.Word_Search->setText(text);
            form.ComboBox1->setCurrentText(column);
            form.ComboBox2->setCurrentText(op);
            (mode == CaseMode::Upper   ? form.RadioMaiuscula
             : mode == CaseMode::Lower ? form.RadioMinuscula
                                       : form.RadioIdentico)
                ->setChecked(true);
            form.B_Localiza->click();
            run.closedBySearch = !form.isVisible();
            // Read while the modal call still runs: the query is open here even if the dialog has
            // already closed, whereas Open closes it before returning.
            run.rows = sorted(codes(form.Query));
            if (!run.closedBySearch)
                form.B_Cancela->click();
        });
        // Open counts from 1: result column 1 is the code, while column 2 and operator 3 are only
        // the preselection, which the handler has replaced by the time it searches.
        run.result = form.Open(sql, 1, 2, 3, pgWordSearch, QString());
        return run;
    }

    // A click in the middle of the column's title.
    static void clickTitle(ui::DbGrid &grid, int column)
    {
        // The section's position is relative to the viewport, so the click lands in the middle of
        // the title even in a scrolled grid: a section at 50 that is 100 wide is clicked at 100.
        // The column counts from 0, unlike Open's arguments, and the dialog must be showing.
        QHeaderView *h = grid.horizontalHeader();
        ASSERT_TRUE(h->isVisible());
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    }

    // Called on the dialog from inside a handler, before keys or title clicks that need a laid
    // out, active window. A failed ASSERT leaves only this helper.
    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Texts in the order the exceptions came. GoogleTest builds a new fixture object for each
    // test, so the list starts empty.
    QStringList errors;
};

TEST_P(PesquisaGlobal, AliasesAreTheCaptionsAndOkReturnsTheResultColumnOfTheChosenRow)
{
    TF_PesquisaGlobal5 form;
    QStringList captions;
    script.onModal([&](QDialog &) {
        for (int c = 0; c < form.DBGrid1->model()->columnCount(); ++c)
            captions << form.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        ASSERT_TRUE(form.Query.locate(QStringLiteral("Código"), 3));
        form.B_OK->click();
    });
    // Result column 2 is the name, so the row located by code 3 returns its name and not the
    // number.
    const QVariant result = form.Open(kSql, 2, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(captions, (QStringList{"Código", "Razão Social", "Cidade"}));
    EXPECT_EQ(result.toString(), QStringLiteral("D'Ávila Carnes"));
    // Open closes the query itself, so the result has to be taken from the row before that.
    EXPECT_FALSE(form.Query.active());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pesquisa "));
}

TEST_P(PesquisaGlobal, CancelAndTheCloseBoxReturnNull)
{
    // One form serves both calls: a cancelled Open must leave it ready to be opened again.
    TF_PesquisaGlobal5 form;
    script.onModal([&](QDialog &) { form.B_Cancela->click(); });
    EXPECT_TRUE(form.Open(kSql, 1, 2, 3, pgWordSearch, QString()).isNull());
    script.onModal([](QDialog &) {}); // closed as by the window's close box
    EXPECT_TRUE(form.Open(kSql, 1, 2, 3, pgWordSearch, QString()).isNull());
    EXPECT_FALSE(form.Query.active());
}

TEST_P(PesquisaGlobal, OperatorsAndCaseModesMatchTheRowsTheyShould)
{
    // One search and the codes it must find. The rows are listed in ascending order because
    // search() sorts them, and the accented texts are UTF-8, hence the fromUtf8 calls below.
    struct Case {
        const char *column;
        const char *op;
        const char *text;
        CaseMode mode;
        QList<qlonglong> rows;
    };
    // The mode decides whether case counts: "boi" finds 2, 4 and 10 in Upper but only 4 in Exact,
    // whose name is in lower case, while "Boi" in Exact finds 2 and 10. The blanks around " LTDA "
    // are dropped, or no name would end with it. The texts with an apostrophe or a comma must
    // reach the engine as plain text. The last case finds nothing and leaves the dialog open.
    const Case cases[] = {
        {"Razão Social", "Contendo", "boi", CaseMode::Upper, {2, 4, 10}},
        {"Razão Social", "Iniciado", "carnes", CaseMode::Upper, {10}},
        {"Razão Social", "Finalizado", " LTDA ", CaseMode::Upper, {10}},
        {"Razão Social", "Contendo", "são", CaseMode::Upper, {1}},
        {"Cidade", "=", "são paulo", CaseMode::Upper, {1, 10}},
        {"Razão Social", "Contendo", "BOI", CaseMode::Lower, {2, 4, 10}},
        {"Razão Social", "Contendo", "boi", CaseMode::Exact, {4}},
        {"Razão Social", "Contendo", "Boi", CaseMode::Exact, {2, 10}},
        {"Cidade", "=", "santos", CaseMode::Exact, {4}},
        {"Razão Social", ">", "d", CaseMode::Upper, {2, 3}},
        {"Razão Social", "<=", "boi bravo", CaseMode::Upper, {1, 4}},
        {"Razão Social", "<>", "boi bravo", CaseMode::Upper, {1, 2, 3, 10, 12}},
        {"Razão Social", "Contendo", "d'á", CaseMode::Upper, {3}},
        {"Razão Social", "Contendo", ", sebo", CaseMode::Lower, {12}},
        // Number columns compare as numbers; the patterns match their digits.
        {"Código", "<", "2", CaseMode::Upper, {1}},
        {"Código", ">=", "3", CaseMode::Exact, {3, 4, 10, 12}},
        {"Código", ">", "4", CaseMode::Lower, {10, 12}},
        {"Código", "=", "10", CaseMode::Exact, {10}},
        {"Código", "Iniciado", "1", CaseMode::Upper, {1, 10, 12}},
        {"Razão Social", "=", "nenhum", CaseMode::Upper, {}},
    };
    for (const Case &c : cases) {
        const SearchRun run = search(QString::fromUtf8(c.column), QString::fromUtf8(c.op),
                                     QString::fromUtf8(c.text), c.mode);
        SCOPED_TRACE(std::string(c.column) + " " + c.op + " '" + c.text + "'");
        EXPECT_EQ(run.rows, c.rows);
        // A single match closes the dialog with that row at once.
        EXPECT_EQ(run.closedBySearch, c.rows.size() == 1);
        // No match and several matches both leave the dialog open; the helper then cancels it,
        // which is why the result is null.
        if (c.rows.size() == 1)
            EXPECT_EQ(run.result.toLongLong(), c.rows.front());
        else
            EXPECT_TRUE(run.result.isNull());
    }
    // Checked once after the loop, since the texts of all the cases gather in the same list.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Numbers and dates are searched by what the grid shows: a number compared
// as the number typed, a date as the day typed "dd/mm/yyyy" (the whole day),
// the patterns matched against the digits and the "dd/mm/yyyy" text.
TEST_P(PesquisaGlobal, NumbersAndDatesAreSearchedAsTheGridShowsThem)
{
    const QString sql = QStringLiteral(
        "SELECT CODIGO \"Código\", EMISSAO \"Data Emissão\", VALOR \"Valor Total\" FROM KOLVA_VEN.CLIENTE");
    struct Case {
        const char *column;
        const char *op;
        const char *text;
        CaseMode mode;
        QList<qlonglong> rows;
    };
    // Customer 12 turns up neither above 7 nor at 10,5 or less, so its value is null, and "<>"
    // leaves it out as SQL does with nulls; the dates behave alike. As text, "100" would sort
    // before "7", so the first case fails unless numbers are compared. "0,5" finds the 10,5 of
    // customer 2 through the decimal comma the grid shows.
    const Case cases[] = {
        {"Valor Total", ">", "7", CaseMode::Exact, {2, 3, 10}}, // 10,5, 20 and 100 (not their text)
        {"Valor Total", ">", "7", CaseMode::Upper, {2, 3, 10}},
        {"Valor Total", "<=", "10,5", CaseMode::Exact, {1, 2, 4}},
        {"Valor Total", "<>", "1.000", CaseMode::Exact, {1, 2, 3, 4, 10}},
        {"Valor Total", "Contendo", "0,5", CaseMode::Upper, {2}},
        {"Data Emissão", "Contendo", "31/12", CaseMode::Upper, {1, 4}},
        {"Data Emissão", "Contendo", "12-3", CaseMode::Upper, {}}, // the stored form is not what is shown
        {"Data Emissão", "Iniciado", "15/06", CaseMode::Lower, {3}},
        {"Data Emissão", "Finalizado", "/2024", CaseMode::Exact, {2, 3, 4}},
        {"Data Emissão", "=", "15/06/2024", CaseMode::Upper, {3}},
        {"Data Emissão", "=", "16/06/2024", CaseMode::Upper, {}},
        {"Data Emissão", "<", "01/01/2024", CaseMode::Upper, {1}},
        {"Data Emissão", "<=", "01/01/2024", CaseMode::Upper, {1, 2}},
        {"Data Emissão", ">", "31/12/2024", CaseMode::Upper, {10}},
        {"Data Emissão", ">=", "31/12/2024", CaseMode::Exact, {4, 10}},
        {"Data Emissão", "<>", "01/01/2024", CaseMode::Upper, {1, 3, 4, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.op + " '" + c.text + "'");
        const SearchRun run =
            search(QString::fromUtf8(c.column), QString::fromUtf8(c.op), QString::fromUtf8(c.text), c.mode, sql);
        EXPECT_EQ(run.rows, c.rows);
        EXPECT_EQ(run.closedBySearch, c.rows.size() == 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A date-time is on the day typed whatever its time of day; its pattern
// text carries the time as the grid shows it.
TEST_P(PesquisaGlobal, ADayTypedFindsTheDateTimesOfThatDay)
{
    // Four moments around one day: its midnight, its last second, the next midnight and the
    // morning before. A day taken as a single instant, or ended at the wrong second, breaks at
    // least one case below.
    session->executeScript(QStringLiteral(
        "CREATE TABLE KOLVA_VEN.EVENTO (CODIGO NUMBER(6) PRIMARY KEY, MOMENTO TIMESTAMP);\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (1, '2026-12-15');\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (2, '2026-12-15 23:59:59');\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (3, '2026-12-16 00:00:00');\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (4, '2026-12-14 08:30:00');\n"));
    const QString sql = QStringLiteral("SELECT CODIGO \"Código\", MOMENTO \"Momento\" FROM KOLVA_VEN.EVENTO");
    // "=" has to reach from 00:00:00 of the day up to the next midnight without including it,
    // which gives rows 1 and 2. By the same rule ">" must skip row 2, although 23:59:59 is later
    // than the day's midnight, and "<=" must include it.
    const struct {
        const char *op, *text;
        QList<qlonglong> rows;
    } cases[] = {
        {"=", "15/12/2026", {1, 2}},  {"<>", "15/12/2026", {3, 4}}, {"<", "15/12/2026", {4}},
        {"<=", "15/12/2026", {1, 2, 4}}, {">", "15/12/2026", {3}},  {">=", "15/12/2026", {1, 2, 3}},
        {"Contendo", "23:59", {2}},   {"Finalizado", "16/12/2026", {3}}, // midnight shows the date alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.text);
        const SearchRun run = search(QStringLiteral("Momento"), QString::fromUtf8(c.op), QString::fromUtf8(c.text),
                                     CaseMode::Upper, sql);
        EXPECT_EQ(run.rows, c.rows);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A text that is no number (or no date) where one is compared is refused
// naming the column as the grid shows it; the dialog stays for another try.
TEST_P(PesquisaGlobal, ATextThatIsNoNumberOrDateIsRefusedNamingTheColumn)
{
    const QString sql = QStringLiteral(
        "SELECT CODIGO \"Código\", EMISSAO \"Data Emissão\", VALOR \"Valor Total\" FROM KOLVA_VEN.CLIENTE");
    TF_PesquisaGlobal5 form;
    bool open = false;
    QList<qlonglong> rows;
    // Three tries in one dialog: a word compared with a number, a day February does not have, and
    // a valid date. No button closes the dialog at the end, because the last search finds only
    // customer 4 and so chooses it.
    script.onModal([&](QDialog &d) {
        form.ComboBox1->setCurrentText(QStringLiteral("Valor Total"));
        form.ComboBox2->setCurrentText(QStringLiteral(">"));
        form.Word_Search->setText(QStringLiteral("mil"));
        form.B_Localiza->click();
        form.ComboBox1->setCurrentText(QStringLiteral("Data Emissão"));
        form.ComboBox2->setCurrentText(QStringLiteral("="));
        form.Word_Search->setText(QStringLiteral("31/02/2024"));
        form.B_Localiza->click();
        // Read after both refusals and before the search that closes the dialog.
        open = d.isVisible();
        form.Word_Search->setText(QStringLiteral("31/12/2024"));
        form.B_Localiza->click();
    });
    EXPECT_EQ(form.Open(sql, 1, 2, 3, pgWordSearch, QString()).toLongLong(), 4);
    EXPECT_TRUE(open);
    // Asserted because the two lines below index the list; the order is that of the tries.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], QStringLiteral("Campo \"Valor Total\": 'mil' não é um valor numérico válido"));
    EXPECT_EQ(errors[1], QStringLiteral("Campo \"Data Emissão\": '31/02/2024' não é uma data válida"));
}

TEST_P(PesquisaGlobal, ASecondSearchReplacesTheFirstCondition)
{
    TF_PesquisaGlobal5 form;
    QList<qlonglong> first, second;
    QStringList sql;
    // The operator stays at the "Contendo" that Open preselects. Were the second condition added
    // to the first, only customer 10, whose name holds both words, would be left; replaced, the
    // search finds 3 and 10.
    script.onModal([&](QDialog &) {
        form.ComboBox1->setCurrentText(QStringLiteral("Razão Social"));
        form.Word_Search->setText(QStringLiteral("boi"));
        form.B_Localiza->click();
        first = sorted(codes(form.Query));
        form.Word_Search->setText(QStringLiteral("carnes"));
        form.B_Localiza->click();
        second = sorted(codes(form.Query));
        // Taken inside the handler, while the statement is the one the second search ran.
        sql = form.Query.sql().lines();
        form.B_Cancela->click();
    });
    form.Open(kSql, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(first, (QList<qlonglong>{2, 4, 10}));
    EXPECT_EQ(second, (QList<qlonglong>{3, 10}));
    EXPECT_EQ(sql.filter(QStringLiteral("WHERE")).size(), 2) << sql.join(u'\n').toStdString(); // marker + condition
    // The marker line mentions WHERE without starting with it, so just one line may begin a real
    // condition.
    EXPECT_EQ(sql.filter(QRegularExpression(QStringLiteral("^WHERE "))).size(), 1);
}

TEST_P(PesquisaGlobal, ATitleClickOrdersByTheColumnAndKeepsTheSearch)
{
    TF_PesquisaGlobal5 form;
    QList<qlonglong> ordered, reordered;
    script.onModal([&](QDialog &d) {
        // The title click needs a visible header with its final section sizes.
        showActive(d);
        form.ComboBox1->setCurrentText(QStringLiteral("Razão Social"));
        form.Word_Search->setText(QStringLiteral("boi"));
        form.B_Localiza->click();
        clickTitle(*form.DBGrid1, 1);
        // Not sorted, since the order is what is tested here. Both lists hold only 2, 4 and 10,
        // which shows that ordering again kept the condition of the search.
        ordered = codes(form.Query);
        clickTitle(*form.DBGrid1, 0);
        reordered = codes(form.Query);
        form.B_Cancela->click();
    });
    form.Open(kSql, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(ordered, (QList<qlonglong>{10, 2, 4}));
    EXPECT_EQ(reordered, (QList<qlonglong>{2, 4, 10}));
}

TEST_P(PesquisaGlobal, OrderFieldGivesTheFirstOrder)
{
    TF_PesquisaGlobal5 form;
    QList<qlonglong> rows;
    // No button is pressed, so the dialog ends as if by its close box, after the rows have been
    // read.
    script.onModal([&](QDialog &) { rows = codes(form.Query); });
    // The blanks around the order field must be dropped, because no column has a name with them.
    form.Open(kSql, 1, 2, 3, pgWordSearch, QStringLiteral(" Razão Social "));
    // Customer 4 comes last because its name starts with a small letter, which sorts after the
    // capitals here.
    EXPECT_EQ(rows, (QList<qlonglong>{1, 10, 12, 3, 2, 4}));
}

TEST_P(PesquisaGlobal, WordSearchStylePreselectsColumnAndOperator)
{
    TF_PesquisaGlobal5 form;
    QStringList items;
    QString column, op;
    // Each flag starts as the opposite of what is expected, so a handler that never ran makes the
    // test fail.
    bool panelShown = false, localizaShown = false, menuEnabled = false;
    bool enabledEmpty = true, enabledTyped = false;
    script.onModal([&](QDialog &) {
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            items << form.ComboBox1->itemText(i);
        column = form.ComboBox1->currentText();
        op = form.ComboBox2->currentText();
        panelShown = form.Panel1->isVisible();
        localizaShown = form.B_Localiza->isVisible();
        menuEnabled = form.Pesquisar1->isEnabled();
        // The button follows the text: it is disabled while the box is empty and enabled by the
        // first character.
        form.Word_Search->clear();
        enabledEmpty = form.B_Localiza->isEnabled();
        form.Word_Search->setText(QStringLiteral("x"));
        enabledTyped = form.B_Localiza->isEnabled();
    });
    // Column 3 and operator 1, both counted from 1, must preselect "Cidade" and "Iniciado".
    form.Open(kSql, 1, 3, 1, pgWordSearch, QString());
    EXPECT_EQ(items, (QStringList{"Código", "Razão Social", "Cidade"}));
    EXPECT_EQ(column, QStringLiteral("Cidade"));
    EXPECT_EQ(op, QStringLiteral("Iniciado"));
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(localizaShown);
    EXPECT_TRUE(menuEnabled);
    EXPECT_FALSE(enabledEmpty);
    EXPECT_TRUE(enabledTyped);

    QStringList operators;
    for (int i = 0; i < form.ComboBox2->count(); ++i)
        operators << form.ComboBox2->itemText(i);
    EXPECT_EQ(operators, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_TRUE(form.RadioMaiuscula->isChecked());
}

TEST_P(PesquisaGlobal, SingleStyleHidesTheSearchControls)
{
    TF_PesquisaGlobal5 form;
    // Start values opposite to the expected ones, so the checks cannot pass without the handler.
    bool panelShown = true, localizaShown = true, menuEnabled = true;
    script.onModal([&](QDialog &) {
        panelShown = form.Panel1->isVisible();
        localizaShown = form.B_Localiza->isVisible();
        menuEnabled = form.Pesquisar1->isEnabled();
        // Choosing a row works without the search controls: the result is still column 1 of the
        // current row.
        ASSERT_TRUE(form.Query.locate(QStringLiteral("Código"), 12));
        form.B_OK->click();
    });
    EXPECT_EQ(form.Open(kSql, 1, 2, 3, pgSingle, QString()).toLongLong(), 12);
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(localizaShown);
    EXPECT_FALSE(menuEnabled);
}

TEST_P(PesquisaGlobal, RowIdIsNeitherShownNorOfferedForSearching)
{
    TF_PesquisaGlobal5 form;
    QStringList items, shown;
    QString column;
    script.onModal([&](QDialog &) {
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            items << form.ComboBox1->itemText(i);
        column = form.ComboBox1->currentText();
        // The grid's model still has the ROWID column and only the view hides it, so counting the
        // model's columns would not prove anything.
        for (int c = 0; c < form.DBGrid1->model()->columnCount(); ++c)
            if (!form.DBGrid1->isColumnHidden(c))
                shown << form.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    });
    // The server has no ROWID of its own: a column so named stands for it.
    form.Open(QStringLiteral("SELECT CODIGO * 7 AS ROWID, CODIGO \"Código\", NOME \"Razão Social\" "
                             "FROM KOLVA_VEN.CLIENTE"),
              2, 3, 3, pgWordSearch, QString());
    EXPECT_EQ(items, (QStringList{"Código", "Razão Social"}));
    // Open's column numbers count the hidden ROWID too: 3 is the name in the statement, although
    // it is only the second entry of the box.
    EXPECT_EQ(column, QStringLiteral("Razão Social"));
    EXPECT_EQ(shown, (QStringList{"Código", "Razão Social"}));
}

TEST_P(PesquisaGlobal, AColumnAliasWithAQuoteIsSearchedThroughItsQuotedName)
{
    TF_PesquisaGlobal5 form;
    QList<qlonglong> rows;
    script.onModal([&](QDialog &) {
        // Chosen by position, as the caption itself contains quotes.
        form.ComboBox1->setCurrentIndex(1);
        form.Word_Search->setText(QStringLiteral("carnes"));
        form.B_Localiza->click();
        rows = sorted(codes(form.Query));
    });
    // Inside a quoted name SQL writes a quote twice, so the column is called Nome "Fantasia". The
    // condition the dialog builds has to double the quotes again, or the engine would reject the
    // statement.
    form.Open(QStringLiteral("SELECT CODIGO \"Cód\", NOME \"Nome \"\"Fantasia\"\"\" FROM KOLVA_VEN.CLIENTE"), 1, 2, 3,
              pgWordSearch, QString());
    EXPECT_EQ(rows, (QList<qlonglong>{3, 10}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(PesquisaGlobal, KeysSearchFromTheTextBoxChooseWithEnterAndCancelWithEsc)
{
    TF_PesquisaGlobal5 form;
    QList<qlonglong> afterEnter, afterF3;
    script.onModal([&](QDialog &) {
        form.ComboBox1->setCurrentText(QStringLiteral("Razão Social"));
        form.Word_Search->setText(QStringLiteral("boi"));
        // Enter means two things: in the text box it searches, in the grid it chooses the current
        // row.
        QTest::keyClick(form.Word_Search, Qt::Key_Return);
        afterEnter = sorted(codes(form.Query));
        form.Word_Search->setText(QStringLiteral("carnes"));
        // F3 pressed in the grid still searches with what the text box holds.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        afterF3 = sorted(codes(form.Query));
        // codes() has run past the last row, so the row to choose is located again.
        ASSERT_TRUE(form.Query.locate(QStringLiteral("Código"), 10));
        QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(form.Open(kSql, 1, 2, 3, pgWordSearch, QString()).toLongLong(), 10);
    EXPECT_EQ(afterEnter, (QList<qlonglong>{2, 4, 10}));
    EXPECT_EQ(afterF3, (QList<qlonglong>{3, 10}));

    script.onModal([&](QDialog &) { QTest::keyClick(form.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(form.Open(kSql, 1, 2, 3, pgWordSearch, QString()).isNull());
    // The script logs each modal call with its outcome; the last one is the call that Esc ended.
    EXPECT_EQ(script.calls().back().result, ui::Result::Cancel);
}

TEST_P(PesquisaGlobal, AFailingSearchGoesToTheErrorHandlerAndTheNextSearchStartsAfresh)
{
    // A function of the statement that fails while the switch is on: the
    // embedded engine's is the program's own, the server's lives in it.
    bool fail = false;
    std::function<void(bool)> setFail;
    if (engine() == test::Engine::SQLite) {
        // The flag is captured by reference and read at each call, so switching it needs no new
        // registration.
        session->registerFunction(QStringLiteral("TESTE.NOME"), 1, [&fail](db::Session &, const QVariantList &args) {
            if (fail)
                throw std::runtime_error("falha no banco");
            return args.value(0);
        });
        setFail = [&fail](bool on) { fail = on; };
    } else {
        // The function reads a session setting, hence VOLATILE: its result may change between
        // calls with the same argument. With true as its second argument, current_setting gives
        // null for a setting not made yet, so the function works until the switch is first turned
        // on.
        session->execute(QStringLiteral(
            "CREATE FUNCTION KOLVA.TESTE_NOME(p_nome TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$ BEGIN "
            "IF current_setting('kolva_teste.falha', true) = '1' THEN RAISE EXCEPTION 'falha no banco'; END IF; "
            "RETURN p_nome; END $$"));
        setFail = [this](bool on) {
            // The false makes the setting last for the session and not just for the current
            // transaction.
            session->execute(QStringLiteral("SELECT set_config('kolva_teste.falha', '%1', false)").arg(on ? 1 : 0));
        };
    }
    TF_PesquisaGlobal5 form;
    bool openAfterFailure = false;
    QList<qlonglong> rows;
    QStringList sql;
    script.onModal([&](QDialog &d) {
        form.ComboBox1->setCurrentText(QStringLiteral("Nome"));
        form.Word_Search->setText(QStringLiteral("boi"));
        // The switch is on for this one click only; Open's first select and the second search both
        // call the function and must succeed.
        setFail(true);
        form.B_Localiza->click();
        setFail(false);
        openAfterFailure = d.isVisible();
        form.Word_Search->setText(QStringLiteral("carnes"));
        form.B_Localiza->click();
        rows = sorted(codes(form.Query));
        sql = form.Query.sql().lines();
        form.B_Cancela->click();
    });
    form.Open(QStringLiteral("SELECT CODIGO \"Código\", TESTE_NOME(NOME) \"Nome\" FROM KOLVA_VEN.CLIENTE"), 1, 2, 3,
              pgWordSearch, QString());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(openAfterFailure);
    // The failed "boi" condition must be gone; left in place, it would reduce these rows to
    // customer 10.
    EXPECT_EQ(rows, (QList<qlonglong>{3, 10}));
    EXPECT_EQ(sql.filter(QRegularExpression(QStringLiteral("^WHERE "))).size(), 1);
    // A failing search must not leave a wait cursor over the application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(PesquisaGlobal, AFailingSelectRaisesBeforeTheDialogIsShown)
{
    TF_PesquisaGlobal5 form;
    EXPECT_THROW(form.Open(QStringLiteral("SELECT X FROM KOLVA_VEN.NAO_EXISTE"), 1, 1, 3, pgWordSearch, QString()),
                 db::DbError);
    // A dialog that had been shown would have been logged as a call.
    EXPECT_TRUE(script.calls().empty());
    // A result column beyond the statement's columns is refused the same way.
    EXPECT_THROW(form.Open(kSql, 4, 1, 3, pgWordSearch, QString()), db::DbError);
    EXPECT_TRUE(script.calls().empty());
    // kSql itself is valid, so this also checks that a refused result column leaves no query open.
    EXPECT_FALSE(form.Query.active());
}

TEST_P(PesquisaGlobal, SecondLineDialogRunsOnTheModulesOwnConnection)
{
    TF_PesquisaGlobalXE form;
    // No module is set at this point, so the dialog has no connection to use and raises. The same
    // form works further down, once the module exists.
    EXPECT_THROW(form.Open(kSql, 1, 2, 3, pgWordSearch, QString()), db::DbError);

    core::TGlobal_Library library;
    library.DBXConnection.afterConnect = nullptr;
    // Points at the fixture's own database, so the second connection finds the same customers.
    library.DBXConnection.setParams({QStringLiteral("Database=") + place->location(), QStringLiteral("User_Name=tester")});
    library.DBXConnection.open();
    // The global points to a local object, so it is set back to null right after Open, before the
    // library goes out of scope.
    core::Global_Library = &library;
    script.onModal([&](QDialog &) {
        form.ComboBox1->setCurrentText(QStringLiteral("Razão Social"));
        form.Word_Search->setText(QStringLiteral("açougue"));
        // A single match chooses itself, so the handler needs no further click.
        form.B_Localiza->click();
    });
    const QVariant result = form.Open(kSql, 1, 2, 1, pgWordSearch, QString()); // "Iniciado"
    core::Global_Library = nullptr;
    EXPECT_EQ(result.toLongLong(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(form.objectName(), QStringLiteral("F_PesquisaGlobalXE"));
}

// The second generation: "Contendo" leads its operators, its search button
// is "&Pesquisar", it has no first ordering, shows and offers ROWID, and a
// single match stays in the list until the person chooses it.
TEST_P(PesquisaGlobal, SecondGenerationListsContendoFirstAndLeavesASingleMatchToChoose)
{
    TF_PesquisaGlobal2 form;
    QStringList operators, items, shown;
    QString op;
    QList<qlonglong> first, afterSearch;
    bool openAfterSearch = false;
    // The form is opened on operator 1, which is "Contendo" in this form's own list but "Iniciado"
    // in the other one's.
    script.onModal([&](QDialog &d) {
        showActive(d);
        for (int i = 0; i < form.ComboBox2->count(); ++i)
            operators << form.ComboBox2->itemText(i);
        op = form.ComboBox2->currentText();
        for (int i = 0; i < form.ComboBox1->count(); ++i)
            items << form.ComboBox1->itemText(i);
        for (int c = 0; c < form.DBGrid1->model()->columnCount(); ++c)
            if (!form.DBGrid1->isColumnHidden(c))
                shown << form.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        // codes() reads the first column, here ROWID, which is the code times 7: customer 12
        // appears as 84 and customer 1 as 7.
        first = codes(form.Query);
        form.ComboBox1->setCurrentText(QStringLiteral("Razão Social"));
        QTest::keyClicks(form.Word_Search, QStringLiteral("couros"));
        QTest::keyClick(form.Word_Search, Qt::Key_Return); // searches
        openAfterSearch = d.isVisible();
        afterSearch = codes(form.Query);
        // With KEEP_PNG set, a picture of the dialog is kept: out.png becomes out-2.png, so it
        // does not overwrite the picture of the first generation.
        if (qEnvironmentVariableIsSet("KEEP_PNG"))
            d.grab().save(qEnvironmentVariable("KEEP_PNG").replace(QStringLiteral(".png"), QStringLiteral("-2.png")));
        // codes() has run to the end, but with a single row the match is still the one chosen.
        QTest::keyClick(form.DBGrid1, Qt::Key_Return); // chooses
    });
    const QVariant result = form.Open(QStringLiteral("SELECT CODIGO * 7 AS ROWID, CODIGO \"Código\", "
                                                     "NOME \"Razão Social\" FROM KOLVA_VEN.CLIENTE ORDER BY CODIGO DESC"),
                                      2, 3, 1, pgWordSearch);
    EXPECT_EQ(operators, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(op, QStringLiteral("Contendo"));
    EXPECT_EQ(items, (QStringList{"ROWID", "Código", "Razão Social"}));
    EXPECT_EQ(shown, (QStringList{"ROWID", "Código", "Razão Social"}));
    EXPECT_EQ(first, (QList<qlonglong>{84, 70, 28, 21, 14, 7})); // the caller's own order
    EXPECT_TRUE(openAfterSearch);
    EXPECT_EQ(afterSearch, (QList<qlonglong>{84}));
    // Result column 2 is the code, so 12 comes back and not the 84 of the first column.
    EXPECT_EQ(result.toLongLong(), 12);
    EXPECT_EQ(form.B_Pesquisa->objectName(), QStringLiteral("B_Pesquisa"));
    EXPECT_EQ(form.B_Pesquisa->text(), QStringLiteral("&Pesquisar"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The first generation: the caller's statement with its :WordSearch, the
// text bound as the chosen pattern, every column of the chosen row kept.
TEST_P(PesquisaGlobal, FirstGenerationBindsTheWordSearchPatternAndKeepsTheChosenRow)
{
    TF_PesquisaGlobal form;
    // The caller owns this statement and must give it its :WordSearch marker before Open; the
    // dialog only fills in the pattern. The UPPER on the name means the bound text has to be in
    // capitals as well.
    form.Query.sql().setLines({QStringLiteral("SELECT CODIGO, NOME, CIDADE FROM KOLVA_VEN.CLIENTE"),
                               QStringLiteral("WHERE UPPER(NOME) LIKE :WordSearch ORDER BY CODIGO")});
    form.ResultField = 1;
    form.WordSearch = true;
    QString textOnShow = QStringLiteral("?");
    QList<qlonglong> all, conteudo, iniciado, finalizado;
    bool panel = false;
    // Reads the codes by field name and leaves the query at its end, which is why a row is located
    // before it is chosen.
    auto rows = [&] {
        QList<qlonglong> r;
        for (form.Query.first(); !form.Query.eof(); form.Query.next())
            r << form.Query.fieldByName(QStringLiteral("CODIGO")).asInteger();
        return r;
    };
    script.onModal([&](QDialog &d) {
        showActive(d);
        textOnShow = form.Word_Search->text();
        panel = form.Panel1->isVisible();
        // Before anything is typed the pattern must match all six customers.
        all = rows();
        // The blanks around the word must be dropped, since no name would match them. No option
        // has been clicked yet, so this search also shows that "contains" is the first choice.
        QTest::keyClicks(form.Word_Search, QStringLiteral("  boi "));
        form.B_Pesquisa->click();
        conteudo = rows();
        // The text stays and only the pattern changes: just customer 4 has a name that begins with
        // "boi".
        form.RadioIniciado->click();
        form.B_Pesquisa->click();
        iniciado = rows();
        form.Word_Search->setText(QStringLiteral("carnes"));
        // Customer 10 also has "carnes" in its name, but at the start, so only customer 3 is left.
        form.RadioFinalizado->click();
        form.B_Pesquisa->click();
        finalizado = rows();
        if (qEnvironmentVariableIsSet("KEEP_PNG"))
            d.grab().save(qEnvironmentVariable("KEEP_PNG").replace(QStringLiteral(".png"), QStringLiteral("-1.png")));
        ASSERT_TRUE(form.Query.locate(QStringLiteral("CODIGO"), 3));
        form.B_OK->click();
    });
    EXPECT_EQ(form.Open().toLongLong(), 3);
    EXPECT_EQ(textOnShow, QString());
    EXPECT_TRUE(panel);
    EXPECT_EQ(all, (QList<qlonglong>{1, 2, 3, 4, 10, 12}));
    EXPECT_EQ(conteudo, (QList<qlonglong>{2, 4, 10})); // a single match is no choice here
    EXPECT_EQ(iniciado, (QList<qlonglong>{4}));
    EXPECT_EQ(finalizado, (QList<qlonglong>{3}));
    // GetResults counts the columns from 1 and answers after the query is closed, so the row was
    // copied when it was chosen. Past the third column it gives null and raises nothing.
    EXPECT_EQ(form.GetResults(2).toString(), QStringLiteral("D'Ávila Carnes"));
    EXPECT_EQ(form.GetResults(3).toString(), QStringLiteral("Santos"));
    EXPECT_TRUE(form.GetResults(4).isNull());
    EXPECT_FALSE(form.Query.active());

    // Cancelled: nothing kept. Without the word search only the list shows.
    form.WordSearch = false;
    // The same form again, after a choice: cancelling must also drop the row kept from the first
    // run, as GetResults(1) shows below.
    script.onModal([&](QDialog &d) {
        showActive(d);
        panel = form.Panel1->isVisible();
        QTest::keyClick(form.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(form.Open().isNull());
    EXPECT_FALSE(panel);
    EXPECT_TRUE(form.GetResults(1).isNull());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A title click of the first generation orders by that column, ascending and
// then descending, keeping the search; an order its statement cannot take
// shows "Erro no filtro!" and the list stays as it was.
TEST_P(PesquisaGlobal, FirstGenerationTitleClickTogglesTheOrderAndAFailureKeepsTheStatement)
{
    TF_PesquisaGlobal form;
    form.Query.sql().setLines({QStringLiteral("SELECT CODIGO, NOME FROM KOLVA_VEN.CLIENTE"),
                               QStringLiteral("WHERE UPPER(NOME) LIKE :WordSearch")});
    form.WordSearch = true;
    QList<qlonglong> ascending, descending, again;
    QString sql;
    auto rows = [&] {
        QList<qlonglong> r;
        for (form.Query.first(); !form.Query.eof(); form.Query.next())
            r << form.Query.fieldByName(QStringLiteral("CODIGO")).asInteger();
        return r;
    };
    script.onModal([&](QDialog &d) {
        showActive(d);
        form.Word_Search->setText(QStringLiteral("boi"));
        form.B_Pesquisa->click();
        // Three clicks on one title give ascending, descending and ascending again, each on the
        // rows that "boi" found.
        clickTitle(*form.DBGrid1, 1);
        ascending = rows();
        // Taken between the first and second click, while the ascending order is in the statement.
        sql = form.Query.sql().text();
        clickTitle(*form.DBGrid1, 1);
        descending = rows();
        clickTitle(*form.DBGrid1, 1);
        again = rows();
        form.B_Cancela->click();
    });
    form.Open();
    EXPECT_EQ(ascending, (QList<qlonglong>{10, 2, 4}));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" order by \"NOME\" ASC /* ORDER ASC */"))) << sql.toStdString();
    EXPECT_EQ(descending, (QList<qlonglong>{4, 2, 10}));
    EXPECT_EQ(again, ascending);

    // The last ORDER BY of this statement is inside its condition: cut
    // there, the statement cannot run.
    const QStringList statement{QStringLiteral("SELECT CODIGO, NOME FROM KOLVA_VEN.CLIENTE"),
                                QStringLiteral("WHERE UPPER(NOME) LIKE :WordSearch AND CODIGO IN"),
                                QStringLiteral("  (SELECT CODIGO FROM KOLVA_VEN.CLIENTE ORDER BY CODIGO LIMIT 4)")};
    // The cut takes the closing parenthesis along with ORDER BY CODIGO LIMIT 4, which leaves the
    // inner SELECT open, so the engine must reject the result.
    form.Query.sql().setLines(statement);
    QList<qlonglong> before, after;
    QStringList linesAfter;
    script.onModal([&](QDialog &d) {
        showActive(d);
        before = rows();
        clickTitle(*form.DBGrid1, 1);
        // The list can be read again after the failure, so the old statement has been put back and
        // reopened.
        after = rows();
        linesAfter = form.Query.sql().lines();
        form.B_Cancela->click();
    });
    form.Open();
    const auto messages = script.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages[0].text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(linesAfter, statement);
    // Sorted on both sides, since the outer statement gives no order of its own.
    EXPECT_EQ(sorted(after), sorted(before));
    EXPECT_EQ(before.size(), 4);
    // The dialog deals with this failure itself and shows its message, so nothing reaches the
    // application's handler.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(PesquisaGlobal, AllFourDialogsAreCreatedWithoutADatabaseAndFreed)
{
    // Without a session the constructors must get by on their own; a dialog that needed the
    // database to be built would fail here.
    database.detach();
    auto *a = new TF_PesquisaGlobal;
    auto *b = new TF_PesquisaGlobal2;
    auto *c = new TF_PesquisaGlobal5;
    auto *d = new TF_PesquisaGlobalXE;
    EXPECT_EQ(a->objectName(), QStringLiteral("F_PesquisaGlobal"));
    EXPECT_EQ(b->objectName(), QStringLiteral("F_PesquisaGlobal2"));
    EXPECT_EQ(c->objectName(), QStringLiteral("F_PesquisaGlobal5"));
    EXPECT_EQ(d->objectName(), QStringLiteral("F_PesquisaGlobalXE"));
    delete a;
    delete b;
    delete c;
    delete d;
    // Attached again so that the fixture is torn down in the state it was set up in.
    database.attach(session);
}

} // namespace

// Each column as wide as its title and the texts it shows, as far as the
// dialog's width allows; past it, only the widest columns are narrowed and
// the short ones stay whole.
TEST_P(PesquisaGlobal, ColumnsAreSizedToTheirTextsWithinTheDialog)
{
    // The name four times over makes one column far wider than the others.
    const QString longo = QStringLiteral(
        "SELECT CODIGO \"Código\", NOME || ' - ' || NOME || ' - ' || NOME || ' - ' || NOME \"Razão Social\", "
        "CIDADE \"Cidade\" FROM KOLVA_VEN.CLIENTE");
    for (const QString &sql : {kSql, longo}) {
        SCOPED_TRACE(sql.toStdString());
        TF_PesquisaGlobal5 form;
        QList<int> widths, needs;
        int room = 0;
        script.onModal([&](QDialog &d) {
            // Shown and laid out before measuring, because the widths are final only once the
            // pending events have run.
            d.show();
            QApplication::processEvents();
            ui::DbGrid *g = form.DBGrid1;
            // The viewport leaves out the frame and the scroll bar, so this is the width the
            // columns really share.
            room = g->viewport()->width();
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (g->isColumnHidden(c))
                    continue;
                widths << g->columnWidth(c);
                // The table view declares this method protected while its base has it public,
                // hence the cast; being virtual, the table's own version still runs. A column
                // needs the larger of its widest text and its title, so 80 and 60 give 80.
                needs << std::max(static_cast<QAbstractItemView *>(g)->sizeHintForColumn(c),
                                  g->horizontalHeader()->sectionSizeHint(c));
            }
            form.B_Cancela->click();
        });
        form.Open(sql, 1, 2, 3, pgWordSearch, QString());
        ASSERT_EQ(widths.size(), 3);
        EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), room);
        EXPECT_EQ(widths[0], needs[0]) << "the code column is shown whole";
        EXPECT_EQ(widths[2], needs[2]) << "the city column is shown whole";
        // In the long case the name column gets exactly the rest: with room for 600 and neighbours
        // of 60 and 90 it is 450 wide, so neither a gap nor a sideways scroll remains.
        if (sql == kSql)
            EXPECT_EQ(widths[1], needs[1]) << "every name fits the dialog";
        else
            EXPECT_EQ(widths[1], room - widths[0] - widths[2]) << "the long names take what is left";
    }
}

// A search starts from an empty text, not the previous lookup's.
TEST_P(PesquisaGlobal, ASearchOpensWithAnEmptyText)
{
    // The form is opened twice on purpose, as only a second Open can show a text left over from
    // the first.
    TF_PesquisaGlobal5 form;
    script.onModal([&](QDialog &) {
        QTest::keyClicks(form.Word_Search, QStringLiteral("boi"));
        form.B_Cancela->click();
    });
    form.Open(kSql, 1, 2, 3, pgWordSearch, QString());
    // Starts as something other than the expected empty text, so an unused handler is noticed.
    QString texto = QStringLiteral("?");
    bool localiza = true;
    script.onModal([&](QDialog &) {
        texto = form.Word_Search->text();
        localiza = form.B_Localiza->isEnabled();
        form.B_Cancela->click();
    });
    form.Open(kSql, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(texto, QString());
    EXPECT_FALSE(localiza);
}

// The dialog grows so that its columns show their texts whole, as far as the
// screen has room; only beyond that are the widest columns narrowed.
TEST_P(PesquisaGlobal, TheDialogGrowsForItsTextsWithinTheScreen)
{
    struct Caso {
        const char *nome;
        int vezes; // the customer's name repeated in its column
    };
    for (const Caso caso : {Caso{"curtos", 1}, Caso{"medios", 4}, Caso{"longos", 10}}) {
        SCOPED_TRACE(caso.nome);
        QStringList nome;
        // Joined below with a separator between the names: four names give three separators in one
        // SQL expression.
        for (int i = 0; i < caso.vezes; ++i)
            nome << QStringLiteral("NOME");
        const QString sql = QStringLiteral("SELECT CODIGO \"Código\", %1 \"Razão Social\", CIDADE \"Cidade\" "
                                           "FROM KOLVA_VEN.CLIENTE")
                                .arg(nome.join(QStringLiteral(" || ' - ' || ")));
        TF_PesquisaGlobal5 form;
        // The width before Open, against which the growth is measured.
        const int inicial = form.width();
        int largura = 0, sobra = 0, precisa = 0, cabe = 0;
        QRect janela, tela;
        QList<int> cortadas;
        script.onModal([&](QDialog &d) {
            d.show();
            QApplication::processEvents();
            ui::DbGrid *g = form.DBGrid1;
            largura = d.width();
            // The frame counts the title bar and borders too, and the available geometry leaves
            // out what the desktop reserves, so the whole window has to fit.
            janela = d.frameGeometry();
            tela = d.screen()->availableGeometry();
            cabe = g->viewport()->width();
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (g->isColumnHidden(c))
                    continue;
                const int need = std::max(static_cast<QAbstractItemView *>(g)->sizeHintForColumn(c),
                                          g->horizontalHeader()->sectionSizeHint(c));
                precisa += need;
                // A column narrower than its need is noted as cut, by its index.
                if (g->columnWidth(c) < need)
                    cortadas << c;
            }
            sobra = tela.width() - janela.width();
            form.B_Cancela->click();
        });
        form.Open(sql, 1, 2, 3, pgWordSearch, QString());
        EXPECT_TRUE(tela.contains(janela)) << "the dialog lies on the screen";
        // Which branch applies depends on the screen and its fonts, so the test measures first and
        // then asks for the matching rule.
        if (precisa <= cabe) {
            EXPECT_TRUE(cortadas.isEmpty()) << "every column whole";
        } else {
            // Two pixels of free width are tolerated.
            EXPECT_LE(sobra, 2) << "the dialog takes the screen's width before a column is narrowed";
            EXPECT_EQ(cortadas, QList<int>{1}) << "only the long names are narrowed";
        }
        // Only this case fixes the outcome: four names must make the dialog grow and then fit
        // whole, so the screen has to be wide enough for them.
        if (caso.vezes == 4) {
            EXPECT_GT(largura, inicial) << "the dialog grew for the names";
            EXPECT_TRUE(cortadas.isEmpty()) << "and shows them whole";
        }
    }
}

// Gives the suite its engines; without it the TEST_P cases above would not run.
KOLVA_SCREENS_ON_BOTH_ENGINES(PesquisaGlobal);

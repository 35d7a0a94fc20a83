// A data grid over a query that reads its rows on demand: the first rows
// show at once, the keyboard reaches every row, the rest arrives in idle time
// without moving the person's place, and footers total every row.
#include "platform/db/DataSource.h"
#include "platform/db/PendingReads.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::ui;

namespace {

// Runs a query of 60 rows that reads ten at a time and checks how many rows the grid's model holds
// after key presses, idle time, a footer total and a search. The fixture builds a fresh table in a
// temporary directory for each test, then useColumns() joins grid and query. Tests that count the
// first block call show() before q.open() and look at rows() before the event loop runs, as idle
// reading would add rows. Ids start at 1 in row order, so row r must hold id r + 1.
constexpr int Rows = 60;
constexpr int Rowset = 10;

// Members are destroyed in reverse order, so the form, with the grid it owns as a child, goes
// before the source, the query, the session and the directory. Keep that order when adding
// members.
struct GridRowsOnDemandTest : ::testing::Test {
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    db::Query q;
    db::DataSource source{&q};
    QWidget form;
    DbGrid *grid = new DbGrid(&form);

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db::backend::ConnectOptions options;
        options.location = dir.path();
        options.user = "tester";
        session = db::Session::open(options);
        session->executeScript("CREATE TABLE KOLVA_VEN.LOTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20), PESO NUMBER(12,2));");
        session->atomically([&] {
            // Both %1 markers take the first arg() and %2 the second, so i = 2 inserts (2, 'lote
            // 2', 3).
            for (int i = 1; i <= Rows; ++i)
                session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.LOTE VALUES (%1, 'lote %1', %2)").arg(i).arg(i * 1.5));
        });
        q.setSession(session);
        // Without ORDER BY the row an id lands on would be undefined, and the tests' row numbers
        // with it.
        q.sql() << "SELECT ID, NOME, PESO FROM KOLVA_VEN.LOTE ORDER BY ID";
        q.setRowsetSize(Rowset);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        form.resize(600, 300); // about ten rows on screen
    }

    void useColumns(GridColumn::Footer footer = GridColumn::Footer::None)
    {
        GridColumn id{QStringLiteral("ID"), QStringLiteral("Lote")};
        GridColumn peso{QStringLiteral("PESO"), QStringLiteral("Peso")};
        peso.footer = footer;
        grid->setDataSource(&source, {id, {QStringLiteral("NOME"), QStringLiteral("Nome")}, peso});
        grid->setReadOnly(true);
    }
    void show()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    int rows() const { return grid->model()->rowCount(); }
    int currentId() const { return q.fieldByName("ID").asInteger(); }
};

} // namespace

TEST_F(GridRowsOnDemandTest, TheKeyboardReachesRowsNotReadYet)
{
    useColumns();
    show();
    // Opened with the window on screen and no event loop pass in between:
    // only the first block is there.
    q.open();
    ASSERT_EQ(rows(), Rowset);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // Fifteen presses from row 0 end on row 15, id 16. The first block stops at row 9, so the move
    // from there needs a further read.
    for (int i = 0; i < Rowset + 5; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_GT(rows(), Rowset + 5);
    EXPECT_EQ(grid->currentIndex().row(), Rowset + 5);
    EXPECT_EQ(currentId(), Rowset + 6);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(rows(), Rows);
    EXPECT_EQ(grid->currentIndex().row(), Rows - 1);
    EXPECT_EQ(currentId(), Rows);
    EXPECT_FALSE(db::PendingReads::any());
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentId(), 1);
}

TEST_F(GridRowsOnDemandTest, TheRestArrivesInIdleTimeAndThePlaceIsKept)
{
    useColumns();
    show();
    q.open();
    ASSERT_EQ(rows(), Rowset);
    // Row 3 is id 4, inside the first block, so later blocks only add rows below the current one.
    grid->setCurrentIndex(grid->model()->index(3, 1));
    QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(grid->model(), &QAbstractItemModel::modelReset);
    const int maximumBefore = grid->verticalScrollBar()->maximum();
    // Nobody touches anything: the event loop reads the rest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return q.allRecordsRead(); }, 5000));
    EXPECT_FALSE(db::PendingReads::any());
    EXPECT_EQ(rows(), Rows);
    EXPECT_GE(inserted.count(), 1);
    // A reset would make the view drop its current cell, so the rows must come in as insertions.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(currentId(), 4);
    // The view lays out inserted rows later, from the event loop, so the scroll bar's range is
    // compared after a pass.
    QApplication::processEvents();
    EXPECT_GT(grid->verticalScrollBar()->maximum(), maximumBefore);
    EXPECT_EQ(grid->model()->index(Rows - 1, 1).data().toString(), QStringLiteral("lote %1").arg(Rows));
}

TEST_F(GridRowsOnDemandTest, AFooterTotalsEveryRowNotOnlyThoseRead)
{
    useColumns(GridColumn::Footer::Sum);
    q.open();
    double expected = 0;
    for (int i = 1; i <= Rows; ++i)
        expected += i * 1.5;
    // The sum is 1.5 * 1830 = 2745, while the first ten rows alone would give 82.5. The form is
    // not shown here, so no painting asks for the rows.
    EXPECT_DOUBLE_EQ(grid->footerValue(2).toDouble(), expected);
    EXPECT_EQ(rows(), Rows);
}

TEST_F(GridRowsOnDemandTest, ASearchOnTheDataSetShowsTheRowItFound)
{
    useColumns();
    show();
    q.open();
    ASSERT_EQ(rows(), Rowset);
    ASSERT_TRUE(q.locate("ID", 42));
    EXPECT_EQ(rows(), Rows);
    EXPECT_EQ(grid->currentIndex().row(), 41);
    EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), "42");
}

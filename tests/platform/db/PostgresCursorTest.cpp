// A server's query read a block at a time (a long list): the rows are those
// the database held when the statement ran, whatever runs on the connection
// between its blocks; the reading is no transaction of the program and ends
// with the statement.
#include "tests/support/EngineDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Session.h"

#include <QThread>

using namespace kolva::db;
using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

class PostgresCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = db.open();
        other = db.open(QStringLiteral("outro"));
        s->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.LINHA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20));\n"));
        s->execute(QStringLiteral("INSERT INTO KOLVA_VEN.LINHA (ID, NOME) SELECT I, 'linha' FROM generate_series(1, 10) I"));
    }

    // The first column of the rows the statement has left.
    static QList<qint64> rest(backend::Statement &st)
    {
        QList<qint64> out;
        while (st.step())
            out << st.columnInteger(0);
        return out;
    }

    // Whether the other session can take the table for itself at once: not
    // while a transaction of this one has read it.
    bool tableFree()
    {
        other->startTransaction();
        bool free = true;
        try {
            other->execute(QStringLiteral("LOCK TABLE KOLVA_VEN.LINHA IN ACCESS EXCLUSIVE MODE NOWAIT"));
        } catch (const DbError &) {
            free = false;
        }
        other->rollback();
        return free;
    }

    EngineDatabase db{Engine::PostgreSQL};
    std::shared_ptr<Session> s;
    std::shared_ptr<Session> other;
};

} // namespace

TEST_F(PostgresCursorTest, TwoListsReadInBlocksKeepTheirRowsWhileOtherStatementsRun)
{
    auto a = s->prepare(QStringLiteral("SELECT ID, NOME FROM KOLVA_VEN.LINHA ORDER BY ID"));
    auto b = s->prepare(QStringLiteral("SELECT ID FROM KOLVA_VEN.LINHA WHERE ID > :MINIMO ORDER BY ID DESC"));
    a->expectRows(3);
    b->bindInteger(0, 5);
    b->expectRows(2);
    ASSERT_TRUE(a->step());
    EXPECT_EQ(a->columnInteger(0), 1);
    EXPECT_EQ(a->columnText(1), QStringLiteral("linha"));
    ASSERT_TRUE(b->step());
    EXPECT_EQ(b->columnInteger(0), 10);
    EXPECT_FALSE(s->connection().inTransaction());

    // A failed statement and a query in between; the first list reads on
    // past its first block.
    EXPECT_THROW(s->scalar(QStringLiteral("SELECT NAO_EXISTE FROM KOLVA_VEN.LINHA")), DbError);
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.LINHA")).toLongLong(), 10);
    for (qint64 id : {2, 3, 4}) {
        ASSERT_TRUE(a->step());
        EXPECT_EQ(a->columnInteger(0), id);
    }

    // A write commits at once (another session sees it); the lists keep
    // what they held.
    EXPECT_EQ(s->execute(QStringLiteral("DELETE FROM KOLVA_VEN.LINHA WHERE ID IN (5, 9)")), 2);
    EXPECT_FALSE(s->connection().inTransaction());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.LINHA")).toLongLong(), 8);
    EXPECT_EQ(rest(*a), QList<qint64>({5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(rest(*b), QList<qint64>({9, 8, 7, 6}));

    // Run again, they read the table as it is now.
    EXPECT_EQ(rest(*a), QList<qint64>({1, 2, 3, 4, 6, 7, 8, 10}));
    EXPECT_EQ(rest(*b), QList<qint64>({10, 8, 7, 6}));
}

TEST_F(PostgresCursorTest, TheReadingEndsWithTheListAndHoldsNothingAfterwards)
{
    auto st = s->prepare(QStringLiteral("SELECT ID FROM KOLVA_VEN.LINHA ORDER BY ID"));
    st->expectRows(2);
    ASSERT_TRUE(st->step());
    EXPECT_FALSE(tableFree()); // the control: a list being read holds its table
    st->reset();
    EXPECT_TRUE(tableFree());

    EXPECT_EQ(rest(*st).size(), 10);
    EXPECT_TRUE(tableFree());

    ASSERT_TRUE(st->step());
    ASSERT_TRUE(st->step());
    ASSERT_TRUE(st->step()); // into the second block
    EXPECT_FALSE(tableFree());
    st.reset();
    EXPECT_TRUE(tableFree());
    EXPECT_FALSE(s->connection().inTransaction());
}

TEST_F(PostgresCursorTest, ATransactionOfTheProgramReadsTheListsFirst)
{
    auto before = s->prepare(QStringLiteral("SELECT ID FROM KOLVA_VEN.LINHA ORDER BY ID"));
    before->expectRows(2);
    ASSERT_TRUE(before->step());

    s->startTransaction();
    EXPECT_TRUE(s->connection().inTransaction());
    s->execute(QStringLiteral("INSERT INTO KOLVA_VEN.LINHA (ID, NOME) VALUES (11, 'nova')"));
    auto inside = s->prepare(QStringLiteral("SELECT ID FROM KOLVA_VEN.LINHA ORDER BY ID"));
    inside->expectRows(2);
    ASSERT_TRUE(inside->step());
    s->rollback();

    // Each holds what the database held for it when it ran.
    EXPECT_EQ(rest(*before).size(), 9);
    const QList<qint64> seen = rest(*inside);
    EXPECT_EQ(seen.size(), 10);
    EXPECT_EQ(seen.last(), 11);
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.LINHA")).toLongLong(), 10);

    // A list opened in a transaction that commits.
    s->startTransaction();
    s->execute(QStringLiteral("UPDATE KOLVA_VEN.LINHA SET NOME = 'mudada' WHERE ID = 10"));
    auto committed = s->prepare(QStringLiteral("SELECT ID, NOME FROM KOLVA_VEN.LINHA ORDER BY ID"));
    committed->expectRows(2);
    ASSERT_TRUE(committed->step());
    s->commit();
    QString last;
    while (committed->step())
        last = committed->columnText(1);
    EXPECT_EQ(last, QStringLiteral("mudada"));
    EXPECT_TRUE(tableFree());
}

TEST_F(PostgresCursorTest, TheServerClockMovesWhileAListIsRead)
{
    auto st = s->prepare(QStringLiteral("SELECT ID FROM KOLVA_VEN.LINHA ORDER BY ID"));
    st->expectRows(2);
    ASSERT_TRUE(st->step());
    const QDateTime first = s->serverNow();
    QThread::msleep(1100);
    EXPECT_GE(first.secsTo(s->serverNow()), 1);
}

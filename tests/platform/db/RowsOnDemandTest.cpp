// A query that reads its rows on demand (a rowset size) gives the same
// results as one that reads them all at open, and never keeps another
// connection (or its own) from writing; on either engine.
#include "DbTestSupport.h"
#include "tests/support/EngineDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/PendingReads.h"
#include "platform/db/Query.h"

#include <functional>

using namespace kolva::db;
using namespace kolva::db::test;
using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

constexpr int Rows = 10;
constexpr int Rowset = 3;

class RowsOnDemandTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<EngineDatabase>(GetParam());
        session = db->open();
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.PEDIDO (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(12,2));\n"));
        session->atomically([&] {
            for (int i = 1; i <= Rows; ++i)
                session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PEDIDO VALUES (%1, 'pedido %1', %2)")
                                     .arg(i)
                                     .arg(i % 3 == 0 ? QStringLiteral("NULL") : QString::number(i * 10)));
        });
    }

    // The orders, newest first, with two expression columns; rowset 0 reads
    // everything at open.
    void prepare(Query &q, int rowset)
    {
        q.setSession(session);
        q.sql() << "SELECT ID, NOME, VALOR, ID * 2 AS DOBRO, "
                   "  CASE WHEN ID > 7 THEN NULL ELSE 'item número ' || ID END AS ROTULO, "
                   "  CASE WHEN ID > 7 THEN ID ELSE ID + 0.5 END AS MEIO"
                << "FROM KOLVA_VEN.PEDIDO ORDER BY ID DESC";
        q.setUpdateTableName("KOLVA_VEN.PEDIDO");
        q.setKeyFields({"ID"});
        q.setRowsetSize(rowset);
    }

    // A connection of its own to the same database that waits at most
    // 300 ms for a lock: a write held up by a pending read fails.
    std::shared_ptr<Session> impatientSession()
    {
        if (GetParam() == Engine::PostgreSQL) {
            auto other = db->open("outro");
            other->execute("SET lock_timeout = 300");
            return other;
        }
        backend::ConnectOptions options;
        options.location = db->location();
        options.user = "outro";
        options.label = "Outra";
        options.busyTimeoutMs = 300;
        return Session::open(options);
    }

    static QString where(Query &q)
    {
        if (q.isEmpty())
            return "vazio";
        return QStringLiteral("rec %1 id %2 eof %3 de %4")
            .arg(q.recNo())
            .arg(q.fieldByName("ID").asInteger())
            .arg(q.eof())
            .arg(q.recordCount());
    }
    static QString ids(Query &q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QString::number(q.fieldByName("ID").asInteger());
        return out.join(u' ');
    }

    std::unique_ptr<EngineDatabase> db;
    std::shared_ptr<Session> session;
};

} // namespace

TEST_P(RowsOnDemandTest, OpenReadsOneBlockAndKeepsTheRestForLater)
{
    Query q;
    prepare(q, Rowset);
    q.open();
    EXPECT_EQ(q.fetchedRecordCount(), Rowset);
    EXPECT_FALSE(q.allRecordsRead());
    EXPECT_TRUE(PendingReads::any());
    EXPECT_EQ(q.fieldByName("ID").asInteger(), Rows);
    EXPECT_EQ(q.fetchMoreRecords(4), 4);
    EXPECT_EQ(q.fetchedRecordCount(), Rowset + 4);
    EXPECT_EQ(q.recordCount(), Rows); // counting reads the rest
    EXPECT_TRUE(q.allRecordsRead());
    EXPECT_FALSE(PendingReads::any());
}

// Every operation on a query with 3 of 10 rows read gives what it gives on a
// query that read all 10 at open.
TEST_P(RowsOnDemandTest, EveryOperationGivesTheResultOfAFullRead)
{
    struct Case {
        const char *name;
        std::function<QString(Query &)> run;
    };
    const std::vector<Case> cases = {
        {"count", [](Query &q) { return QString::number(q.recordCount()); }},
        {"isEmpty", [](Query &q) { return QString::number(q.isEmpty()); }},
        {"walk to the end", [](Query &q) { return ids(q); }},
        {"last", [](Query &q) { q.last(); return where(q); }},
        {"setRecNo past the rows read", [](Query &q) { q.setRecNo(8); return where(q); }},
        {"setRecNo past the end", [](Query &q) { q.setRecNo(50); return where(q); }},
        {"moveBy past the rows read", [](Query &q) {
             const int moved = q.moveBy(6);
             return QString::number(moved) + " " + where(q);
         }},
        {"moveBy past the end", [](Query &q) {
             const int moved = q.moveBy(100);
             return QString::number(moved) + " " + where(q);
         }},
        {"next ten times", [](Query &q) {
             for (int i = 0; i < 10; ++i)
                 q.next();
             return where(q);
         }},
        {"locate a row not read yet", [](Query &q) {
             const bool found = q.locate("ID", 2);
             return QString::number(found) + " " + where(q);
         }},
        {"locate a missing row", [](Query &q) {
             const bool found = q.locate("ID", 99);
             return QString::number(found) + " " + where(q);
         }},
        {"locate by text", [](Query &q) {
             const bool found = q.locate("NOME", "PEDIDO 1", {.caseInsensitive = true});
             return QString::number(found) + " " + where(q);
         }},
        {"filter", [](Query &q) {
             q.setFilter([](DataSet &d) { return d.fieldByName("VALOR").isNull(); });
             q.setFiltered(true);
             const QString shown = ids(q);
             return shown + " / " + where(q);
         }},
        {"bookmark", [](Query &q) {
             q.next();
             const Bookmark b = q.bookmark();
             q.last();
             q.gotoBookmark(b);
             return where(q);
         }},
        {"value of a row not read yet", [](Query &q) {
             return q.valueAt(8, q.fieldByName("NOME").index()).toString();
         }},
        {"record scope on a row not read yet", [](Query &q) {
             const auto scope = q.readRecord(9);
             return q.fieldByName("ROTULO").asString() + "|" + q.fieldByName("DOBRO").asString();
         }},
        {"refresh keeps the place", [](Query &q) {
             q.setRecNo(5);
             q.refresh();
             return where(q);
         }},
        {"edit and post in the cache", [](Query &q) {
             q.setCachedUpdates(true);
             q.setRecNo(2);
             q.edit();
             q.fieldByName("NOME").setAsString("mudado");
             q.post();
             return where(q) + " " + q.fieldByName("NOME").asString() + " pendentes " + QString::number(q.updatesPending());
         }},
        {"append", [](Query &q) {
             q.setCachedUpdates(true);
             q.append();
             q.fieldByName("ID").setAsInteger(11);
             q.post();
             const QString at = where(q);
             return at + " / " + ids(q);
         }},
        {"insert at the first row", [](Query &q) {
             q.setCachedUpdates(true);
             q.insert();
             q.fieldByName("ID").setAsInteger(12);
             q.post();
             const QString at = where(q);
             return at + " / " + ids(q);
         }},
        {"delete", [](Query &q) {
             q.setCachedUpdates(true);
             q.setRecNo(2);
             q.deleteRecord();
             const QString at = where(q);
             return at + " / " + ids(q);
         }},
        // The first block holds only nulls in ROTULO and whole numbers in
        // MEIO: the later blocks settle their types and ROTULO's width.
        {"types of the expression columns", [](Query &q) {
             q.last();
             const Field &rotulo = q.fieldByName("ROTULO");
             const Field &meio = q.fieldByName("MEIO");
             return QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(int(q.fieldByName("DOBRO").dataType()))
                 .arg(int(rotulo.dataType()))
                 .arg(rotulo.size())
                 .arg(int(meio.dataType()))
                 .arg(meio.asString())
                 .arg(q.valueAt(0, meio.index()).toString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Query full;
        prepare(full, 0);
        full.open();
        const QString expected = c.run(full);
        full.close();

        Query onDemand;
        prepare(onDemand, Rowset);
        onDemand.open();
        ASSERT_EQ(onDemand.fetchedRecordCount(), Rowset);
        EXPECT_EQ(c.run(onDemand), expected);
    }
}

// The control: on the embedded engine an unfinished read this process does
// not know of keeps another connection from committing (that is what the
// drain prevents).
TEST_P(RowsOnDemandTest, AnUnfinishedStatementHoldsUpAnotherConnectionsCommit)
{
    if (GetParam() == Engine::PostgreSQL)
        GTEST_SKIP() << "a server's reads hold up no write";
    auto other = impatientSession();
    auto st = session->prepare("SELECT ID FROM KOLVA_VEN.PEDIDO ORDER BY ID");
    ASSERT_TRUE(st->step());
    EXPECT_THROW(other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'outro' WHERE ID = 1"), DbError);
    st->reset();
    EXPECT_EQ(other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'outro' WHERE ID = 1"), 1);
}

TEST_P(RowsOnDemandTest, AnotherConnectionWritesAtOnceAndTheListKeepsEveryRow)
{
    auto other = impatientSession();
    Query q;
    prepare(q, Rowset);
    q.open();
    ASSERT_FALSE(q.allRecordsRead());
    // An autocommit write, then a transaction of its own.
    EXPECT_EQ(other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'outro' WHERE ID = 1"), 1);
    q.close();
    q.open();
    ASSERT_FALSE(q.allRecordsRead());
    other->startTransaction();
    other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'outro 2' WHERE ID = 2");
    other->commit(); // a wait for the read lock would have failed (300 ms)
    // The rows were read before the write: the list is what it was at open,
    // every row there, in order.
    EXPECT_TRUE(q.allRecordsRead());
    EXPECT_EQ(ids(q), "10 9 8 7 6 5 4 3 2 1");
    EXPECT_EQ(q.valueAt(9, q.fieldByName("NOME").index()).toString(), "outro");
    EXPECT_EQ(q.valueAt(8, q.fieldByName("NOME").index()).toString(), "pedido 2");
    q.refresh();
    EXPECT_EQ(q.valueAt(8, q.fieldByName("NOME").index()).toString(), "outro 2");
}

TEST_P(RowsOnDemandTest, AWriteOnTheSameConnectionReadsTheRestFirst)
{
    Query q;
    prepare(q, Rowset);
    q.open();
    ASSERT_FALSE(q.allRecordsRead());
    // Row 1 has not been read yet: the list shows it as it was at open.
    session->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'mudado' WHERE ID = 1");
    EXPECT_TRUE(q.allRecordsRead());
    EXPECT_EQ(q.recordCount(), Rows);
    EXPECT_EQ(q.valueAt(9, q.fieldByName("NOME").index()).toString(), "pedido 1");

    // So does a transaction start, and a write through another query.
    q.close();
    q.open();
    session->startTransaction();
    EXPECT_TRUE(q.allRecordsRead());
    session->rollback();
    q.close();
    q.open();
    Query writer;
    writer.setSession(session);
    writer.sql() << "DELETE FROM KOLVA_VEN.PEDIDO WHERE ID = 1";
    EXPECT_EQ(writer.execSQL(), 1);
    EXPECT_EQ(ids(q), "10 9 8 7 6 5 4 3 2 1");
}

TEST_P(RowsOnDemandTest, AnEditNeedsNoMoreRowsAndItsWriteReadsThemFirst)
{
    auto other = impatientSession();
    Query q;
    prepare(q, Rowset);
    q.open();
    q.next();
    q.edit(); // the record changes in place: nothing more is read yet
    EXPECT_EQ(q.fetchedRecordCount(), Rowset);
    q.fieldByName("NOME").setAsString("gravado");
    q.post(); // written at once: the rest is read before the write
    EXPECT_TRUE(q.allRecordsRead());
    EXPECT_EQ(session->scalar("SELECT NOME FROM KOLVA_VEN.PEDIDO WHERE ID = 9").toString(), "gravado");
    EXPECT_EQ(where(q), "rec 2 id 9 eof 0 de 10");
    EXPECT_EQ(ids(q), "10 9 8 7 6 5 4 3 2 1");
    // Cached: the edit waits in the cache; another connection still writes.
    q.close();
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("no cache");
    q.post();
    EXPECT_EQ(q.fetchedRecordCount(), Rowset);
    EXPECT_EQ(other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'outro' WHERE ID = 1"), 1);
    EXPECT_EQ(q.valueAt(9, q.fieldByName("NOME").index()).toString(), "pedido 1");
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(session->scalar("SELECT NOME FROM KOLVA_VEN.PEDIDO WHERE ID = 10").toString(), "no cache");
    EXPECT_EQ(q.recordCount(), Rows);
}

TEST_P(RowsOnDemandTest, CloseOrDestroyWithRowsPendingEndsTheRead)
{
    auto other = impatientSession();
    {
        Query q;
        prepare(q, Rowset);
        q.open();
        ASSERT_TRUE(PendingReads::any());
        q.close();
        EXPECT_FALSE(PendingReads::any());
        // Only the block read at open was read: closing does not read on.
        EXPECT_EQ(other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'fechado' WHERE ID = 3"), 1);
        q.open();
        EXPECT_EQ(q.fetchedRecordCount(), Rowset);
        EXPECT_EQ(ids(q), "10 9 8 7 6 5 4 3 2 1");
        q.close();
        q.open();
        ASSERT_FALSE(q.allRecordsRead());
    }
    EXPECT_FALSE(PendingReads::any());
    EXPECT_EQ(other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'destruido' WHERE ID = 3"), 1);
}

TEST_P(RowsOnDemandTest, ARowsetLargerThanTheResultReadsItAllAtOpen)
{
    Query q;
    prepare(q, Rows + 1);
    q.open();
    EXPECT_TRUE(q.allRecordsRead());
    EXPECT_FALSE(PendingReads::any());
    EXPECT_EQ(q.fetchedRecordCount(), Rows);
    // Exactly one block's worth: the end is found by the next read.
    Query exact;
    prepare(exact, Rows);
    exact.open();
    EXPECT_EQ(exact.fetchedRecordCount(), Rows);
    EXPECT_EQ(exact.fetchMoreRecords(5), 0);
    EXPECT_TRUE(exact.allRecordsRead());
    EXPECT_FALSE(PendingReads::any());
}

INSTANTIATE_TEST_SUITE_P(Engines, RowsOnDemandTest, kolva::test::allEngines(), kolva::test::engineName);

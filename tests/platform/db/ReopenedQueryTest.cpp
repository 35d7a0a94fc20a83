// A query closed and opened again with the same text runs it again: it sees
// what was written meanwhile, here or by another program, binds its current
// parameter values, holds no lock while closed, and reads a session table
// declared since its last open; on either engine.
#include "DbTestSupport.h"
#include "tests/support/EngineDatabase.h"

#include "platform/db/Query.h"

using namespace kolva::db;
using namespace kolva::db::test;
using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

class ReopenedQueryTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<EngineDatabase>(GetParam());
        session = db->open();
        createOrders(*session);
    }

    // Another program's connection that waits at most 300 ms for a lock.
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
        options.busyTimeoutMs = 300;
        return Session::open(options);
    }

    static QString reopen(Query &q, const QString &column)
    {
        q.close();
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(column).asString();
        return out.join(u' ');
    }

    std::unique_ptr<EngineDatabase> db;
    std::shared_ptr<Session> session;
};

} // namespace

TEST_P(ReopenedQueryTest, SeesEveryWriteAndTheCurrentParameterValues)
{
    auto other = impatientSession();
    Query q;
    q.setSession(session);
    q.sql() << "SELECT ID FROM KOLVA_VEN.ORDEM WHERE ID >= :MINIMO ORDER BY ID";
    q.paramByName("MINIMO").setAsInteger(1);
    EXPECT_EQ(reopen(q, "ID"), "1 2 3");
    // Closed, the query keeps no other program from writing.
    q.close();
    EXPECT_EQ(other->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (4, 'Jundiaí')"), 1);
    EXPECT_EQ(reopen(q, "ID"), "1 2 3 4");
    q.paramByName("MINIMO").setAsInteger(3);
    EXPECT_EQ(reopen(q, "ID"), "3 4");
    session->execute("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 3");
    EXPECT_EQ(reopen(q, "ID"), "4");
    q.close();
    EXPECT_EQ(other->execute("UPDATE KOLVA_VEN.ORDEM SET ID = 5 WHERE ID = 4"), 1);
    EXPECT_EQ(reopen(q, "ID"), "5");
    q.paramByName("MINIMO").setAsInteger(6);
    EXPECT_EQ(reopen(q, "ID"), "");
}

// Two queries of the same text open at once each read their own rows.
TEST_P(ReopenedQueryTest, TwoQueriesOfOneTextReadApart)
{
    Query a;
    Query b;
    for (Query *q : {&a, &b}) {
        q->setSession(session);
        q->sql() << "SELECT ID FROM KOLVA_VEN.ORDEM WHERE ID >= :MINIMO ORDER BY ID";
        q->setRowsetSize(1);
    }
    a.paramByName("MINIMO").setAsInteger(1);
    b.paramByName("MINIMO").setAsInteger(2);
    EXPECT_EQ(reopen(a, "ID"), "1 2 3");
    EXPECT_EQ(reopen(b, "ID"), "2 3");
    a.close();
    a.open();
    b.close();
    b.open();
    EXPECT_EQ(a.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(b.fieldByName("ID").asInteger(), 2);
    a.next();
    b.next();
    EXPECT_EQ(a.fieldByName("ID").asInteger(), 2);
    EXPECT_EQ(b.fieldByName("ID").asInteger(), 3);
}

// A table declared for the session after a query of its name ran: the next
// open reads the session's own table.
TEST_P(ReopenedQueryTest, ReadsASessionTableDeclaredSinceTheLastOpen)
{
    session->executeScript("CREATE TABLE KOLVA.LISTA_TESTE (CHAVE NUMBER(4), NUMERO NUMBER(10));\n"
                           "INSERT INTO KOLVA.LISTA_TESTE VALUES (0, 77);\n");
    Query q;
    q.setSession(session);
    q.sql() << "SELECT NUMERO FROM KOLVA.LISTA_TESTE";
    EXPECT_EQ(reopen(q, "NUMERO"), "77");
    q.close();
    session->declareSessionTable("KOLVA.LISTA_TESTE", "CHAVE NUMBER(4), NUMERO NUMBER(10)");
    session->execute("INSERT INTO KOLVA.LISTA_TESTE (CHAVE, NUMERO) VALUES (0, 88)");
    EXPECT_EQ(reopen(q, "NUMERO"), "88");
}

INSTANTIATE_TEST_SUITE_P(Engines, ReopenedQueryTest, kolva::test::allEngines(), kolva::test::engineName);

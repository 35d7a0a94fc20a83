#include "DbTestSupport.h"
#include "tests/support/EngineDatabase.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/ReusedResultQuery.h"

using namespace kolva::db;
using namespace kolva::db::test;
using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

class ReusedResultQueryTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<EngineDatabase>(GetParam());
        session = db->open();
        createOrders(*session);
        q = std::make_unique<ReusedResultQuery>(session);
        q->sql() << QStringLiteral("SELECT ID, NOME FROM KOLVA_VEN.ORDEM WHERE ID >= :MINIMO ORDER BY ID");
        q->paramByName(QStringLiteral("MINIMO")).setAsInteger(1);
    }

    // Closes and opens the query, as a footer does on every page, and lists
    // its rows.
    QString reopen()
    {
        q->close();
        q->open();
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(QStringLiteral("ID")).asString() + u':' + q->fieldByName(QStringLiteral("NOME")).asString();
        return out.join(u' ');
    }

    std::unique_ptr<EngineDatabase> db;
    std::shared_ptr<Session> session;
    std::unique_ptr<ReusedResultQuery> q;
};

} // namespace

TEST_P(ReusedResultQueryTest, AnUnchangedDatabaseGivesBackTheRowsWithoutRunningTheStatement)
{
    EXPECT_EQ(reopen(), QStringLiteral("1:São Paulo 2:santos 3:Campinas"));
    EXPECT_EQ(reopen(), QStringLiteral("1:São Paulo 2:santos 3:Campinas"));
    EXPECT_EQ(reopen(), QStringLiteral("1:São Paulo 2:santos 3:Campinas"));
    if (GetParam() == Engine::SQLite) {
        EXPECT_EQ(q->runs(), 1);
    } else {
        // The server tells that nothing changed by its transactions: any
        // transaction that writes, even in another database of the server
        // (the other tests'), runs the statement again. Over many reopens
        // some find the server quiet.
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(reopen(), QStringLiteral("1:São Paulo 2:santos 3:Campinas"));
        EXPECT_LT(q->runs(), 50);
    }
    // The fields are typed as a plain query types them.
    Query plain;
    plain.setSession(session);
    plain.sql() << QStringLiteral("SELECT ID, NOME FROM KOLVA_VEN.ORDEM");
    plain.open();
    for (const char *name : {"ID", "NOME"})
        EXPECT_EQ(q->fieldByName(QString::fromLatin1(name)).dataType(),
                  plain.fieldByName(QString::fromLatin1(name)).dataType()) << name;
}

// Each thing that may change the rows makes the next open run the statement.
TEST_P(ReusedResultQueryTest, AnyChangeRunsTheStatementAgain)
{
    EXPECT_EQ(reopen(), QStringLiteral("1:São Paulo 2:santos 3:Campinas"));

    // A parameter value.
    q->paramByName(QStringLiteral("MINIMO")).setAsInteger(2);
    EXPECT_EQ(reopen(), QStringLiteral("2:santos 3:Campinas"));
    EXPECT_EQ(q->runs(), 2);

    // A write of this session.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM SET NOME = 'Santos' WHERE ID = 2"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas"));
    EXPECT_EQ(q->runs(), 3);

    // A commit of another connection on the same database.
    auto other = db->open(QStringLiteral("outro"));
    other->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (4, 'Itajaí')"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas 4:Itajaí"));
    EXPECT_EQ(q->runs(), 4);

    // Another connection's transaction that was open at the last run and
    // commits afterwards.
    other->startTransaction();
    other->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (5, 'Chapecó')"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas 4:Itajaí"));
    other->commit();
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas 4:Itajaí 5:Chapecó"));
    other->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 5"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas 4:Itajaí"));

    // Rows read inside a transaction that is then rolled back.
    session->startTransaction();
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 3"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 4:Itajaí"));
    session->rollback();
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas 4:Itajaí"));

    // The same after a rollback to a savepoint.
    session->startTransaction();
    session->connection().savepoint(QStringLiteral("antes"));
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 4"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas"));
    session->connection().rollbackToSavepoint(QStringLiteral("antes"));
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos 3:Campinas 4:Itajaí"));
    session->rollback();

    // A changed statement.
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT ID, NOME FROM KOLVA_VEN.ORDEM WHERE ID = :MINIMO");
    q->paramByName(QStringLiteral("MINIMO")).setAsInteger(2);
    EXPECT_EQ(reopen(), QStringLiteral("2:Santos"));
}

TEST_P(ReusedResultQueryTest, ItsRowsCannotBeChanged)
{
    q->open();
    EXPECT_FALSE(q->canModify());
    EXPECT_ANY_THROW(q->edit());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReusedResultQueryTest, kolva::test::allEngines(), kolva::test::engineName);

// A statement the session keeps between calls (the configuration read's)
// follows the names the session declares afterwards: once a table is declared
// for the session, by itself or by a script, the next call reads the
// session's own table and not the shared one of the same name; on either
// engine.
#include "tests/support/EngineDatabase.h"

#include <functional>

using namespace kolva::db;
using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

class CachedStatementTest : public ::testing::TestWithParam<Engine> {
protected:
    // A fresh database whose shared table KOLVA.LISTA_TESTE holds 77.
    void fresh()
    {
        session.reset();
        db = std::make_unique<EngineDatabase>(GetParam());
        session = db->open();
        session->executeScript("CREATE TABLE KOLVA.LISTA_TESTE (CHAVE NUMBER(4), NUMERO NUMBER(10));\n"
                               "INSERT INTO KOLVA.LISTA_TESTE VALUES (0, 77);\n");
    }

    // Every NUMERO the kept statement reads now.
    QList<qint64> readKept()
    {
        backend::Statement &st = session->cachedStatement(QStringLiteral("SELECT NUMERO FROM KOLVA.LISTA_TESTE"));
        QList<qint64> out;
        while (st.step())
            out << st.columnInteger(0);
        return out;
    }

    std::unique_ptr<EngineDatabase> db;
    std::shared_ptr<Session> session;
};

struct Declaration {
    const char *name;
    std::function<void(Session &)> declare;
};

} // namespace

TEST_P(CachedStatementTest, ReadsTheSessionTableDeclaredSinceTheLastCall)
{
    const Declaration ways[] = {
        {"declared", [](Session &s) { s.declareSessionTable("KOLVA.LISTA_TESTE", "CHAVE NUMBER(4), NUMERO NUMBER(10)"); }},
        {"by a script",
         [](Session &s) {
             s.executeScript("CREATE GLOBAL TEMPORARY TABLE KOLVA.LISTA_TESTE (CHAVE NUMBER(4), NUMERO NUMBER(10)) "
                             "ON COMMIT PRESERVE ROWS;\n");
         }},
    };
    for (const Declaration &way : ways) {
        SCOPED_TRACE(way.name);
        fresh();
        EXPECT_EQ(readKept(), (QList<qint64>{77}));
        way.declare(*session);
        session->execute("INSERT INTO KOLVA.LISTA_TESTE (CHAVE, NUMERO) VALUES (0, 88)");
        EXPECT_EQ(readKept(), (QList<qint64>{88}));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CachedStatementTest, kolva::test::allEngines(), kolva::test::engineName);

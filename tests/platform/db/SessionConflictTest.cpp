#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

// The host's session and the second line's connection on one folder, as the
// module runs them.
class SessionConflictTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        session.reset();
        backend::ConnectOptions options;
        options.location = dir.path();
        options.user = "kolva";
        options.label = "Data_Base";
        options.busyTimeoutMs = 10000; // a wait would show as a slow test
        session = Session::open(options);
        line.setConnectionName("OracleConnection");
        line.setParams({"Database=" + dir.path(), "User_Name=kolva"});
        line.open();
    }
    void TearDown() override { line.close(); }
    Connection line;
};

} // namespace

TEST_F(SessionConflictTest, AWriteBlockedByTheOtherSessionsTransactionFailsAtOnceNamingIt)
{
    session->startTransaction();
    session->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'host' WHERE ID = 1");
    QElapsedTimer clock;
    clock.start();
    try {
        line.session()->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'linha' WHERE ID = 2");
        FAIL() << "the second line wrote past the host's transaction";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("\"Data_Base\" tem uma transação aberta")) << e.what();
    }
    EXPECT_LT(clock.elapsed(), 2000);
    session->commit();
    // The other way round names the second line.
    line.session()->startTransaction();
    line.session()->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'linha' WHERE ID = 2");
    try {
        session->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'host2' WHERE ID = 1");
        FAIL() << "the host wrote past the second line's transaction";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("\"OracleConnection\"")) << e.what();
    }
    line.session()->rollback();
    EXPECT_EQ(names(), "1:host 2:santos 3:Campinas");
}

TEST_F(SessionConflictTest, FlowsThatUseBothLinesInTurnWork)
{
    // A transaction is started to write: it holds the write lock from its
    // start, so the other line's write is refused at once, naming it, and
    // goes through once the transaction is over. Reads go on meanwhile.
    session->startTransaction();
    EXPECT_THROW(line.session()->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'linha' WHERE ID = 2"), DbError);
    EXPECT_EQ(count(*line.session(), "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM"), 3);
    session->rollback();
    line.session()->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'linha' WHERE ID = 2");
    EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM WHERE NOME = 'linha'"), 1);
    // Host saves, then the second line saves through a query, then the host reads it.
    session->startTransaction();
    session->execute("UPDATE KOLVA_VEN.ORDEM SET VALOR = 11 WHERE ID = 1");
    session->commit();
    Query q(line);
    q.sql().setText("SELECT ID, VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 1");
    q.setUpdateTableName("KOLVA_VEN.ORDEM");
    q.open();
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 11);
    q.edit();
    q.fieldByName("VALOR").setAsFloat(12);
    q.post();
    EXPECT_EQ(session->scalar("SELECT VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 1").toDouble(), 12);
    EXPECT_EQ(names(), "1:São Paulo 2:linha 3:Campinas");
}

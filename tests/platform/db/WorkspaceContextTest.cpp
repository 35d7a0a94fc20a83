/*
 * Exercises a workspace in which one query follows another, over a database session the fixture
 * prepares. The fixture adds the item rows and attaches its session to a host; the workspace is
 * then built on that host, so its queries and the fixture's direct SQL see the same data. One test
 * walks the master and watches the detail reload, edit and close with it. The other makes and
 * removes queries by name and uses the detail once its master is gone.
 */
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/WorkspaceContext.h"

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

// Orders and their items, shared by the screens of one workspace.
class OrdersWorkspace : public WorkspaceContext {
public:
    explicit OrdersWorkspace(SessionSource &line) : WorkspaceContext(line)
    {
        ordem.sql() << "SELECT * FROM KOLVA_VEN.ORDEM ORDER BY ID";
        itens.sql() << "SELECT * FROM KOLVA_FIN.ITEM WHERE ID_ORDEM = :ID ORDER BY SEQ";
        itens.setUpdateTableName("KOLVA_FIN.ITEM");
        // The link feeds :ID of this SELECT from the ID column of the master's current row, so the
        // parameter must keep the name of that column.
        itens.setMasterSource(&source("MainTable"));
    }
    // These initialisers run before the constructor body, which already uses both references; the
    // base class is complete by then, so query() can be called.
    Query &ordem = query("MainTable");
    Query &itens = query("Q_Itens");
};

class WorkspaceContextTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        // Order 2 gets no items on purpose: the walk over orders 1, 2 and 3 then passes through an
        // empty detail between two filled ones.
        session->executeScript("CREATE TABLE KOLVA_FIN.ITEM (ID_ORDEM NUMBER(10), SEQ NUMBER(4), QTDE NUMBER(10,2),\n"
                               "  PRIMARY KEY (ID_ORDEM, SEQ));\n"
                               "INSERT INTO KOLVA_FIN.ITEM VALUES (1, 1, 5);\n"
                               "INSERT INTO KOLVA_FIN.ITEM VALUES (1, 2, 6);\n"
                               "INSERT INTO KOLVA_FIN.ITEM VALUES (3, 1, 7);\n");
        host.attach(session);
    }
    void TearDown() override { host.detach(); }
    // Joins the QTDE values, not SEQ, in row order: order 1 gives "5,6", and a query without rows
    // gives an empty string.
    QString seqs(Query &q)
    {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << QString::number(q.valueAt(r, q.fieldByName("QTDE").index()).toDouble());
        return out.join(u',');
    }
    Database host{"Data_Base_Ws"};
};

} // namespace

TEST_F(WorkspaceContextTest, TheDetailFollowsTheMasterByItsParameters)
{
    OrdersWorkspace ws(host);
    EXPECT_FALSE(ws.itens.active());
    ws.ordem.open();
    EXPECT_TRUE(ws.itens.active());
    EXPECT_EQ(seqs(ws.itens), "5,6");
    ws.ordem.next();
    EXPECT_EQ(seqs(ws.itens), "");
    ws.ordem.next();
    EXPECT_EQ(seqs(ws.itens), "7");
    // A detail edit does not reopen it; the master's close closes it.
    ws.itens.edit();
    ws.itens.fieldByName("QTDE").setAsFloat(8);
    ws.itens.post();
    // The SELECT returns QTDE itself, so the 8 is the stored quantity and not a number of rows. It
    // is read by separate SQL, which shows that post reached the table.
    EXPECT_EQ(count(*session, "SELECT QTDE FROM KOLVA_FIN.ITEM WHERE ID_ORDEM = 3"), 8);
    ws.ordem.close();
    EXPECT_FALSE(ws.itens.active());
}

TEST_F(WorkspaceContextTest, QueriesMadeAtRunTimeAreOwnedByTheirName)
{
    OrdersWorkspace ws(host);
    Query &rbq = ws.query("rbq_1");
    rbq.sql() << "SELECT COUNT(*) AS N FROM KOLVA_VEN.ORDEM";
    rbq.open();
    EXPECT_EQ(&ws.query("RBQ_1"), &rbq); // one query per name, any letter case
    EXPECT_EQ(rbq.fieldByName("N").asInteger(), 3);
    EXPECT_EQ(ws.queryNames(), (QStringList{"MainTable", "Q_Itens", "rbq_1"}));
    ws.removeQuery("rbq_1");
    EXPECT_EQ(ws.findQuery("rbq_1"), nullptr);
    // Removing a master unlinks its detail, which keeps working on its own.
    ws.ordem.open();
    ws.removeQuery("MainTable");
    EXPECT_EQ(ws.itens.masterSource(), nullptr);
    // With no master to supply :ID, the query is closed, given the value by hand and opened again;
    // order 3 has the single quantity 7.
    ws.itens.close();
    ws.itens.paramByName("ID").setAsInteger(3);
    ws.itens.open();
    EXPECT_EQ(seqs(ws.itens), "7");
    ws.setValue("empresaMatriz", 10);
    EXPECT_EQ(ws.value("EMPRESAMATRIZ").toInt(), 10);
}

/*
 * Checks how a Query holds posted edits, inserts and deletes in memory and writes them through the
 * three statements of an UpdateSql. The fixture opens a query over the three orders, a helper
 * leaves a change of each kind pending, and the tests set what the query holds against what
 * names() reads from the table. The order of calls matters: post or delete, then applyUpdates to
 * write, then commitUpdates to clear the cache, or cancelUpdates to drop the changes.
 */
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

using namespace kolva::db;

namespace {

class CachedUpdatesTest : public test::OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        q.setSession(session);
        q.sql().setText("SELECT ID, NOME, VALOR, EMISSAO FROM KOLVA_VEN.ORDEM ORDER BY ID");
        upd.insertSql().setText("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME, VALOR, EMISSAO)\n"
                                "VALUES (:ID, :NOME, :VALOR, :EMISSAO)");
        // A plain name binds the field's current value and an OLD_ name the value before the edit.
        // With key 2 changed to 20 this runs SET ID = 20 with WHERE ID = 2; a condition on :ID
        // would look for 20 and find no row.
        upd.modifySql().setText("UPDATE KOLVA_VEN.ORDEM SET ID = :ID, NOME = :NOME, VALOR = :VALOR,\n"
                                "  EMISSAO = :EMISSAO WHERE ID = :OLD_ID");
        upd.deleteSql().setText("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = :OLD_ID");
        q.setUpdateObject(&upd);
        q.setCachedUpdates(true);
        q.open();
    }

    // Leaves three changes pending: order 2 becomes 20, order 4 is new and order 1 is gone, so the
    // query still counts 3 + 1 - 1 records.
    void editInsertDelete()
    {
        q.locate("ID", 2);
        q.edit();
        q.fieldByName("ID").setAsInteger(20); // the key itself changes: found by the old one
        q.fieldByName("NOME").setAsString("Santos SP");
        q.post();
        q.append();
        q.fieldByName("ID").setAsInteger(4);
        q.fieldByName("NOME").setAsString("Jundiaí");
        q.fieldByName("EMISSAO").setAsDate(QDate(2024, 12, 25));
        q.post();
        q.locate("ID", 1);
        q.deleteRecord();
    }

    Query q;
    UpdateSql upd;
};

TEST_F(CachedUpdatesTest, InsertEditAndDeleteWriteTheRightRowsByOldKey)
{
    editInsertDelete();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas"); // nothing written yet
    EXPECT_EQ(q.recordCount(), 3);
    q.applyUpdates();
    EXPECT_EQ(names(), "3:Campinas 4:Jundiaí 20:Santos SP");
    EXPECT_EQ(session->scalar("SELECT EMISSAO FROM KOLVA_VEN.ORDEM WHERE ID = 4").toString(), "2024-12-25");
    EXPECT_TRUE(q.updatesPending()); // until the cache is cleared
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    q.locate("ID", 20);
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);
    // The commit makes the written values the new old ones: the next modify of this record has to
    // look for key 20, no longer 2.
    EXPECT_EQ(q.fieldByName("ID").oldValue().toLongLong(), 20);
}

TEST_F(CachedUpdatesTest, FailingApplyLeavesCacheAndDataAndASecondApplySucceeds)
{
    editInsertDelete();
    // Another session already holds key 4: the insert fails after the modify ran.
    auto other = openSession();
    other->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (4, 'ocupado')");
    EXPECT_THROW(q.applyUpdates(), DbError);
    EXPECT_TRUE(q.updatesPending());
    // The apply is all or nothing: key 2 had been changed before the insert failed, and it reads
    // 2:santos again.
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas 4:ocupado");
    EXPECT_EQ(q.recordCount(), 3);
    other->execute("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 4");
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(names(), "3:Campinas 4:Jundiaí 20:Santos SP");
}

TEST_F(CachedUpdatesTest, FailingApplyInsideATransactionUndoesOnlyItsOwnWrites)
{
    editInsertDelete();
    session->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (4, 'ocupado')");
    session->startTransaction();
    session->execute("UPDATE KOLVA_VEN.ORDEM SET VALOR = 99 WHERE ID = 3");
    EXPECT_THROW(q.applyUpdates(), DbError);
    // The failed apply takes back its own writes but leaves the caller's transaction open, so the
    // VALOR of 99 set before it can still be committed.
    EXPECT_TRUE(session->inTransaction());
    session->commit();
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas 4:ocupado");
    EXPECT_EQ(session->scalar("SELECT VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 3").toInt(), 99);
}

TEST_F(CachedUpdatesTest, AModifyOrDeleteThatTouchesNoRowIsALostUpdate)
{
    q.locate("ID", 2);
    q.edit();
    q.fieldByName("NOME").setAsString("x");
    q.post();
    // The row goes away behind the query's back, so the modify matches nothing. Zero rows touched
    // has to raise an error, or the user's change would vanish silently.
    session->execute("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 2");
    try {
        q.applyUpdates();
        FAIL() << "a lost update passed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("alterado ou excluído"));
    }
    q.cancelUpdates();
    q.locate("ID", 3);
    q.deleteRecord();
    session->execute("DELETE FROM KOLVA_VEN.ORDEM WHERE ID = 3");
    EXPECT_THROW(q.applyUpdates(), DbError);
}

TEST_F(CachedUpdatesTest, CancelUpdatesRestoresEveryRecordInPlace)
{
    q.locate("ID", 3);
    q.edit();
    q.fieldByName("NOME").setAsString("mudado");
    q.post();
    editInsertDelete();
    q.first();
    q.deleteRecord();
    // An edit left unposted on top of the cached changes: cancelling must end it too and return
    // the query to Browse.
    q.edit();
    q.fieldByName("NOME").setAsString("não gravado");
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.state(), DataSetState::Browse);
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("ID").asString() + ":" + q.fieldByName("NOME").asString();
    EXPECT_EQ(seen.join(' '), "1:São Paulo 2:santos 3:Campinas");
    q.applyUpdates();
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas");
}

TEST_F(CachedUpdatesTest, ARecordInsertedAndDeletedInTheCacheWritesNothing)
{
    q.append();
    q.fieldByName("ID").setAsInteger(7);
    q.post();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Inserted);
    // Removing a record that was only ever in the cache leaves no change behind; a DELETE for key
    // 7 would match no row and fail as a lost update.
    q.deleteRecord();
    EXPECT_FALSE(q.updatesPending());
    q.applyUpdates();
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas");
}

TEST_F(CachedUpdatesTest, CommentOnlyTextsAreNoOps)
{
    UpdateSql nothing;
    nothing.insertSql().setText("/* inserido para permitir inserir */");
    nothing.modifySql().setText("/* inserido para permitir alterar */");
    nothing.deleteSql().setText("  -- nada\n");
    q.setUpdateObject(&nothing);
    q.edit();
    q.fieldByName("NOME").setAsString("só no cache");
    q.post();
    q.append();
    q.fieldByName("ID").setAsInteger(9);
    q.post();
    q.first();
    q.deleteRecord();
    // A text without a statement counts as done, so the zero rows it touches raise no lost update.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas");
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(UpdateSql::isNoOp("/* a */ -- b\n /* c\n d */"));
    EXPECT_FALSE(UpdateSql::isNoOp("/* a */ DELETE FROM X"));
}

TEST_F(CachedUpdatesTest, WithoutCachedUpdatesEachPostAndDeleteWritesAtOnce)
{
    q.close();
    q.setCachedUpdates(false);
    q.open();
    q.locate("ID", 3);
    q.edit();
    q.fieldByName("VALOR").setAsFloat(3.75);
    q.post();
    EXPECT_DOUBLE_EQ(session->scalar("SELECT VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 3").toDouble(), 3.75);
    q.first();
    q.deleteRecord();
    EXPECT_EQ(names(), "2:santos 3:Campinas");
    // A failing post keeps the record in edit with its values.
    q.append();
    // Key 2 is taken, so the insert sent by post() fails; the record stays in Insert and only the
    // key needs correcting before the second post.
    q.fieldByName("ID").setAsInteger(2);
    q.fieldByName("NOME").setAsString("duplicado");
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "duplicado");
    q.fieldByName("ID").setAsInteger(5);
    q.post();
    EXPECT_EQ(names(), "2:santos 3:Campinas 5:duplicado");
}

TEST_F(CachedUpdatesTest, AParameterWithoutAFieldIsAnError)
{
    // OLD_CODIGO refers to a field CODIGO, which the query does not select. The apply must fail
    // and keep the change pending.
    upd.modifySql().setText("UPDATE KOLVA_VEN.ORDEM SET NOME = :NOME WHERE ID = :OLD_CODIGO");
    q.edit();
    q.fieldByName("NOME").setAsString("x");
    q.post();
    EXPECT_THROW(q.applyUpdates(), DbError);
    EXPECT_TRUE(q.updatesPending());
}

} // namespace

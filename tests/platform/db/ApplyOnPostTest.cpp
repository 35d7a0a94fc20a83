#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QFile>

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

// A host-line query with generated statements and apply on post.
class ApplyOnPostTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        session->execute("CREATE TRIGGER KOLVA_VEN.SEM_NEGATIVO BEFORE UPDATE ON ORDEM WHEN NEW.VALOR < 0 "
                         "BEGIN SELECT RAISE(ABORT, 'valor negativo'); END");
        host.attach(session);
        q.setDatabase(host);
        // A joined description and a sum: never written.
        q.sql() << "SELECT O.*, UPPER(O.NOME) AS NOME_GRANDE, (SELECT COUNT(*) FROM KOLVA_VEN.ORDEM) AS TOTAL"
                << "FROM KOLVA_VEN.ORDEM O ORDER BY O.ID";
        q.setUpdateTableName("KOLVA_VEN.ORDEM");
        q.setKeyFields({"ID"});
        q.setCachedUpdates(true);
        q.setApplyOnPost(true);
        q.open();
    }
    void TearDown() override { host.detach(); }
    Database host{"Data_Base_Aplica"};
    Query q;
};

} // namespace

TEST_F(ApplyOnPostTest, EachPostAndDeleteIsWrittenAtOnce)
{
    q.edit();
    q.fieldByName("NOME").setAsString("Sorocaba");
    q.post();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(names(), "1:Sorocaba 2:santos 3:Campinas");
    q.append();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("NOME").setAsString("Jundiaí");
    q.post();
    q.locate("ID", 2);
    q.deleteRecord();
    EXPECT_EQ(names(), "1:Sorocaba 3:Campinas 4:Jundiaí");
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(ApplyOnPostTest, AFailedWriteKeepsTheEditAndRaises)
{
    q.edit();
    q.fieldByName("VALOR").setAsFloat(-1);
    q.fieldByName("NOME").setAsString("Bauru");
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Bauru");
    EXPECT_EQ(names(), "1:São Paulo 2:santos 3:Campinas");
    // Inside the caller's transaction only this write is undone.
    session->startTransaction();
    session->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'antes' WHERE ID = 3");
    EXPECT_THROW(q.post(), DbError);
    q.fieldByName("VALOR").setAsFloat(1);
    q.post();
    session->commit();
    EXPECT_EQ(names(), "1:Bauru 2:santos 3:antes");
    // A duplicate key on insert keeps the new record in insert.
    q.append();
    q.fieldByName("ID").setAsInteger(2);
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Insert);
    q.cancel();
}

TEST_F(ApplyOnPostTest, UpdateWritesOnlyChangedColumnsOfTheNamedTable)
{
    // Someone else changes another column meanwhile: it is kept.
    session->execute("UPDATE KOLVA_VEN.ORDEM SET OBS = 'de outro' WHERE ID = 1");
    q.edit();
    q.fieldByName("VALOR").setAsFloat(99);
    q.fieldByName("NOME_GRANDE").setAsString("x");
    q.post();
    EXPECT_EQ(session->scalar("SELECT VALOR || '|' || OBS FROM KOLVA_VEN.ORDEM WHERE ID = 1").toString(),
              "99|de outro");
    // The key's old value finds the record even when the key changes.
    q.edit();
    q.fieldByName("ID").setAsInteger(7);
    q.post();
    EXPECT_EQ(names(), "2:santos 3:Campinas 7:São Paulo");
}

TEST_F(ApplyOnPostTest, BlobsComeFromAndGoToFiles)
{
    // Outputs go beside the database folder: nothing is written among its files.
    QTemporaryDir saida;
    const QString in = dir.filePath("foto.bin"), out = saida.filePath("copia.bin");
    QByteArray bytes("\x89PNG\r\n\0\x01", 8);
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    q.edit();
    q.fieldByName("FOTO").loadFromFile(in);
    try {
        q.fieldByName("OBS").loadFromFile(dir.filePath("nao-existe.txt"));
        FAIL() << "read a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("nao-existe.txt")) << e.what();
    }
    q.post();
    Query again(host);
    again.sql().setText("SELECT FOTO FROM KOLVA_VEN.ORDEM WHERE ID = 1");
    again.open();
    again.fieldByName("FOTO").saveToFile(out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(ApplyOnPostTest, APostWhoseTransactionWasRolledBackGoesBackToItsEditOrInsert)
{
    // An edit and an insert written at their post, each in a transaction
    // that is then rolled back (a save whose commit was refused): the record
    // is again the edit or insert it was, with the values typed and the
    // database's as the old ones, and the next post writes it.
    session->startTransaction();
    q.locate("ID", 2);
    q.edit();
    q.fieldByName("NOME").setAsString("Sorocaba");
    q.post();
    session->rollback();
    ASSERT_TRUE(q.reopenRolledBackPost());
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Sorocaba");
    EXPECT_EQ(q.fieldByName("NOME").oldValue().toString(), "santos");
    EXPECT_FALSE(q.reopenRolledBackPost()); // once
    q.post();
    EXPECT_EQ(names(), "1:São Paulo 2:Sorocaba 3:Campinas");

    session->startTransaction();
    q.append();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("NOME").setAsString("Jundiaí");
    q.post();
    session->rollback();
    ASSERT_TRUE(q.reopenRolledBackPost());
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(q.recordCount(), 3) << "the record the rollback undid is still listed";
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Jundiaí");
    q.cancel();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(names(), "1:São Paulo 2:Sorocaba 3:Campinas");

    // A post written outside that is not taken back by a later call.
    q.append();
    q.fieldByName("ID").setAsInteger(5);
    q.post();
    q.close();
    q.open();
    EXPECT_FALSE(q.reopenRolledBackPost());
    EXPECT_EQ(q.recordCount(), 4);
}

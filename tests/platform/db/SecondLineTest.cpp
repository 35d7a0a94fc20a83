/*
 * Drives the second database line, a Connection with a Query on it, next to the fixture's host
 * session on the same folder. The host session creates the table and its two rows, the query edits
 * them through generated statements, and row() reads the result back through the host session, so
 * the checks see what reached the database and not what the query holds in memory. A post needs
 * the update table named beforehand. Two tests stand apart from that setup: one checks how
 * declared column types map to field types, the other runs a MemTable through the same data set
 * calls without a database.
 */
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

using namespace kolva::db;

namespace {

TEST(TypeMapTest, DeclaredTypesOnBothLines)
{
    // The size is compared on the narrowed result alone; 0 marks the declarations without a text
    // length.
    struct Case {
        const char *declared;
        FieldType classic;
        FieldType narrowed;
        int size;
    };
    // Without decimals the narrowed map goes by precision: 1 and 2 digits give Int8 (99 fits, 999
    // would not), 3 and 4 Int16, 5 to 8 Int32, and 9 is already Int64. A scale above zero, or
    // NUMBER with no precision, stays Float on both maps.
    const std::vector<Case> cases = {
        {"NUMBER(12,2)", FieldType::Float, FieldType::Float, 0},
        {"NUMBER(38,1)", FieldType::Float, FieldType::Float, 0},
        {"NUMBER(1)", FieldType::Float, FieldType::Int8, 0},
        {"NUMBER(2,0)", FieldType::Float, FieldType::Int8, 0},
        {"NUMBER(3)", FieldType::Float, FieldType::Int16, 0},
        {"NUMBER(4,0)", FieldType::Float, FieldType::Int16, 0},
        {"NUMBER(5)", FieldType::Float, FieldType::Int32, 0},
        {"NUMBER(8)", FieldType::Float, FieldType::Int32, 0},
        {"NUMBER(9)", FieldType::Float, FieldType::Int64, 0},
        {"NUMBER(18,0)", FieldType::Float, FieldType::Int64, 0},
        {"NUMBER", FieldType::Float, FieldType::Float, 0},
        {"INTEGER", FieldType::Int64, FieldType::Int64, 0},
        {"DATE", FieldType::Date, FieldType::TimeStamp, 0},
        {"TIMESTAMP", FieldType::DateTime, FieldType::TimeStamp, 0},
        {"VARCHAR2(40)", FieldType::String, FieldType::String, 40},
        {"VARCHAR2(100 CHAR)", FieldType::String, FieldType::String, 100},
        {"CHAR(1)", FieldType::String, FieldType::String, 1},
        {"CLOB", FieldType::Memo, FieldType::Memo, 0},
        {"BLOB", FieldType::Blob, FieldType::Blob, 0},
        {"", FieldType::Unknown, FieldType::Unknown, 0},
    };
    // The second round reads what the first one worked out.
    for (int round = 1; round <= 2; ++round) {
        for (const Case &c : cases) {
            // Both maps are asked for the same text in turn. A result remembered by text alone
            // would hand the second call the first one's type, such as Float for NUMBER(1) where
            // Int8 is expected.
            const ColumnType classic = mapDeclaredType(c.declared, TypeMap::Classic);
            const ColumnType narrowed = mapDeclaredType(c.declared, TypeMap::Narrowed);
            EXPECT_EQ(classic.type, c.classic) << c.declared << " round " << round;
            EXPECT_EQ(narrowed.type, c.narrowed) << c.declared << " round " << round;
            EXPECT_EQ(narrowed.size, c.size) << c.declared << " round " << round;
        }
    }
}

class SecondLineTest : public test::OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        // One DATA value carries a time and the other is a bare date, so reading covers both
        // forms. Both rows share ANO 2024 and differ in NUMERO.
        session->executeScript(
            "CREATE TABLE KOLVA_MAT.COMPRA (ANO NUMBER(4), NUMERO NUMBER(8), SITUACAO NUMBER(2),\n"
            "  DESCRICAO VARCHAR2(60), TOTAL NUMBER(14,2), DATA DATE, PRIMARY KEY (ANO, NUMERO));\n"
            "INSERT INTO KOLVA_MAT.COMPRA VALUES (2024, 1, 0, 'primeira', 100.5, '2024-05-01 08:30:00');\n"
            "INSERT INTO KOLVA_MAT.COMPRA VALUES (2024, 2, 0, 'segunda', 7, '2024-05-02');\n");
        line.setParams({"Database=" + dir.path(), "User_Name=compras"});
        line.open();
        q.setConnection(line);
        // EXTRA is a constant with no column in COMPRA. The ORDER BY puts NUMERO 1 first, which
        // the tests rely on when they edit right after open().
        q.sql().setText("SELECT C.*, 'calc' AS EXTRA FROM KOLVA_MAT.COMPRA C ORDER BY NUMERO");
    }
    // Gives status, text and total as one string, "0|primeira|100.5" for the first row. A null
    // text shows as "-" and a null total as nothing. A missing row gives an empty string, and so
    // would a null SITUACAO, since joining with null yields null in SQLite.
    QString row(int numero)
    {
        Params p;
        p.add("n").setAsInteger(numero);
        return session->scalar("SELECT SITUACAO || '|' || COALESCE(DESCRICAO, '-') || '|' || COALESCE(TOTAL, '') FROM "
                               "KOLVA_MAT.COMPRA WHERE NUMERO = :n", p).toString();
    }
    // Declared before q, so q is destroyed first, while its connection still exists.
    Connection line;
    Query q;
};

TEST_F(SecondLineTest, FieldsUseTheNarrowedTypeMap)
{
    q.open();
    EXPECT_EQ(q.fieldByName("ANO").dataType(), FieldType::Int16);
    EXPECT_EQ(q.fieldByName("NUMERO").dataType(), FieldType::Int32);
    EXPECT_EQ(q.fieldByName("SITUACAO").dataType(), FieldType::Int8);
    EXPECT_EQ(q.fieldByName("TOTAL").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("DATA").dataType(), FieldType::TimeStamp);
    EXPECT_EQ(q.fieldByName("DATA").asDateTime(), QDateTime(QDate(2024, 5, 1), QTime(8, 30)));
    q.next();
    // The stored text has no time part and reads as midnight.
    EXPECT_EQ(q.fieldByName("DATA").asDateTime(), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
}

TEST_F(SecondLineTest, GeneratedUpdateWritesOnlyChangedColumnsWithTheOldKeyInWhere)
{
    q.setUpdateTableName("KOLVA_MAT.COMPRA");
    q.open();
    q.fieldByName("EXTRA").providerFlags().inUpdate = false;
    q.edit();
    q.fieldByName("SITUACAO").setAsInteger(1);
    // NUMERO belongs to the primary key, so this edit moves the record from key 1 to key 10 and
    // the old value is needed to find it.
    q.fieldByName("NUMERO").setAsInteger(10);
    // Pairs the new and old value of each field, in field order, while the edit is still open. The
    // generator gets this row to work out what changed.
    DataSet::Row edited;
    for (int i = 0; i < q.fieldCount(); ++i) {
        edited.values.push_back(q.field(i).value());
        edited.original.push_back(q.field(i).oldValue());
    }
    edited.status = UpdateStatus::Modified;
    FieldFlagsWriter writer("KOLVA_MAT.COMPRA");
    const GeneratedStatement st = writer.generate(*line.session(), q, edited, UpdateStatus::Modified);
    // SET follows field order, NUMERO before SITUACAO, although SITUACAO was assigned first. The
    // parameter numbers run on into WHERE, where P4 holds the old NUMERO, 1, and not the new 10.
    EXPECT_EQ(st.sql, "UPDATE KOLVA_MAT.COMPRA SET NUMERO = :P1, SITUACAO = :P2 WHERE ANO = :P3 AND NUMERO = :P4");
    EXPECT_EQ(st.params.find("P4")->asInteger(), 1);
    // Another session changes a column this edit did not touch: it is kept.
    session->execute("UPDATE KOLVA_MAT.COMPRA SET DESCRICAO = 'de outro' WHERE NUMERO = 1");
    q.post();
    EXPECT_EQ(row(10), "1|de outro|100.5");
    // The row was moved, not copied: nothing is left under the old key.
    EXPECT_EQ(row(1), "");
}

TEST_F(SecondLineTest, InsertAndDeleteAreGeneratedForTheNamedTableOnly)
{
    // A subquery before the main FROM: the table is never guessed from the text.
    q.sql().setText("SELECT C.*, (SELECT COUNT(*) FROM KOLVA_VEN.ORDEM) AS ORDENS FROM KOLVA_MAT.COMPRA C ORDER BY NUMERO");
    q.open();
    q.append();
    q.fieldByName("ANO").setAsInteger(2024);
    q.fieldByName("NUMERO").setAsInteger(3);
    q.fieldByName("SITUACAO").setAsInteger(0);
    // With no update table named the post fails, but the record stays in Insert state, so the same
    // post succeeds once the name is set.
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Insert); // the typed record is kept
    EXPECT_EQ(q.fieldByName("NUMERO").asInteger(), 3);
    q.setUpdateTableName("KOLVA_MAT.COMPRA");
    q.post(); // written at once: the second line does not cache
    // DESCRICAO and TOTAL were not filled in and are stored as null.
    EXPECT_EQ(row(3), "0|-|");
    q.locate("NUMERO", 2);
    q.deleteRecord();
    EXPECT_EQ(row(2), "");
    // Two rows at the start, one inserted and one deleted.
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM KOLVA_MAT.COMPRA").toInt(), 2);
}

TEST_F(SecondLineTest, FlaggedKeyFieldsAndLostUpdates)
{
    q.setUpdateTableName("KOLVA_MAT.COMPRA");
    q.open();
    q.fieldByName("DESCRICAO").providerFlags().inKey = true; // an odd key, but the flags rule
    q.edit();
    q.fieldByName("TOTAL").setAsFloat(1);
    q.post();
    EXPECT_EQ(row(1), "0|primeira|1");
    // Changed by someone else in between: the update finds no row.
    session->execute("UPDATE KOLVA_MAT.COMPRA SET DESCRICAO = 'outra' WHERE NUMERO = 1");
    q.edit();
    q.fieldByName("TOTAL").setAsFloat(2);
    // The WHERE looks for the old DESCRICAO, "primeira", but the row now says "outra". An update
    // that matches no row is reported as an error instead of being lost quietly.
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.cancel();
    // No change at all writes nothing and raises nothing.
    q.edit();
    // The value equals the one already held. If an UPDATE were sent it would still look for
    // "primeira", match nothing and throw, so a quiet post shows that none was sent.
    q.fieldByName("TOTAL").setAsFloat(1);
    q.post();
}

// A key of two flagged fields: both find the record, so a change or a
// deletion never reaches the other rows of the same year.
TEST_F(SecondLineTest, EveryFlaggedKeyFieldFindsTheRecord)
{
    q.setUpdateTableName("KOLVA_MAT.COMPRA");
    q.open();
    for (const char *key : {"ANO", "NUMERO"})
        q.fieldByName(key).providerFlags().inKey = true;
    ASSERT_TRUE(q.locate("NUMERO", 1));
    q.edit();
    q.fieldByName("TOTAL").setAsFloat(3);
    q.post();
    EXPECT_EQ(row(1), "0|primeira|3");
    // This row has the same ANO, so a WHERE on ANO alone would have changed it too.
    EXPECT_EQ(row(2), "0|segunda|7");
    ASSERT_TRUE(q.locate("NUMERO", 1));
    q.deleteRecord();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "0|segunda|7");
}

TEST_F(SecondLineTest, CachedUpdatesWorkTheSameWayOnTheSecondLine)
{
    q.setUpdateTableName("KOLVA_MAT.COMPRA");
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("DESCRICAO").setAsString("mudou");
    q.post();
    q.next();
    q.deleteRecord();
    // Both the edit and the deletion are still held by the query; the host session sees the old
    // row.
    EXPECT_EQ(row(1), "0|primeira|100.5");
    // The transaction belongs to the line's own session, because that is where applyUpdates()
    // writes. commitUpdates() comes last, after the database has committed.
    line.session()->startTransaction();
    q.applyUpdates();
    line.session()->commit();
    q.commitUpdates();
    EXPECT_EQ(row(1), "0|mudou|100.5");
    EXPECT_EQ(row(2), "");
}

TEST(MemTableTest, SameDataSetInterfaceInMemory)
{
    MemTable t;
    t.addField("NUMERO_SEMANA", FieldType::Int32);
    t.addField("SEMANA", FieldType::String, 10);
    t.addField("DOBRO", FieldType::Int32, 0, FieldKind::Calculated);
    // Nothing else sets DOBRO: it is worked out from NUMERO_SEMANA, so record 7 reads as 14.
    t.onCalcFields = [](DataSet &ds) { ds.fieldByName("DOBRO").setAsInteger(ds.fieldByName("NUMERO_SEMANA").asInteger() * 2); };
    t.open();
    EXPECT_TRUE(t.isEmpty());
    for (int n = 1; n <= 52; ++n) {
        t.append();
        t.fieldByName("NUMERO_SEMANA").setAsInteger(n);
        t.fieldByName("SEMANA").setAsString(QString("Week %1").arg(n, 2, 10, QChar('0')));
        t.post();
    }
    EXPECT_EQ(t.recordCount(), 52);
    // The records hold "Week 07", padded to two digits, so this match has to ignore case.
    EXPECT_TRUE(t.locate("SEMANA", "week 07", {true, false}));
    EXPECT_EQ(t.fieldByName("DOBRO").asInteger(), 14);
    t.setFilter([](DataSet &ds) { return ds.fieldByName("NUMERO_SEMANA").asInteger() > 50; });
    t.setFiltered(true);
    // Weeks 51 and 52 pass the filter. The other records are hidden, not removed, and count again
    // once it is switched off.
    EXPECT_EQ(t.recordCount(), 2);
    t.setFiltered(false);
    t.last();
    t.deleteRecord();
    EXPECT_EQ(t.recordCount(), 51);
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    // Emptying the table drops its records but keeps the field definitions, so it can be filled
    // again at once.
    EXPECT_EQ(t.fieldCount(), 3);
    // Cached updates and their cancel work in memory too.
    t.setCachedUpdates(true);
    t.append();
    t.fieldByName("NUMERO_SEMANA").setAsInteger(1);
    t.post();
    EXPECT_TRUE(t.updatesPending());
    t.cancelUpdates();
    EXPECT_TRUE(t.isEmpty());
}

} // namespace

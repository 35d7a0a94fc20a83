/*
 * Exercises a query as a data set over three seeded orders: field types and conversions, moving,
 * locating, filtering, parameters, refresh, editing and read-only use. Most tests share the
 * fixture's query, whose SQL is a list of lines with marker comments where conditions and ordering
 * can be put in. A change to that text closes the query, and opening it again runs the new
 * statement with the parameter values set by then. Tests that need other settings build their own
 * Query on the same session.
 */
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

using namespace kolva::db;

namespace {

class QueryTest : public test::OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        q.setSession(session);
        // Each << adds one line. The markers are SQL comments, so the statement runs as it stands,
        // and code can find the lines by their text.
        q.sql() << "SELECT * FROM KOLVA_VEN.ORDEM" << "/* Clausula WHERE */" << "/* Clausula ORDER BY */"
                << "ORDER BY ID";
    }
    // Opens the query only if it is closed, so after a change of SQL it runs the new text, while
    // on an open query it walks the records already there. It leaves the query at the end of the
    // data.
    QList<qlonglong> ids()
    {
        QList<qlonglong> out;
        if (!q.active())
            q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("id").asInteger();
        return out;
    }
    Query q;
};

TEST_F(QueryTest, DeclaredColumnTypesDriveFieldTypesAndValues)
{
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"ID", "NOME", "VALOR", "EMISSAO", "ALTERADO", "FOTO", "OBS"}));
    EXPECT_EQ(q.fieldByName("nome").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("NOME").size(), 40);
    EXPECT_EQ(q.fieldByName("VALOR").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("EMISSAO").dataType(), FieldType::Date);
    EXPECT_EQ(q.fieldByName("ALTERADO").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("FOTO").dataType(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName("OBS").dataType(), FieldType::Memo);
    EXPECT_EQ(q.fieldByName("EMISSAO").value(), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(q.fieldByName("ALTERADO").asDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    EXPECT_EQ(q.fieldByName("EMISSAO").asString(), "31/01/2024");
    EXPECT_EQ(q.fieldByName("ALTERADO").asString(), "31/01/2024 10:20:30");
    EXPECT_EQ(q.fieldByName("VALOR").asString(), "10,5");
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 10.5);
    // The same 10.5 read as currency is held in whole cents: 1050.
    EXPECT_EQ(q.fieldByName("VALOR").asCurrency().cents(), 1050);
    EXPECT_EQ(q.fieldByName("NOME").asString(), QString("São Paulo"));
    EXPECT_TRUE(q.fieldByName("FOTO").isNull());
    EXPECT_THROW(q.fieldByName("NAO_EXISTE"), DbError);
    // The last order has no VALOR and no EMISSAO. A null reads as 0.0 or as empty text, so only
    // isNull() tells it from a real zero.
    q.last();
    EXPECT_TRUE(q.fieldByName("VALOR").isNull());
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 0.0);
    EXPECT_EQ(q.fieldByName("EMISSAO").asString(), "");
}

TEST_F(QueryTest, ExpressionColumnsTakeTheirTypeFromTheirValues)
{
    // Aggregates have no declared column type to go by. SUM skips the null, so S is 10.5 + 20 =
    // 30.5.
    q.sql().setText("SELECT COUNT(*) AS N, SUM(VALOR) AS S, MAX(NOME) AS M, MAX(EMISSAO) AS D FROM KOLVA_VEN.ORDEM");
    q.open();
    EXPECT_EQ(q.fieldByName("N").dataType(), FieldType::Int64);
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("S").dataType(), FieldType::Float);
    EXPECT_DOUBLE_EQ(q.fieldByName("S").asFloat(), 30.5);
    EXPECT_EQ(q.fieldByName("M").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("D").asDateTime().date(), QDate(2024, 2, 29));
}

// With no row to learn from, an expression column takes no type: a new row's
// number stays a number (it shows in its display format and sums), a text
// stays a text; once rows come, they type it as usual.
TEST_F(QueryTest, AnExpressionColumnWithNoValueYetKeepsWhatANewRowGets)
{
    q.sql().setText("SELECT ID, VALOR * 2 AS DOBRO, NOME || '!' AS GRITO FROM KOLVA_VEN.ORDEM WHERE ID = :ID");
    // No order has this ID, so the query opens with its columns but without a single value.
    q.paramByName("ID").setAsInteger(-1);
    q.setUpdateTableName("KOLVA_VEN.ORDEM");
    q.setKeyFields({"ID"});
    q.setCachedUpdates(true);
    q.open();
    ASSERT_TRUE(q.isEmpty());
    EXPECT_EQ(q.fieldByName("DOBRO").dataType(), FieldType::Unknown);
    q.append();
    q.fieldByName("DOBRO").setAsFloat(36250);
    q.fieldByName("GRITO").setAsString("Olá!");
    // With the type still Unknown, the field must keep the double it was given and not turn it
    // into text.
    EXPECT_EQ(q.fieldByName("DOBRO").value().typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(q.fieldByName("DOBRO").asFloat(), 36250);
    EXPECT_EQ(q.fieldByName("GRITO").asString(), QString("Olá!"));
    q.cancel();
    q.close();
    // The same query now returns a row, and its values give both expression columns a type.
    q.paramByName("ID").setAsInteger(1);
    q.open();
    EXPECT_EQ(q.fieldByName("DOBRO").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("GRITO").dataType(), FieldType::String);
}

TEST_F(QueryTest, EndOfDataKeepsTheLastRecordCurrent)
{
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.recordCount(), 3);
    q.next();
    q.next();
    // Standing on the last record is not yet the end: eof() turns true only when a further next()
    // fails to move.
    EXPECT_FALSE(q.eof());
    q.next(); // past the end
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3);
    EXPECT_EQ(q.recNo(), 3);
    // The failed next() did not leave record 3, so one prior() reaches record 2 and clears eof().
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.first();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    // Returns the steps really taken: from record 1 of 3, only 2 of the 10 are possible.
    EXPECT_EQ(q.moveBy(10), 2);
    EXPECT_TRUE(q.eof());
    q.setRecNo(2);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.last();
    // last() sets eof() at once, unlike a next() that arrives on the last record.
    EXPECT_TRUE(q.eof());
    EXPECT_FALSE(q.bof());

    q.close();
    q.sql().setText("SELECT * FROM KOLVA_VEN.ORDEM WHERE ID > 100");
    q.open();
    // An empty result is at both ends at once, has record number 0, and its fields read as null
    // without throwing.
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_TRUE(q.fieldByName("ID").isNull());
}

TEST_F(QueryTest, RepeatedParameterNamesBindOneValue)
{
    // Parameter names ignore case, so :id and :ID are one parameter, and the quoted text is not
    // one at all. With the value 1 the conditions match ID 1 and ID 1 + 1.
    q.sql().setText("SELECT ID FROM KOLVA_VEN.ORDEM WHERE ID = :id OR ID = :ID + 1 OR NOME = ':nao_e_parametro'");
    ASSERT_EQ(q.params().count(), 1);
    q.paramByName("Id").setAsInteger(1);
    EXPECT_EQ(ids(), QList<qlonglong>({1, 2}));
    EXPECT_THROW(q.paramByName("outro"), DbError);
}

TEST_F(QueryTest, TypedParametersBindDatesNumbersAndNull)
{
    struct Case {
        const char *where;
        std::function<void(Param &)> set;
        QList<qlonglong> expected;
    };
    // The null case needs COALESCE because a comparison with NULL matches no row in SQL: both
    // sides become -1, which only the order without VALOR satisfies. That order has no EMISSAO
    // either, so the date comparisons leave it out.
    const std::vector<Case> cases = {
        {"EMISSAO = :p", [](Param &p) { p.setAsDate(QDate(2024, 2, 29)); }, {2}},
        {"EMISSAO < :p", [](Param &p) { p.setAsDateTime(QDateTime(QDate(2024, 2, 1), QTime(0, 0))); }, {1}},
        {"ALTERADO = :p", [](Param &p) { p.setAsDateTime(QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30))); }, {1}},
        {"VALOR = :p", [](Param &p) { p.setAsFloat(10.5); }, {1}},
        {"VALOR = :p", [](Param &p) { p.setAsCurrency(kolva::rtl::Currency::fromInt(20)); }, {2}},
        {"ID = :p", [](Param &p) { p.setAsString("3"); }, {3}},
        {"COALESCE(VALOR, -1) = COALESCE(:p, -1)", [](Param &p) { p.setNull(FieldType::Float); }, {3}},
        {"NOME = :p", [](Param &p) { p.setAsString(QString("São Paulo")); }, {1}},
    };
    for (const Case &c : cases) {
        q.sql().setText(QString("SELECT ID FROM KOLVA_VEN.ORDEM WHERE %1 ORDER BY ID").arg(c.where));
        // The parameter is looked up again for each case, since new SQL text brings its own
        // parameters.
        c.set(q.paramByName("p"));
        EXPECT_EQ(ids(), c.expected) << c.where;
    }
}

TEST_F(QueryTest, MarkerLineEditsCloseAndReopenWithTheSameParameterValues)
{
    q.sql().setText("SELECT * FROM KOLVA_VEN.ORDEM WHERE ID >= :minimo\n/* Clausula WHERE */\n/* Clausula ORDER BY */");
    q.paramByName("minimo").setAsInteger(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    // The title click: everything from the ORDER BY marker on is replaced.
    const int marker = q.sql().lastIndexContaining("/* Clausula ORDER BY */");
    ASSERT_EQ(marker, 2);
    // Lines count from 0, so truncating at 2 keeps the SELECT and the WHERE marker and drops the
    // ORDER BY marker with all that follows.
    q.sql().truncate(marker);
    EXPECT_FALSE(q.active());
    // The marker goes back in with the new ordering, so that the next change of order can find its
    // place again.
    q.sql() << "/* Clausula ORDER BY */" << "ORDER BY \"ID\" DESC";
    q.open();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3);
    // The filter: a condition after the WHERE marker with its own parameter.
    q.sql().insert(q.sql().lastIndexContaining("/* Clausula WHERE */") + 1, "AND NOME = :nome");
    q.paramByName("nome").setAsString("santos");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.paramByName("minimo").asInteger(), 2);
}

TEST_F(QueryTest, LocateOptions)
{
    q.open();
    struct Case {
        QString fields;
        QVariantList values;
        LocateOptions options;
        qlonglong expected; // 0: not found
    };
    // The first option ignores case and the second accepts the beginning of a text: "SANTOS" needs
    // the first, "Camp" the second, and "são" both. An empty QVariant finds the null VALOR, and
    // the text "20" finds the number 20.
    const std::vector<Case> cases = {
        {"NOME", {"santos"}, {}, 2},
        {"NOME", {"SANTOS"}, {}, 0},
        {"NOME", {"SANTOS"}, {true, false}, 2},
        {"NOME", {"Camp"}, {}, 0},
        {"NOME", {"Camp"}, {false, true}, 3},
        {"NOME", {"são"}, {true, true}, 1},
        {"ID;NOME", {2, "santos"}, {}, 2},
        {"ID;NOME", {1, "santos"}, {}, 0},
        {"VALOR", {QVariant()}, {}, 3},
        {"VALOR", {"20"}, {}, 2},
        {"EMISSAO", {QDate(2024, 1, 31)}, {}, 1},
    };
    for (const Case &c : cases) {
        // Every search starts from record 1, so a failed one can be seen to leave the position
        // there.
        q.first();
        const bool found = q.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != 0) << c.fields.toStdString() << " " << c.values.value(0).toString().toStdString();
        EXPECT_EQ(q.fieldByName("ID").asInteger(), found ? c.expected : 1) << c.fields.toStdString();
    }
    // Two fields with one value is an error, not a search on the first field alone.
    EXPECT_THROW(q.locate("ID;NOME", QVariantList{1}), DbError);
}

TEST_F(QueryTest, BookmarksSurviveScrollingButNotAReopen)
{
    q.open();
    q.next();
    const Bookmark b = q.bookmark();
    q.last();
    EXPECT_TRUE(q.bookmarkValid(b));
    q.gotoBookmark(b);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.close();
    q.open();
    // A bookmark belongs to one opening of the query, even when the same rows come back. The
    // refused jump leaves the first record current.
    EXPECT_FALSE(q.bookmarkValid(b));
    EXPECT_THROW(q.gotoBookmark(b), DbError);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    EXPECT_FALSE(q.bookmarkValid(Bookmark()));
}

TEST_F(QueryTest, FilterShowsOnlyMatchingRecords)
{
    q.open();
    q.last();
    // The null VALOR of order 3 reads as 0 and fails the test. That was the current record, so
    // switching the filter on has to move to another one.
    q.setFilter([](DataSet &ds) { return ds.fieldByName("VALOR").asFloat() > 10; });
    q.setFiltered(true);
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1); // back to the first match
    EXPECT_EQ(ids(), QList<qlonglong>({1, 2}));
    EXPECT_FALSE(q.locate("ID", 3));
    // Replacing the function while filtering is on takes effect at once. startsWith() minds the
    // case, so "santos" passes and "São Paulo" does not.
    q.setFilter([](DataSet &ds) { return ds.fieldByName("NOME").asString().startsWith("s"); });
    EXPECT_EQ(ids(), QList<qlonglong>({2}));
    q.setFiltered(false);
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(QueryTest, RefreshReadsNewDataAndKeepsThePosition)
{
    q.open();
    q.next();
    // The update goes straight through the session; the open query shows the row it has read until
    // refresh().
    session->execute("UPDATE KOLVA_VEN.ORDEM SET NOME = 'Santos' WHERE ID = 2");
    EXPECT_EQ(q.fieldByName("NOME").asString(), "santos");
    Field *nome = &q.fieldByName("NOME");
    q.refresh();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Santos");
    EXPECT_EQ(&q.fieldByName("NOME"), nome); // the field objects survive
}

TEST_F(QueryTest, FieldsDeclaredByCodeSurviveReopensAndCalculatedFieldsFollowTheRecord)
{
    // Fields added before opening join the seven columns of the table, which gives the nine
    // counted below. The references must stay valid when the query is closed and opened again.
    Field &dobro = q.addField("DOBRO", FieldType::Float, 0, FieldKind::Calculated);
    Field &marca = q.addField("MARCA", FieldType::String, 10, FieldKind::ClientOnly);
    // Runs again when the record changes or one of its values is edited, so DOBRO follows VALOR:
    // 10.5 gives 21, 20 gives 40, and the typed 1.25 gives 2.5 before any post. Outside this
    // handler, setting a calculated field throws.
    q.onCalcFields = [](DataSet &ds) {
        ds.fieldByName("DOBRO").setAsFloat(ds.fieldByName("VALOR").asFloat() * 2);
    };
    q.setCachedUpdates(true);
    q.open();
    q.fieldByName("NOME").setDisplayLabel("Nome da cidade");
    EXPECT_EQ(q.fieldCount(), 9);
    EXPECT_DOUBLE_EQ(dobro.asFloat(), 21.0);
    q.next();
    EXPECT_DOUBLE_EQ(dobro.asFloat(), 40.0);
    q.edit();
    q.fieldByName("VALOR").setAsFloat(1.25);
    EXPECT_DOUBLE_EQ(dobro.asFloat(), 2.5);
    EXPECT_THROW(dobro.setAsFloat(1), DbError);
    marca.setAsString("x");
    q.post();
    EXPECT_EQ(marca.asString(), "x");
    q.close();
    q.open();
    EXPECT_EQ(&q.fieldByName("DOBRO"), &dobro);
    EXPECT_EQ(q.fieldByName("NOME").displayLabel(), "Nome da cidade");
}

TEST_F(QueryTest, RequiredAndReadOnlyFieldsAndConversions)
{
    q.setCachedUpdates(true);
    q.open();
    EXPECT_THROW(q.fieldByName("NOME").setAsString("x"), DbError); // not in edit
    q.fieldByName("NOME").setRequired(true);
    q.edit();
    q.fieldByName("NOME").clear();
    // The required check waits for post(), so the field can be empty while editing, and the
    // refusal leaves the edit open.
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    // An empty text is stored as null, so a required field cannot be satisfied with it.
    q.fieldByName("NOME").setAsString("");
    EXPECT_TRUE(q.fieldByName("NOME").isNull());
    // With a comma present, the points separate thousands: "1.234,56" is 1234.56. In "7.5" there
    // is no comma, so the point is the decimal sign.
    q.fieldByName("VALOR").setAsString("1.234,56");
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 1234.56);
    q.fieldByName("VALOR").setAsString("7.5");
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 7.5);
    EXPECT_THROW(q.fieldByName("VALOR").setAsString("abc"), DbError);
    q.fieldByName("EMISSAO").setAsString("05/03/2024");
    EXPECT_EQ(q.fieldByName("EMISSAO").asDate(), QDate(2024, 3, 5));
    EXPECT_THROW(q.fieldByName("EMISSAO").setAsString("31/02/2024"), DbError);
    q.fieldByName("ID").setReadOnly(true);
    EXPECT_THROW(q.fieldByName("ID").setAsInteger(9), DbError);
    EXPECT_FALSE(q.fieldByName("FOTO").modified());
    q.fieldByName("FOTO").setAsBlob(QByteArray("\x89PNG", 4));
    EXPECT_TRUE(q.fieldByName("FOTO").modified());
    // oldValue() still gives the date from before the edit, although the field now holds 5 March.
    EXPECT_TRUE(q.fieldByName("EMISSAO").oldValue() == QVariant(QDate(2024, 1, 31)));
    q.cancel();
    EXPECT_FALSE(q.fieldByName("FOTO").modified());
}

TEST_F(QueryTest, ExecSqlReportsRowsAndAQueryWithoutUpdateObjectIsReadOnly)
{
    q.sql().setText("UPDATE KOLVA_VEN.ORDEM SET VALOR = COALESCE(VALOR, 0) + 1 WHERE ID <= :id");
    q.paramByName("id").setAsInteger(2);
    EXPECT_EQ(q.execSQL(), 2);
    EXPECT_EQ(q.rowsAffected(), 2);
    Query r;
    r.setSession(session);
    r.sql().setText("SELECT * FROM KOLVA_VEN.ORDEM");
    r.open();
    // This query has neither an update object nor cached updates, so it refuses to begin a change
    // at all.
    EXPECT_THROW(r.edit(), DbError);
    EXPECT_THROW(r.insert(), DbError);
    Query bad;
    bad.setSession(session);
    bad.sql().setText("SELECT * FROM KOLVA_VEN.NAO_EXISTE");
    EXPECT_THROW(bad.prepare(), DbError);
    EXPECT_THROW(bad.open(), DbError);
    EXPECT_FALSE(bad.active());
}

TEST_F(QueryTest, RunsOnTheDatabaseFoundByNameWhenItOpens)
{
    Query byName;
    byName.setDatabaseName("data_base");
    byName.sql().setText("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM");
    // No database of that name exists yet. The name is looked up on opening, so the same query
    // works once one has been created and given a session, and the case of the name does not
    // matter.
    EXPECT_THROW(byName.open(), DbError);
    Database db("Data_Base");
    db.attach(session);
    byName.open();
    EXPECT_EQ(byName.field(0).asInteger(), 3);
}

TEST_F(QueryTest, DisableControlsCounterToleratesAnExtraEnable)
{
    // An enable with nothing disabled must not push the counter below zero, or the
    // disableControls() at the end would only bring it back to zero and leave the controls on.
    q.enableControls();
    EXPECT_FALSE(q.controlsDisabled());
    q.disableControls();
    q.disableControls();
    // Two disables need two enables: after this one the count is still 1.
    q.enableControls();
    EXPECT_TRUE(q.controlsDisabled());
    q.enableControls();
    EXPECT_FALSE(q.controlsDisabled());
    q.enableControls();
    q.disableControls();
    EXPECT_TRUE(q.controlsDisabled());
}

} // namespace

namespace {

// A read-only query runs plain queries and refuses anything that writes,
// before it runs: the table is unchanged whichever way the statement is put.
TEST_F(QueryTest, ReadOnlyQueryRefusesStatementsThatWriteBeforeTheyRun)
{
    const int linhas = session->scalar("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM").toInt();
    ASSERT_GT(linhas, 0);
    Query leitura;
    leitura.setSession(session);
    leitura.setReadOnly(true);
    // A reading statement may begin with WITH, and so does one of the refused ones below, so the
    // first word alone cannot decide whether a statement writes.
    leitura.sql().setText("WITH T AS (SELECT ID FROM KOLVA_VEN.ORDEM) SELECT COUNT(*) AS N FROM T WHERE ID > :ID");
    leitura.paramByName("ID").setAsInteger(0);
    leitura.open();
    EXPECT_EQ(leitura.fieldByName("N").asInteger(), linhas);
    leitura.close();

    for (const char *sql : {"DELETE FROM KOLVA_VEN.ORDEM",
                            "UPDATE KOLVA_VEN.ORDEM SET NOME = 'x'",
                            "WITH T AS (SELECT 1) DELETE FROM KOLVA_VEN.ORDEM",
                            "INSERT INTO KOLVA_VEN.ORDEM (ID) SELECT ID + 1000 FROM KOLVA_VEN.ORDEM",
                            "DROP TABLE KOLVA_VEN.ORDEM"}) {
        SCOPED_TRACE(sql);
        leitura.sql().setText(sql);
        // Both ways of running are tried, as the refusal must not depend on whether the caller
        // expects rows.
        EXPECT_THROW(leitura.open(), DbError);
        EXPECT_THROW(leitura.execSQL(), DbError);
        EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM").toInt(), linhas);
    }
    // The same statement runs when the query is not read-only.
    Query escrita;
    escrita.setSession(session);
    escrita.sql().setText("UPDATE KOLVA_VEN.ORDEM SET NOME = NOME");
    // Setting a column to its own value still counts every row as affected, so the result equals
    // the row count without changing the data.
    EXPECT_EQ(escrita.execSQL(), linhas);
}

} // namespace

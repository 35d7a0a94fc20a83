// The data layer's behaviour on each engine: the same statements, the same
// answers, on the embedded SQLite stand-in and on a PostgreSQL server.
#include "tests/support/EngineDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"

using namespace kolva::db;
using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

// Builds a new database with the same schema for each test on each engine, written in Oracle types
// that either engine has to accept.
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<EngineDatabase>(GetParam());
        s = db->open();
        // The key of TITULO names NUMERO before ANO, the reverse of the columns, so a catalogue
        // that returned table order would be caught. SQ_ORDEM starts at 100, which the sequence
        // test expects as its first value.
        s->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.ORDEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(14,2),\n"
            "  EMISSAO DATE, ALTERADO TIMESTAMP, FOTO BLOB, OBS CLOB);\n"
            "CREATE TABLE KOLVA_FIN.TITULO (ANO NUMBER(4) NOT NULL, NUMERO NUMBER(10) NOT NULL, VALOR NUMBER(14,2),\n"
            "  PRIMARY KEY (NUMERO, ANO));\n"
            "CREATE INDEX KOLVA_FIN.IX_TITULO_VALOR ON TITULO (VALOR);\n"
            "CREATE SEQUENCE KOLVA_VEN.SQ_ORDEM START WITH 100;\n"
            "CREATE GLOBAL TEMPORARY TABLE KOLVA.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER(22,6), DATA DATE,\n"
            "  CARACTER VARCHAR2(4000)) ON COMMIT PRESERVE ROWS;\n"));
    }

    void TearDown() override
    {
        s.reset();
        db.reset();
    }

    qlonglong count(Session &session, const QString &sql) { return session.scalar(sql).toLongLong(); }

    std::unique_ptr<EngineDatabase> db;
    std::shared_ptr<Session> s;
};

TEST_P(EngineTest, BoundValuesComeBackAsTheyWentIn)
{
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. Nine counts the eight bytes written plus the literal's closing zero.
    const QByteArray photo("\x00\x01\xff\x7f'\"\\x", 9);
    Params p;
    p.add("ID").setAsInteger(1);
    p.add("NOME").setAsString(QString::fromUtf8("Frigorífico São João 'Ltda' \"x\""));
    p.add("VALOR").setAsFloat(12345678901.23);
    p.add("EMISSAO").setAsDate(QDate(2024, 2, 29));
    p.add("ALTERADO").setAsDateTime(QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    p.add("FOTO").setAsBlob(photo);
    p.add("OBS").setAsString(QString());
    EXPECT_EQ(s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME, VALOR, EMISSAO, ALTERADO, FOTO, OBS) "
                         "VALUES (:ID, :NOME, :VALOR, :EMISSAO, :ALTERADO, :FOTO, :OBS)", p),
              1);

    Query q;
    q.setSession(s);
    q.sql() << "SELECT * FROM KOLVA_VEN.ORDEM";
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"ID", "NOME", "VALOR", "EMISSAO", "ALTERADO", "FOTO", "OBS"}));
    // The field types come from the declared columns and not from the values: OBS holds null here
    // and is still a Memo, and 40 is the length in VARCHAR2(40).
    EXPECT_EQ(q.fieldByName("NOME").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("NOME").size(), 40);
    EXPECT_EQ(q.fieldByName("VALOR").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("EMISSAO").dataType(), FieldType::Date);
    EXPECT_EQ(q.fieldByName("ALTERADO").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("FOTO").dataType(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName("OBS").dataType(), FieldType::Memo);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("NOME").asString(), QString::fromUtf8("Frigorífico São João 'Ltda' \"x\""));
    // Compared in whole cents, 12345678901.23 being 1234567890123, so that a binary fraction
    // cannot blur the result.
    EXPECT_EQ(q.fieldByName("VALOR").asCurrency().cents(), 1234567890123);
    EXPECT_EQ(q.fieldByName("EMISSAO").value(), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(q.fieldByName("ALTERADO").asDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    EXPECT_EQ(q.fieldByName("FOTO").value().toByteArray(), photo);
    EXPECT_TRUE(q.fieldByName("OBS").isNull()); // an empty text is null
}

TEST_P(EngineTest, ADateAndADateTimeAtMidnightAreOneValue)
{
    Params p;
    // Bound with a time of 00:00 and searched by the plain date below; the two match only if both
    // end up in the same stored form.
    p.add("d").setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, EMISSAO) VALUES (1, :d)", p);
    Params byDate;
    byDate.add("d").setAsDate(QDate(2024, 3, 1));
    EXPECT_EQ(s->scalar("SELECT ID FROM KOLVA_VEN.ORDEM WHERE EMISSAO = :d", byDate).toLongLong(), 1);
    // The same text whether read as a date or as the column's text.
    EXPECT_EQ(s->scalar("SELECT EMISSAO FROM KOLVA_VEN.ORDEM").toString(), "2024-03-01");
}

TEST_P(EngineTest, AParameterTakesTheTypeOfItsValue)
{
    Params p;
    // No column gives :v a type here, so it has to come from the bound value: 1.5 + 1 is 2.5, and
    // the integer 41 gives 42.
    p.add("v").setAsFloat(1.5);
    EXPECT_DOUBLE_EQ(s->scalar("SELECT :v + 1", p).toDouble(), 2.5);
    Params whole;
    whole.add("v").setAsInteger(41);
    EXPECT_EQ(s->scalar("SELECT :v + 1", whole).toLongLong(), 42);
    // The same name twice is one parameter.
    Params twice;
    twice.add("n").setAsInteger(3);
    EXPECT_EQ(s->scalar("SELECT :n * :n", twice).toLongLong(), 9);
    // "?N" is parameter N wherever it stands.
    auto st = s->prepare("SELECT ?2 - ?1, ?2");
    // Three placeholders but two parameters. Binding counts from 0, so index 0 is ?1 and index 1
    // is ?2, and 5 - 1 gives 4.
    ASSERT_EQ(st->parameterCount(), 2);
    st->bindInteger(0, 1);
    st->bindInteger(1, 5);
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnInteger(0), 4);
    EXPECT_EQ(st->columnInteger(1), 5);
}

TEST_P(EngineTest, ConcatenationCountsANullAsEmpty)
{
    // Plain PostgreSQL and SQLite give null as soon as one operand of || is null. The layer has to
    // make both treat it as empty text, while a chain of nulls alone stays null.
    EXPECT_EQ(s->scalar("SELECT 'a' || NULL || 'b'").toString(), "ab");
    EXPECT_TRUE(s->scalar("SELECT NULL || NULL").isNull());
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (7, NULL)");
    EXPECT_EQ(s->scalar("SELECT ID || ':' || NOME FROM KOLVA_VEN.ORDEM").toString(), "7:");
}

TEST_P(EngineTest, SequencesCountOnOutsideTransactions)
{
    EXPECT_EQ(s->nextValue("KOLVA_VEN.SQ_ORDEM"), 100);
    s->startTransaction();
    // Sequence names ignore case. The 101 drawn here is not given back by the rollback, so the
    // other session receives 102.
    EXPECT_EQ(s->nextValue("kolva_ven.sq_ordem"), 101);
    s->rollback();
    auto other = db->open();
    EXPECT_EQ(other->nextValue("KOLVA_VEN.SQ_ORDEM"), 102);
    s->createSequence("KOLVA_VEN.SQ_ORDEM", 500); // made again: a restart
    EXPECT_EQ(s->nextValue("KOLVA_VEN.SQ_ORDEM"), 500);
    try {
        s->nextValue("KOLVA_VEN.SQ_NAO_EXISTE");
        ADD_FAILURE() << "an unknown sequence gave a value";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Sequência não encontrada: KOLVA_VEN.SQ_NAO_EXISTE");
    }
}

TEST_P(EngineTest, SessionTablesArePrivateToEachSession)
{
    // The script created the table on s alone, yet the other session can use it: the declaration
    // is shared and the rows are not.
    auto other = db->open("outro");
    s->execute("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    s->execute("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 11)");
    other->execute("INSERT INTO kolva.clausula_in (CHAVE, NUMERO) VALUES (1, 99)");
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN"), 2);
    EXPECT_EQ(count(*other, "SELECT SUM(NUMERO) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1"), 99);
    // Rows stay past a commit; the catalogue knows the table's columns.
    s->startTransaction();
    s->execute("DELETE FROM KOLVA.CLAUSULA_IN WHERE NUMERO = 10");
    s->commit();
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN"), 1);
    EXPECT_EQ(s->connection().columnNames("KOLVA.CLAUSULA_IN"), QStringList({"CHAVE", "NUMERO", "DATA", "CARACTER"}));
}

TEST_P(EngineTest, AFailedStatementUndoesOnlyItselfAndTheTransactionGoesOn)
{
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (1, 'um')");
    // PostgreSQL refuses further statements once one has failed in a transaction, until it goes
    // back to a savepoint or ends. The layer has to undo the failed statement alone, or the insert
    // of order 2 below would throw.
    EXPECT_THROW(s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (1, 'repetido')"), DbError);
    EXPECT_THROW(s->execute("SELECT NAO_EXISTE FROM KOLVA_VEN.ORDEM"), DbError);
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (2, 'dois')");
    s->commit();
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM"), 2);
}

TEST_P(EngineTest, AtomicallyInsideATransactionUndoesOnlyItsOwnWrites)
{
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID) VALUES (1)");
    // The exception leaves atomically() after its writes in both schemas are undone, while order
    // 1, written earlier in the same transaction, stays.
    EXPECT_THROW(s->atomically([&] {
        s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID) VALUES (2)");
        s->execute("INSERT INTO KOLVA_FIN.TITULO (ANO, NUMERO) VALUES (2024, 1)");
        throw DbError("falhou");
    }),
                 DbError);
    s->atomically([&] { s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID) VALUES (3)"); });
    s->commit();
    // Orders 1 and 3 remain, 1 + 3 = 4; with the undone order 2 the sum would be 6.
    EXPECT_EQ(count(*s, "SELECT SUM(ID) FROM KOLVA_VEN.ORDEM"), 4);
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_FIN.TITULO"), 0);
}

TEST_P(EngineTest, ARolledBackTransactionLeavesNothingAndAnotherSessionSeesOnlyCommits)
{
    auto other = db->open();
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID) VALUES (1)");
    s->rollback();
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID) VALUES (2)");
    // Read while the transaction is still open: the other session must see no uncommitted row, and
    // the read must not fail on a lock either.
    EXPECT_EQ(count(*other, "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM"), 0);
    s->commit();
    EXPECT_EQ(count(*other, "SELECT SUM(ID) FROM KOLVA_VEN.ORDEM"), 2);
}

TEST_P(EngineTest, TheCatalogueGivesKeysAndColumnsInOrder)
{
    auto &c = s->connection();
    // The key comes in the order of its declaration, NUMERO first, and the columns in table order,
    // whatever the case of the name asked for.
    EXPECT_EQ(c.primaryKey("KOLVA_FIN.TITULO"), QStringList({"NUMERO", "ANO"}));
    EXPECT_EQ(c.columnNames("kolva_fin.titulo"), QStringList({"ANO", "NUMERO", "VALOR"}));
    EXPECT_EQ(c.primaryKey("KOLVA_VEN.ORDEM"), QStringList({"ID"}));
    // A table that does not exist gives an empty list and no error.
    EXPECT_TRUE(c.columnNames("KOLVA_FIN.NAO_EXISTE").isEmpty());
}

TEST_P(EngineTest, AQuotedNameWithASpaceIsOneColumn)
{
    auto &c = s->connection();
    // A plain name comes back bare; the one with a space needs its quotes in each statement, and
    // the catalogue returns it without them.
    const QString column = c.quoteIdentifier("VALOR TOTAL");
    EXPECT_EQ(c.quoteIdentifier("VALOR"), "VALOR");
    s->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.RESUMO (ID NUMBER(10), %1 NUMBER(14,2));\n").arg(column));
    s->execute(QStringLiteral("INSERT INTO KOLVA_VEN.RESUMO (ID, %1) VALUES (1, 9.5)").arg(column));
    EXPECT_DOUBLE_EQ(s->scalar(QStringLiteral("SELECT %1 FROM KOLVA_VEN.RESUMO").arg(column)).toDouble(), 9.5);
    EXPECT_EQ(c.columnNames("KOLVA_VEN.RESUMO"), QStringList({"ID", "VALOR TOTAL"}));
}

// A list ordered by a click on a column title names the column quoted, in
// capitals, as the enterprise database keeps names.
TEST_P(EngineTest, AQuotedNameInCapitalsIsTheColumnOfThatName)
{
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (1, 'b')");
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (2, 'a')");
    s->execute("INSERT INTO KOLVA_VEN.ORDEM (ID, NOME) VALUES (3, '\"NOME\"')");
    // count() returns the first column of the first row, so this is an ID and no row count:
    // descending by name puts 'b', order 1, on top.
    EXPECT_EQ(count(*s, "SELECT * FROM (SELECT O.ID, O.NOME FROM KOLVA_VEN.ORDEM O) ORDENS\n"
                        "/* Clausula ORDER BY */\nORDER BY \"NOME\" DESC LIMIT 1"),
              1);
    // A text that looks like a quoted name is left alone.
    EXPECT_EQ(count(*s, "SELECT \"ID\" FROM KOLVA_VEN.ORDEM WHERE \"NOME\" = '\"NOME\"'"), 3);
}

TEST_P(EngineTest, TheServerClockIsNow)
{
    // The server's time has no milliseconds and so can lie just before the client's reading;
    // starting two seconds early allows for that. The upper limit is then eight seconds after the
    // test starts.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime now = s->serverNow();
    EXPECT_TRUE(now >= before && now <= before.addSecs(10)) << now.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(now.time().msec(), 0);
}

// Runs each test of the fixture once per engine in allEngines(), with the name of the test taken
// from engineName.
INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, kolva::test::allEngines(), kolva::test::engineName);

// What only a server does: money summed exactly, logins refused with a
// message, a server that cannot be reached.
class PostgresOnlyTest : public ::testing::Test {
protected:
    EngineDatabase db{Engine::PostgreSQL};
};

TEST_F(PostgresOnlyTest, MoneySumsExactly)
{
    auto s = db.open();
    s->executeScript("CREATE TABLE KOLVA_FIN.LANCAMENTO (VALOR NUMBER(16,2));\n");
    for (int i = 0; i < 10; ++i)
        s->execute("INSERT INTO KOLVA_FIN.LANCAMENTO (VALOR) VALUES (0.10)");
    // The ten entries make 1.00, and with this one 100000000000000.01. A double has steps of about
    // 0.016 at that size and cannot hold the cent, so the sum is read as text.
    s->execute("INSERT INTO KOLVA_FIN.LANCAMENTO (VALOR) VALUES (99999999999999.01)");
    auto st = s->prepare("SELECT SUM(VALOR) FROM KOLVA_FIN.LANCAMENTO");
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnText(0), "100000000000000.01");
}

TEST_F(PostgresOnlyTest, AWrongPasswordIsRefusedWithAMessage)
{
    backend::ConnectOptions options;
    options.location = db.location();
    options.user = QStringLiteral("kolva_senha");
    options.password = QStringLiteral("senha-errada");
    try {
        Session::open(options);
        ADD_FAILURE() << "a wrong password logged in";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith("Usuário ou senha inválidos")) << e.message().toStdString();
        // The message must give the cause without repeating the password that was tried.
        EXPECT_FALSE(e.message().contains("senha-errada"));
    }
    options.password = QStringLiteral("senha-certa");
    EXPECT_EQ(Session::open(options)->user(), "KOLVA_SENHA");
}

TEST_F(PostgresOnlyTest, AnUnreachableServerIsNamedInTheMessage)
{
    backend::ConnectOptions options;
    // The host is a socket directory that does not exist, so the connection fails without a
    // network. The location carries a password, which the message must leave out.
    options.location = QStringLiteral("postgresql://kolva:segredo@/kolva?host=/nonexistent/socket/dir");
    try {
        Session::open(options);
        ADD_FAILURE() << "connected to nothing";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível conectar ao servidor de banco de dados")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("segredo"));
    }
}

// The server refuses a number or a text its column cannot hold (the embedded
// engine stores it as given): the person is told in Portuguese, not with the
// server's own English text, and the row is not written.
TEST_F(PostgresOnlyTest, AValueItsColumnCannotHoldIsRefusedInPortuguese)
{
    auto s = db.open();
    // NUMBER(7,4) keeps four of its seven digits for decimals, so 999.9999 is the largest value
    // and 4321 does not fit; SIGLA takes five characters and is given eight.
    s->executeScript("CREATE TABLE KOLVA_VEN.COMISSAO (ID NUMBER(10) PRIMARY KEY, PERCENTUAL NUMBER(7,4), SIGLA VARCHAR2(5));\n");
    const struct {
        const char *insert;
        const char *message;
    } cases[] = {
        {"INSERT INTO KOLVA_VEN.COMISSAO (ID, PERCENTUAL) VALUES (1, 4321)", "Um número é grande demais"},
        {"INSERT INTO KOLVA_VEN.COMISSAO (ID, SIGLA) VALUES (2, 'ABCDEFGH')", "Um texto é longo demais"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.insert);
        try {
            s->execute(QString::fromUtf8(c.insert));
            ADD_FAILURE() << "the server stored it";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM KOLVA_VEN.COMISSAO").toLongLong(), 0);
}

TEST_F(PostgresOnlyTest, ACommitOfAFailedTransactionSaysNothingWasWritten)
{
    auto s = db.open();
    s->executeScript("CREATE TABLE KOLVA_VEN.X (ID NUMBER(10) PRIMARY KEY);\n");
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.X (ID) VALUES (1)");
    // A failure outside the layer's own guard (a raw control statement)
    // leaves the server's transaction failed: the commit must not pass for done.
    EXPECT_THROW(s->connection().rollbackToSavepoint("nao_existe"), DbError);
    // PostgreSQL answers the COMMIT of a failed transaction with a rollback and no error, so
    // commit() has to notice this itself and throw, or the caller would take row 1 as saved.
    EXPECT_THROW(s->commit(), DbError);
    auto other = db.open();
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM KOLVA_VEN.X").toLongLong(), 0);
}

} // namespace

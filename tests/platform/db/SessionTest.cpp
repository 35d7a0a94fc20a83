/*
 * Exercises Session over SQLite files, one per schema, all attached to one connection. Most tests
 * write through the fixture's session and then count rows, often from a second session on the same
 * folder, to show what was stored, undone or visible. They cover transactions, sequences,
 * session-private rows, routines and SQL functions written in C++, parameter storage and cached
 * statements. One test also shows how Database and Connection open a session of their own or
 * borrow an existing one.
 */
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteBackend.h"
#include "platform/rtl/Clock.h"

#include <QFile>

using namespace kolva::db;
using kolva::db::test::count;

namespace {

class SessionTest : public test::DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        s = openSession();
        // The two tables lie in different schemas, hence in different files, so the transaction
        // tests span more than one file. The sequence starts at 100, and PRESERVE ROWS keeps the
        // list rows after a commit.
        s->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.PEDIDO (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40));\n"
            "CREATE TABLE KOLVA_FIN.TITULO (ID INTEGER PRIMARY KEY, ID_PEDIDO INTEGER, VALOR NUMBER(12,2));\n"
            "-- sequences and the session-private list table\n"
            "CREATE SEQUENCE KOLVA_VEN.SQ_PEDIDO START WITH 100;\n"
            "CREATE GLOBAL TEMPORARY TABLE KOLVA.CLAUSULA_IN (CHAVE INTEGER, NUMERO NUMBER, DATA DATE,\n"
            "  CARACTER VARCHAR2(4000)) ON COMMIT PRESERVE ROWS;\n"));
    }

    std::shared_ptr<Session> s;
};

TEST_F(SessionTest, EverySchemaIsAFileOfItsOwnAttachedUnderItsName)
{
    for (const QString &schema : backend::SqliteBackend::schemaNames()) {
        EXPECT_TRUE(QFile::exists(dir.filePath(schema.toLower() + ".db"))) << schema.toStdString();
        // With a rollback journal SQLite commits a transaction over several attached files as a
        // unit. In WAL mode a crash during the commit could leave some files changed and others
        // not.
        EXPECT_EQ(s->scalar("PRAGMA " + schema + ".journal_mode").toString(), "delete") << schema.toStdString();
    }
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'A')");
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 1);
    // All ten attachment slots are used: nothing else can be attached.
    EXPECT_THROW(s->execute("ATTACH DATABASE '" + dir.filePath("x.db") + "' AS X"), DbError);
}

TEST_F(SessionTest, RollbackUndoesWritesInEverySchema)
{
    EXPECT_FALSE(s->inTransaction());
    s->startTransaction();
    EXPECT_TRUE(s->inTransaction());
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'A')");
    s->execute("INSERT INTO KOLVA_FIN.TITULO (ID, ID_PEDIDO, VALOR) VALUES (1, 1, 10.5)");
    s->rollback();
    EXPECT_FALSE(s->inTransaction());
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 0);
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_FIN.TITULO"), 0);
    // The rollback ended the transaction, so there is nothing to commit and the call throws.
    EXPECT_THROW(s->commit(), DbError);
}

TEST_F(SessionTest, RoutineThatCommitsMidTransactionKeepsTheTransactionOpen)
{
    s->registerRoutine("KOLVA_VEN.PKG_TESTE.GRAVA_E_CONFIRMA", [](Session &session, const QVariantList &args) {
        Params p;
        p.add("id").setValue(args.value(0));
        session.execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (:id, 'rotina')", p);
        // Stores the work done so far, here rows 1 and 2, and leaves the caller inside a
        // transaction.
        session.commitRetaining();
        return QVariant();
    });
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'antes')");
    // Registered in upper case and called in lower case: routine names ignore case.
    s->call("kolva_ven.pkg_teste.grava_e_confirma", {2});
    EXPECT_TRUE(s->inTransaction());
    s->execute("INSERT INTO KOLVA_FIN.TITULO (ID, ID_PEDIDO, VALOR) VALUES (1, 1, 1)");
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (3, 'depois')");
    // Reaches back no further than the routine's commit: PEDIDO 3 and the TITULO row go, while
    // PEDIDO 1 and 2 stay.
    s->rollback();
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO WHERE ID IN (1, 2)"), 2);
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO WHERE ID = 3"), 0);
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_FIN.TITULO"), 0);
}

// Outside a transaction the insert is stored at once. commitRetaining() then neither throws, as
// commit() does, nor opens a transaction.
TEST_F(SessionTest, CommitRetainingOutsideATransactionChangesNothing)
{
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'A')");
    s->commitRetaining();
    EXPECT_FALSE(s->inTransaction());
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 1);
}

TEST_F(SessionTest, TwoSessionsSeeCommittedRowsAndNeverHalfATransaction)
{
    auto other = openSession("outro");
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'A')");
    s->execute("INSERT INTO KOLVA_FIN.TITULO (ID, ID_PEDIDO, VALOR) VALUES (1, 1, 10)");
    // Reading is not blocked by the open transaction, it just sees the state before it. These
    // reads must be finished before the commit below, because with a rollback journal SQLite
    // cannot commit while another connection holds a read lock on the file.
    EXPECT_EQ(count(*other, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 0);
    EXPECT_EQ(count(*other, "SELECT COUNT(*) FROM KOLVA_FIN.TITULO"), 0);
    s->commit();
    EXPECT_EQ(count(*other, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 1);
    EXPECT_EQ(count(*other, "SELECT COUNT(*) FROM KOLVA_FIN.TITULO"), 1);
    // And the other way round.
    other->execute("UPDATE KOLVA_VEN.PEDIDO SET NOME = 'B' WHERE ID = 1");
    EXPECT_EQ(s->scalar("SELECT NOME FROM KOLVA_VEN.PEDIDO WHERE ID = 1").toString(), "B");
}

TEST_F(SessionTest, AWriterWaitsForTheOtherSessionsTransactionWithinTheBusyTimeout)
{
    backend::ConnectOptions quick;
    quick.location = dir.path();
    // Short, so that the refusal expected below comes quickly.
    quick.busyTimeoutMs = 50;
    auto other = Session::open(quick);
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'A')");
    // The rows do not clash; SQLite locks the whole file for one writer. The same insert goes
    // through once the first session has committed.
    EXPECT_THROW(other->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (2, 'B')"), DbError);
    s->commit();
    other->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (2, 'B')");
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 2);
}

TEST_F(SessionTest, SequencesCountOnAcrossSessionsAndIgnoreRollback)
{
    EXPECT_EQ(s->nextValue("KOLVA_VEN.SQ_PEDIDO"), 100);
    s->startTransaction();
    // Blanks around the name and its case do not matter. The 101 drawn here is not handed back by
    // the rollback, so the next value, taken by another session, is 102.
    EXPECT_EQ(s->nextValue(" kolva_ven.sq_pedido "), 101);
    s->rollback();
    auto other = openSession();
    EXPECT_EQ(other->nextValue("KOLVA_VEN.SQ_PEDIDO"), 102);
    // The sessions draw from one shared counter: no session keeps a block of numbers for itself.
    EXPECT_EQ(s->nextValue("KOLVA_VEN.SQ_PEDIDO"), 103);
    EXPECT_THROW(s->nextValue("KOLVA_VEN.SQ_NAO_EXISTE"), DbError);
}

TEST_F(SessionTest, ListTableRowsArePrivateToEachSession)
{
    auto other = openSession();
    s->execute("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    s->execute("insert into kolva.clausula_in (chave, numero) values (1, 11)");
    // Both sessions use CHAVE 1 and still do not see each other's rows. Lower case, quoted names
    // and blanks around the dot must all lead to the private table.
    other->execute("INSERT INTO \"KOLVA\".\"CLAUSULA_IN\" (CHAVE, NUMERO) VALUES (1, 20)");
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1"), 2);
    EXPECT_EQ(count(*other, "SELECT SUM(NUMERO) FROM KOLVA . CLAUSULA_IN"), 20);
    // The table takes part in transactions and joins like any other.
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (10, 'A')");
    // NUMERO 10 meets PEDIDO 10 and NUMERO 11 meets nothing, hence one row.
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO P JOIN KOLVA.CLAUSULA_IN C "
                        "ON C.NUMERO = P.ID WHERE C.CHAVE = 1"), 1);
    s->startTransaction();
    s->execute("DELETE FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1");
    s->rollback();
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN"), 2);
    // Text that only looks like the name is left alone.
    EXPECT_EQ(s->scalar("SELECT 'KOLVA.CLAUSULA_IN' /* KOLVA.CLAUSULA_IN */").toString(), "KOLVA.CLAUSULA_IN");
}

TEST_F(SessionTest, RoutinesAreFoundByFullNameInAnyCaseAndReturnValues)
{
    RoutineRegistry::global().addRoutine("KOLVA.PKG_TESTE.DOBRO", [](Session &, const QVariantList &a) {
        return QVariant(a.value(0).toLongLong() * 2);
    });
    EXPECT_EQ(s->call("kolva.pkg_teste.dobro", {21}).toLongLong(), 42);
    // The session's own registration wins over the global one.
    s->registerRoutine("KOLVA.PKG_TESTE.DOBRO", [](Session &, const QVariantList &) { return QVariant(-1); });
    EXPECT_EQ(s->call("KOLVA.PKG_TESTE.DOBRO", {21}).toInt(), -1);
    // A new session has no registration of its own, so it falls back to the global routine and
    // doubles 2 to 4. The override above belonged to s alone.
    EXPECT_EQ(openSession()->call("KOLVA.PKG_TESTE.DOBRO", {2}).toInt(), 4);
    EXPECT_THROW(s->call("KOLVA.PKG_TESTE.NADA"), DbError);
}

TEST_F(SessionTest, SqlFunctionsRunUnderFlattenedNamesOnTheirOwnSession)
{
    // The number after the name is how many arguments the function takes. The session s was opened
    // before this registration and still finds the function.
    RoutineRegistry::global().addFunction("KOLVA.PERMISSAO_TESTE", 1, [](Session &session, const QVariantList &a) {
        return QVariant(a.value(0).toLongLong() == session.value("empresa").toLongLong() ? 1 : 0);
    });
    auto other = openSession();
    s->setValue("empresa", 1);
    other->setValue("empresa", 2);
    // Both sessions pass 1, but the function receives the session that runs the SQL: "empresa" is
    // 1 in s and 2 in the other, so the answers differ. Dots in the registered name become
    // underscores in SQL.
    EXPECT_EQ(s->scalar("SELECT KOLVA_PERMISSAO_TESTE(1)").toInt(), 1);
    EXPECT_EQ(other->scalar("SELECT kolva_permissao_teste(1)").toInt(), 0);
    // The return type is spelled out because a body that just throws would be deduced as void.
    s->registerFunction("KOLVA.PKG_TESTE.FALHA", 0, [](Session &, const QVariantList &) -> QVariant {
        throw std::runtime_error("falhou aqui");
    });
    try {
        s->scalar("SELECT KOLVA_PKG_TESTE_FALHA()");
        FAIL() << "no error";
    } catch (const DbError &e) {
        // A plain C++ exception thrown inside the function comes out of the SQL call as a DbError
        // that keeps its message and the statement.
        EXPECT_TRUE(e.backendMessage().contains("falhou aqui"));
        EXPECT_TRUE(e.sql().contains("KOLVA_PKG_TESTE_FALHA"));
    }
}

TEST_F(SessionTest, ServerClockUserAndTextRules)
{
    const QDateTime fixed(QDate(2024, 3, 10), QTime(8, 0, 0));
    kolva::rtl::Clock::setNow(fixed);
    EXPECT_EQ(s->serverNow(), fixed);
    s->setServerClockOffset(3600);
    EXPECT_EQ(s->serverNow(), fixed.addSecs(3600));
    // The clock is shared by the whole process; left fixed, it would carry over into later tests.
    kolva::rtl::Clock::reset();
    EXPECT_EQ(s->user(), "TESTER");
    // SQLite's built-in UPPER and LOWER change ASCII letters only, so accented letters need the
    // session's own versions.
    EXPECT_EQ(s->scalar("SELECT UPPER('São Paulo, março')").toString(), QString("SÃO PAULO, MARÇO"));
    EXPECT_EQ(s->scalar("SELECT LOWER('AÇÚCAR')").toString(), QString("açúcar"));
    // LIKE respects case here, whereas SQLite's default would match and give 1.
    EXPECT_EQ(s->scalar("SELECT CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END").toInt(), 0);
}

TEST_F(SessionTest, TypedParametersAreStoredAsTheDatabaseKeepsThem)
{
    s->executeScript("CREATE TABLE KOLVA.T (D DATE, H TIMESTAMP, N NUMBER(12,2), I INTEGER, T VARCHAR2(10), B BLOB);");
    Params p;
    p.add("d").setAsDate(QDate(2024, 2, 29));
    p.add("h").setAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    p.add("n").setAsCurrency(kolva::rtl::Currency::fromDecimalString("1234.56"));
    p.add("i").setAsInteger(7);
    p.add("t").setAsString("");
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    p.add("b").setAsBlob(QByteArray("\x00\x01", 2));
    s->execute("INSERT INTO KOLVA.T VALUES (:d, :h, :n, :i, :t, :b)", p);
    // Joining the columns shows the stored text: a bare date for D, a blank between date and time
    // for H, and the amount with its decimals.
    EXPECT_EQ(s->scalar("SELECT D || '|' || H || '|' || N || '|' || I FROM KOLVA.T").toString(),
              "2024-02-29|2024-02-29 23:59:58|1234.56|7");
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA.T WHERE T IS NULL"), 1); // empty text is null
    EXPECT_EQ(s->scalar("SELECT LENGTH(B) FROM KOLVA.T").toInt(), 2);
}

TEST_F(SessionTest, AtomicallyUndoesPartialWorkInsideAndOutsideATransaction)
{
    // The first insert succeeds and the second repeats its key, so the block fails with work
    // already done.
    auto failing = [&] {
        s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (5, 'x')");
        s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (5, 'duplicado')");
    };
    EXPECT_THROW(s->atomically(failing), DbError);
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 0);
    s->startTransaction();
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'fica')");
    // Inside a transaction the failed block loses its own row, while the earlier row 1 and the
    // transaction itself survive and can be committed.
    EXPECT_THROW(s->atomically(failing), DbError);
    EXPECT_TRUE(s->inTransaction());
    s->commit();
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 1);
}

TEST_F(SessionTest, AtomicallyNestsOutsideATransaction)
{
    // The inner block's failure undoes only the inner block; the outer one
    // then stores its own work and the inner work that succeeded.
    s->atomically([&] {
        s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'externo')");
        s->atomically([&] { s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (2, 'interno')"); });
        // The error is caught within the outer block, which therefore carries on and stores rows 1
        // and 2.
        EXPECT_THROW(s->atomically([&] {
            s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (3, 'desfeito')");
            s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (3, 'duplicado')");
        }), DbError);
    });
    EXPECT_FALSE(s->inTransaction());
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 2);
    // An outer failure undoes the inner blocks too.
    EXPECT_THROW(s->atomically([&] {
        // This inner block succeeds, but the duplicate ID 1 that follows fails the outer one and
        // takes row 4 with it, so the count stays at 2.
        s->atomically([&] { s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (4, 'interno')"); });
        s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID, NOME) VALUES (1, 'duplicado')");
    }), DbError);
    EXPECT_EQ(count(*s, "SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"), 2);
}

TEST_F(SessionTest, DatabaseIsFoundByNameAndConnectsOrAttaches)
{
    Database db("Data_Base");
    EXPECT_EQ(Database::find("DATA_BASE"), &db);
    EXPECT_EQ(Database::find("data_base"), &db);
    EXPECT_EQ(Database::find("outro"), nullptr);
    int hookRuns = 0;
    // Runs when open() makes a connection, not when attach() takes over a session that already
    // exists, as the counts below show.
    db.afterConnect = [&](Database &d) { ++hookRuns; d.session()->setValue("empresa", d.param("DEFAULT COMPANY")); };
    db.setParams({"SERVER NAME=" + dir.path(), "USER NAME=kolva", "DEFAULT COMPANY=3"});
    // DEFAULT COMPANY is missing from this list and is therefore gone, not kept from the first
    // one.
    db.setParams({"SERVER NAME=" + dir.path(), "USER NAME=host"}); // replaced as a whole
    EXPECT_TRUE(db.param("default company").isEmpty());
    db.attach(s);
    EXPECT_EQ(hookRuns, 0);
    EXPECT_EQ(db.session(), s);
    db.detach();
    EXPECT_FALSE(db.connected());
    // Without a session the call throws instead of giving back a null pointer.
    EXPECT_THROW(db.session(), DbError);
    db.open();
    EXPECT_EQ(hookRuns, 1);
    // open() made a new session instead of returning to the one attached before.
    EXPECT_NE(db.session(), s);
    EXPECT_EQ(db.session()->user(), "HOST");

    Connection line;
    line.setParams({"Database=" + dir.path(), "User_Name=compras"});
    // A hook that throws makes open() fail and leaves the line closed, yet it can be opened again
    // once the hook is removed.
    line.afterConnect = [](Connection &) { throw DbError("connect statement failed"); };
    EXPECT_THROW(line.open(), DbError);
    EXPECT_FALSE(line.connected());
    line.afterConnect = nullptr;
    line.open();
    EXPECT_EQ(line.session()->user(), "COMPRAS");
}

} // namespace

// A cached statement is prepared once and comes back reset: a run stopped
// half-way does not leak into the next, and new bindings take effect.
TEST_F(SessionTest, CachedStatementsComeBackResetForTheNextCall)
{
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID) VALUES (1), (2), (3)");
    const QString sql = QStringLiteral("SELECT ID FROM KOLVA_VEN.PEDIDO WHERE ID >= ?1 ORDER BY ID");
    backend::Statement &a = s->cachedStatement(sql);
    // Bind and column indexes count from 0, so index 0 fills ?1.
    a.bindInteger(0, 1);
    ASSERT_TRUE(a.step());
    EXPECT_EQ(a.columnInteger(0), 1); // left half-way
    backend::Statement &b = s->cachedStatement(sql);
    // Both references name one statement, so a must not be read as a separate cursor after this
    // call.
    EXPECT_EQ(&a, &b);
    b.bindInteger(0, 2);
    QList<qint64> read;
    while (b.step())
        read << b.columnInteger(0);
    // Row 1 is left out by the new binding, and reading starts over at 2.
    EXPECT_EQ(read, (QList<qint64>{2, 3}));
    // Writes between calls are seen.
    s->execute("INSERT INTO KOLVA_VEN.PEDIDO (ID) VALUES (4)");
    backend::Statement &c = s->cachedStatement(sql);
    c.bindInteger(0, 4);
    ASSERT_TRUE(c.step());
    EXPECT_EQ(c.columnInteger(0), 4);
    EXPECT_FALSE(c.step());
}

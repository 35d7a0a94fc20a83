/*
 * Checks the lookup, configuration, numbering, list and record-change routines of core, and many
 * of their counterparts in core::xe, against a demo database. The fixture builds that database in
 * a temporary folder for each of its tests, so expected values such as the first sequence number
 * 1000 hold only for untouched data. A test calls a routine through the shared session and then
 * looks at the result, or at the tables with plain SQL through count(). Failures are told apart by
 * exception type, or by their text through mensagem(). Some calls leave out the session and then
 * depend on a database registered as Data_Base.
 */
#include "core/Kolva.h"
#include "core/Kolva7.h"
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/Currency.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;
using kolva::db::Session;

namespace {

// GoogleTest makes a new fixture object for each test, so a test may delete the configuration or
// change a logo without putting anything back. Nothing written here reaches the next test.
class KolvaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null session.
        ASSERT_TRUE(dir.isValid());
        session = kolva::test::createDemoDatabase(dir.path());
    }
    // Takes the first value of the result. A null or non-numeric value would also become 0 through
    // toInt(), so pass it a SELECT COUNT(*), which gives a number even when no row matches.
    int count(const QString &sql) { return session->scalar(sql).toInt(); }

    // Declared before session because members are destroyed in reverse order: the fixture lets go
    // of its session before the folder with the database files is removed.
    QTemporaryDir dir;
    std::shared_ptr<Session> session;
};

// Runs fn and hands back the text of its exception, so that a test can compare whole messages. If
// nothing is thrown, the fixed text "<sem erro>" makes the comparison fail with a readable
// difference. Exceptions not derived from std::exception pass through to GoogleTest.
QString mensagem(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<sem erro>");
}

} // namespace

TEST_F(KolvaTest, BuscaCampoWithAndWithoutCondition)
{
    using core::BuscaCampo;
    const QString empresa = QStringLiteral("KOLVA_FIS.EMPRESA");
    // Key bound as text, result in the column's type.
    QVariant v = BuscaCampo(*session, empresa, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, 3);
    EXPECT_EQ(v, QVariant(QStringLiteral("Comercial Exportadora Pampa S.A.")));
    // The key is now a double: 3.0 must find the same row as the integer 3.
    v = BuscaCampo(*session, empresa, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, 3.0);
    EXPECT_EQ(v.toString(), QStringLiteral("Comercial Exportadora Pampa S.A."));
    // The condition narrows the row; a failing condition gives null.
    v = BuscaCampo(*session, empresa, QStringLiteral("UF"), QStringLiteral("CODIGO_EMPRESA"),
                   QStringLiteral("UF = 'SP'"), 2);
    EXPECT_EQ(v.toString(), QStringLiteral("SP"));
    // Company 1 exists, but its UF is MS, so key and condition together match no row.
    v = BuscaCampo(*session, empresa, QStringLiteral("UF"), QStringLiteral("CODIGO_EMPRESA"),
                   QStringLiteral("UF = 'SP'"), 1);
    EXPECT_TRUE(v.isNull());
    // No row: null.
    EXPECT_TRUE(BuscaCampo(*session, empresa, QStringLiteral("UF"), QStringLiteral("CODIGO_EMPRESA"), {}, 99).isNull());
    // Numbers arrive as floats on this line, dates as dates.
    v = BuscaCampo(*session, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"), QStringLiteral("PERCENTUAL_COMISSAO"),
                   QStringLiteral("ID_ORDEM_VENDA"), {}, 1);
    EXPECT_EQ(v.metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(v.toDouble(), 1.5);
    v = BuscaCampo(*session, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"), QStringLiteral("DATA_CRIACAO"),
                   QStringLiteral("ID_ORDEM_VENDA"), {}, 2);
    // Comparing whole variants checks the type too: a text or a date-time would not equal a
    // QVariant that holds a QDate.
    EXPECT_EQ(v, QVariant(QDate(2024, 3, 2)));
    // A date key is matched as a date.
    v = BuscaCampo(*session, QStringLiteral("KOLVA_MAT.NOTA_SAIDA"), QStringLiteral("NOTA_SAIDA"),
                   QStringLiteral("DATA_EMISSAO"), {}, QDate(2024, 3, 5));
    // NOTA_SAIDA names both the table and the column read; 15240 is that column's value in the row
    // issued on 5 March 2024.
    EXPECT_DOUBLE_EQ(v.toDouble(), 15240);
    // A text key.
    v = BuscaCampo(*session, QStringLiteral("KOLVA.USUARIO_DIREITO"), QStringLiteral("NO_UPDATE"),
                   QStringLiteral("USUARIO"), {}, QStringLiteral("CONSULTA"));
    EXPECT_DOUBLE_EQ(v.toDouble(), 1);
}

// The same kinds of lookup as in the test before, but core::xe hands every non-null result over as
// text, formatted with a decimal comma and with the day first.
TEST_F(KolvaTest, SecondLineBuscaCampoGivesText)
{
    using core::xe::BuscaCampo;
    const QString ov = QStringLiteral("KOLVA_VEN.ORDEM_VENDA");
    const QString id = QStringLiteral("ID_ORDEM_VENDA");
    // An esperado of QVariant() asks for a null result, while one holding QString() asks for a
    // present but empty text. Qt 6 keeps the two apart: a variant that holds an empty string is
    // not itself null.
    struct Case { const char *campo; QVariant chave; QVariant esperado; };
    // The commission of order 1 is the double 1.5 in the first line and "1,5" here; the date 2
    // March 2024 of order 2 becomes "02/03/2024".
    const Case cases[] = {
        {"PERCENTUAL_COMISSAO", 1, QStringLiteral("1,5")},
        {"CODIGO_EMPRESA", 3, QStringLiteral("3")},
        {"DATA_CRIACAO", 2, QStringLiteral("02/03/2024")},
        {"DESCRICAO", qlonglong(1), QStringLiteral("Cortes congelados - China")},
        {"NUMERO_REFERENCIA_CLIENTE", 2, QString()}, // null column: empty text
        {"DESCRICAO", 777, QVariant()},             // no row: null
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.campo);
        const QVariant v = BuscaCampo(*session, ov, QLatin1String(c.campo), id, {}, c.chave);
        EXPECT_EQ(v.isNull(), c.esperado.isNull());
        // A null result has no text or type to compare, so for the missing row the check of
        // isNull() is the whole test.
        if (!c.esperado.isNull()) {
            EXPECT_EQ(v.metaType().id(), QMetaType::QString);
            EXPECT_EQ(v.toString(), c.esperado.toString());
        }
    }
}

TEST_F(KolvaTest, SecondLineBuscaCampoShowsFloatsAsTheRunTimeDoes)
{
    // Fifteen significant digits, a decimal comma, and an exponent without
    // sign padding or leading zeros when the value is very small or large.
    const struct { double valor; const char *texto; } cases[] = {
        {1.5e-7, "1,5E-7"},
        {-2.5e-12, "-2,5E-12"},
        {1e20, "1E20"},
        {0.1 + 0.2, "0,3"},
        {1234567.125, "1234567,125"},
    };
    // Each round overwrites the commission of order 1 and reads it back, so the cases need no rows
    // of their own.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texto);
        db::Params p;
        // Bound as a float parameter, the value reaches the column as the double itself and not as
        // a decimal text inside the SQL, which could already have lost digits.
        p.add(QStringLiteral("V")).setAsFloat(c.valor);
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET PERCENTUAL_COMISSAO = :V "
                                        "WHERE ID_ORDEM_VENDA = 1"), p);
        EXPECT_EQ(core::xe::BuscaCampo(*session, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"),
                                       QStringLiteral("PERCENTUAL_COMISSAO"), QStringLiteral("ID_ORDEM_VENDA"),
                                       {}, 1).toString(),
                  QString::fromUtf8(c.texto));
    }
}

// SQL cannot bind a table or column name as a parameter, so names go into the statement text and
// have to be checked first. The calls put a bad name in each position in turn: table, result
// column, key column, column list and configuration field. The expected type matters:
// std::invalid_argument stands for the check, db::DbError for a statement that reached the
// database.
TEST_F(KolvaTest, BadIdentifierRaisesBeforeAnyStatement)
{
    const QString empresa = QStringLiteral("KOLVA_FIS.EMPRESA");
    const QString codigo = QStringLiteral("CODIGO_EMPRESA");
    const QString evil = QStringLiteral("KOLVA_FIS.EMPRESA; DELETE FROM KOLVA_FIS.EMPRESA");
    EXPECT_THROW(core::BuscaCampo(*session, evil, QStringLiteral("UF"), codigo, {}, 1), std::invalid_argument);
    EXPECT_THROW(core::BuscaCampo(*session, empresa, QStringLiteral("UF FROM KOLVA.CONFIG_KOLVA --"), codigo, {}, 1),
                 std::invalid_argument);
    EXPECT_THROW(core::BuscaCampo(*session, empresa, QStringLiteral("UF"), QStringLiteral("1=1 OR CODIGO_EMPRESA"),
                                  {}, 1), std::invalid_argument);
    EXPECT_THROW(core::xe::BuscaCampo(*session, evil, QStringLiteral("UF"), codigo, {}, 1), std::invalid_argument);
    EXPECT_THROW(core::BuscaRegistro(*session, empresa, QStringLiteral("UF, (SELECT 1)"), codigo, {}, 1),
                 std::invalid_argument);
    EXPECT_THROW(core::BuscaConfiguracao(*session, QStringLiteral("* FROM KOLVA.USUARIO_DIREITO --")),
                 std::invalid_argument);
    // A name in three parts is refused as well, though each part alone is a plain identifier.
    EXPECT_THROW(core::xe::BuscaConfiguracao(*session, QStringLiteral("A.B.C")), std::invalid_argument);
    // Asked between reads of a valid column, the check still comes first.
    const QString metodo = QStringLiteral("calculo_faturamento");
    EXPECT_EQ(core::BuscaConfiguracao(*session, metodo).toString(), QStringLiteral("METODO_C"));
    EXPECT_THROW(core::BuscaConfiguracao(*session, metodo + QStringLiteral(" FROM KOLVA.USUARIO_DIREITO --")),
                 std::invalid_argument);
    EXPECT_EQ(core::BuscaConfiguracao(*session, metodo).toString(), QStringLiteral("METODO_C"));
    // All three companies are still there, so the DELETE carried in the bad table name did not
    // run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.EMPRESA")), 3);

    // On a database without tables a statement would fail with the database's
    // error: the check comes first.
    QTemporaryDir vazio;
    auto s = enterprise::openSession(vazio.path());
    EXPECT_THROW(core::BuscaCampo(*s, QStringLiteral("X Y"), QStringLiteral("A"), QStringLiteral("B"), {}, 1),
                 std::invalid_argument);
    // "X" is a well-formed name, so it passes the check and fails only in the database. This
    // proves that a statement on this session does end in DbError, which gives the call above its
    // meaning.
    EXPECT_THROW(core::BuscaCampo(*s, QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("B"), {}, 1),
                 db::DbError);
}

TEST_F(KolvaTest, BuscaRegistroGivesOneParameterPerColumn)
{
    auto p = core::BuscaRegistro(*session, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"),
                                 QStringLiteral("ID_ORDEM_VENDA, DESCRICAO, DATA_CRIACAO, CODIGO_AGENTE"),
                                 QStringLiteral("ID_ORDEM_VENDA"), {}, 2);
    // The checks below dereference p, so a missing record has to end the test here.
    ASSERT_TRUE(p);
    ASSERT_EQ(p->count(), 4);
    // Found by a lower-case name although the column was asked for in capitals: byName() ignores
    // letter case.
    EXPECT_EQ(p->byName(QStringLiteral("descricao")).asString(), QStringLiteral("Miúdos - Paraguai"));
    EXPECT_EQ(p->byName(QStringLiteral("DESCRICAO")).dataType(), db::FieldType::String);
    // The number is held as a float, yet its text is "2" with no decimal part.
    EXPECT_EQ(p->byName(QStringLiteral("ID_ORDEM_VENDA")).asString(), QStringLiteral("2"));
    EXPECT_EQ(p->byName(QStringLiteral("ID_ORDEM_VENDA")).dataType(), db::FieldType::Float);
    EXPECT_EQ(p->byName(QStringLiteral("DATA_CRIACAO")).asString(), QStringLiteral("02/03/2024"));
    EXPECT_EQ(p->byName(QStringLiteral("DATA_CRIACAO")).dataType(), db::FieldType::Date);
    EXPECT_EQ(p->byName(QStringLiteral("CODIGO_AGENTE")).asString(), QString()); // null: empty text
    // When no row matches, the routine returns an empty pointer rather than a set of null
    // parameters, so callers must test it before use.
    EXPECT_FALSE(core::BuscaRegistro(*session, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("ID_ORDEM_VENDA"), {}, 555));
    // The second line narrows small integral numbers.
    auto x = core::xe::BuscaRegistro(*session, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"), QStringLiteral("EXIGENCIA"),
                                     QStringLiteral("ID_ORDEM_VENDA"), {}, 3);
    ASSERT_TRUE(x);
    // EXIGENCIA holds 1 in order 3, which is whole and small enough for an Int8; the first line
    // gave a Float for the whole number 2 above.
    EXPECT_EQ((*x)[0].dataType(), db::FieldType::Int8);
    EXPECT_EQ((*x)[0].asString(), QStringLiteral("1"));
}

// The configuration is read for every item a form prints: a read leaves no
// lock behind for another program's change, and the next read sees it.
TEST_F(KolvaTest, ConfigurationReadLeavesNoLockAndSeesAnotherProgramsChange)
{
    const QString campo = QStringLiteral("calculo_faturamento");
    EXPECT_EQ(core::BuscaConfiguracao(*session, campo).toString(), QStringLiteral("METODO_C"));
    db::backend::ConnectOptions options;
    options.location = dir.path();
    // The short wait lets a lock left behind by the first read show up quickly as an exception in
    // the update below.
    options.busyTimeoutMs = 300;
    // A second session on the same folder plays the other program.
    auto outro = Session::open(options);
    EXPECT_NO_THROW(outro->execute(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET CALCULO_FATURAMENTO = 'METODO_A'")));
    // A value remembered from the first read would still be METODO_C here.
    EXPECT_EQ(core::BuscaConfiguracao(*session, campo).toString(), QStringLiteral("METODO_A"));
    EXPECT_NO_THROW(outro->execute(QStringLiteral("DELETE FROM KOLVA.CONFIG_KOLVA")));
    // With the configuration row gone the answer is null, not the last value read and not an
    // error.
    EXPECT_TRUE(core::BuscaConfiguracao(*session, campo).isNull());
}

TEST_F(KolvaTest, ConfigurationAndCurrentCompany)
{
    EXPECT_EQ(core::BuscaConfiguracao(*session, QStringLiteral("calculo_faturamento")).toString(),
              QStringLiteral("METODO_C"));
    EXPECT_DOUBLE_EQ(core::BuscaConfiguracao(*session, QStringLiteral("CODIGO_PAIS_EMPRESA")).toDouble(), 1058);
    EXPECT_EQ(core::xe::BuscaConfiguracao(*session, QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt(), 1058);
    // The name is well formed, so it passes the identifier check, and the database itself then
    // reports the unknown column. A missing column is thus an error, while a missing row, tested
    // next, is only null.
    EXPECT_THROW(core::BuscaConfiguracao(*session, QStringLiteral("NAO_EXISTE")), db::DbError);
    session->execute(QStringLiteral("DELETE FROM KOLVA.CONFIG_KOLVA"));
    EXPECT_TRUE(core::BuscaConfiguracao(*session, QStringLiteral("CALCULO_FATURAMENTO")).isNull());

    // Until SET_EMPRESA has been called on a session there is no current company, and the routine
    // says so with null.
    EXPECT_TRUE(core::BuscaEmpresaAtual(*session).isNull());
    session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {3.0});
    const QVariant e = core::BuscaEmpresaAtual(*session);
    // The company was set as the double 3.0 but comes back as a 64-bit integer, so callers can
    // rely on the type whatever the setter was given.
    EXPECT_EQ(e.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(e.toInt(), 3);
    EXPECT_EQ(core::xe::BuscaEmpresaAtual(*session).toInt(), 3);
}

TEST_F(KolvaTest, CompanyNameAndHeadCompany)
{
    EXPECT_EQ(core::BuscaNomeEmpresa(*session, 2), QStringLiteral("FRIGORÍFICO BOA VISTA LTDA - FILIAL SÃO PAULO"));
    // An unknown company gives an empty name and no exception.
    EXPECT_EQ(core::BuscaNomeEmpresa(*session, 99), QString());
    struct Case { double codigo; int matriz; };
    // Company 2 is a branch of 1. Companies 1 and 3 are their own head, so each gives its own code
    // back. For 99, which does not exist, the answer is 0, a value callers must not take for a
    // company code.
    const Case cases[] = {{2, 1}, {1, 1}, {3, 3}, {99, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(core::BuscaEmpresaMatriz(*session, c.codigo), c.matriz);
    }
}

// Codes of zero or less stand for all companies and get the fixed text "<Todas>" before any
// database is needed. The test uses TEST and not the fixture, since a demo database would hide a
// statement that ran by mistake.
TEST(KolvaNoDatabase, NomeEmpresaZeroRunsNoStatement)
{
    // A folder without any table: a statement would fail.
    QTemporaryDir vazio;
    auto s = enterprise::openSession(vazio.path());
    EXPECT_EQ(core::BuscaNomeEmpresa(*s, 0), QStringLiteral("<Todas>"));
    EXPECT_EQ(core::BuscaNomeEmpresa(*s, -1), QStringLiteral("<Todas>"));
    // Code 1 does need the table and fails, which shows that the two calls above could not have
    // run a statement unnoticed.
    EXPECT_THROW(core::BuscaNomeEmpresa(*s, 1), db::DbError);
    // Without the session argument and without any "Data_Base" either.
    EXPECT_EQ(core::BuscaNomeEmpresa(0), QStringLiteral("<Todas>"));
    // Holds only while no database named Data_Base is registered in the process, so a test that
    // registers one must not leave it behind.
    EXPECT_THROW(core::BuscaNomeEmpresa(1), db::DbError);
}

TEST_F(KolvaTest, ActiveEntity)
{
    EXPECT_EQ(core::BuscaEntidadeAtiva(*session, 1), 1);
    // Entities 3 and 404 both give 0: the caller learns active or not active, but no reason.
    EXPECT_EQ(core::BuscaEntidadeAtiva(*session, 3), 0);
    EXPECT_EQ(core::BuscaEntidadeAtiva(*session, 404), 0);
}

// The order of the draws matters, because each successful one uses up a number. A failed draw
// gives one message whatever its cause, apart from a held lock, which has its own test below.
TEST_F(KolvaTest, ProximoSequencialTrimsAndReplacesEveryError)
{
    EXPECT_DOUBLE_EQ(core::ProximoSequencial(*session, QStringLiteral("  KOLVA_VEN.SQ_ORDEM_VENDA  ")), 1000);
    // The second line draws 1001 right after the first line drew 1000, and with the name in lower
    // case: both lines count on the same sequence.
    EXPECT_DOUBLE_EQ(core::xe::ProximoSequencial(*session, QStringLiteral("kolva_ven.sq_ordem_venda")), 1001);
    // The blanks around the name are gone from the message too, so the name is trimmed before it
    // is reported.
    EXPECT_EQ(mensagem([&] { core::ProximoSequencial(*session, QStringLiteral(" KOLVA.SQ_NAO_EXISTE ")); }),
              QStringLiteral("Sequence KOLVA.SQ_NAO_EXISTE não existe!"));
    // A malformed name gets the same message here, unlike in BuscaCampo, where the failed check
    // surfaces as std::invalid_argument.
    EXPECT_EQ(mensagem([&] { core::ProximoSequencial(*session, QStringLiteral("X; DROP")); }),
              QStringLiteral("Sequence X; DROP não existe!"));
    EXPECT_EQ(mensagem([&] { core::ProximoSequencial(QStringLiteral(" KOLVA.SQ_X")); }), // no Data_Base at all
              QStringLiteral("Sequence KOLVA.SQ_X não existe!"));
}

// A number drawn while another program holds the numbering's lock is told
// as a lock, not as a sequence that does not exist.
TEST_F(KolvaTest, ProximoSequencialTellsAHeldLockAsWhatItIs)
{
    // The lock is held by another process, as it would be in real use. The Python script needs
    // isolation_level=None so that its BEGIN IMMEDIATE, which takes SQLite's write lock at once,
    // runs exactly as written. It never commits, and its sleep of 60 seconds outlasts the draw
    // below. Without flush=True the word "held" would stay in the pipe's buffer and the wait would
    // time out.
    QProcess holder;
    // Python's own errors go straight to the test's error output, where they explain a failed
    // start, and do not mix with the line read below.
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys, time\n"
                                 "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('BEGIN IMMEDIATE')\n"
                                 "c.execute('UPDATE kolva_sequences SET next_value = next_value')\n"
                                 "print('held', flush=True)\n"
                                 "time.sleep(60)\n"),
                  dir.filePath(QStringLiteral("kolva_catalog.db"))});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    // Only after this line has arrived is the lock certain to be held; drawing a number earlier
    // would be a race.
    ASSERT_EQ(holder.readLine().trimmed(), "held");
    const QString held = mensagem([&] { core::ProximoSequencial(*session, QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA")); });
    // The message is already stored, so the holder can go before anything is compared. Waiting for
    // its end matters: the lock lasts as long as the process, and the last draw needs it free.
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(held, db::DataInUseError::text());
    // Still 1000, the first number of a new demo database: the draw that met the lock used up
    // none.
    EXPECT_DOUBLE_EQ(core::ProximoSequencial(*session, QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA")), 1000);
}

// A value is stored in NUMERO, DATA or CARACTER according to the type of its variant, and other
// types are refused. Each case runs through core and core::xe, then subqueries show that the
// stored values match real columns.
TEST_F(KolvaTest, InsereClausulaInPicksTheColumnByType)
{
    struct Case { const char *nome; QVariant valor; const char *coluna; };
    // The place in this table sets the key, and the queries after the loop use fixed keys, so new
    // cases belong at the end. The type decides, not the value: 5 would fit NUMERO, but as a
    // qlonglong or a uint it is refused. A null int is refused too, although int is an accepted
    // type.
    const Case cases[] = {
        {"int", QVariant(int(42)), "NUMERO"},
        {"short", QVariant::fromValue(short(7)), "NUMERO"},
        {"byte", QVariant::fromValue(uchar(200)), "NUMERO"},
        {"float", QVariant::fromValue(float(2.5f)), "NUMERO"},
        {"double", QVariant(1234.75), "NUMERO"},
        {"currency", QVariant::fromValue(rtl::Currency::fromDouble(10.25)), "NUMERO"},
        {"date", QVariant(QDate(2024, 3, 4)), "DATA"},
        {"datetime", QVariant(QDateTime(QDate(2024, 3, 4), QTime(0, 0))), "DATA"},
        {"datetime with time", QVariant(QDateTime(QDate(2024, 3, 4), QTime(10, 30))), "DATA"},
        {"string", QVariant(QStringLiteral("São Paulo")), "CARACTER"},
        {"bytes", QVariant(QByteArray("ABC")), "CARACTER"},
        {"bool", QVariant(true), nullptr},
        {"int64", QVariant(qlonglong(5)), nullptr},
        {"uint", QVariant(uint(5)), nullptr},
        {"uint64", QVariant(qulonglong(5)), nullptr},
        {"null", QVariant(QMetaType::fromType<int>()), nullptr},
        {"empty", QVariant(), nullptr},
    };
    int chave = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        ++chave;
        for (int linha = 0; linha < 2; ++linha) {
            // Ten keys per case keep the two lines apart: double is the fifth case, so core writes
            // key 50 and core::xe key 51.
            const int k = chave * 10 + linha;
            // Kept in a lambda so that the same insertion can run inside mensagem() for refused
            // types and directly for accepted ones.
            auto insere = [&] {
                if (linha == 0)
                    core::InsereClausulaIn(*session, k, c.valor);
                else
                    core::xe::InsereClausulaIn(*session, k, c.valor);
            };
            const QString filtro = QStringLiteral("FROM KOLVA.CLAUSULA_IN WHERE CHAVE = %1").arg(k);
            if (!c.coluna) {
                EXPECT_EQ(mensagem(insere), QStringLiteral("Tipo de dado inválido!"));
                // A refused value must leave no row either, or the list would hold an entry
                // without a value.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) ") + filtro), 0);
                continue;
            }
            insere();
            const QString coluna = QLatin1String(c.coluna);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) %1 AND %2 IS NOT NULL").arg(filtro, coluna)), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) %1 AND COALESCE(NUMERO, DATA, CARACTER) IS NOT NULL")
                                .arg(filtro)), 1);
        }
    }
    // Values are stored typed: lists work in subqueries against real columns.
    EXPECT_DOUBLE_EQ(session->scalar(QStringLiteral("SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 50"))
                         .toDouble(), 1234.75);
    // Key 61 is the currency case written by core::xe; the amount arrives as 10.25, not as a
    // scaled integer.
    EXPECT_DOUBLE_EQ(session->scalar(QStringLiteral("SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 61"))
                         .toDouble(), 10.25);
    // Key 70 holds 4 March 2024, the issue date of two notes. The IN matches only if the list
    // stores dates in the same form as the real column.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.NOTA_SAIDA WHERE DATA_EMISSAO IN "
                                   "(SELECT DATA FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 70)")), 2);
    // A date-time at midnight is the date itself; one with a time is not.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.NOTA_SAIDA WHERE DATA_EMISSAO IN "
                                   "(SELECT DATA FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 81)")), 2);
    // Key 90 holds 10:30 on the same day. The time is kept, so it equals no plain date.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.NOTA_SAIDA WHERE DATA_EMISSAO IN "
                                   "(SELECT DATA FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 90)")), 0);
    // Key 100 holds "São Paulo"; a match also needs the accented letter to be stored as it is in
    // the company table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.EMPRESA WHERE DESCRICAO_CIDADE IN "
                                   "(SELECT CARACTER FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 100)")), 1);
}

TEST_F(KolvaTest, ApagaClausulaInClearsOneList)
{
    // One key may hold many values; a list is simply the set of rows that share a CHAVE.
    for (int v : {1, 2, 3})
        core::InsereClausulaIn(*session, 1, v);
    core::InsereClausulaIn(*session, 2, 9);
    core::ApagaClausulaIn(*session, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 2")), 1);
    core::xe::ApagaClausulaIn(*session, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN")), 0);
    // Inside an open transaction the routines write into it and end nothing.
    session->startTransaction();
    core::InsereClausulaIn(*session, 3, 1);
    // Had the routine committed, the transaction would be closed here and the rollback below could
    // no longer remove the row.
    EXPECT_TRUE(session->inTransaction());
    session->rollback();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN")), 0);
}

TEST_F(KolvaTest, SessionParametersAreReadInOrderAndDeleted)
{
    // The rows go in out of order on purpose of the check: N_VALUE 1, 2, 3 gives SERVER NAME, USER
    // NAME, LANGUAGE. Every "*BDE*" is cut from a name, not just the leading one, so
    // "*BDE*LANG*BDE*UAGE" becomes "LANGUAGE". OUTRO lacks the mark and "*bde*MINUSCULO" has it in
    // small letters, so both are passed over.
    session->execute(QStringLiteral(
        "INSERT INTO KOLVA.KOLVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
        "('*BDE*USER NAME', 'KOLVA', 2), ('*BDE*SERVER NAME', '/dados', 1), "
        "('*BDE*LANG*BDE*UAGE', '2', 3), ('OUTRO', 'fica', 0), ('*bde*MINUSCULO', 'fica', 4)"));
    EXPECT_EQ(core::BuscaParametrosSessao(*session),
              QStringList({QStringLiteral("SERVER NAME=/dados"), QStringLiteral("USER NAME=KOLVA"),
                           QStringLiteral("LANGUAGE=2")}));
    EXPECT_FALSE(session->inTransaction());
    // The two rows passed over remain; those that were returned are deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA.KOLVA_SESSION")), 2);
    // Reading uses the parameters up, so a second call finds none and a caller must keep the first
    // answer.
    EXPECT_TRUE(core::BuscaParametrosSessao(*session).isEmpty());
}

TEST_F(KolvaTest, UserClockAndLogo)
{
    EXPECT_EQ(core::BuscaUsuarioBanco(*session), QStringLiteral("KOLVA"));
    EXPECT_EQ(core::xe::BuscaUsuarioBanco(*session), QStringLiteral("KOLVA"));
    session->setServerClockOffset(3 * 3600);
    // secsTo() is positive when the server is ahead: an offset of three hours should give about
    // 10800. The tolerance of five seconds covers the time between the two clock readings.
    const qint64 diff = QDateTime::currentDateTime().secsTo(core::BuscaDataHoraServidor(*session));
    EXPECT_NEAR(double(diff), 3 * 3600.0, 5.0);

    // No current company; the demo company's own logo; the company without a
    // logo; then one with a logo of the test's.
    EXPECT_TRUE(core::BuscaLogotipoEmpresa(*session).isNull());
    session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
    // This size belongs to the demo logo; the test's own picture below is 8 by 4, so the two
    // cannot be mistaken for each other.
    EXPECT_EQ(core::BuscaLogotipoEmpresa(*session).size(), QSize(240, 112));
    session->execute(QStringLiteral("UPDATE KOLVA_FIS.EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1"));
    EXPECT_TRUE(core::BuscaLogotipoEmpresa(*session).isNull());
    QImage img(8, 4, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so it is filled before it is saved.
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, "PNG"));
    db::Params p;
    p.add(QStringLiteral("L")).setAsBlob(png);
    session->execute(QStringLiteral("UPDATE KOLVA_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"), p);
    const QImage logo = core::xe::BuscaLogotipoEmpresa(*session);
    EXPECT_EQ(logo.size(), QSize(8, 4));
    // Bytes that are no picture: no image, no error.
    p[0].setAsBlob(QByteArray("not a picture"));
    session->execute(QStringLiteral("UPDATE KOLVA_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"), p);
    EXPECT_TRUE(core::BuscaLogotipoEmpresa(*session).isNull());
}

TEST_F(KolvaTest, RoutinesWithoutSessionUseDataBase)
{
    // No Data_Base is registered yet, so the call has no session to fall back on. The same call
    // succeeds after attach(), which shows that the database is looked up at call time.
    EXPECT_THROW(core::BuscaCampo(QStringLiteral("KOLVA_FIS.EMPRESA"), QStringLiteral("UF"),
                                  QStringLiteral("CODIGO_EMPRESA"), {}, 1), db::DbError);
    // The name is in capitals here, while elsewhere it is written Data_Base: the lookup ignores
    // letter case. Being a local, the object does not outlive the test.
    db::Database dataBase(QStringLiteral("DATA_BASE"));
    dataBase.attach(session);
    EXPECT_EQ(core::BuscaCampo(QStringLiteral("KOLVA_FIS.EMPRESA"), QStringLiteral("UF"),
                               QStringLiteral("CODIGO_EMPRESA"), {}, 1).toString(), QStringLiteral("MS"));
    // Same answer as with an explicit session: company 2 belongs to head company 1.
    EXPECT_EQ(core::BuscaEmpresaMatriz(2), 1);
    EXPECT_DOUBLE_EQ(core::ProximoSequencial(QStringLiteral("KOLVA_VEN.SQ_PEDIDO")), 8000);
    EXPECT_EQ(core::BuscaUsuarioBanco(), QStringLiteral("KOLVA"));
}

// Walks one query through the states closed, browse, edit, insert and empty. RegistroAlterado may
// be true only while a record is being edited or inserted, and it judges by the values, not by
// whether a setter was called.
TEST_F(KolvaTest, RegistroAlteradoByState)
{
    EXPECT_FALSE(core::RegistroAlterado(nullptr));
    db::Query q;
    q.setSession(session);
    q.sql() << QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, UF, SIF, LOGOTIPO FROM KOLVA_FIS.EMPRESA")
            << QStringLiteral("WHERE CODIGO_EMPRESA >= :C ORDER BY CODIGO_EMPRESA");
    q.paramByName(QStringLiteral("C")).setAsInteger(1);
    q.setCachedUpdates(true); // editable; nothing is written in this test
    EXPECT_FALSE(core::RegistroAlterado(&q)); // closed
    q.open();
    EXPECT_FALSE(core::RegistroAlterado(&q)); // browse

    // muda makes the change on the open record, and alterado is the answer expected afterwards.
    struct Case { const char *nome; std::function<void(db::Query &)> muda; bool alterado; };
    // In an edit the current values are compared with the stored ones. Company 1 has UF MS, so
    // going to PR and back to MS counts as no change, and neither does writing 1.0 over the code
    // 1. Its logo is present, so replacing it with an empty blob is a change.
    const Case edicao[] = {
        {"nothing", [](db::Query &) {}, false},
        {"changed", [](db::Query &x) { x.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("PR")); }, true},
        {"changed back", [](db::Query &x) {
             x.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("PR"));
             x.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("MS"));
         }, false},
        {"same number", [](db::Query &x) { x.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1.0); }, false},
        {"cleared", [](db::Query &x) { x.fieldByName(QStringLiteral("SIF")).clear(); }, true},
        {"blob written", [](db::Query &x) { x.fieldByName(QStringLiteral("LOGOTIPO")).setAsBlob(QByteArray()); }, true},
    };
    for (const Case &c : edicao) {
        SCOPED_TRACE(c.nome);
        q.first();
        q.edit();
        c.muda(q);
        EXPECT_EQ(core::RegistroAlterado(&q), c.alterado);
        EXPECT_EQ(core::xe::RegistroAlterado(&q), c.alterado);
        // Drops the edit, so that the next case starts from the stored values.
        q.cancel();
    }
    // A new record has no stored values to compare with; it counts as altered once some field is
    // not null. Setting UF and clearing it again therefore gives false.
    const Case insercao[] = {
        {"all null", [](db::Query &) {}, false},
        {"one value", [](db::Query &x) { x.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("SC")); }, true},
        {"set and cleared", [](db::Query &x) {
             x.fieldByName(QStringLiteral("UF")).setAsString(QStringLiteral("SC"));
             x.fieldByName(QStringLiteral("UF")).clear();
         }, false},
    };
    for (const Case &c : insercao) {
        SCOPED_TRACE(c.nome);
        q.insert();
        c.muda(q);
        EXPECT_EQ(core::RegistroAlterado(&q), c.alterado);
        q.cancel();
    }
    // No current record: an empty result.
    q.close();
    // The demo companies end at code 3, so starting from 100 gives an empty result. The query is
    // closed first so that open() runs it again with the new value.
    q.paramByName(QStringLiteral("C")).setAsInteger(100);
    q.open();
    ASSERT_TRUE(q.isEmpty());
    EXPECT_FALSE(core::RegistroAlterado(&q));
    q.insert(); // a new record is current even in an empty dataset
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setAsString(QStringLiteral("Nova"));
    EXPECT_TRUE(core::RegistroAlterado(&q));
    q.cancel();
}

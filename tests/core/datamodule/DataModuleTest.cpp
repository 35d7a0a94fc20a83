/*
 * Checks what is set up around a database connection: the statements run on connect, the data
 * module with its database and translation, and the log and second connection of the global
 * library. The connect tests use a demo database and read back the company and role left in the
 * session; the others work on temporary folders or on connection parameters alone. Several tests
 * change state that belongs to the whole process, namely environment variables, the clock and the
 * text localizer, so it must be put back before the next test.
 */
#include "core/datamodule/ConnectStatements.h"
#include "core/datamodule/DataModuleLibrary.h"
#include "core/datamodule/GlobalLibrary.h"
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/TextLocalizer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;

namespace {

// A file that cannot be opened gives "<missing>" and not an empty text, so a log that was never
// written is told apart from one written empty.
QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Prepares a session whose role needs a password: the environment holds the password itself, the
// PAPEL table only its SHA-256 digest in hexadecimal. The two must be made from the same text, or
// each connect in these tests would be refused.
class ConnectStatementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        enterprise::registerRoutines();
        session = kolva::test::createDemoDatabase(dir.path(), {false, QStringLiteral("KOLVA")});
        qputenv("KOLVA_ROLE_PASSWORD", "S3CRETROLEPASSWORD42");
        // The role needs its password: the stand-in keeps only its digest.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash("S3CRETROLEPASSWORD42", QCryptographicHash::Sha256).toHex());
        db::Params p;
        const QString sql = QStringLiteral("INSERT INTO KOLVA.PAPEL (PAPEL, SENHA_SHA256) VALUES ('KOLVA_USER', :D)");
        p.parse(sql);
        p.byName(QStringLiteral("D")).setValue(digest);
        session->execute(sql, p);
    }
    // The variable belongs to the process, so leaving it set would carry the password into later
    // tests.
    void TearDown() override { qunsetenv("KOLVA_ROLE_PASSWORD"); }

    // Reads the current company back through the database routine, so the tests see what the
    // session holds and not what was passed in.
    QVariant company() { return session->call(QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA")); }

    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
};

} // namespace

// The DEFAULT COMPANY parameter wins over the fallback; without it the fallback is used. The cases
// share one session, so each run must replace the company left by the one before: the second case
// expects 1 although the first has just set 7.
TEST_F(ConnectStatementsTest, CompanyComesFromTheParameterOrTheLineDefault)
{
    struct Case { QStringList params; double fallback; double expected; };
    const Case cases[] = {
        {{QStringLiteral("DEFAULT COMPANY=7")}, 1, 7},
        {{}, 1, 1},                                     // host line without the parameter
        {{}, 0, 0},                                     // module's own line without it
        {{QStringLiteral("DEFAULT COMPANY=abc")}, 0, 0}, // not a number
        {{QStringLiteral("default company=2")}, 1, 2}, // name in any letter case
    };
    for (const Case &c : cases) {
        core::runConnectStatements(*session, c.params, c.fallback);
        EXPECT_DOUBLE_EQ(company().toDouble(), c.expected) << c.params.join(u';').toStdString();
        EXPECT_EQ(session->value(QStringLiteral("KOLVA.ROLE")).toString(), QStringLiteral("KOLVA_USER"));
    }
}

TEST_F(ConnectStatementsTest, AWrongRolePasswordIsRefusedWithoutShowingIt)
{
    qputenv("KOLVA_ROLE_PASSWORD", "WRONGPASSWORD");
    try {
        core::runConnectStatements(*session, {}, 1);
        FAIL() << "the connect must fail";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("WRONGPASSWORD")));
    }
    // The failed connect must not leave the role marked as active in the session.
    EXPECT_TRUE(session->value(QStringLiteral("KOLVA.ROLE")).isNull());
}

TEST_F(ConnectStatementsTest, AMessageThatEchoesThePasswordIsMasked)
{
    // The routine's message would echo the password; the caller must never see it.
    session->registerRoutine(QStringLiteral("KOLVA.SET_ROLE"), [](db::Session &, const QVariantList &a) -> QVariant {
        throw db::DbError(QStringLiteral("ORA-01979: senha %1 inválida").arg(a.value(1).toString()),
                          QStringLiteral("SET ROLE KOLVA_USER IDENTIFIED BY %1").arg(a.value(1).toString()));
    });
    try {
        core::runConnectStatements(*session, {}, 1);
        FAIL() << "the connect must fail";
    } catch (const db::DbError &e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("S3CRETROLEPASSWORD42")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("S3CRETROLEPASSWORD42")));
        EXPECT_FALSE(e.sql().contains(QStringLiteral("S3CRETROLEPASSWORD42")));
        // Masking takes out the password only; the error code has to survive so that the cause can
        // still be read.
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01979")));
    }
}

TEST(DataModule, Database1StartsWithTheDriverDefaultsAndNoTranslation)
{
    QTemporaryDir hostDir;
    core::TDataModule_Library dm(hostDir.path());
    EXPECT_EQ(dm.Database1.databaseName(), QStringLiteral("Data_Base"));
    // The registry returns the address of the member itself, so routines called without a session
    // reach this very object. The name is found in any letter case.
    EXPECT_EQ(db::Database::find(QStringLiteral("DATA_BASE")), &dm.Database1);
    EXPECT_EQ(dm.Database1.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(dm.Database1.param(QStringLiteral("SQLPASSTHRU MODE")), QStringLiteral("SHARED AUTOCOMMIT"));
    // Building the module only prepares the parameters; it opens no connection.
    EXPECT_FALSE(dm.Database1.connected());
    EXPECT_EQ(dm.siLangDispatcher_Main.languages(),
              QStringList({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_EQ(dm.siLangDispatcher_Main.activeLanguage(), 1);
    // The folder holds no translation file, which is not an error: the localizer simply stays
    // inactive.
    EXPECT_FALSE(rtl::TextLocalizer::instance().isActive());
}

TEST(DataModule, LoadsTheGridTranslationFileBesideTheHost)
{
    QTemporaryDir hostDir;
    QFile f(QDir(hostDir.path()).filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Português]\nscxGridNoDataInfoText=<Sem dados>\n[English]\nscxGridNoDataInfoText=<No data>\n");
    // Closing flushes the text to disk; the module reads the file in its constructor, so it must
    // be complete by then.
    f.close();
    {
        // The inner block ends the module's life before the last check. The localizer is one
        // object for the process, and destroying the module has to switch it off again.
        core::TDataModule_Library dm(hostDir.path());
        EXPECT_TRUE(rtl::TextLocalizer::instance().isActive());
        // Both sections define the key; the answer comes from the Portuguese one, and not from the
        // "x" passed with the call.
        EXPECT_EQ(rtl::TextLocalizer::instance().text(QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("x")),
                  QStringLiteral("<Sem dados>"));
    }
    EXPECT_FALSE(rtl::TextLocalizer::instance().isActive());
}

TEST(DataModule, AnUnreadableTranslationFileFailsTheLoad)
{
    QTemporaryDir hostDir;
    QFile f(QDir(hostDir.path()).filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no section here\n");
    f.close();
    // The error comes out of the constructor, so no half-loaded module remains. A missing file is
    // accepted, but one whose text stands outside a section is not.
    EXPECT_THROW(core::TDataModule_Library dm(hostDir.path()), std::runtime_error);
}

TEST(GlobalLibrary, SaveLogWritesTheThreeLineForms)
{
    QTemporaryDir base;
    // Fixes the time, which decides both the file name and the stamp: 5 March 2024 at 14:07:09
    // gives "240305" in the name and "05/03/2024 14:07:09 - " before a line.
    rtl::Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    core::TGlobal_Library lib;
    lib.setLogBaseDir(base.path());
    // A text with INICIO is written without a stamp, one with FIM also without a stamp but
    // followed by an empty line, and other texts get the stamp. With both words INICIO decides, so
    // no empty line follows. An empty second argument selects the file prefix "Notificacoes_".
    lib.SaveLog(QStringLiteral("INICIO do envio"), QString());
    lib.SaveLog(QStringLiteral("enviado pedido 12"), QString());
    lib.SaveLog(QStringLiteral("FIM do envio"), QString());
    lib.SaveLog(QStringLiteral("INICIO e FIM juntos"), QStringLiteral("Compras_"));
    // The fixed time would otherwise stay in force for later tests.
    rtl::Clock::reset();

    EXPECT_EQ(readFile(base.path() + QStringLiteral("/LogPDV/Notificacoes_240305.txt")),
              QStringLiteral("INICIO do envio\n"
                             "05/03/2024 14:07:09 - enviado pedido 12\n"
                             "FIM do envio\n\n"));
    EXPECT_EQ(readFile(base.path() + QStringLiteral("/LogPDV/Compras_240305.txt")),
              QStringLiteral("INICIO e FIM juntos\n"));
}

TEST(GlobalLibrary, SaveLogGivesUpSilentlyWhenTheFolderCannotBeMade)
{
    QTemporaryDir base;
    // A plain file where the folder should be.
    QFile blocker(base.path() + QStringLiteral("/LogPDV"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    core::TGlobal_Library lib;
    lib.setLogBaseDir(base.path());
    EXPECT_NO_THROW(lib.SaveLog(QStringLiteral("x"), QString()));
}

TEST(GlobalLibrary, OfflineThreadConnectionTakesThePointOfSaleUser)
{
    qputenv("KOLVA_PDV_PASSWORD", "PDVSECRET0000001");
    core::TGlobal_Library lib;
    lib.DBXConnection.setParams({QStringLiteral("Database=/tmp/x"), QStringLiteral("DEFAULT COMPANY=3")});
    // The parameters are copied from DBXConnection when this method runs, so setParams() has to
    // come first.
    lib.SQLconectionThreadsBeforeConnect();
    EXPECT_EQ(lib.SQLconectionThreads.param(QStringLiteral("Database")), QStringLiteral("/tmp/x"));
    EXPECT_EQ(lib.SQLconectionThreads.param(QStringLiteral("EnableBCD")), QStringLiteral("False"));

    // In offline mode the same method replaces the user and takes the password from the
    // environment, while the copied parameters such as DEFAULT COMPANY stay. EnableBCD is False in
    // both modes.
    lib.setePDVOFFLine(true);
    lib.SQLconectionThreadsBeforeConnect();
    EXPECT_EQ(lib.SQLconectionThreads.param(QStringLiteral("User_Name")), QStringLiteral("KOLVA$PDV"));
    EXPECT_EQ(lib.SQLconectionThreads.param(QStringLiteral("Password")), QStringLiteral("PDVSECRET0000001"));
    EXPECT_EQ(lib.SQLconectionThreads.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("3"));
    EXPECT_EQ(lib.SQLconectionThreads.param(QStringLiteral("EnableBCD")), QStringLiteral("False"));
    qunsetenv("KOLVA_PDV_PASSWORD");
}

// The module's own connection shared by the logins that use it.
#include "core/datamodule/GlobalLibrary.h"
#include "core/datamodule/GlobalLibraryLogin.h"
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kolva;

namespace {

// Gives each test a database of its own in a temporary directory. The holder and its count of
// users are global, so a login left over from one test would be found by the next.
class GlobalLibraryLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        session = kolva::test::createDemoDatabase(dir.path(), {false, QStringLiteral("KOLVA")});
        // The table keeps the SHA-256 digest in hex and the environment variable set below the
        // plain text, so both must come from the same password or the connect fails.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash("SENHA-DO-PAPEL", QCryptographicHash::Sha256).toHex());
        db::Params p;
        const QString sql = QStringLiteral("INSERT INTO KOLVA.PAPEL (PAPEL, SENHA_SHA256) VALUES ('KOLVA_USER', :D)");
        p.parse(sql);
        p.byName(QStringLiteral("D")).setValue(digest);
        session->execute(sql, p);
        qputenv("KOLVA_ROLE_PASSWORD", "SENHA-DO-PAPEL");
    }
    void TearDown() override
    {
        qunsetenv("KOLVA_ROLE_PASSWORD");
        // The test body's logins are destroyed before this runs, so a holder or count that remains
        // was not given back.
        EXPECT_EQ(core::Global_Library, nullptr);
        EXPECT_EQ(core::GlobalLibraryLogin::users(), 0);
    }
    std::unique_ptr<core::GlobalLibraryLogin> login(const QString &company = QStringLiteral("3"))
    {
        return std::make_unique<core::GlobalLibraryLogin>(dir.path(), QStringLiteral("KOLVA"), QStringLiteral("x"),
                                                          company);
    }

    // Declared before the session and so destroyed after it: the directory goes only once the
    // fixture has let go of the database.
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
};

} // namespace

TEST_F(GlobalLibraryLoginTest, LoginsShareOneConnectionUntilTheLastEnds)
{
    auto primeira = login();
    ASSERT_NE(core::Global_Library, nullptr);
    // A plain pointer that owns nothing: it may be followed only while a login is alive.
    core::TGlobal_Library *holder = core::Global_Library;
    // This copy is an owner too, which is why the count at the end is 1 and not 0.
    auto sessao = holder->DBXConnection.session();
    // The after-connect statements ran: company from DEFAULT COMPANY.
    EXPECT_EQ(sessao->call(QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA")).toInt(), 3);

    auto segunda = login(QStringLiteral("1")); // finds the holder; connects nothing
    EXPECT_EQ(core::Global_Library, holder);
    EXPECT_EQ(holder->DBXConnection.session(), sessao);
    EXPECT_EQ(core::GlobalLibraryLogin::users(), 2);

    // The first one closes while the second is still open: the connection lives on.
    primeira.reset();
    ASSERT_EQ(core::Global_Library, holder);
    EXPECT_TRUE(holder->DBXConnection.connected());
    EXPECT_EQ(holder->DBXConnection.session()->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.EMPRESA")).toInt(), 0);

    segunda.reset();
    EXPECT_EQ(core::Global_Library, nullptr);
    // The session the holder had is no longer held by anyone else but this test.
    EXPECT_EQ(sessao.use_count(), 1);
}

TEST_F(GlobalLibraryLoginTest, FailedConnectLeavesNoHolderAndTheNextLoginConnects)
{
    qputenv("KOLVA_ROLE_PASSWORD", "SENHA-ERRADA");
    try {
        login();
        ADD_FAILURE() << "the connect should have failed";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("SENHA-ERRADA")));
    }
    // A constructor that throws gets no destructor call, so the holder and the count must be
    // undone before the exception leaves it.
    EXPECT_EQ(core::Global_Library, nullptr);
    EXPECT_EQ(core::GlobalLibraryLogin::users(), 0);

    // The fixture is not rebuilt, so this login passes only if the variable is read again.
    qputenv("KOLVA_ROLE_PASSWORD", "SENHA-DO-PAPEL");
    auto boa = login();
    ASSERT_NE(core::Global_Library, nullptr);
    EXPECT_TRUE(core::Global_Library->DBXConnection.connected());
}

// The embedded engine's files on a bad day: a catalog that is gone or
// damaged, a schema file cut short, a lock another program holds on the
// numbering. Each is told as what it is, in Portuguese, naming the file and
// what to do; the engine's text and the statement stay as the details.
#include "DbTestSupport.h"

#include "platform/db/DatabaseFileError.h"
#include "platform/db/SqliteBackend.h"
#include "platform/rtl/DatabaseFiles.h"
#include "platform/rtl/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

// The failure `fn` raises, as the database layer's error.
struct Failure {
    QString type, message, details;
};

Failure failureOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const DataInUseError &e) {
        return {QStringLiteral("em uso"), e.message(), e.backendMessage()};
    } catch (const DatabaseFileError &e) {
        return {QStringLiteral("arquivo"), e.message(), e.backendMessage()};
    } catch (const DbError &e) {
        return {QStringLiteral("comando"), e.message(), e.backendMessage()};
    }
    return {QStringLiteral("nenhuma"), {}, {}};
}

bool hasEnglish(const QString &text)
{
    for (const char *word : {"malformed", "database", "disk", "locked", "no such", "readonly", "unable"})
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

class SqliteFileFailureTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        auto session = openSession();
        session->executeScript(QStringLiteral("CREATE SEQUENCE KOLVA_VEN.SQ_TESTE START WITH 10;\n"
                                              "CREATE TABLE KOLVA_VEN.T (ID NUMBER(10) PRIMARY KEY);\n"));
        EXPECT_EQ(session->nextValue(QStringLiteral("KOLVA_VEN.SQ_TESTE")), 10);
    }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

// The output guard knows the folder's files by the names the engine gives them.
TEST(SqliteFileNames, TheOutputGuardKnowsEveryFileOfTheFolder)
{
    QStringList names{backend::SqliteBackend::mainFileName(), backend::SqliteBackend::catalogFileName()};
    for (const QString &schema : backend::SqliteBackend::schemaNames())
        names << schema.toLower() + QStringLiteral(".db");
    for (const QString &name : names)
        EXPECT_TRUE(kolva::rtl::databaseFileNames().contains(name)) << name.toStdString();
}

// A catalog that is gone is a damaged database, not a new one: made again
// empty, the sequences would start from one and hand out numbers in use.
TEST_F(SqliteFileFailureTest, AMissingCatalogIsRefusedAndNotMadeAgain)
{
    ASSERT_TRUE(QFile::remove(file("kolva_catalog.db")));
    // With the (empty) main file gone too, the schema files still say a
    // database was made here.
    for (const bool withoutMain : {false, true}) {
        if (withoutMain) {
            ASSERT_TRUE(QFile::remove(file("kolva_main.db")));
        }
        const Failure f = failureOf([&] { openSession(); });
        EXPECT_EQ(f.type, QStringLiteral("arquivo")) << withoutMain;
        EXPECT_TRUE(f.message.contains(QStringLiteral("falta o arquivo \"kolva_catalog.db\""))) << f.message.toStdString();
        EXPECT_TRUE(f.message.contains(dir.path())) << f.message.toStdString();
        EXPECT_FALSE(QFile::exists(file("kolva_catalog.db")));
    }
}

// A catalog cut short or with a page zeroed: named as damaged, with the way
// out, whether it shows at the start or at the next number drawn.
TEST_F(SqliteFileFailureTest, ADamagedCatalogIsNamedAsDamaged)
{
    const QString catalog = file("kolva_catalog.db");
    QFile original(catalog);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    ASSERT_GE(bytes.size(), 4 * 4096);
    const struct {
        const char *name;
        QByteArray damaged;
    } cases[] = {
        {"truncated", bytes.left(4096 + 100)},
        {"page zeroed", bytes.left(4096) + QByteArray(4096, '\0') + bytes.mid(8192)},
    };
    for (const auto &c : cases) {
        QFile f(catalog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.damaged);
        f.close();
        const Failure failure = failureOf([&] {
            auto session = openSession();
            session->nextValue(QStringLiteral("KOLVA_VEN.SQ_TESTE"));
        });
        EXPECT_EQ(failure.type, QStringLiteral("arquivo")) << c.name << ": " << failure.message.toStdString();
        EXPECT_TRUE(failure.message.contains(QStringLiteral("\"kolva_catalog.db\""))) << c.name;
        EXPECT_TRUE(failure.message.contains(QStringLiteral("danificado"))) << c.name;
        EXPECT_TRUE(failure.message.contains(dir.path())) << c.name;
        EXPECT_FALSE(hasEnglish(failure.message)) << c.name << ": " << failure.message.toStdString();
    }
}

// A schema file cut short names the database's folder, wherever the
// program was started.
TEST_F(SqliteFileFailureTest, ATruncatedSchemaFileNamesTheDatabaseFolder)
{
    const QString ven = file("kolva_ven.db");
    QFile f(ven);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(100));
    f.close();
    const QString started = QDir::currentPath();
    const Failure failure = failureOf([&] {
        auto session = openSession();
        session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.T"));
    });
    EXPECT_EQ(failure.type, QStringLiteral("arquivo")) << failure.message.toStdString();
    EXPECT_TRUE(failure.message.contains(QStringLiteral("\"kolva_ven.db\" do banco de dados em \"%1\"").arg(dir.path())))
        << failure.message.toStdString();
    EXPECT_FALSE(failure.message.contains(QStringLiteral("\"%1\"").arg(started))) << failure.message.toStdString();
}

// The numbering while another program holds the catalog's write lock: told
// as a lock (try again in a moment), never as a sequence that does not exist.
TEST_F(SqliteFileFailureTest, ANumberDrawnUnderAnotherProgramsLockIsToldAsALock)
{
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys, time\n"
                                 "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('BEGIN IMMEDIATE')\n"
                                 "c.execute('UPDATE kolva_sequences SET next_value = next_value')\n"
                                 "print('held', flush=True)\n"
                                 "time.sleep(30)\n"),
                  file("kolva_catalog.db")});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readLine().trimmed(), "held");
    auto session = openSession();
    const Failure f = failureOf([&] { session->nextValue(QStringLiteral("KOLVA_VEN.SQ_TESTE")); });
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(f.type, QStringLiteral("em uso")) << f.message.toStdString();
    EXPECT_EQ(f.message, DataInUseError::text());
    // Once it is let go, the numbering goes on where it was.
    EXPECT_EQ(session->nextValue(QStringLiteral("KOLVA_VEN.SQ_TESTE")), 11);
}

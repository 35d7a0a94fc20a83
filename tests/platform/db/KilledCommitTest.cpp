// A process killed (kill -9) at each sync to the disk of a save: what the
// next session finds is the whole save or none of it, and a save that
// changed one file commits that file alone (nothing waits for the disk
// after the point where it holds).
#include "DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

class KilledCommitTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        auto session = openSession();
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.NUMERADO (NUMERO NUMBER(10) PRIMARY KEY, PID NUMBER(10));\n"
            "CREATE TABLE KOLVA_FIN.NUMERADO (NUMERO NUMBER(10) PRIMARY KEY, PID NUMBER(10));\n"));
    }

    // One save of numbering-worker under strace; the n-th call of the sync
    // (fsync or fdatasync) gets a SIGKILL instead of running. Returns whether
    // the worker was killed, and records the names of files it created and
    // removed (the journals).
    bool saveKilledAt(const char *sync, int n, bool bothFiles, QString *journals)
    {
        const QString trace = dir.filePath(QStringLiteral("trace"));
        QStringList args{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), trace,
                         QStringLiteral("-e"), QStringLiteral("trace=unlink,fsync,fdatasync"), QStringLiteral("-e"),
                         QStringLiteral("inject=%1:signal=KILL:when=%2").arg(QLatin1String(sync)).arg(n),
                         QStringLiteral(KOLVA_NUMBERING_WORKER), dir.path(), QStringLiteral("1"),
                         QStringLiteral("2000")};
        if (bothFiles)
            args << QStringLiteral("both");
        QProcess p;
        p.start(QStringLiteral("strace"), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        QFile t(trace);
        if (journals && t.open(QIODevice::ReadOnly))
            *journals = QString::fromUtf8(t.readAll());
        return p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0;
    }
};

} // namespace

TEST_F(KilledCommitTest, ASaveOfTwoFilesKilledAtEachSyncIsWholeOrAbsent)
{
    for (const char *sync : {"fsync", "fdatasync"}) {
        int killed = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(sync) + " " + std::to_string(n));
            ASSERT_LT(n, 50) << "the worker was killed at every sync it made";
            const bool wasKilled = saveKilledAt(sync, n, true, nullptr);
            auto session = openSession();
            const qlonglong ven = count(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.NUMERADO"));
            const qlonglong fin = count(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIN.NUMERADO"));
            EXPECT_EQ(ven, fin) << "one file of the save holds it, the other does not";
            // A super-journal the killed commit left and no journal names
            // is gone once a session has opened the folder again.
            EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("kolva_main.db-mj*")}, QDir::Files | QDir::Hidden),
                      QStringList());
            if (!wasKilled)
                break;
            ++killed;
        }
        if (std::string(sync) == "fdatasync") {
            EXPECT_GT(killed, 0) << "the save made no sync of its files";
        }
    }
}

TEST_F(KilledCommitTest, ASaveOfOneFileCommitsItAlone)
{
    // Before: every file of the folder took part in each commit, through a
    // super-journal deleted and then followed by a sync of the folder.
    QString unlinked;
    ASSERT_FALSE(saveKilledAt("fdatasync", 1000, false, &unlinked));
    EXPECT_TRUE(unlinked.contains(QLatin1String("kolva_ven.db-journal"))) << unlinked.toStdString();
    EXPECT_FALSE(unlinked.contains(QLatin1String("-mj"))) << unlinked.toStdString();
    auto session = openSession();
    EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.NUMERADO")), 1);
}

// Several programs on one database folder at once: real processes.
#include "DbTestSupport.h"
#include "tests/support/LockHolder.h"

#include "platform/db/DbError.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

class ConcurrentWritersTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        session = openSession();
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.NUMERADO (NUMERO NUMBER(10) PRIMARY KEY, PID NUMBER(10));\n"));
    }

    std::unique_ptr<QProcess> startWorker(int rounds, int waitMs)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(KOLVA_NUMBERING_WORKER),
                 {dir.path(), QString::number(rounds), QString::number(waitMs)});
        return p;
    }

    std::shared_ptr<Session> session;
};

} // namespace

TEST_F(ConcurrentWritersTest, ProgramsNumberingRowsAtOnceAllSucceedWithoutADuplicate)
{
    // Each round reads the last number and writes the next one: a transaction
    // that read first and then found the write lock taken failed at once.
    constexpr int Workers = 4, Rounds = 60;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < Workers; ++i)
        workers.push_back(startWorker(Rounds, 8000));
    for (auto &w : workers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM KOLVA_VEN.NUMERADO"), Workers * Rounds);
    EXPECT_EQ(count(*session, "SELECT MAX(NUMERO) FROM KOLVA_VEN.NUMERADO"), Workers * Rounds);
}

TEST_F(ConcurrentWritersTest, AWriteLockOfAnotherProgramIsWaitedFor)
{
    LockHolder other;
    ASSERT_TRUE(other.start(dir.filePath(QStringLiteral("kolva_ven.db")), 1200));
    QElapsedTimer clock;
    clock.start();
    auto worker = startWorker(1, 8000);
    ASSERT_TRUE(worker->waitForFinished(30000));
    EXPECT_EQ(worker->exitCode(), 0) << worker->readAllStandardError().toStdString();
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM KOLVA_VEN.NUMERADO"), 1);
}

TEST_F(ConcurrentWritersTest, ALockHeldLongerThanTheWaitIsToldInPortugueseAndNothingIsWritten)
{
    for (const bool exclusive : {false, true}) {
        LockHolder other;
        ASSERT_TRUE(other.start(dir.filePath(QStringLiteral("kolva_ven.db")), 4000, exclusive));
        QElapsedTimer clock;
        clock.start();
        auto worker = startWorker(1, 600);
        ASSERT_TRUE(worker->waitForFinished(30000));
        const QString err = QString::fromUtf8(worker->readAllStandardError());
        // A lock that keeps readers out too stops the program already when
        // it opens the database; the message is the same.
        EXPECT_EQ(worker->exitCode(), exclusive ? 100 : 1) << err.toStdString();
        EXPECT_TRUE(err.contains(DataInUseError::text())) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("locked"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("SQL"))) << err.toStdString();
        EXPECT_GE(clock.elapsed(), 500);
        EXPECT_LT(clock.elapsed(), 3500) << "the wait is bounded";
        other.kill();
    }
    EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM KOLVA_VEN.NUMERADO"), 0);
}

TEST_F(ConcurrentWritersTest, AWaitRunningOutInsideAFunctionCalledFromSqlIsToldAsItIs)
{
    // A routine called from a statement reads a file that another program
    // keeps to itself longer than the wait: the person gets the Portuguese
    // text alone, not a failed SQL command with the statement.
    session->registerFunction(QStringLiteral("KOLVA.PKG_TESTE.CONTA"), 0, [](Session &s, const QVariantList &) {
        return s.scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.NUMERADO"));
    });
    LockHolder other;
    ASSERT_TRUE(other.start(dir.filePath(QStringLiteral("kolva_ven.db")), 6000, true));
    try {
        session->scalar(QStringLiteral("SELECT KOLVA_PKG_TESTE_CONTA()"));
        ADD_FAILURE() << "no error";
    } catch (const DataInUseError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), DataInUseError::text());
    } catch (const DbError &e) {
        ADD_FAILURE() << e.what();
    }
    other.kill();
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT KOLVA_PKG_TESTE_CONTA()")).toInt(), 0);
}

// Several kolva-host processes on one database folder at once, and another
// program holding a lock on it: what the person sees.
#include "platform/db/DbError.h"
#include "tests/support/LockHolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns without waiting, which lets several hosts run at once. The caller has to keep the
// pointer until the process ends, because destroying a QProcess kills a program still running.
std::unique_ptr<QProcess> startHost(const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(KOLVA_HOST_EXE), QStringList{QStringLiteral("--batch")} + args);
    return p;
}

class HostConcurrency : public ::testing::Test {
protected:
    // The database is created by one run that is waited for, so the tests contend over an existing
    // folder and not over its creation.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("db"));
        auto create = startHost({QStringLiteral("--db"), db, QStringLiteral("check")});
        ASSERT_TRUE(create->waitForFinished(120000));
        ASSERT_EQ(create->exitCode(), 0) << create->readAllStandardError().toStdString();
    }

    // The load is the same for every n, so the prints compete for the same lots; only the PDF name
    // changes, as in certificado-3.pdf.
    std::unique_ptr<QProcess> startPrint(int n)
    {
        return startHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                          QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                          QStringLiteral("2"), QStringLiteral("--out"),
                          dir.filePath(QStringLiteral("certificado-%1.pdf").arg(n))});
    }

    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(HostConcurrency, PrintsOfOneLoadStartedTogetherAllSucceed)
{
    // A print reads the load, then stamps its lots: with the write lock taken
    // only at the first write, one of two prints at once often failed at once.
    int n = 0;
    for (int round = 0; round < 5; ++round) {
        // All three are started before the first wait, otherwise they would run one after another.
        // Five rounds of three give files 1 to 15.
        std::vector<std::unique_ptr<QProcess>> prints;
        for (int i = 0; i < 3; ++i)
            prints.push_back(startPrint(++n));
        for (auto &p : prints) {
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << "round " << round << ": " << p->readAllStandardError().toStdString();
        }
    }
}

TEST_F(HostConcurrency, APrintWaitsForAWriteLockOfAnotherProgram)
{
    kolva::db::test::LockHolder other;
    ASSERT_TRUE(other.start(db + QStringLiteral("/kolva_pcp.db"), 1500));
    QElapsedTimer clock;
    clock.start();
    auto print = startPrint(1);
    ASSERT_TRUE(print->waitForFinished(60000));
    EXPECT_EQ(print->exitCode(), 0) << print->readAllStandardError().toStdString();
    // Shows that the print really waited for the lock; the floor lies below the 1500 given to the
    // holder because the clock starts after the lock is taken.
    EXPECT_GE(clock.elapsed(), 1000);
}

TEST_F(HostConcurrency, StartingUnderALockOfAnotherProgramEndsInPortugueseAfterABoundedWait)
{
    kolva::db::test::LockHolder other;
    // The lock is asked for longer than the 15000 ms allowed below, so the host has to give up by
    // itself and cannot pass by outlasting it.
    ASSERT_TRUE(other.start(db + QStringLiteral("/kolva_ven.db"), 20000, true));
    QElapsedTimer clock;
    clock.start();
    auto check = startHost({QStringLiteral("--db"), db, QStringLiteral("check")});
    ASSERT_TRUE(check->waitForFinished(60000));
    const QString err = QString::fromUtf8(check->readAllStandardError());
    EXPECT_NE(check->exitCode(), 0);
    EXPECT_TRUE(err.contains(kolva::db::DataInUseError::text())) << err.toStdString();
    for (const char *english : {"locked", "ATTACH", "SQL"})
        EXPECT_FALSE(err.contains(QLatin1String(english))) << err.toStdString();
    EXPECT_LT(clock.elapsed(), 15000);
    other.kill();
}

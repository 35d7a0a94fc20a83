// A print with three outputs killed (kill -9) never leaves files that
// disagree with the lots: either every output is the new one and the lot
// carries the new document, or every output is the old one and the lot the
// old stamp. Killed at moments spread over its run (strace slows every sync
// to the disk, where a print spends its time on a real disk, so the kills
// land while files are being written), and killed at each of its syncs.
#include "enterprise/Enterprise.h"
#include "platform/db/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program under test: the one built beside this test, or another given
// in KOLVA_HOST (an older build, to see the fault this test catches).
QString hostProgram()
{
    const QString other = qEnvironmentVariable("KOLVA_HOST");
    return other.isEmpty() ? QStringLiteral(KOLVA_HOST_EXE) : other;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem o arquivo)");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString lot5(const QString &db)
{
    auto session = kolva::enterprise::openSession(db);
    return session
        ->scalar(QStringLiteral("SELECT COALESCE(TIPO_DOCUMENTO, '-') || '/' || "
                                "COALESCE(CAST(NUMERO_DOCUMENTO AS INTEGER), 0) "
                                "FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 5"))
        .toString();
}

// The kolva-host that strace started (its only child).
qint64 tracedChild(qint64 strace)
{
    for (int i = 0; i < 200; ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(strace));
        if (children.open(QIODevice::ReadOnly)) {
            const QByteArray pid = children.readAll().trimmed();
            if (!pid.isEmpty())
                return pid.split(' ').first().toLongLong();
        }
        QThread::msleep(5);
    }
    return 0;
}

QStringList printArgs(const QString &db, int document, const QStringList &outputs)
{
    return {hostProgram(),
            QStringLiteral("--batch"),
            QStringLiteral("--db"),
            db,
            QStringLiteral("print"),
            QStringLiteral("ex_impressao_certificado_sanitario_pevrio"),
            QStringLiteral("--load"),
            QStringLiteral("2"),
            QStringLiteral("--document"),
            QString::number(document),
            QStringLiteral("--out"),
            outputs[0],
            QStringLiteral("--capture"),
            outputs[1],
            QStringLiteral("--escp"),
            outputs[2]};
}

// After a print that may have been killed: either the lot carries the new
// document and every output file is the new one, or the lot kept its stamp
// and no file was replaced. Returns the lot's stamp.
QString expectStampAndFilesAgree(const QString &db, int document, const QString &previousStamp,
                                 const QStringList &outputs)
{
    const QString stamp = lot5(db);
    int fresh = 0;
    for (const QString &o : outputs)
        fresh += bytesOf(o) != "anterior" ? 1 : 0;
    if (stamp == QStringLiteral("C/%1").arg(document)) {
        EXPECT_EQ(fresh, 3) << "the lot carries the new document, but not every file is the new one";
    } else {
        EXPECT_EQ(stamp, previousStamp);
        EXPECT_EQ(fresh, 0) << "the lot kept its stamp, but a file was replaced";
    }
    return stamp;
}

} // namespace

TEST(HostPrintKill, AKilledPrintLeavesFilesAndStampsThatAgree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    QProcess make;
    make.start(hostProgram(), {QStringLiteral("--batch"), QStringLiteral("--db"), db,
                                                QStringLiteral("check")});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0);
    const QStringList outputs = {dir.filePath(QStringLiteral("c.pdf")), dir.filePath(QStringLiteral("c.txt")),
                                 dir.filePath(QStringLiteral("c.prn"))};

    const auto run = [&](int document, int killAfterMs, qint64 *elapsedMs) {
        QProcess p;
        p.start(QStringLiteral("strace"),
                QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                            QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync"),
                            QStringLiteral("-e"), QStringLiteral("inject=fsync,fdatasync:delay_enter=150000")}
                    + printArgs(db, document, outputs));
        EXPECT_TRUE(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        const qint64 host = tracedChild(p.processId());
        EXPECT_GT(host, 0);
        if (killAfterMs >= 0) {
            QThread::msleep(ulong(killAfterMs));
            ::kill(pid_t(host), SIGKILL);
        }
        EXPECT_TRUE(p.waitForFinished(60000));
        if (elapsedMs)
            *elapsedMs = clock.elapsed();
    };

    // The whole run, not killed, to know how long it takes.
    for (const QString &o : outputs)
        put(o, "anterior");
    qint64 whole = 0;
    run(100, -1, &whole);
    ASSERT_EQ(lot5(db), QStringLiteral("C/100"));
    for (const QString &o : outputs)
        ASSERT_NE(bytesOf(o), "anterior") << o.toStdString();

    // Kills spread over the measured run, and one early in it: a machine that
    // runs the later prints faster than the measured one still sees a kill
    // land inside the print. On a loaded machine the measured run can take far
    // longer than the later ones, so a round where every kill came too late is
    // run again with the kills spread over half the time, then a quarter.
    int killedBefore = 0;
    int document = 100;
    for (qint64 span = whole; span > 0 && killedBefore == 0 && document < 160; span /= 2) {
        for (int step = 0; step <= 8; ++step) {
            SCOPED_TRACE(step);
            ++document; // never the measured run's 100
            const QString previousStamp = lot5(db);
            for (const QString &o : outputs)
                put(o, "anterior");
            run(document, step == 0 ? int(span / 20) : int(span * step / 9), nullptr);
            if (expectStampAndFilesAgree(db, document, previousStamp, outputs) != QStringLiteral("C/%1").arg(document))
                ++killedBefore;
        }
    }
    // The kills landed inside the print, not all after it.
    EXPECT_GT(killedBefore, 0);
}

// Killed at each sync to the disk the print makes, one after the other, the
// print leaves what a person finds in agreement: nothing the print does
// after the point where its stamps hold may wait for the disk.
TEST(HostPrintKill, APrintKilledAtEachOfItsSyncsLeavesFilesAndStampsThatAgree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    QProcess make;
    make.start(hostProgram(), {QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0);
    const QStringList outputs = {dir.filePath(QStringLiteral("c.pdf")), dir.filePath(QStringLiteral("c.txt")),
                                 dir.filePath(QStringLiteral("c.prn"))};

    int document = 200;
    for (const char *sync : {"fsync", "fdatasync"}) {
        int killed = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(sync) + " " + std::to_string(n));
            ASSERT_LT(n, 100) << "the print was killed at every sync it made";
            ++document;
            const QString previousStamp = lot5(db);
            for (const QString &o : outputs)
                put(o, "anterior");
            // The n-th call of this sync (in any thread of the print) gets a
            // SIGKILL instead of running.
            QProcess p;
            p.start(QStringLiteral("strace"),
                    QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                QStringLiteral("inject=%1:signal=KILL:when=%2").arg(QLatin1String(sync)).arg(n)}
                        + printArgs(db, document, outputs));
            ASSERT_TRUE(p.waitForFinished(60000));
            const bool wasKilled = p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0;
            const QString stamp = expectStampAndFilesAgree(db, document, previousStamp, outputs);
            if (!wasKilled) {
                // The print made fewer syncs than n: it ran to its end.
                EXPECT_EQ(stamp, QStringLiteral("C/%1").arg(document)) << p.readAllStandardError().toStdString();
                break;
            }
            ++killed;
        }
        // Killed at least once at each kind of sync.
        EXPECT_GT(killed, 0);
    }
}

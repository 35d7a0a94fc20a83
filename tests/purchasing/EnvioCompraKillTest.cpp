// A purchase order sent by e-mail from the list in a program of its own
// (kolva-session-worker), killed (kill -9) at each sync to the disk the send
// makes: what the next person finds agrees. The order is marked sent with
// its notification and the notification's PDF, or none of the three is
// there (a notification without its PDF would go out as it is, and the
// order would show as sent).
#include "enterprise/Enterprise.h"
#include "platform/db/Session.h"
#include "tests/support/PurchaseOrders.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using namespace kolva;

namespace {

qlonglong number(db::Session &s, const QString &sql) { return s.scalar(sql).toLongLong(); }

// The worker built beside this test, or another given in
// KOLVA_SESSION_WORKER (an older build, to see the fault this test catches).
QString worker()
{
    const QString other = qEnvironmentVariable("KOLVA_SESSION_WORKER");
    return other.isEmpty() ? QStringLiteral(KOLVA_SESSION_WORKER) : other;
}

} // namespace

TEST(EnvioCompraKill, ASendKilledAtEachOfItsSyncsLeavesTheMarkTheNotificationAndItsPdfTogether)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    enterprise::registerRoutines();
    const int year = QDate::currentDate().year();
    test::purchaseOrder(*enterprise::createDatabase(dir.path()), year, 71);
    const QString enviada = QStringLiteral("SELECT ENVIADA FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = %1 "
                                           "AND NUMERO_ORDEM_COMPRA = 71").arg(year);
    const QString notificacoes =
        QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO WHERE TABELA = 'KOLVA_MAT.ORDEM_COMPRA'");
    const QString semAnexo = QStringLiteral(
        "SELECT COUNT(*) FROM KOLVA.NOTIFICACAO N WHERE NOT EXISTS (SELECT 1 FROM KOLVA.NOTIFICACAO_ANEXO A "
        "WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO)");

    int sends = 0;
    for (const char *sync : {"fdatasync", "fsync"}) {
        int killed = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(sync) + " " + std::to_string(n));
            ASSERT_LT(n, 200) << "the worker was killed at every sync it made";
            const qlonglong before = number(*enterprise::openSession(dir.path()), notificacoes);
            // One send of order 71 (its mark cleared first); the n-th call of
            // the sync gets a SIGKILL instead of running.
            QProcess p;
            p.start(QStringLiteral("strace"),
                    {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                     QStringLiteral("-e"), QStringLiteral("inject=%1:signal=KILL:when=%2").arg(QLatin1String(sync)).arg(n),
                     worker(), QStringLiteral("purchase"), dir.path(),
                     QStringLiteral("600"), QStringLiteral("71"), QStringLiteral("0"), QStringLiteral("1")});
            ASSERT_TRUE(p.waitForFinished(120000));
            const bool wasKilled = p.exitStatus() == QProcess::CrashExit || p.exitCode() != 0;
            auto session = enterprise::openSession(dir.path());
            const qlonglong sent = number(*session, enviada);
            const qlonglong added = number(*session, notificacoes) - before;
            EXPECT_EQ(number(*session, semAnexo), 0) << "a notification without its PDF";
            EXPECT_EQ(added, sent) << "the order's mark and its notification disagree";
            sends += int(added);
            if (!wasKilled) {
                // The send made fewer syncs than n: it ran to its end.
                EXPECT_EQ(sent, 1) << p.readAllStandardOutput().toStdString()
                                   << p.readAllStandardError().toStdString();
                break;
            }
            ++killed;
        }
        EXPECT_GT(killed, 0) << "the send made no " << sync;
    }
    EXPECT_GE(sends, 2);
}

// Eight workstations on one database folder at once for a minute (set
// KOLVA_BENCH_SECONDS for another length), each person pausing a second
// between two actions (KOLVA_BENCH_PAUSE_MS; 0 for none): two print the certificate of one
// load, two add invoices to one order, two save orders, two send purchase
// orders by e-mail; each is a program of its own (kolva-session-worker).
// With KOLVA_BENCH_SERVER (bench/BenchDatabase.h) the eight share a database
// of that PostgreSQL server instead of a folder.
// KOLVA_BENCH_MIX=orders: the eight save orders instead.
// Reported: the rounds done, the orders saved per second, the failures a
// person would have been shown, the anomalies found in the database
// afterwards (a damaged file of the folder, an invoice number given twice, a
// notification without its attachment, rounds reported done but missing
// from the database, an order whose last save is not the one stored, a
// worker that died) and the longest single round of any worker.
#include "bench/BenchDatabase.h"
#include "enterprise/Enterprise.h"
#include "platform/db/Backend.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "tests/support/PurchaseOrders.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <iostream>

using namespace kolva;

namespace {

struct Worker {
    QString role;
    int order = 0;
    std::unique_ptr<QProcess> process;
    int ops = 0, failures = 0;
    qint64 longestMs = 0;
};

qlonglong number(db::Session &s, const QString &sql) { return s.scalar(sql).toLongLong(); }

void BM_EightWorkstationsOnOneFolder(benchmark::State &state)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_sessions";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    const int seconds = qEnvironmentVariableIsSet("KOLVA_BENCH_SECONDS") ? qEnvironmentVariableIntValue("KOLVA_BENCH_SECONDS")
                                                                          : 60;
    const int pauseMs = qEnvironmentVariableIsSet("KOLVA_BENCH_PAUSE_MS") ? qEnvironmentVariableIntValue("KOLVA_BENCH_PAUSE_MS")
                                                                           : 1000;
    for (auto _ : state) {
        bench::BenchDatabase place;
        enterprise::registerRoutines();
        auto session = enterprise::createDatabase(place.location());
        const int year = QDate::currentDate().year();
        for (int n : {71, 72})
            test::purchaseOrder(*session, year, n);
        const qlonglong invoicesBefore = number(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE"));

        std::vector<Worker> workers;
        std::vector<std::pair<QString, int>> roles{
            {QStringLiteral("print"), 0},     {QStringLiteral("print"), 0},     {QStringLiteral("invoice"), 0},
            {QStringLiteral("invoice"), 0},   {QStringLiteral("order"), 101},   {QStringLiteral("order"), 102},
            {QStringLiteral("purchase"), 71}, {QStringLiteral("purchase"), 72}};
        // The eight save orders of company 1 that the order list shows, each its own.
        if (qEnvironmentVariable("KOLVA_BENCH_MIX") == QLatin1String("orders")) {
            roles.clear();
            for (int order : {101, 102, 104, 107, 108, 111, 113, 114})
                roles.emplace_back(QStringLiteral("order"), order);
        }
        for (const auto &[role, order] : roles) {
            Worker w;
            w.role = role;
            w.order = order;
            w.process = std::make_unique<QProcess>();
            w.process->start(QStringLiteral(KOLVA_SESSION_WORKER),
                             {role, place.location(), QString::number(seconds), QString::number(order),
                              QString::number(pauseMs)});
            workers.push_back(std::move(w));
        }
        int failures = 0, anomalies = 0, ops = 0, invoiceOps = 0, purchaseOps = 0, orderOps = 0;
        qint64 longest = 0;
        static const QRegularExpression summary(QStringLiteral("ops=(\\d+) failures=(\\d+) longest_ms=(\\d+)"));
        for (Worker &w : workers) {
            const bool finished = w.process->waitForFinished((seconds + 120) * 1000);
            const QString out = QString::fromUtf8(w.process->readAllStandardOutput());
            const QString errors = QString::fromUtf8(w.process->readAllStandardError());
            const auto m = summary.match(out);
            if (!finished || w.process->exitStatus() != QProcess::NormalExit || w.process->exitCode() != 0
                || !m.hasMatch()) {
                ++anomalies;
                std::cerr << w.role.toStdString() << ": o processo não terminou bem\n";
            } else {
                w.ops = m.captured(1).toInt();
                w.failures = m.captured(2).toInt();
                w.longestMs = m.captured(3).toLongLong();
            }
            // What the person would have seen (the toolkit's own notes are left out).
            for (const QString &line : errors.split(u'\n'))
                if (line.startsWith(QLatin1String("falha")))
                    std::cerr << w.role.toStdString() << ": " << line.toStdString() << '\n';
            if (w.role == QLatin1String("order") && w.ops > w.failures) {
                // The last save of the order is the one in the database.
                db::Params p;
                p.add(QStringLiteral("ID")).setAsInteger(w.order);
                const QString saved = session->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA "
                                                                     "WHERE ID_ORDEM_VENDA = :ID"), p).toString();
                if (w.failures == 0 && saved != QStringLiteral("Ordem salva %1").arg(w.ops)) {
                    ++anomalies;
                    std::cerr << "ordem " << w.order << ": gravada \"" << saved.toStdString() << "\" depois de "
                              << w.ops << " gravações\n";
                }
            }
            failures += w.failures;
            ops += w.ops;
            longest = std::max(longest, w.longestMs);
            if (w.role == QLatin1String("invoice"))
                invoiceOps += w.ops - w.failures;
            if (w.role == QLatin1String("purchase"))
                purchaseOps += w.ops - w.failures;
            if (w.role == QLatin1String("order"))
                orderOps += w.ops - w.failures;
            state.counters[(w.role + QStringLiteral("_longest_ms")).toStdString()] =
                std::max<double>(state.counters[(w.role + QStringLiteral("_longest_ms")).toStdString()], double(w.longestMs));
        }

        // The database afterwards.
        const bool server = db::backend::isServerLocation(place.location());
        for (const QString &file : server ? QStringList() : QStringList{QStringLiteral("main"), QStringLiteral("KOLVA"),
                                                                         QStringLiteral("KOLVA_VEN"), QStringLiteral("KOLVA_MAT"),
                                                                         QStringLiteral("KOLVA_PCP")}) {
            const QString result = session->scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(file)).toString();
            if (result != QLatin1String("ok")) {
                ++anomalies;
                std::cerr << file.toStdString() << ": " << result.toStdString() << '\n';
            }
        }
        const qlonglong duplicated = number(*session, QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT NUMERO_INVOICE FROM KOLVA_VEN.INVOICE WHERE NUMERO_INVOICE IS NOT NULL "
            "GROUP BY NUMERO_INVOICE HAVING COUNT(*) > 1) R"));
        const qlonglong bare = number(*session, QStringLiteral(
            "SELECT COUNT(*) FROM KOLVA.NOTIFICACAO N WHERE NOT EXISTS (SELECT 1 FROM KOLVA.NOTIFICACAO_ANEXO A "
            "WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO)"));
        const qlonglong invoices =
            number(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE")) - invoicesBefore;
        const qlonglong notifications = number(*session, QStringLiteral(
            "SELECT COUNT(*) FROM KOLVA.NOTIFICACAO WHERE TABELA = 'KOLVA_MAT.ORDEM_COMPRA'"));
        if (duplicated)
            std::cerr << "números de invoice repetidos: " << duplicated << '\n';
        if (bare)
            std::cerr << "notificações sem anexo: " << bare << '\n';
        if (invoices != invoiceOps)
            std::cerr << "invoices gravadas " << invoices << ", rodadas sem falha " << invoiceOps << '\n';
        if (notifications != purchaseOps)
            std::cerr << "notificações " << notifications << ", envios sem falha " << purchaseOps << '\n';
        anomalies += int(duplicated + bare) + (invoices != invoiceOps) + (notifications != purchaseOps);

        state.counters["pause_ms"] = pauseMs;
        state.counters["rounds"] = ops;
        state.counters["failures_shown"] = failures;
        state.counters["anomalies"] = anomalies;
        state.counters["longest_round_ms"] = double(longest);
        state.counters["invoices_added"] = double(invoices);
        state.counters["purchases_sent"] = double(notifications);
        state.counters["orders_saved_per_s"] = double(orderOps) / seconds;
    }
}

} // namespace

BENCHMARK(BM_EightWorkstationsOnOneFolder)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

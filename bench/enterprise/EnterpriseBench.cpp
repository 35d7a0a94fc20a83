// Time to build a fresh stand-in database, to fill it with 100,000 export
// orders, and to read the host's session parameters as DBSync does.
#include "core/Kolva.h"
#include "enterprise/Enterprise.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kolva;

// The argument selects the demo data: 0 builds the database without it, 1 with it, and each is
// reported as its own result.
static void BM_CreateDatabase(benchmark::State &state)
{
    enterprise::CreateOptions options;
    options.demoData = state.range(0) != 0;
    for (auto _ : state) {
        // A new folder per iteration makes createDatabase() start from nothing each time; making
        // the folder is kept off the clock.
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        auto session = enterprise::createDatabase(dir.path(), options);
        benchmark::DoNotOptimize(session.get());
        // The session is released with the clock stopped, and before dir goes out of scope and
        // removes the folder.
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDatabase)->ArgName("demo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every iteration fills a newly created database, so no run finds orders left by an earlier one.
// Only generateExportOrders() is timed.
static void BM_Generate100kOrders(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto session = enterprise::createDatabase(dir.path());
        state.ResumeTiming();
        benchmark::DoNotOptimize(enterprise::generateExportOrders(*session, 100000));
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
// The library picks iteration counts from measured time alone and would not see the paused
// database creation; a fixed count of three bounds that as well.
BENCHMARK(BM_Generate100kOrders)->Iterations(3)->Unit(benchmark::kMillisecond);

// The host writes its parameters (a typical BDE list of about 20 rows, plus a
// few rows of its own) and the module reads and deletes the "*BDE*" ones.
static void BM_BuscaParametrosSessao(benchmark::State &state)
{
    // One database serves all iterations. As the measured call deletes the rows it reads, they are
    // inserted again before each one.
    QTemporaryDir dir;
    auto session = enterprise::createDatabase(dir.path());
    const char *nomes[] = {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY", "LANGUAGE",
                           "NET PROTOCOL", "OPEN MODE", "SCHEMA CACHE SIZE", "LANGDRIVER", "SQLQRYMODE",
                           "SQLPASSTHRU MODE", "SCHEMA CACHE TIME", "MAX ROWS", "BATCH COUNT", "ENABLE SCHEMA CACHE",
                           "SCHEMA CACHE DIR", "ENABLE BCD", "ENABLE INTEGERS", "LIST SYNONYMS", "ROWSET SIZE"};
    // The order of these additions fixes the indexes used below: 0 is N, 1 is V and 2 is P.
    db::Params params;
    params.add(QStringLiteral("N"));
    params.add(QStringLiteral("V"));
    params.add(QStringLiteral("P"));
    const QString insert = QStringLiteral(
        "INSERT INTO KOLVA.KOLVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :V, :P)");
    std::size_t linhas = 0;
    for (auto _ : state) {
        // The inserts run with the clock stopped, so only BuscaParametrosSessao() is measured.
        state.PauseTiming();
        int pos = 0;
        for (const char *n : nomes) {
            // The first row becomes "*BDE*SERVER NAME", "valor 0", 1: pos is raised only when the
            // third parameter is set, so the number is one above that in the text.
            params[0].setAsString(QStringLiteral("*BDE*") + QLatin1String(n));
            params[1].setAsString(QStringLiteral("valor %1").arg(pos));
            params[2].setAsInteger(++pos);
            session->execute(insert, params);
        }
        // This name lacks the "*BDE*" prefix. V and P are not set again and keep the values of the
        // last listed row, "valor 19" and 20.
        params[0].setAsString(QStringLiteral("HOST_INTERNO"));
        session->execute(insert, params);
        state.ResumeTiming();
        const QStringList lidas = core::BuscaParametrosSessao(*session);
        // Overwritten in each iteration, so the counter shows the size of the last list read, not
        // a sum.
        linhas = std::size_t(lidas.size());
        benchmark::DoNotOptimize(lidas.data());
    }
    state.counters["parametros"] = double(linhas);
}
BENCHMARK(BM_BuscaParametrosSessao)->Unit(benchmark::kMicrosecond);

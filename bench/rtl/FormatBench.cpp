// Formatting cost of the texts a report writes on every row.
#include "platform/rtl/EditMask.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

#include <benchmark/benchmark.h>

using namespace kolva::rtl;

// Times one formatting call per iteration for a grouped double, a Currency, a date with time and
// an edit mask. Patterns and the mask are built before each loop, so their construction is not
// counted, and DoNotOptimize keeps the unused results from being dropped.
static void BM_FormatFloatGrouped(benchmark::State &state)
{
    const QString pattern = QStringLiteral(",0.00;(,0.00)");
    double v = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(pattern, v));
        // The value moves on each round, so the same number is not formatted again and again.
        v += 0.01;
    }
}
BENCHMARK(BM_FormatFloatGrouped);

static void BM_FormatFloatCurrency(benchmark::State &state)
{
    const QString pattern = QStringLiteral("###,###,##0.00");
    Currency c = Currency::fromDecimalString(QStringLiteral("98765.4321"));
    const Currency step = Currency::fromRaw(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(pattern, c));
        c += step;
    }
}
BENCHMARK(BM_FormatFloatCurrency);

static void BM_FormatDateTime(benchmark::State &state)
{
    const QString pattern = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    const QDateTime value(QDate(2024, 3, 5), QTime(7, 8, 9));
    for (auto _ : state) benchmark::DoNotOptimize(FormatDateTime(pattern, value));
}
BENCHMARK(BM_FormatDateTime);

static void BM_EditMaskDisplay(benchmark::State &state)
{
    // The mask has fourteen 9s, one for each stored digit; the stored text carries no separators.
    const EditMask mask(QStringLiteral("99.999.999/9999-99;0;_"));
    const QString stored = QStringLiteral("12345678000199");
    for (auto _ : state) benchmark::DoNotOptimize(mask.displayText(stored));
}
BENCHMARK(BM_EditMaskDisplay);

// Opening a 100,000-row query and walking it field by field, against the
// yardstick: the plain loop over the SQLite C API on the same statement and
// the same files (bench/support/Yardstick.h), both with the vector
// registers' upper halves clear.
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include "bench/support/Yardstick.h"

#include <benchmark/benchmark.h>

using namespace kolva::db;

namespace {

using kolva::bench::YardstickData;

constexpr int Rows = YardstickData::Rows;

// The yardstick's own table: the goal is a ratio to the plain loop over it.
YardstickData &data() { return kolva::bench::yardstickData(); }

void BM_QueryOpenAndWalk(benchmark::State &state)
{
    YardstickData &d = data();
    for (auto _ : state) {
        Query q;
        q.setSession(d.session);
        q.sql().setText(YardstickData::Select);
        q.open();
        double sum = 0;
        qsizetype chars = 0;
        Field &id = q.field(0), &nome = q.field(1), &valor = q.field(2), &qtd = q.field(3), &emissao = q.field(4);
        for (q.first(); !q.eof(); q.next()) {
            sum += double(id.asInteger()) + valor.asFloat() + double(qtd.asInteger());
            chars += nome.asString().size();
            sum += emissao.asDate().day();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        if (q.recordCount() != Rows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Only the open (reading every row into the dataset), for the split.
void BM_QueryOpenOnly(benchmark::State &state)
{
    YardstickData &d = data();
    for (auto _ : state) {
        Query q;
        q.setSession(d.session);
        q.sql().setText(YardstickData::Select);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_QueryOpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOpenOnly)->Unit(benchmark::kMillisecond);

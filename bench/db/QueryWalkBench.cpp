// Opening a 100,000-row query and walking it field by field, against a plain
// loop over the SQLite C API on the same statement and the same files, both
// with the vector registers' upper halves clear.
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/SqliteBackend.h"
#include "platform/rtl/VectorState.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kolva::db;

namespace {

constexpr int Rows = 100000;
const char *const Select =
    "SELECT ID, NOME, VALOR, QUANTIDADE, EMISSAO FROM KOLVA_VEN.ITEM ORDER BY ID";

struct Data {
    QTemporaryDir dir;
    std::shared_ptr<Session> session;
    Data()
    {
        backend::ConnectOptions o;
        o.location = dir.path();
        session = Session::open(o);
        session->executeScript("CREATE TABLE KOLVA_VEN.ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40),\n"
                               "  VALOR NUMBER(14,2), QUANTIDADE INTEGER, EMISSAO DATE);");
        session->startTransaction();
        auto st = session->prepare("INSERT INTO KOLVA_VEN.ITEM VALUES (?1, ?2, ?3, ?4, ?5)");
        for (int i = 0; i < Rows; ++i) {
            st->bindInteger(0, i + 1);
            st->bindText(1, QStringLiteral("Produto número %1").arg(i));
            st->bindDouble(2, i * 1.25);
            st->bindInteger(3, i % 97);
            st->bindDate(4, QDate(2024, 1, 1).addDays(i % 365));
            st->step();
        }
        st.reset();
        session->commit();
    }
};

Data &data()
{
    static Data d;
    return d;
}

void BM_QueryOpenAndWalk(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        Query q;
        q.setSession(d.session);
        q.sql().setText(Select);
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
    Data &d = data();
    for (auto _ : state) {
        Query q;
        q.setSession(d.session);
        q.sql().setText(Select);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same statement through the C API on a connection of its own with the
// same files attached; each value read in its native form.
void BM_PlainSqliteLoop(benchmark::State &state)
{
    Data &d = data();
    sqlite3 *db = nullptr;
    const QByteArray main = (d.dir.path() + "/" + backend::SqliteBackend::mainFileName()).toUtf8();
    sqlite3_open_v2(main.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray attach = ("ATTACH DATABASE '" + d.dir.path() + "/kolva_ven.db' AS KOLVA_VEN").toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    for (auto _ : state) {
        // In the state a plain program runs in: the fixture's Qt hash lookups
        // leave the vector registers' upper halves in use, which slows the
        // engine's SSE code by about half again (the query's reader clears
        // them as well).
        kolva::rtl::clearUpperVectorState();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, Select, -1, &st, nullptr);
        double sum = 0;
        qsizetype chars = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += double(sqlite3_column_int64(st, 0)) + sqlite3_column_double(st, 2)
                   + double(sqlite3_column_int64(st, 3));
            const unsigned char *text = sqlite3_column_text(st, 1);
            chars += sqlite3_column_bytes(st, 1) + (text ? 0 : 1);
            const unsigned char *date = sqlite3_column_text(st, 4);
            sum += (date[8] - '0') * 10 + (date[9] - '0');
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        if (rows != Rows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_PlainSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOpenOnly)->Unit(benchmark::kMillisecond);

// The yardstick (BM_PlainSqliteLoop) and the physical limits; see Yardstick.h.
#include "bench/support/Yardstick.h"

#include "platform/db/SqliteBackend.h"
#include "platform/rtl/VectorState.h"

#include <QDate>
#include <QFile>

#include <sqlite3.h>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kolva::bench {

// Fills the table that the plain SQLite loop reads, and times raw file writing and reading beside
// it. yardstickData() fills the table through a db::Session, while BM_PlainSqliteLoop opens a
// second connection on the same folder, so it depends on the rows being committed first. The two
// measure functions repeat the plain file functions in a timed loop and turn their failure results
// into a benchmark error.
const char *const YardstickData::Select = "SELECT ID, NOME, VALOR, QUANTIDADE, EMISSAO FROM KOLVA_VEN.ITEM ORDER BY ID";

YardstickData::YardstickData()
{
    // The folder member is declared before the session, so it exists by now and is removed only
    // after this object's hold on the session is gone.
    db::backend::ConnectOptions o;
    o.location = dir.path();
    session = db::Session::open(o);
    session->executeScript("CREATE TABLE KOLVA_VEN.ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40),\n"
                           "  VALOR NUMBER(14,2), QUANTIDADE INTEGER, EMISSAO DATE);");
    // One transaction around all inserts spares a commit per row.
    session->startTransaction();
    auto st = session->prepare("INSERT INTO KOLVA_VEN.ITEM VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < Rows; ++i) {
        // Bind positions count from 0 while the SQL counts from ?1. The last pass, i = 99999,
        // stores ID 100000, VALOR 124998.75 and QUANTIDADE 89.
        st->bindInteger(0, i + 1);
        st->bindText(1, QStringLiteral("Produto número %1").arg(i));
        st->bindDouble(2, i * 1.25);
        st->bindInteger(3, i % 97);
        st->bindDate(4, QDate(2024, 1, 1).addDays(i % 365));
        st->step();
    }
    // Lets go of the insert statement before the commit.
    st.reset();
    session->commit();
}

YardstickData &yardstickData()
{
    static YardstickData d;
    return d;
}

bool writeOnceAndSync(const QString &folder, const QByteArray &bytes)
{
    const QByteArray path = (folder + QStringLiteral("/limite.bin")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A short write counts as failure and is not continued, since a second write would change what
    // is measured.
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    ::unlink(path.constData());
    return ok;
}

// The buffer is static, so calls must not overlap on several threads.
qint64 readAndSplitLines(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // One buffer for every call: the measure is of reading and splitting,
    // not of a new allocation's page faults.
    static char buffer[1 << 20];
    qint64 lines = 0;
    qint64 chars = 0;
    qint64 lineLength = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            ::close(fd);
            return -1;
        }
        // End of file: text after the last newline adds neither to lines nor to chars.
        if (got == 0)
            break;
        const char *p = buffer;
        const char *end = buffer + got;
        while (const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)))) {
            chars += lineLength + (nl - p);
            lineLength = 0;
            ++lines;
            p = nl + 1;
        }
        lineLength += end - p;
    }
    ::close(fd);
    // Nothing else uses chars; without this the compiler could drop the length sums.
    benchmark::DoNotOptimize(chars);
    return lines;
}

void measureWriteOnceAndSync(benchmark::State &state, const QByteArray &bytes)
{
    QTemporaryDir dir;
    for (auto _ : state)
        if (!writeOnceAndSync(dir.path(), bytes))
            state.SkipWithError("the bytes could not be written");
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void measureReadAndSplitLines(benchmark::State &state, const QString &path)
{
    qint64 lines = 0;
    for (auto _ : state)
        lines = readAndSplitLines(path);
    // Zero lines is an error here just as -1 is, so the file needs at least one newline.
    if (lines <= 0)
        state.SkipWithError("the file could not be read");
    state.counters["lines"] = double(lines);
}

namespace {

// The same statement through the C API on a connection of its own with the
// same files attached; each value read in its native form.
void BM_PlainSqliteLoop(benchmark::State &state)
{
    // Fetched before the loop, so filling the table on first use is not timed.
    YardstickData &d = yardstickData();
    sqlite3 *db = nullptr;
    const QByteArray main = (d.dir.path() + "/" + db::backend::SqliteBackend::mainFileName()).toUtf8();
    sqlite3_open_v2(main.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The alias must be KOLVA_VEN, because the shared Select names its table with that schema.
    const QByteArray attach = ("ATTACH DATABASE '" + d.dir.path() + "/kolva_ven.db' AS KOLVA_VEN").toUtf8();
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    for (auto _ : state) {
        // In the state a plain program runs in: the fixture's Qt hash lookups
        // leave the vector registers' upper halves in use, which slows the
        // engine's SSE code by about half again (the query's reader clears
        // them as well).
        kolva::rtl::clearUpperVectorState();
        // Preparing and finalizing inside the loop makes each iteration a whole query, not just
        // the stepping.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, YardstickData::Select, -1, &st, nullptr);
        double sum = 0;
        qsizetype chars = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += double(sqlite3_column_int64(st, 0)) + sqlite3_column_double(st, 2)
                   + double(sqlite3_column_int64(st, 3));
            const unsigned char *text = sqlite3_column_text(st, 1);
            // The byte count is asked for after the text, so it refers to the UTF-8 form just
            // fetched.
            chars += sqlite3_column_bytes(st, 1) + (text ? 0 : 1);
            const unsigned char *date = sqlite3_column_text(st, 4);
            // Takes the day from characters 8 and 9: 2024-01-15 gives 1 * 10 + 5 = 15.
            sum += (date[8] - '0') * 10 + (date[9] - '0');
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        // A failed attach or prepare also ends up here, as stepping then yields no rows.
        if (rows != YardstickData::Rows)
            state.SkipWithError("wrong row count");
    }
    // Each statement is finalized by now; sqlite3_close refuses a connection that still has one
    // open.
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * YardstickData::Rows);
}
BENCHMARK(BM_PlainSqliteLoop)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kolva::bench

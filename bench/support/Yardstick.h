#pragma once
// The yardstick every speed goal is stated against: a plain loop over the
// SQLite C API reading 100,000 rows of five columns (BM_PlainSqliteLoop).
// Every benchmark program has it (kolva_add_bench links it in), so that a
// goal's figure and the yardstick come from the same process on the same
// machine at the same moment, and their ratio holds on any machine.
//
// The physical limits some goals are also shown against: the same bytes
// written to a file with one write and one fsync, and a file read and split
// into lines by a plain loop.
#include "platform/db/Session.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace kolva::bench {

// The yardstick's table (KOLVA_VEN.ITEM, 100,000 rows) in a folder of the
// embedded engine, made on first use; its statement reads every row.
struct YardstickData {
    static constexpr int Rows = 100000;
    static const char *const Select;
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    YardstickData();
};
YardstickData &yardstickData();

// Writes `bytes` to a new file in `folder` with one write and one fsync, then
// removes it; false when any step fails.
bool writeOnceAndSync(const QString &folder, const QByteArray &bytes);

// Reads the file with a plain loop of read(2) into one buffer and counts its
// lines (ended by '\n') with memchr; -1 when it cannot be read.
qint64 readAndSplitLines(const QString &path);

// A benchmark of writeOnceAndSync on `bytes`, for a goal whose output is those
// bytes (the label names the goal's benchmark).
void measureWriteOnceAndSync(benchmark::State &state, const QByteArray &bytes);

// A benchmark of readAndSplitLines on the file at `path`.
void measureReadAndSplitLines(benchmark::State &state, const QString &path);

} // namespace kolva::bench

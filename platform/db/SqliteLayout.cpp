/*
 * Brings attached SQLite files to the current storage layout and decides how long a session waits
 * for a locked database. The conversion reads a file's user_version, gathers its date columns,
 * then rewrites them and stamps the new version in one transaction. The waiting part keeps a
 * process-wide list of connections behind one mutex. SQLite calls the busy handler, which finds
 * its own connection in that list and either sleeps for another try or gives up.
 */
#include "platform/db/SqliteLayout.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <sqlite3.h>
#include <vector>

namespace kolva::db::backend::sqlite {
namespace {

QString lastError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

void exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // SQLite allocates err, so its text is copied before the free and before another call can
        // replace the connection's own message.
        const QString message = err ? QString::fromUtf8(err) : lastError(db);
        sqlite3_free(err);
        throw DbError(QStringLiteral("Erro ao converter o banco de dados"), sql, message);
    }
}

template <typename Row>
void query(sqlite3 *db, const QString &sql, Row row)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Erro ao ler o banco de dados"), sql, lastError(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        row(st);
    sqlite3_finalize(st);
}

QString text(sqlite3_stmt *st, int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))); }

// A quote inside the name is doubled, so a"b becomes "a""b".
QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace

void upgradeLayout(sqlite3 *db, const QStringList &schemas)
{
    for (const QString &schema : schemas) {
        int version = 0;
        query(db, QStringLiteral("PRAGMA %1.user_version").arg(schema),
              [&](sqlite3_stmt *st) { version = sqlite3_column_int(st, 0); });
        if (version == CurrentLayout)
            continue;
        if (version > CurrentLayout)
            throw DbError(QStringLiteral("O arquivo do esquema %1 foi gravado por uma versão mais nova do sistema "
                                         "(formato %2; este programa lê até o formato %3).")
                              .arg(schema).arg(version).arg(CurrentLayout));
        // Layout 0 to 1: midnight date-times become plain dates.
        struct Column { QString table, column; };
        std::vector<Column> columns;
        // The columns are gathered before the transaction starts, so this read is finished by the
        // time its tables are rewritten.
        query(db, QStringLiteral("SELECT m.name, p.name, UPPER(p.type) FROM %1.sqlite_master m, "
                                 "pragma_table_info(m.name, '%1') p WHERE m.type = 'table'").arg(schema),
              [&](sqlite3_stmt *st) {
                  const QString type = text(st, 2).trimmed();
                  // DATE must match exactly, while the prefix test also takes TIMESTAMP(6).
                  if (type == QLatin1String("DATE") || type.startsWith(QLatin1String("TIMESTAMP"))
                      || type == QLatin1String("DATETIME"))
                      columns.push_back({text(st, 0), text(st, 1)});
              });
        // Outside the try: when BEGIN fails, for instance inside a transaction already open, there
        // is nothing of ours to roll back. Each schema commits by itself, so a later failure
        // leaves the earlier ones converted and the next run skips them.
        exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // "2024-05-01 00:00:00" has 19 characters and its tail from the 11th is " 00:00:00",
            // so "2024-05-01" stays. A value at 08:30:00 fails the tail test and keeps its time.
            for (const Column &c : columns)
                exec(db, QStringLiteral("UPDATE %1.%2 SET %3 = substr(%3, 1, 10) WHERE typeof(%3) = 'text' "
                                        "AND length(%3) IN (19, 23) AND substr(%3, 11) IN (' 00:00:00', "
                                        "' 00:00:00.000', 'T00:00:00', 'T00:00:00.000')")
                             .arg(schema, quoted(c.table), quoted(c.column)));
            // The version is part of the transaction: a rollback undoes it with the rows, and the
            // conversion is tried again next time.
            exec(db, QStringLiteral("PRAGMA %1.user_version = %2").arg(schema).arg(CurrentLayout));
            exec(db, QStringLiteral("COMMIT"));
        } catch (...) {
            // Called directly because exec would throw on failure and hide the error being passed
            // on.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

namespace {

struct Entry {
    sqlite3 *db;
    QString folder;
    QString label;
    int timeoutMs;
    bool noWait = false;
    qint64 waitStartMs = 0; // when the current wait began (the monotonic clock)
};

// Guards the list and its entries. It is not recursive, so the helpers below leave locking to
// their callers, and a pointer from findEntry holds only while the lock does, as adding or
// removing may move the entries.
QMutex registryMutex;
std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

Entry *findEntry(sqlite3 *db)
{
    for (Entry &e : entries())
        if (e.db == db)
            return &e;
    return nullptr;
}

// Another session of the same folder with an open transaction (the registry
// is locked by the caller).
QString otherTransaction(const Entry &self)
{
    for (const Entry &other : entries())
        if (other.db != self.db && other.folder == self.folder && !sqlite3_get_autocommit(other.db))
            return other.label;
    return QString();
}

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

// Returning 0 makes SQLite report busy; returning 1 makes it try the lock again.
int onBusy(void *handle, int attempt)
{
    auto *db = static_cast<sqlite3 *>(handle);
    {
        QMutexLocker lock(&registryMutex);
        Entry *self = findEntry(db);
        if (!self)
            return 0;
        if (self->noWait || !otherTransaction(*self).isEmpty())
            return 0; // held by this process: waiting cannot help
        // The wait is bounded by time, not by attempts (each attempt takes
        // longer than the sleep between them).
        const qint64 now = monotonicMs();
        // SQLite counts attempts from 0 for each wait, so the start is taken afresh. With a
        // timeout of 100 ms and a start at 1000, the first call at 1100 or later gives up; a
        // timeout of 0 gives up at once.
        if (attempt == 0)
            self->waitStartMs = now;
        if (now - self->waitStartMs >= self->timeoutMs)
            return 0;
    }
    // The mutex is released before sleeping, so other sessions can use the registry meanwhile.
    QThread::msleep(5);
    return 1;
}

} // namespace

void SessionRegistry::add(sqlite3 *db, const QString &folder, const QString &label, int timeoutMs)
{
    QMutexLocker lock(&registryMutex);
    // The canonical path lets two spellings of one folder compare equal. The label must not be
    // empty, since an empty one reads as no blocking session.
    entries().push_back({db, QDir(folder).canonicalPath(), label, timeoutMs});
    sqlite3_busy_handler(db, onBusy, db);
}

void SessionRegistry::remove(sqlite3 *db)
{
    QMutexLocker lock(&registryMutex);
    auto &list = entries();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->db == db) {
            list.erase(it);
            return;
        }
    }
}

QString SessionRegistry::blockingSession(sqlite3 *db)
{
    QMutexLocker lock(&registryMutex);
    const Entry *e = findEntry(db);
    return e ? otherTransaction(*e) : QString();
}

SessionRegistry::NoWait::NoWait(sqlite3 *db) : m_db(db)
{
    QMutexLocker lock(&registryMutex);
    if (Entry *e = findEntry(db))
        e->noWait = true;
}

SessionRegistry::NoWait::~NoWait()
{
    QMutexLocker lock(&registryMutex);
    if (Entry *e = findEntry(m_db))
        e->noWait = false;
}

} // namespace kolva::db::backend::sqlite

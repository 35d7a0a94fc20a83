#include "platform/db/SqliteCommit.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace kolva::db::backend::sqlite {
namespace {

// The journal mode the pragma left the file in ("" when it failed).
QByteArray setJournalMode(sqlite3 *db, const QByteArray &file, const char *mode)
{
    const QByteArray sql = "PRAGMA " + file + ".journal_mode = " + mode;
    sqlite3_stmt *st = nullptr;
    QByteArray result;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK && st
        && sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return result.toLower();
}

// Whether the transaction has written into the file: a changed file in the
// rollback-journal mode has its journal on the disk.
bool hasJournal(sqlite3 *db, const QByteArray &file)
{
    const char *path = sqlite3_db_filename(db, file.constData());
    return !path || !*path || QFileInfo::exists(QString::fromUtf8(path) + QStringLiteral("-journal"));
}

} // namespace

UnchangedFilesLeaveCommit::UnchangedFilesLeaveCommit(sqlite3 *db, const QStringList &files) : m_db(db)
{
    for (const QString &name : files) {
        const QByteArray file = name.toUtf8();
        if (hasJournal(db, file))
            continue;
        // The engine refuses the change for a file the transaction has
        // changed (the mode stays "delete"); an unchanged one has nothing to
        // roll back, and a journal in memory keeps it out of the super-journal.
        if (setJournalMode(db, file, "MEMORY") == "memory")
            m_left << file;
    }
}

UnchangedFilesLeaveCommit::~UnchangedFilesLeaveCommit()
{
    for (const QByteArray &file : m_left)
        setJournalMode(m_db, file, "DELETE");
}

} // namespace kolva::db::backend::sqlite

#pragma once
// Internal to the SQLite backend: the layout of the schema files and its
// one-time conversion, and the conflicts between sessions of one process.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace kolva::db::backend::sqlite {

// The layout a schema file is written in (its user_version). Layout 1 stores
// a date or date-time at midnight as "yyyy-MM-dd" whichever line wrote it
// (layout 0 stored the second line's as "yyyy-MM-dd 00:00:00", which an
// equality with a date never found).
inline constexpr int CurrentLayout = 1;

// Brings every attached schema file to the current layout, once: the
// midnight date-times of its DATE and TIMESTAMP columns are rewritten in
// the one storage form. A file newer than this program is refused.
void upgradeLayout(sqlite3 *db, const QStringList &schemas);

// Sessions of this process on one database folder. A session that must
// wait for a lock held by another session of the process would wait for
// ever (the other one runs on the same thread, and only the user can end
// its transaction), so it fails at once naming the session that holds the
// transaction; a lock held by another program is waited for up to the
// busy timeout.
class SessionRegistry {
public:
    static void add(sqlite3 *db, const QString &folder, const QString &label, int timeoutMs);
    static void remove(sqlite3 *db);
    // The label of another session of the folder with an open transaction
    // ("" when none).
    static QString blockingSession(sqlite3 *db);
    // While it lives, the session's busy handler gives up at once: the
    // caller waits by itself between attempts (with the windows painted).
    class NoWait {
    public:
        explicit NoWait(sqlite3 *db);
        ~NoWait();
        NoWait(const NoWait &) = delete;
        NoWait &operator=(const NoWait &) = delete;

    private:
        sqlite3 *m_db;
    };
};

} // namespace kolva::db::backend::sqlite

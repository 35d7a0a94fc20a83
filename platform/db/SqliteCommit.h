#pragma once
// Internal to the SQLite backend: which files take part in a commit.
#include <QByteArrayList>
#include <QStringList>

struct sqlite3;

namespace kolva::db::backend::sqlite {

// While it lives, the files of the connection that the open transaction has
// not changed take no part in its commit. A transaction started IMMEDIATE
// holds every attached file, and the engine commits two or more through a
// super-journal: its deletion is the commit point, and a sync of the folder
// follows it, so a process killed in that sync has committed and done
// nothing of what comes after its commit (the print's outputs, renamed
// right after the commit, stay unrenamed). With the unchanged files out, a
// transaction that changed one file commits it on its own: the deletion of
// its journal is the commit and the last thing the commit does. Files it
// changed keep their journal, so two or more changed files still commit
// all together or not at all.
class UnchangedFilesLeaveCommit {
public:
    // files: the names the connection gives its databases ("main", "KOLVA", ...).
    UnchangedFilesLeaveCommit(sqlite3 *db, const QStringList &files);
    ~UnchangedFilesLeaveCommit();
    UnchangedFilesLeaveCommit(const UnchangedFilesLeaveCommit &) = delete;
    UnchangedFilesLeaveCommit &operator=(const UnchangedFilesLeaveCommit &) = delete;

private:
    sqlite3 *m_db;
    QByteArrayList m_left; // the files switched to a journal in memory
};

} // namespace kolva::db::backend::sqlite

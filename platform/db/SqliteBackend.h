#pragma once
// The SQLite engine. A database is a folder: one file per schema, ATTACHed
// under the schema's name (KOLVA, KOLVA_VEN, ...), an empty main file (SQLite
// commits attached files atomically only when the main database is a file),
// and a catalog file, never attached, that keeps the sequences and the list of
// session-private tables. SQLite attaches at most ten files besides the main
// one, so the ten schemas use every slot. Rollback journal (not WAL), so one transaction commits all
// schema files atomically; a busy timeout lets several connections share them.
#include "platform/db/Backend.h"

namespace kolva::db::backend {

class SqliteBackend : public Backend {
public:
    QString name() const override { return QStringLiteral("SQLite"); }
    std::unique_ptr<Connection> connect(const ConnectOptions &options) override;

    // The schemas, each in a file of its own named after it in lower case.
    static const QStringList &schemaNames();
    // The main file of a database folder.
    static QString mainFileName() { return QStringLiteral("kolva_main.db"); }
    // The catalog file: sequences and session-private table definitions.
    static QString catalogFileName() { return QStringLiteral("kolva_catalog.db"); }

    // Reads the files of the database folder through, each on a connection
    // of its own, and raises DatabaseFileError naming the first one that is
    // damaged: every page's structure (`thorough`: also every index against
    // its table). A file another program holds longer than a short wait is
    // passed over.
    static void checkFiles(const QString &folder, bool thorough);
};

} // namespace kolva::db::backend

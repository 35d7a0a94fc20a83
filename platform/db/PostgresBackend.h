#pragma once
// The PostgreSQL engine (libpq): a plant office's server shared by its
// workstations. The enterprise schemas are the server's schemas; the
// session-private tables are temporary tables of each connection; sequences,
// the clock and the catalogue are the server's own. Inside a transaction each
// statement runs under a savepoint of its own, so a statement that fails
// undoes only itself, as in the enterprise database, and the transaction goes
// on.
#include "platform/db/Backend.h"

namespace kolva::db::backend {

class PostgresBackend : public Backend {
public:
    QString name() const override { return QStringLiteral("PostgreSQL"); }
    std::unique_ptr<Connection> connect(const ConnectOptions &options) override;

    // The schema that keeps the list of session-private tables.
    static QString catalogSchema() { return QStringLiteral("kolva_catalog"); }
};

} // namespace kolva::db::backend

#pragma once
// PostgreSQL's failures as the layer's DbError, with the messages a plant
// office's user can act on.
#include "platform/db/DbError.h"

#include <libpq-fe.h>

namespace kolva::db::backend::pg {

// A failed statement: `what` says what was being done ("Erro ao executar o
// comando SQL"); conflicts between workstations and a lost connection get
// messages of their own.
DbError statementError(const QString &what, const QString &sql, const PGresult *result, PGconn *conn);
// The SQLSTATE of a failed result ("40001"), empty when there is none.
QString sqlState(const PGresult *result);
// A connection the server refused or could not be made; `server` names it
// in the message (never with its password).
DbError connectError(PGconn *conn, const QString &server, const QString &user);

} // namespace kolva::db::backend::pg

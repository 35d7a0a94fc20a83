// Which engine a location belongs to.
#include "platform/db/Backend.h"
#include "platform/db/PostgresBackend.h"

#include <QRegularExpression>

namespace kolva::db::backend {

bool isServerLocation(const QString &location)
{
    // libpq's URIs and its "key=value ..." connection strings; anything else
    // is a folder.
    static const QRegularExpression server(QStringLiteral("^\\s*(postgres(ql)?://|[a-z_]+\\s*=)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return server.match(location).hasMatch();
}

Backend &backendFor(const QString &location)
{
    if (isServerLocation(location)) {
        static PostgresBackend postgres;
        return postgres;
    }
    return defaultBackend();
}

} // namespace kolva::db::backend

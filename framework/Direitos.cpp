/*
 * Reads the user's three refusal flags with one SELECT. The overloads without a ready query just
 * build one, on "Data_Base" or on the given connection, and hand it to the first.
 */
#include "framework/Direitos.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace kolva::framework {

Direitos LeDireitos(db::Query &query)
{
    // The caller's query is reused, so whatever statement it held is closed and dropped before the
    // new text is added.
    query.close();
    query.sql().clear();
    query.sql() << QStringLiteral("SELECT COALESCE(KOLVA_PKG_KOLVA_GET_NO_INSERT(), 0) AS NO_INSERT,")
                << QStringLiteral("       COALESCE(KOLVA_PKG_KOLVA_GET_NO_UPDATE(), 0) AS NO_UPDATE,")
                << QStringLiteral("       COALESCE(KOLVA_PKG_KOLVA_GET_NO_DELETE(), 0) AS NO_DELETE");
    query.open();
    Direitos d;
    d.NO_Insert = query.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    d.NO_Update = query.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    d.NO_Delete = query.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    query.close();
    return d;
}

Direitos LeDireitosDataBase()
{
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    return LeDireitos(query);
}

Direitos LeDireitos(db::Connection &connection)
{
    db::Query query(connection);
    return LeDireitos(query);
}

} // namespace kolva::framework

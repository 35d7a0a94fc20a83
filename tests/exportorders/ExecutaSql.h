#pragma once
// Runs one statement of a test's setup with positional values bound as :P1, :P2, ...
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QVariantList>

inline void executaSql(kolva::db::Session &session, const QString &sql, const QVariantList &valores = {})
{
    kolva::db::Params p;
    int i = 0;
    for (const QVariant &v : valores)
        p.add(QStringLiteral("P%1").arg(++i)).setValue(v);
    session.execute(sql, p);
}

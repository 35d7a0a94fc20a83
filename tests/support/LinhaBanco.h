#pragma once
// The first row of a query as one text, its columns joined by '/', written
// alike on both engines: numbers without trailing zeros ("200", "6.75"; a
// server's NUMERIC column keeps its scale when turned into text in SQL),
// texts as they are, null as nothing.
#include "platform/db/Backend.h"
#include "platform/db/Session.h"

#include <QStringList>

namespace kolva::test {

inline QString linhaDoBanco(db::Session &session, const QString &sql)
{
    auto st = session.prepare(sql);
    if (!st->step())
        return QStringLiteral("<sem linha>");
    QStringList out;
    for (int i = 0; i < st->columnCount(); ++i) {
        switch (st->columnKind(i)) {
        case db::backend::ValueKind::Null:
            out << QString();
            break;
        case db::backend::ValueKind::Integer:
            out << QString::number(st->columnInteger(i));
            break;
        case db::backend::ValueKind::Real:
            out << QString::number(st->columnDouble(i), 'g', 15);
            break;
        default:
            out << st->columnText(i);
        }
    }
    st->reset();
    return out.join(u'/');
}

} // namespace kolva::test

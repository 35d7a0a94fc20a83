#pragma once
// Argument helpers shared by the stand-in's routines.
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace kolva::enterprise {

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

inline void expectArgs(const QString &routine, const QVariantList &args, int count)
{
    if (args.size() != count)
        throw db::DbError(QStringLiteral("%1: esperados %2 argumento(s), recebidos %3")
                              .arg(routine).arg(count).arg(args.size()));
}

// A date argument: a QDate or QDateTime from a call, or the stored ISO text
// ("yyyy-MM-dd", optionally followed by the time) when the value comes from a column.
inline QDate dateArg(const QString &routine, const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        throw db::DbError(QStringLiteral("%1: data inválida: %2").arg(routine, text));
    return d;
}

inline QVariant firstValue(db::Session &session, const QString &sql, const QVariantList &values)
{
    db::Params params;
    params.parse(sql);
    for (int i = 0; i < params.count() && i < values.size(); ++i)
        params[i].setValue(values.at(i));
    return session.scalar(sql, params);
}

// A database function: callable as a routine and usable inside SQL.
inline void addFunctionRoutine(db::RoutineRegistry &r, const QString &name, int argCount, const db::Routine &fn)
{
    r.addRoutine(name, fn);
    r.addFunction(name, argCount, fn);
}

} // namespace kolva::enterprise

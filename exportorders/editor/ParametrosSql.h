#pragma once
// Statements of the order screens with their values bound in order, never
// pasted into the text.
//
//   valorSql(s, "SELECT NOME FROM KOLVA_FIN.BANCO WHERE CODIGO_BANCO = :1", {codigo});
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <initializer_list>

namespace kolva::exportorders {

// The statement's parameters, the values given to them in order.
inline db::Params parametrosSql(const QString &sql, std::initializer_list<QVariant> valores)
{
    db::Params params;
    params.parse(sql);
    int i = 0;
    for (const QVariant &v : valores)
        params[i++].setValue(v);
    return params;
}

// The first column of the first row (null when none).
inline QVariant valorSql(db::Session &s, const QString &sql, std::initializer_list<QVariant> valores)
{
    return s.scalar(sql, parametrosSql(sql, valores));
}

} // namespace kolva::exportorders

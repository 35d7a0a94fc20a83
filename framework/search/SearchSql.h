#pragma once
// SQL text of the global search dialogs: the outer wrapper with its marker
// lines, the one search condition after the WHERE marker and the ordering
// after the ORDER BY marker. The typed text never enters the SQL: it travels
// as the bound parameter kSearchParam (and kSearchParamEnd for a day's end).
//
// A column is searched by what the grid shows: a text by its letters, a
// number compared as a number (its digits matched by the patterns), a date
// compared as the day typed "dd/mm/yyyy" (its "dd/mm/yyyy" text matched by
// the patterns). The same SQL runs on both engines.
#include "platform/db/Param.h"
#include "platform/db/SqlLines.h"
#include "platform/db/Types.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kolva::framework {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
// The parameter that carries the search value.
inline const QString kSearchParam = QStringLiteral("PESQUISA_VALOR");
// The parameter of the day after the one typed, for a date compared.
inline const QString kSearchParamEnd = QStringLiteral("PESQUISA_VALOR_FIM");

// A column name as a quoted identifier: "name", with embedded quotes doubled.
QString quoteIdentifier(const QString &name);

// The lines of a search statement: "SELECT * FROM (", the caller's SQL, ")"
// with the wrapper's alias, the two marker lines and, when orderField is not
// blank, "ORDER BY" on that column.
QStringList wrapSearchSql(const QString &sql, const QString &orderField);

// How letter case is treated in a search.
enum class CaseMode { Upper, Lower, Exact };

// The operators of the word search, in the order the newer dialogs list them.
QStringList searchOperators();
// The same operators as the second generation lists them: "Contendo" first.
QStringList searchOperatorsContendoFirst();

// One predicate: its SQL (with the parameter) and the value to bind.
struct Predicate {
    QString sql;
    QString value;
};
// The predicate of an operator ("Contendo", "Iniciado", "Finalizado", "=",
// "<", "<=", ">", ">=", "<>") for a search value; throws std::invalid_argument
// for an unknown operator.
Predicate searchPredicate(const QString &op, const QString &value);

// How a column's values are searched.
enum class SearchKind { Text, Number, Date };
SearchKind searchKind(db::FieldType type);

// The text a date column shows, as SQL of both engines: "dd/mm/yyyy", and
// for a date-time with a time of day "dd/mm/yyyy hh:mm:ss". `columnSql` is
// the column's SQL (a quoted name).
QString dateDisplaySql(const QString &columnSql, db::FieldType type);

// The column expression a pattern is matched against: a text column upper-
// or lower-cased as the case mode asks, a number in its text form, a date
// as dateDisplaySql.
QString searchColumnExpression(const QString &column, db::FieldType type, CaseMode mode);
// The typed text as the case mode compares it, trimmed.
QString searchValue(const QString &typed, CaseMode mode);

// One search condition (what follows "WHERE ") and its bound values.
struct SearchCondition {
    QString sql;
    std::vector<db::Param> params;
};
// The condition of a search on `column` (also the name a refusal gives it)
// of `type`: patterns on what the grid shows; "=", "<", ... on a number
// compare it with the number typed ("5.000,5" as a person types it), on a
// date with the day typed ("15/12/2026": "=" is the whole day). A text that
// is no number or no date there throws rtl::ConvertError naming the column;
// an unknown operator std::invalid_argument.
SearchCondition searchCondition(const QString &column, db::FieldType type, CaseMode mode, const QString &op,
                                const QString &typed);

// Replaces the condition after the last WHERE marker (up to the ORDER BY
// marker) by the marker and one condition line.
void placeSearchCondition(db::SqlLines &sql, const QString &conditionLine);
// Replaces everything from the last ORDER BY marker on by the marker and an
// ascending ORDER BY on the column.
void placeOrderBy(db::SqlLines &sql, const QString &column);

// The first generation's ordering by a clicked title, on a statement without
// markers: everything from its last ORDER BY (any case) on is replaced by
// " order by " and the quoted column, ascending (" ASC /* ORDER ASC */"), or
// descending (" DESC /* ORDER DESC */") when that ascending clause is the
// one the statement has; what comes before (its WHERE) stays.
QString toggleOrderBy(const QString &sql, const QString &column);

} // namespace kolva::framework

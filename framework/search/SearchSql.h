#pragma once
// SQL text of the global search dialogs: the outer wrapper with its marker
// lines, the one search condition after the WHERE marker and the ordering
// after the ORDER BY marker. The typed text never enters the SQL: it travels
// as the bound parameter kSearchParam.
#include "platform/db/SqlLines.h"
#include "platform/db/Types.h"

#include <QString>
#include <QStringList>

namespace kolva::framework {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
// The parameter that carries the search value.
inline const QString kSearchParam = QStringLiteral("PESQUISA_VALOR");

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

// One predicate: its SQL (with the parameter) and the value to bind.
struct Predicate {
    QString sql;
    QString value;
};
// The predicate of an operator ("Contendo", "Iniciado", "Finalizado", "=",
// "<", "<=", ">", ">=", "<>") for a search value; throws std::invalid_argument
// for an unknown operator.
Predicate searchPredicate(const QString &op, const QString &value);

// The column expression of a search: the quoted column, in its text form for
// number columns, upper- or lower-cased as the case mode asks.
QString searchColumnExpression(const QString &column, db::FieldType type, CaseMode mode);
// The typed text as the case mode compares it, trimmed.
QString searchValue(const QString &typed, CaseMode mode);

// Replaces the condition after the last WHERE marker (up to the ORDER BY
// marker) by the marker and one condition line.
void placeSearchCondition(db::SqlLines &sql, const QString &conditionLine);
// Replaces everything from the last ORDER BY marker on by the marker and an
// ascending ORDER BY on the column.
void placeOrderBy(db::SqlLines &sql, const QString &column);

} // namespace kolva::framework

#pragma once
// Text concatenation as the enterprise database does it: a null operand of
// "||" counts as an empty text, and a result with no characters is null
// ('a' || NULL is 'a'; NULL || NULL is NULL). SQLite's own "||" gives null
// as soon as one operand is null, so statements are rewritten before they
// reach it: every chain "x || y || z" becomes KOLVA_CONCAT(x, y, z).
#include <QString>
#include <QVariantList>

namespace kolva::db {

// The name of the SQL function the rewritten chains call.
inline constexpr const char *ConcatFunctionName = "KOLVA_CONCAT";

// The statement with every "||" chain turned into a KOLVA_CONCAT call;
// strings, quoted names and comments are left as they are.
QString rewriteConcatenation(const QString &sql);
// The same with each chain written as open + "x, y, z" + close, for an engine
// that has such a function of its own.
QString rewriteConcatenation(const QString &sql, QStringView open, QStringView close);

// KOLVA_CONCAT itself: the operands' texts joined, nulls skipped; null when
// the result is empty. Whole numbers are written without decimals.
QVariant concatenate(const QVariantList &operands);

} // namespace kolva::db

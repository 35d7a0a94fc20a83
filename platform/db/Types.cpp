/*
 * Names the field types and turns a column's declared SQL type into a field type and a text size.
 * A declaration is split into base name, precision and scale, then tested against families of
 * names in a fixed order, where the first match wins. The chosen type map changes the result for
 * decimals and dates only. Results are kept per thread, so the parsing runs only on a cache miss.
 */
#include "platform/db/Types.h"

#include <QHash>
#include <QRegularExpression>

namespace kolva::db {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Int8: return QStringLiteral("Int8");
    case FieldType::Int16: return QStringLiteral("Int16");
    case FieldType::Int32: return QStringLiteral("Int32");
    case FieldType::Int64: return QStringLiteral("Int64");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::TimeStamp: return QStringLiteral("TimeStamp");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return QString();
}

bool isDateType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DateTime || t == FieldType::TimeStamp;
}

namespace {

// The expression reads VARCHAR2(40 CHAR) as base VARCHAR2 with precision 40. Text after the
// parentheses, as in TIMESTAMP(6) WITH TIME ZONE, does not match; the whole declaration then
// serves as the base, and the prefix and substring tests still recognise it.
ColumnType workOutDeclaredType(const QString &declared, TypeMap map)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Z_ 0-9]*?)\\s*(?:\\(\\s*(\\d+)?\\s*(?:CHAR|BYTE)?\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?\\s*$"));
    const QString upper = declared.toUpper();
    const auto m = re.match(upper);
    const QString base = m.hasMatch() ? m.captured(1).trimmed() : upper.trimmed();
    const bool hasPrecision = m.hasMatch() && !m.captured(2).isEmpty();
    const int precision = hasPrecision ? m.captured(2).toInt() : 0;
    const int scale = m.hasMatch() && !m.captured(3).isEmpty() ? m.captured(3).toInt() : 0;

    if (base.isEmpty())
        return {FieldType::Unknown, 0};
    // LONG is compared whole so that LONG RAW goes on to the binary types below.
    if (base.contains(QStringLiteral("CLOB")) || base == QStringLiteral("LONG") || base == QStringLiteral("TEXT"))
        return {FieldType::Memo, 0};
    // The precision is the text's length here: VARCHAR2(40) gives size 40, and no length gives 0.
    if (base.contains(QStringLiteral("CHAR")))
        return {FieldType::String, precision};
    if (base.contains(QStringLiteral("BLOB")) || base.contains(QStringLiteral("RAW")) || base == QStringLiteral("BYTEA"))
        return {FieldType::Blob, 0};
    if (base.startsWith(QStringLiteral("TIMESTAMP")) || base == QStringLiteral("DATETIME"))
        return {map == TypeMap::Narrowed ? FieldType::TimeStamp : FieldType::DateTime, 0};
    if (base == QStringLiteral("DATE"))
        return {map == TypeMap::Narrowed ? FieldType::TimeStamp : FieldType::Date, 0};
    if (base.contains(QStringLiteral("BOOL")))
        return {FieldType::Boolean, 0};
    if (base.contains(QStringLiteral("INT")))
        return {FieldType::Int64, 0};
    if (base == QStringLiteral("NUMBER") || base == QStringLiteral("NUMERIC") || base == QStringLiteral("DECIMAL")) {
        // NUMBER(10,2) and a bare NUMBER are floats in both maps; NUMBER(8,0) is a float only in
        // Classic.
        if (map == TypeMap::Classic || !hasPrecision || scale != 0)
            return {FieldType::Float, 0};
        // Each limit is a digit count that surely fits: 99 in 8 bits, 9999 in 16, 99999999 in 32.
        // Nine digits or more take 64 bits.
        if (precision <= 2)
            return {FieldType::Int8, 0};
        if (precision <= 4)
            return {FieldType::Int16, 0};
        if (precision <= 8)
            return {FieldType::Int32, 0};
        return {FieldType::Int64, 0};
    }
    if (base.contains(QStringLiteral("REAL")) || base.contains(QStringLiteral("FLOA")) || base.contains(QStringLiteral("DOUB")))
        return {FieldType::Float, 0};
    return {FieldType::String, precision};
}

} // namespace

ColumnType mapDeclaredType(const QString &declared, TypeMap map)
{
    // A query's columns are typed again on every open, and a schema has few
    // distinct declared types: each is worked out once per thread and line.
    thread_local QHash<QString, ColumnType> known[2];
    // The maps disagree on the same text, so each has its own cache. Being per thread, neither
    // needs a lock.
    QHash<QString, ColumnType> &cache = known[map == TypeMap::Narrowed ? 1 : 0];
    const auto it = cache.constFind(declared);
    if (it != cache.cend())
        return *it;
    const ColumnType type = workOutDeclaredType(declared, map);
    if (cache.size() >= 1024) // SQL built at run time could name types without end
        cache.clear();
    // The key is the text as declared, so a different letter case makes a second entry with the
    // same result.
    cache.insert(declared, type);
    return type;
}

} // namespace kolva::db

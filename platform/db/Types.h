#pragma once
#include <QString>

namespace kolva::db {

// Data types of fields and parameters.
enum class FieldType {
    Unknown,   // no type yet (a parameter that holds null)
    String,
    Memo,      // long text
    Int8,
    Int16,
    Int32,
    Int64,
    Float,     // double
    Currency,  // rtl::Currency
    Boolean,
    Date,      // QDate
    DateTime,  // QDateTime
    TimeStamp, // QDateTime (the second line's date-times)
    Blob,      // QByteArray
};

QString fieldTypeName(FieldType type);
inline bool isIntegerType(FieldType t)
{
    return t == FieldType::Int8 || t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Int64;
}
inline bool isTextType(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }
bool isDateType(FieldType type);

// How declared column types become field types.
enum class TypeMap {
    Classic,  // the host session's line: numbers as floats, INTEGER as 64-bit
    Narrowed, // the second line: decimals as doubles, small integral numbers as
              // the narrowest integer, date-times as time stamps
};

struct ColumnType {
    FieldType type = FieldType::String;
    int size = 0; // characters for texts
};

// Maps a declared column type such as "NUMBER(8,0)", "VARCHAR2(40)", "DATE".
ColumnType mapDeclaredType(const QString &declaredType, TypeMap map);

} // namespace kolva::db

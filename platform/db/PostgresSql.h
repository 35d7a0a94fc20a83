#pragma once
// The text conversions between the layer's SQL and PostgreSQL's: numbered
// parameters, the enterprise database's column types in table definitions,
// and the forms of its index names.
#include <QString>
#include <QStringList>

namespace kolva::db::backend::pg {

struct NumberedSql {
    QString sql;       // with $1, $2, ... in place of ":NAME" and "?"
    QStringList names; // the name of each number (empty for a "?")
};

// Turns ":NAME" and ":1" (the same name is one parameter wherever it appears) and "?"
// into PostgreSQL's $n; strings, quoted names, comments, dollar-quoted
// bodies and "::" casts are left as they are.
NumberedSql numberParameters(const QString &sql);

// Quoted names in the enterprise database's own form (no lower-case letter:
// "DESCRICAO" is the column DESCRICAO there) in the server's, which keeps
// names in lower case ("descricao"); other quoted names stay as they are.
QString foldQuotedNames(const QString &sql);

// A statement of a schema script in PostgreSQL's form: in CREATE TABLE and
// ALTER TABLE the enterprise database's types become PostgreSQL's (VARCHAR2
// -> VARCHAR, NUMBER -> NUMERIC, CLOB -> TEXT, BLOB -> BYTEA, DATE ->
// TIMESTAMP(0), REAL -> DOUBLE PRECISION), and "CREATE INDEX S.IX ON T"
// becomes "CREATE INDEX IX ON S.T". Anything else is returned as it is.
QString translateDdl(const QString &statement);
// The enterprise database's column types of a column list in PostgreSQL's.
QString translateColumnTypes(const QString &columns);

// Whether the statement changes what tables there are (CREATE, ALTER, DROP).
bool changesSchema(const QString &sql);

// Whether running the statement only reads (a query without row locks).
bool readsOnly(const QString &sql);
// Whether a cursor can read the statement's rows: a query that only reads.
bool declarable(const QString &sql);

} // namespace kolva::db::backend::pg

#pragma once
// The seam between the data-access layer and a SQL engine. Everything that is
// particular to one engine (placeholders, date storage, sequences, the server
// clock, session-private tables, identifier quoting, schema files) lives behind
// these interfaces; the layer above only sends the portable SQL it was given.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

namespace kolva::db::backend {

enum class ValueKind { Null, Integer, Real, Text, Blob };

// A column value of the current row in the engine's own form. Text (UTF-8)
// and blob bytes belong to the statement and stay valid only until the next
// step or reset.
struct RawValue {
    ValueKind kind = ValueKind::Null;
    int size = 0; // bytes of text and blobs
    union {
        int64_t integer = 0;
        double real;
        const char *data;
    };
};

// A prepared statement. Parameters and columns are 0-based.
class Statement {
public:
    virtual ~Statement() = default;

    virtual QString sql() const = 0;
    virtual int parameterCount() const = 0;
    // The parameter's name without its leading ':' (empty for positional ones).
    virtual QString parameterName(int index) const = 0;

    virtual void bindNull(int index) = 0;
    virtual void bindInteger(int index, int64_t value) = 0;
    virtual void bindDouble(int index, double value) = 0;
    virtual void bindText(int index, const QString &value) = 0;
    virtual void bindBlob(int index, const QByteArray &value) = 0;
    virtual void bindDate(int index, const QDate &value) = 0;
    virtual void bindDateTime(int index, const QDateTime &value) = 0;

    // Runs the statement up to the next row: true when a row is available,
    // false when done. Throws DbError on failure.
    virtual bool step() = 0;
    // Makes the statement ready to run again (bindings are kept).
    virtual void reset() = 0;
    // How many rows the caller means to read next (a long list reads a
    // block at a time); 0, the default: every row. An engine may then bring
    // the rows of a query in blocks rather than all at once.
    virtual void expectRows(int rows) { Q_UNUSED(rows); }
    // Whether running the statement can change nothing in the database (a
    // plain query). An engine that cannot tell answers false.
    virtual bool isReadOnly() const { return false; }
    // Rows written by the last completed run.
    virtual int64_t rowsAffected() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The declared type of the column the result comes from, upper-cased;
    // empty for expressions.
    virtual QString columnDeclaredType(int column) const = 0;

    virtual ValueKind columnKind(int column) const = 0;
    virtual int64_t columnInteger(int column) const = 0;
    virtual double columnDouble(int column) const = 0;
    virtual QString columnText(int column) const = 0;
    virtual QByteArray columnBlob(int column) const = 0;
    // Dates and date-times as the engine stores them; invalid when the value
    // is null or not a date.
    virtual QDate columnDate(int column) const = 0;
    virtual QDateTime columnDateTime(int column) const = 0;
    // Every column of the current row at once, without conversion; out holds
    // columnCount() entries. The typed readers above still work afterwards.
    virtual void rowValues(RawValue *out) const = 0;
    // A date or date-time from a value of rowValues, read as columnDate and
    // columnDateTime read a column.
    virtual QDate rawDate(const RawValue &value) const = 0;
    virtual QDateTime rawDateTime(const RawValue &value) const = 0;
};

// A scalar function callable from SQL. Receives its arguments as variants.
using ScalarFunction = std::function<QVariant(const QVariantList &args)>;

struct ConnectOptions {
    // Where the database lives: a folder for SQLite; a PostgreSQL server's
    // connection URI ("postgresql://user@host/db", "?host=/socket/dir") or
    // "key=value" connection string.
    QString location;
    QString user;              // the database user
    QString password;          // the user's password (a server's login)
    int busyTimeoutMs = 8000;  // how long to wait for another program's lock
    // How messages name this session when it holds up another one
    // ("Data_Base", the second line's connection name).
    QString label;
};

// One connection to the database.
class Connection {
public:
    virtual ~Connection() = default;

    virtual std::unique_ptr<Statement> prepare(const QString &sql) = 0;
    // Runs statements without parameters and without result rows.
    virtual void execute(const QString &sql) = 0;
    // Runs a script of statements separated by ';' at the end of a line.
    // Understands the engine-neutral forms "CREATE SEQUENCE s [START WITH n]"
    // and "CREATE GLOBAL TEMPORARY TABLE s.t (...)".
    virtual void executeScript(const QString &script) = 0;

    virtual void begin() = 0;
    // Starts a transaction that is going to write. An engine whose
    // transactions take their write locks only at the first write (and then
    // cannot wait for them: SQLite) takes them here, waiting a bounded time
    // for another program to finish; the others start a plain transaction.
    // Throws DataInUseError when the wait runs out.
    virtual void beginWrite() { begin(); }
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual void savepoint(const QString &name) = 0;
    virtual void releaseSavepoint(const QString &name) = 0;
    virtual void rollbackToSavepoint(const QString &name) = 0;

    // Sequences: the next value is taken outside any transaction, as a
    // database sequence does. Throws DbError for an unknown sequence.
    virtual void createSequence(const QString &fullName, int64_t start = 1) = 0;
    virtual int64_t nextValue(const QString &fullName) = 0;

    // Declares "schema.table" as private to each connection: every connection
    // sees only its own rows while statements still name "schema.table".
    virtual void declareSessionTable(const QString &fullName, const QString &columnsDdl) = 0;

    virtual void registerFunction(const QString &name, int argCount, ScalarFunction function) = 0;

    virtual QDateTime serverNow() = 0;
    virtual QString user() const = 0;
    virtual QString quoteIdentifier(const QString &name) const = 0;
    // The primary-key columns of "schema.table", in key order.
    virtual QStringList primaryKey(const QString &fullTableName) = 0;
    // The columns of "schema.table" (empty when there is no such table).
    virtual QStringList columnNames(const QString &fullTableName) = 0;

    // A per-session value of the enterprise routines (the current company,
    // the user) changed: an engine whose SQL functions run in the server keeps
    // it where they read it.
    virtual void setSessionValue(const QString &key, const QVariant &value)
    {
        Q_UNUSED(key);
        Q_UNUSED(value);
    }

    // A value that changes whenever what this connection reads may have
    // changed: its own writes and rollbacks, and commits of any other
    // connection. Empty when the engine cannot tell (then nothing may be
    // taken as unchanged).
    virtual QByteArray dataStamp() { return {}; }
};

// A database engine: makes connections.
class Backend {
public:
    virtual ~Backend() = default;
    virtual QString name() const = 0;
    virtual std::unique_ptr<Connection> connect(const ConnectOptions &options) = 0;
};

// The engine used when a caller names none (SQLite).
Backend &defaultBackend();
// Whether a location names a PostgreSQL server rather than a folder.
bool isServerLocation(const QString &location);
// The engine of a location: PostgreSQL for a server, else the default.
Backend &backendFor(const QString &location);

} // namespace kolva::db::backend

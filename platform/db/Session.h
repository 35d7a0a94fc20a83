#pragma once
#include "platform/db/Backend.h"
#include "platform/db/Param.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>

namespace kolva::db {

class Session;

// A database routine (a package procedure or function) written in C++. It runs
// on the caller's session and may return a value.
using Routine = std::function<QVariant(Session &session, const QVariantList &args)>;
// A function usable inside SQL; runs on the session that runs the statement.
using SqlFunction = std::function<QVariant(Session &session, const QVariantList &args)>;

// Routines and SQL functions by full name ("KOLVA.PKG_KOLVA.SET_EMPRESA"),
// matched without regard to letter case. Sessions look in their own registry
// first and then in the process-wide one.
class RoutineRegistry {
public:
    static RoutineRegistry &global();

    void addRoutine(const QString &fullName, Routine routine);
    const Routine *routine(const QString &fullName) const;

    // argCount -1 takes any number of arguments.
    void addFunction(const QString &fullName, int argCount, SqlFunction function);

    struct FunctionEntry {
        QString sqlName; // "KOLVA.PERMISSAO_EMPRESA" -> "KOLVA_PERMISSAO_EMPRESA"
        int argCount;
        SqlFunction function;
    };
    const std::vector<FunctionEntry> &functions() const { return m_functions; }
    int revision() const { return m_revision; }

    // The name under which a function is called in SQL.
    static QString flattenedName(const QString &fullName);

private:
    QHash<QString, Routine> m_routines;
    std::vector<FunctionEntry> m_functions;
    int m_revision = 0;
};

// One SQL connection and its transaction. Outside a transaction every
// statement commits on its own.
class Session {
public:
    explicit Session(std::unique_ptr<backend::Connection> connection);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Opens a session on the default backend.
    static std::shared_ptr<Session> open(const backend::ConnectOptions &options);

    backend::Connection &connection() { return *m_connection; }

    // ---- transactions
    bool inTransaction() const { return m_inTransaction; }
    // Transactions of a session are there to write: they take the write
    // locks at the start (waiting a bounded time for another program), so
    // a transaction that has read cannot fail when it comes to write.
    void startTransaction();
    void commit();
    void rollback();
    // What a database routine's own COMMIT does: commits everything written
    // so far; inside a transaction a new one starts at once, so
    // inTransaction() stays true and a later rollback undoes only what follows.
    void commitRetaining();

    // Runs fn atomically: inside the open transaction through a savepoint,
    // otherwise in a transaction of its own. On failure everything fn wrote
    // is undone and the exception goes on.
    void atomically(const std::function<void()> &fn);
    // As atomically; and when fn runs in a transaction of its own (none was
    // open) that the server undid for a conflict with another session, fn
    // runs again from its start, up to three times in all. Inside an open
    // transaction a conflict goes to the caller, whose transaction it is.
    // fn does database work only, and keeps what it needs inside itself.
    void atomicallyRetrying(const std::function<void()> &fn);

    // ---- statements
    std::unique_ptr<backend::Statement> prepare(const QString &sql);
    // Takes back a statement prepare gave for `sql` once its user is done
    // with it: reset, it serves the next prepare of the same text, so a query
    // closed and opened again (a footer's on every page) is not prepared again.
    void reuse(const QString &sql, std::unique_ptr<backend::Statement> statement);
    // A statement prepared once per session and kept for the next call, reset
    // (the caller binds every parameter again): for SQL functions that run a
    // small select for each row of a list. Step it to the end or reset it;
    // never use one while the same text is still being stepped. Kept
    // statements are dropped when a script runs or a session table is
    // declared: take it again after either.
    backend::Statement &cachedStatement(const QString &sql);
    // Runs a statement with parameters; returns the rows affected.
    int64_t execute(const QString &sql, const Params &params = Params());
    // The first column of the first row, null when there is none.
    QVariant scalar(const QString &sql, const Params &params = Params());
    void executeScript(const QString &script);

    // ---- server helpers
    int64_t nextValue(const QString &sequence);
    void createSequence(const QString &sequence, int64_t start = 1);
    QDateTime serverNow();
    // Shifts the server clock by some seconds (tests).
    void setServerClockOffset(qint64 seconds) { m_clockOffset = seconds; }
    QString user() const;
    void setUser(const QString &user);
    void declareSessionTable(const QString &fullName, const QString &columnsDdl);

    // ---- routines
    // Runs a registered routine by full name; throws DbError when unknown.
    QVariant call(const QString &fullName, const QVariantList &args = {});
    bool hasRoutine(const QString &fullName) const;
    RoutineRegistry &routines() { return m_routines; }
    void registerRoutine(const QString &fullName, Routine routine);
    void registerFunction(const QString &fullName, int argCount, SqlFunction function);

    // Per-session values kept by the enterprise routines (current company,
    // the user's rights, ...): private to this session.
    QVariant value(const QString &key) const { return m_values.value(key); }
    void setValue(const QString &key, const QVariant &value);

private:
    void syncFunctions();
    void forgetPreparedStatements();

    std::unique_ptr<backend::Connection> m_connection;
    bool m_inTransaction = false;
    qint64 m_clockOffset = 0;
    QString m_user;
    RoutineRegistry m_routines;
    int m_globalRevision = -1;
    int m_ownRevision = -1;
    int m_savepoints = 0;
    QHash<QString, QVariant> m_values;
    // Declared after the connection: freed before it.
    QHash<QString, std::shared_ptr<backend::Statement>> m_cachedStatements;
    std::unordered_map<QString, std::unique_ptr<backend::Statement>> m_spareStatements; // see reuse
};

} // namespace kolva::db

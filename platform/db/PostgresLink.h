#pragma once
// The PostgreSQL engine's connection handle (internal to the engine): the
// round trips to the server, the savepoint that guards each statement inside
// a transaction, and the statements prepared on the server.
#include "platform/db/DbError.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kolva::db::backend::pg {

struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class Link;

// A statement that reads its rows a block at a time through a cursor.
class CursorReader {
public:
    virtual ~CursorReader() = default;
    // Reads every row the cursor has left into memory and closes it.
    virtual void readRest() = 0;
};

// A statement prepared on the server, shared by the statements of the same
// text and parameter types: the server parses and plans it once per
// connection. Freed on the server when nothing uses it any more.
struct Prepared {
    Prepared(Link *l, QByteArray n) : link(l), name(std::move(n)) {}
    ~Prepared();
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    Link *link;
    QByteArray name;
    Result description;
};

// The libpq connection, shared by the connection and its statements.
//
// Cursors: a long list reads its rows a block at a time through a cursor,
// which lives in a transaction. Outside a transaction of the program the
// link opens one for reading only ("reading"), committed as soon as its last
// cursor closes, and not seen by the program (inTransaction stays false).
// Whatever could end the transaction a cursor lives in, or change what it
// reads, settles the cursors first: each reads its remaining rows into
// memory, so a list holds what the database held when it was opened.
class Link {
public:
    explicit Link(PGconn *conn) : m_conn(conn) {}
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    PGconn *conn() const { return m_conn; }
    // Whether a transaction of the program is open (not the link's own for
    // reading).
    bool inTransaction() const { return serverInTransaction() && !m_reading; }
    // Whether the only transaction open is the link's own for reading.
    bool reading() const { return m_reading; }

    // A libpq call that sends one command without waiting for its result
    // (PQsendQueryPrepared, PQsendPrepare, ...).
    using Send = std::function<int(PGconn *)>;
    // Sends the commands in one round trip and returns their results, in
    // order. Inside a transaction they run under a savepoint of their own
    // (sent in the same round trip), so that a failure undoes only them and
    // the transaction goes on. Throws DbError(what) on failure.
    // `opensCursor`: the commands declare a cursor, so outside a transaction
    // the link's own for reading is begun in the same round trip.
    std::vector<Result> run(const std::vector<Send> &commands, const QString &what, const QString &sql,
                            bool opensCursor = false);
    Result run(const Send &command, const QString &what, const QString &sql);
    // Runs statements without parameters (the simple protocol; several may
    // be separated by ';'), guarded as run: the last statement's result.
    Result exec(const QString &sql, const QString &what = QStringLiteral("Erro ao executar o comando SQL"));
    // Runs a statement without the guard (transaction control, the guard's own).
    void control(const QString &sql);

    QByteArray newStatementName() { return "kolva_" + QByteArray::number(++m_statements); }
    // A prepared statement no longer used; freed on the server in batches.
    void release(const QByteArray &name)
    {
        if (!m_closing)
            m_unused.push_back(name);
    }
    void freeUnused();

    // The prepared statement of a text and its parameter types, if any.
    std::shared_ptr<Prepared> prepared(const QString &key) const { return m_prepared.value(key); }
    void remember(const QString &key, std::shared_ptr<Prepared> prepared)
    {
        if (m_prepared.size() >= 500)
            m_prepared.clear();
        m_prepared.insert(key, std::move(prepared));
    }
    // After a change of tables: statements are prepared again.
    void forgetPrepared() { m_prepared.clear(); }

    QByteArray newCursorName() { return "kolva_cursor_" + QByteArray::number(++m_cursorNames); }
    // A reader's cursor is open (declared by a run with opensCursor).
    void cursorOpened(CursorReader *reader) { m_cursors.push_back(reader); }
    // A reader's cursor is done: closed on the server unless it failed (a
    // failed cursor goes with its transaction); the last one closed ends
    // the link's transaction for reading.
    void cursorClosed(CursorReader *reader, const QByteArray &name, bool close);
    // Reads every open cursor to its end (see above).
    void settle();

    // A count that moves with every command of this connection that may
    // have changed what it reads: writes, rollbacks, scripts.
    qint64 changes() const { return m_changes; }
    void noteChange() { ++m_changes; }

private:
    // Sends the commands as one pipeline and reads a result for each; a
    // command whose result never came (the connection was lost) has none.
    std::vector<Result> pipeline(const std::vector<Send> &commands);
    // The results of a round trip: the first failure raised after what the
    // commands did is undone, by the savepoint sent at `savepointAt` (-1:
    // none) or, when `began` (the round trip began the transaction), by
    // rolling that back.
    void check(const std::vector<Result> &results, int savepointAt, bool began, const QString &what,
               const QString &sql);
    bool serverInTransaction() const;

    PGconn *m_conn;
    bool m_closing = false;
    QHash<QString, std::shared_ptr<Prepared>> m_prepared;
    qint64 m_statements = 0;
    std::vector<QByteArray> m_unused;
    qint64 m_changes = 0;
    std::vector<CursorReader *> m_cursors;
    qint64 m_cursorNames = 0;
    bool m_reading = false; // the open transaction is the link's own for reading
};

} // namespace kolva::db::backend::pg

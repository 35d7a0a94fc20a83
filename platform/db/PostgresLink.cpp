/*
 * Sends commands to the server and keeps a failed one from spoiling the program's transaction.
 * Commands go either as a pipeline (run) or as one text (exec), wrapped in a savepoint when a
 * transaction is open; check then finds the first failure, undoes it and throws. Cursors opened
 * outside a transaction live in one the link begins itself, flagged by m_reading and committed
 * when the last cursor closes. That flag and the cursor list must change together.
 */
#include "platform/db/PostgresLink.h"

#include "platform/db/PendingReads.h"
#include "platform/db/PostgresErrors.h"

namespace kolva::db::backend::pg {
namespace {

const char *const Savepoint = "SAVEPOINT kolva_statement";
const char *const Release = "RELEASE SAVEPOINT kolva_statement";

// Pipeline mode does not accept PQsendQuery, so even commands without parameters go this way, one
// command per call.
int sendText(PGconn *conn, const char *sql)
{
    return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

bool succeeded(const PGresult *r)
{
    const ExecStatusType status = PQresultStatus(r);
    return r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY);
}

} // namespace

Prepared::~Prepared() { link->release(name); }

Link::~Link()
{
    // Set before the clearing, which destroys Prepared objects that call release. Nothing needs
    // queuing, as the server frees them with the session.
    m_closing = true;
    m_prepared.clear();
    PQfinish(m_conn);
}

bool Link::serverInTransaction() const
{
    const PGTransactionStatusType s = PQtransactionStatus(m_conn);
    // A failed transaction still counts as open until it is rolled back.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

void Link::control(const QString &sql)
{
    noteChange();
    Result r(PQexec(m_conn, sql.toUtf8().constData()));
    if (!succeeded(r.get()))
        throw statementError(QStringLiteral("Erro ao executar o comando SQL"), sql, r.get(), m_conn);
}

std::vector<Result> Link::pipeline(const std::vector<Send> &commands)
{
    // One empty slot per command: those never sent or answered stay null, which check treats as
    // failures.
    std::vector<Result> results(commands.size());
    if (PQenterPipelineMode(m_conn) != 1)
        return results;
    size_t sent = 0;
    while (sent < commands.size() && commands[sent](m_conn) == 1)
        ++sent;
    if (PQpipelineSync(m_conn) == 1) {
        // Each command's result is followed by a null; the sync comes last.
        for (size_t i = 0; i < sent; ++i) {
            PGresult *r = PQgetResult(m_conn);
            if (!r)
                break; // the connection is gone
            results[i].reset(r);
            while (PGresult *extra = PQgetResult(m_conn))
                PQclear(extra);
        }
        // Reading through the sync is required before pipeline mode can be left.
        while (PGresult *r = PQgetResult(m_conn)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
    }
    PQexitPipelineMode(m_conn);
    return results;
}

void Link::check(const std::vector<Result> &results, int savepointAt, bool began, const QString &what,
                 const QString &sql)
{
    for (size_t i = 0; i < results.size(); ++i) {
        const PGresult *r = results[i].get();
        if (succeeded(r))
            continue;
        // Built before the undo, whose commands overwrite the connection's error message.
        DbError error = statementError(what, sql, r, m_conn);
        try {
            if (began) {
                if (serverInTransaction())
                    control(QStringLiteral("ROLLBACK"));
            } else if (savepointAt >= 0 && int(i) > savepointAt) {
                // Rolling back to a savepoint leaves it in place, so it is released too. If the
                // savepoint itself failed, there is nothing to return to.
                control(QStringLiteral("ROLLBACK TO SAVEPOINT kolva_statement; RELEASE SAVEPOINT kolva_statement"));
            }
        } catch (const DbError &) {
            // the connection is gone: the first failure says so
        }
        throw error;
    }
}

std::vector<Result> Link::run(const std::vector<Send> &commands, const QString &what, const QString &sql,
                              bool opensCursor)
{
    const bool begins = opensCursor && !serverInTransaction();
    const bool guarded = begins || serverInTransaction();
    std::vector<Send> all;
    all.reserve(commands.size() + 3);
    if (begins)
        all.push_back([](PGconn *c) { return sendText(c, "BEGIN"); });
    const int savepointAt = guarded ? int(all.size()) : -1;
    if (guarded)
        all.push_back([](PGconn *c) { return sendText(c, Savepoint); });
    all.insert(all.end(), commands.begin(), commands.end());
    if (guarded)
        all.push_back([](PGconn *c) { return sendText(c, Release); });
    std::vector<Result> results = pipeline(all);
    check(results, savepointAt, begins, what, sql);
    // Set only once check has passed; a failed start was rolled back.
    if (begins)
        m_reading = true;
    if (guarded)
        results.pop_back();
    // With BEGIN, SAVEPOINT, one command and RELEASE, savepointAt is 1: the release is popped, two
    // results are erased and the command's own remains. Unguarded, -1 erases none.
    results.erase(results.begin(), results.begin() + (savepointAt + 1));
    return results;
}

Result Link::run(const Send &command, const QString &what, const QString &sql)
{
    return std::move(run(std::vector<Send>{command}, what, sql).front());
}

Result Link::exec(const QString &sql, const QString &what)
{
    noteChange();
    const bool guarded = serverInTransaction();
    QByteArray text = sql.toUtf8();
    // The line break before the semicolon ends a trailing "--" comment, which would otherwise
    // swallow the release. For "A; B" four results come back and B's, the third, is returned.
    if (guarded)
        text = QByteArray(Savepoint) + ";\n" + text + "\n;" + Release;
    std::vector<Result> results;
    if (PQsendQuery(m_conn, text.constData()) == 1) {
        while (PGresult *r = PQgetResult(m_conn))
            results.emplace_back(r);
    }
    if (results.empty())
        results.emplace_back(); // nothing came back: the connection is gone
    check(results, guarded ? 0 : -1, false, what, sql);
    // Not the savepoint's release, but the last statement's own.
    return std::move(results[guarded && results.size() > 1 ? results.size() - 2 : results.size() - 1]);
}

void Link::cursorClosed(CursorReader *reader, const QByteArray &name, bool close)
{
    // Removed before anything is sent, so settle's loop advances even if closing fails.
    std::erase(m_cursors, reader);
    const bool last = m_reading && m_cursors.empty();
    if (last) {
        // The link's own transaction: nothing in it to keep.
        m_reading = false;
        // After a failed cursor, COMMIT makes the server roll back, which ends the transaction
        // just as well.
        control(QString::fromUtf8(close ? "CLOSE " + name + "; COMMIT" : QByteArray("COMMIT")));
    } else if (close) {
        exec(QString::fromUtf8("CLOSE " + name));
    }
}

void Link::settle()
{
    // The layer's unfinished reads first (they read on from their
    // statements), then any cursor left.
    if (PendingReads::any())
        PendingReads::drainAll();
    while (!m_cursors.empty())
        m_cursors.back()->readRest(); // each leaves the list
}

void Link::freeUnused()
{
    // In a failed transaction the server would refuse DEALLOCATE, so the names wait.
    if (m_unused.size() < 32 || PQtransactionStatus(m_conn) == PQTRANS_INERROR)
        return;
    QByteArray sql;
    for (const QByteArray &name : m_unused)
        sql += "DEALLOCATE " + name + ";";
    m_unused.clear();
    exec(QString::fromUtf8(sql));
}

} // namespace kolva::db::backend::pg

/*
 * Runs SQL, transactions and C++ routines over one backend connection. Both prepare and
 * cachedStatement first pass newly registered functions to the connection, then use a kept
 * statement or prepare a new one; execute and scalar go through prepare. Scripts and session table
 * declarations empty both statement stores before they run. Transactions begun by startTransaction
 * are tracked in m_inTransaction, while atomically also asks the connection, so nested calls find
 * a transaction that an outer atomically began.
 */
#include "platform/db/Session.h"

#include "platform/db/DbError.h"

namespace kolva::db {

RoutineRegistry &RoutineRegistry::global()
{
    static RoutineRegistry registry;
    return registry;
}

// Names are trimmed and upper-cased into one key, so adding a routine under a known name replaces
// the earlier one.
void RoutineRegistry::addRoutine(const QString &fullName, Routine routine)
{
    m_routines.insert(fullName.trimmed().toUpper(), std::move(routine));
}

// The pointer leads into the hash, so it must not be kept across a later addRoutine.
const Routine *RoutineRegistry::routine(const QString &fullName) const
{
    const auto it = m_routines.constFind(fullName.trimmed().toUpper());
    return it == m_routines.cend() ? nullptr : &it.value();
}

void RoutineRegistry::addFunction(const QString &fullName, int argCount, SqlFunction function)
{
    const QString sqlName = flattenedName(fullName);
    // Name and argument count together identify a function: the same pair replaces the entry,
    // another count adds an overload. Both paths raise the revision, which is how syncFunctions
    // learns that the connection is behind.
    for (auto &f : m_functions) {
        if (f.sqlName == sqlName && f.argCount == argCount) {
            f.function = std::move(function);
            ++m_revision;
            return;
        }
    }
    m_functions.push_back({sqlName, argCount, std::move(function)});
    ++m_revision;
}

QString RoutineRegistry::flattenedName(const QString &fullName)
{
    QString name = fullName.trimmed().toUpper();
    name.replace(u'.', u'_');
    return name;
}

Session::Session(std::unique_ptr<backend::Connection> connection) : m_connection(std::move(connection))
{
    if (!m_connection)
        throw DbError(QStringLiteral("Sessão sem conexão"));
    syncFunctions();
}

Session::~Session()
{
    // A destructor must not throw, so a failed rollback is swallowed. The connection is asked
    // rather than m_inTransaction, which does not cover transactions begun by atomically.
    try {
        if (m_connection->inTransaction())
            m_connection->rollback();
    } catch (...) {
    }
}

std::shared_ptr<Session> Session::open(const backend::ConnectOptions &options)
{
    return std::make_shared<Session>(backend::backendFor(options.location).connect(options));
}

void Session::startTransaction()
{
    if (m_inTransaction)
        throw DbError(QStringLiteral("Já existe uma transação aberta nesta sessão"));
    // The flag follows a successful beginWrite; if that throws, the session still counts as
    // outside a transaction.
    m_connection->beginWrite();
    m_inTransaction = true;
}

void Session::commit()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("Não há transação aberta para confirmar"));
    // If the commit throws, the flag stays true and the caller can still call rollback.
    m_connection->commit();
    m_inTransaction = false;
}

void Session::rollback()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("Não há transação aberta para desfazer"));
    m_inTransaction = false;
    m_connection->rollback();
}

void Session::commitRetaining()
{
    if (!m_inTransaction)
        return; // every statement has committed on its own already
    m_connection->commit();
    try {
        m_connection->beginWrite();
    } catch (...) {
        // The commit went through but no new transaction began, so the flag must drop, or later
        // writes would be taken for part of a transaction.
        m_inTransaction = false;
        throw;
    }
}

void Session::atomically(const std::function<void()> &fn)
{
    // A transaction of its own, unless one is open: the session's, or that of
    // an enclosing atomically call.
    if (!m_inTransaction && !m_connection->inTransaction()) {
        // m_inTransaction stays false for this transaction, so fn cannot end it through commit or
        // rollback, which would throw.
        m_connection->beginWrite();
        try {
            fn();
        } catch (...) {
            // A failing rollback must not replace the exception from fn, which is the one the
            // caller needs.
            try { m_connection->rollback(); } catch (...) {}
            throw;
        }
        // A routine that committed in the middle leaves no transaction here.
        if (m_connection->inTransaction())
            m_connection->commit();
        return;
    }
    // The counter keeps nested names apart: after startTransaction, an atomically call uses
    // kolva_sp1 and another inside it kolva_sp2.
    const QString name = QStringLiteral("kolva_sp%1").arg(++m_savepoints);
    m_connection->savepoint(name);
    try {
        fn();
    } catch (...) {
        // A commit in between has dropped the savepoint: nothing left to undo.
        try {
            m_connection->rollbackToSavepoint(name);
            // Rolling back to a savepoint undoes the writes but leaves the savepoint itself in
            // place, hence the release.
            m_connection->releaseSavepoint(name);
        } catch (...) {
        }
        --m_savepoints;
        throw;
    }
    try {
        m_connection->releaseSavepoint(name);
    } catch (...) {
    }
    --m_savepoints;
}

void Session::syncFunctions()
{
    // Registry revisions start at 0 and the session's marks at -1, so the first call always
    // compares unequal and registers what is there. Later calls cost two comparisons until a
    // registry changes.
    const RoutineRegistry &global = RoutineRegistry::global();
    if (global.revision() != m_globalRevision) {
        for (const auto &f : global.functions()) {
            // The lambda holds its own copy of the function, so it stays valid when the registry
            // replaces the entry or its vector grows.
            SqlFunction fn = f.function;
            m_connection->registerFunction(f.sqlName, f.argCount,
                                           [this, fn](const QVariantList &args) { return fn(*this, args); });
        }
        m_globalRevision = global.revision();
        m_ownRevision = -1; // own functions win over global ones of the same name
    }
    if (m_routines.revision() != m_ownRevision) {
        for (const auto &f : m_routines.functions()) {
            SqlFunction fn = f.function;
            m_connection->registerFunction(f.sqlName, f.argCount,
                                           [this, fn](const QVariantList &args) { return fn(*this, args); });
        }
        m_ownRevision = m_routines.revision();
    }
}

std::unique_ptr<backend::Statement> Session::prepare(const QString &sql)
{
    syncFunctions();
    const auto spare = m_spareStatements.find(sql);
    if (spare != m_spareStatements.end()) {
        // Moved out of the store, so two users of the same text never share a statement: the
        // second finds no spare and prepares its own.
        std::unique_ptr<backend::Statement> statement = std::move(spare->second);
        m_spareStatements.erase(spare);
        return statement;
    }
    return m_connection->prepare(sql);
}

void Session::reuse(const QString &sql, std::unique_ptr<backend::Statement> statement)
{
    constexpr size_t MostSpare = 64; // texts built at run time could come without end
    if (!statement)
        return;
    try {
        statement->reset();
    } catch (const std::exception &) {
        return; // a statement that cannot be reset is dropped
    }
    if (m_spareStatements.size() >= MostSpare)
        m_spareStatements.clear();
    // One spare is kept per text; if two users give back the same text, the later statement
    // replaces and frees the earlier.
    m_spareStatements[sql] = std::move(statement);
}

backend::Statement &Session::cachedStatement(const QString &sql)
{
    syncFunctions();
    auto it = m_cachedStatements.find(sql);
    if (it == m_cachedStatements.end())
        it = m_cachedStatements.insert(sql, std::shared_ptr<backend::Statement>(m_connection->prepare(sql)));
    // The reset covers a previous caller that stopped partway. The returned reference stays valid
    // when the hash grows, because the statement lives behind a shared_ptr.
    it.value()->reset();
    return *it.value();
}

int64_t Session::execute(const QString &sql, const Params &params)
{
    auto st = prepare(sql);
    params.bindAll(*st);
    // Stepped until no row is left, so a statement that returns rows also runs to its end before
    // the count is read; the rows are discarded.
    while (st->step()) {
    }
    return st->rowsAffected();
}

QVariant Session::scalar(const QString &sql, const Params &params)
{
    auto st = prepare(sql);
    params.bindAll(*st);
    if (!st->step())
        return QVariant();
    QVariant v;
    // The conversion follows the kind reported for this value. A null leaves v invalid, so callers
    // cannot tell a null column from an empty result.
    switch (st->columnKind(0)) {
    case backend::ValueKind::Integer: v = qlonglong(st->columnInteger(0)); break;
    case backend::ValueKind::Real: v = st->columnDouble(0); break;
    case backend::ValueKind::Text: v = st->columnText(0); break;
    case backend::ValueKind::Blob: v = st->columnBlob(0); break;
    case backend::ValueKind::Null: break;
    }
    st->reset();
    return v;
}

void Session::forgetPreparedStatements()
{
    // A statement is prepared against the names the session had then: once a
    // session table is declared, the same text names the session's own table.
    m_spareStatements.clear();
    m_cachedStatements.clear();
}

void Session::executeScript(const QString &script)
{
    // A script may declare session tables.
    forgetPreparedStatements();
    syncFunctions();
    m_connection->executeScript(script);
}

int64_t Session::nextValue(const QString &sequence) { return m_connection->nextValue(sequence); }

void Session::createSequence(const QString &sequence, int64_t start) { m_connection->createSequence(sequence, start); }

QDateTime Session::serverNow() { return m_connection->serverNow().addSecs(m_clockOffset); }

void Session::setUser(const QString &user)
{
    m_user = user;
    m_connection->setSessionValue(QStringLiteral("KOLVA.USUARIO"), user.trimmed().toUpper());
}

void Session::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    m_connection->setSessionValue(key, value);
}

QString Session::user() const { return m_user.isEmpty() ? m_connection->user() : m_user.toUpper(); }

void Session::declareSessionTable(const QString &fullName, const QString &columnsDdl)
{
    forgetPreparedStatements();
    m_connection->declareSessionTable(fullName, columnsDdl);
}

void Session::atomicallyRetrying(const std::function<void()> &fn)
{
    constexpr int kTentativas = 3;
    // Settled before the first attempt: only a transaction begun by atomically itself is undone
    // whole, so only then can fn start over.
    const bool propria = !m_inTransaction && !m_connection->inTransaction();
    for (int tentativa = 1;; ++tentativa) {
        try {
            atomically(fn);
            return;
        } catch (const DbError &e) {
            // Conflicts on attempts 1 and 2 go round again; a conflict on attempt 3, or a DbError
            // of another sort, goes to the caller.
            if (!propria || !e.conflict() || tentativa == kTentativas)
                throw;
        }
    }
}

QVariant Session::call(const QString &fullName, const QVariantList &args)
{
    // The session's own routine hides a global one of the same name.
    const Routine *r = m_routines.routine(fullName);
    if (!r)
        r = RoutineRegistry::global().routine(fullName);
    if (!r)
        throw DbError(QStringLiteral("Rotina não encontrada: ") + fullName.trimmed());
    // Copy: the routine may register others while it runs.
    const Routine routine = *r;
    return routine(*this, args);
}

bool Session::hasRoutine(const QString &fullName) const
{
    return m_routines.routine(fullName) || RoutineRegistry::global().routine(fullName);
}

void Session::registerRoutine(const QString &fullName, Routine routine)
{
    // No sync is needed here: routines are looked up by call in C++, and the connection is not
    // told of them.
    m_routines.addRoutine(fullName, std::move(routine));
}

void Session::registerFunction(const QString &fullName, int argCount, SqlFunction function)
{
    m_routines.addFunction(fullName, argCount, std::move(function));
    syncFunctions();
}

} // namespace kolva::db

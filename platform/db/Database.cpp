/*
 * Keeps the two session sources, Database and Connection, each holding its session in a shared
 * pointer that is empty while disconnected. Opening reads location and user from the "NAME=value"
 * parameters and passes them to connectWith, which fills the pointer and runs the hook. Parameters
 * are read only at that moment, so they must be set before open().
 */
#include "platform/db/Database.h"

#include "platform/db/DbError.h"

namespace kolva::db {
namespace {
// Holds plain pointers and owns nothing: the Database constructor adds itself and the destructor
// takes itself out. Being a function-local static, the list exists by the first registration, even
// one made during static initialization.
std::vector<Database *> &registry()
{
    static std::vector<Database *> list;
    return list;
}

// Opens the session, then runs the after-connect hook; a failing hook undoes
// the connect and goes to the caller.
template <class Owner>
void connectWith(Owner &owner, std::shared_ptr<Session> &slot, const backend::ConnectOptions &options,
                 const std::function<void(Owner &)> &afterConnect)
{
    // The slot is filled before the hook runs, because the hook gets the owner and its session()
    // throws on an empty slot.
    slot = Session::open(options);
    if (!afterConnect)
        return;
    try {
        afterConnect(owner);
    } catch (...) {
        slot.reset();
        throw;
    }
}

} // namespace

QString paramValue(const QStringList &params, const QString &name)
{
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(u'=');
        // Splits at the first '=', so "USER NAME=a=b" gives "a=b"; lines without a name are
        // skipped, the first match wins, and the value keeps its blanks.
        if (eq > 0 && line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

Database::Database(const QString &databaseName) : m_name(databaseName)
{
    registry().push_back(this);
}

Database::~Database()
{
    auto &list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Database *Database::find(const QString &databaseName)
{
    for (Database *db : registry())
        if (db->m_name.compare(databaseName.trimmed(), Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void Database::attach(std::shared_ptr<Session> session)
{
    if (!session)
        throw DbError(QStringLiteral("Sessão inválida para o banco ") + m_name);
    m_session = std::move(session);
}

void Database::detach() { m_session.reset(); }

void Database::open()
{
    // An attached session counts as open too: no second connect and no hook.
    if (m_session)
        return;
    backend::ConnectOptions options;
    options.location = param(QStringLiteral("SERVER NAME"));
    options.user = param(QStringLiteral("USER NAME"));
    options.label = m_name;
    connectWith(*this, m_session, options, afterConnect);
}

// Drops this object's share only; the session lives on while someone holds a pointer from
// session().
void Database::close() { m_session.reset(); }

std::shared_ptr<Session> Database::session() const
{
    if (!m_session)
        throw DbError(QStringLiteral("Banco de dados não conectado: ") + m_name);
    return m_session;
}

void Connection::setParam(const QString &name, const QString &value)
{
    for (QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            line = name + u'=' + value;
            return;
        }
    }
    // No line had this name, so a new one goes to the end.
    m_params << name + u'=' + value;
}

void Connection::open()
{
    if (m_session)
        return;
    backend::ConnectOptions options;
    options.location = param(QStringLiteral("Database"));
    options.user = param(QStringLiteral("User_Name"));
    options.label = m_name.isEmpty() ? QStringLiteral("conexão do módulo") : m_name;
    connectWith(*this, m_session, options, afterConnect);
}

void Connection::close() { m_session.reset(); }

std::shared_ptr<Session> Connection::session() const
{
    if (!m_session)
        throw DbError(QStringLiteral("Conexão não aberta: ") + m_name);
    return m_session;
}

} // namespace kolva::db

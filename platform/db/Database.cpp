#include "platform/db/Database.h"

#include "platform/db/DbError.h"

namespace kolva::db {
namespace {
std::vector<Database *> &registry()
{
    static std::vector<Database *> list;
    return list;
}
} // namespace

QString paramValue(const QStringList &params, const QString &name)
{
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(u'=');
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
    if (m_session)
        return;
    backend::ConnectOptions options;
    options.location = param(QStringLiteral("SERVER NAME"));
    options.user = param(QStringLiteral("USER NAME"));
    auto session = Session::open(options);
    m_session = session;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            m_session.reset();
            throw;
        }
    }
}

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
    m_params << name + u'=' + value;
}

void Connection::open()
{
    if (m_session)
        return;
    backend::ConnectOptions options;
    options.location = param(QStringLiteral("Database"));
    options.user = param(QStringLiteral("User_Name"));
    m_session = Session::open(options);
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            m_session.reset();
            throw;
        }
    }
}

void Connection::close() { m_session.reset(); }

std::shared_ptr<Session> Connection::session() const
{
    if (!m_session)
        throw DbError(QStringLiteral("Conexão não aberta: ") + m_name);
    return m_session;
}

} // namespace kolva::db

#pragma once
#include "platform/db/Session.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace kolva::db {

// Whatever hands a Session to datasets: a Database or a Connection.
class SessionSource {
public:
    virtual ~SessionSource() = default;
    virtual bool connected() const = 0;
    // The session; throws DbError when not connected.
    virtual std::shared_ptr<Session> session() const = 0;
    // The field type map of datasets on this source.
    virtual TypeMap typeMap() const = 0;
};

// Reads "NAME=value" lines; the name is matched without regard to letter case.
QString paramValue(const QStringList &params, const QString &name);

// The host session's database: named (the name is matched in any letter
// case), with a parameter list replaced as a whole. It either attaches to a
// session that is already open (no connect statements run) or connects on its
// own ("SERVER NAME" is the database location, "USER NAME" the user) and
// then runs its after-connect hook.
class Database : public SessionSource {
public:
    explicit Database(const QString &databaseName = QString());
    ~Database() override;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString databaseName() const { return m_name; }
    void setDatabaseName(const QString &name) { m_name = name; }
    // The live database of that name, or nullptr.
    static Database *find(const QString &databaseName);

    QStringList params() const { return m_params; }
    void setParams(const QStringList &params) { m_params = params; }
    QString param(const QString &name) const { return paramValue(m_params, name); }

    void attach(std::shared_ptr<Session> session);
    void detach();
    void open();
    void close();
    bool connected() const override { return bool(m_session); }
    std::shared_ptr<Session> session() const override;
    TypeMap typeMap() const override { return TypeMap::Classic; }

    // Runs after a connect of its own, on the new session; a failure undoes
    // the connect and goes to the caller.
    std::function<void(Database &)> afterConnect;

private:
    QString m_name;
    QStringList m_params;
    std::shared_ptr<Session> m_session;
};

// The module's second line: a connection of its own with parameters
// ("Database" is the location, "User_Name" the user) and an after-connect hook.
class Connection : public SessionSource {
public:
    Connection() = default;
    ~Connection() override = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString connectionName() const { return m_name; }
    void setConnectionName(const QString &name) { m_name = name; }
    QStringList params() const { return m_params; }
    void setParams(const QStringList &params) { m_params = params; }
    QString param(const QString &name) const { return paramValue(m_params, name); }
    void setParam(const QString &name, const QString &value);

    void open();
    void close();
    bool connected() const override { return bool(m_session); }
    std::shared_ptr<Session> session() const override;
    TypeMap typeMap() const override { return TypeMap::Narrowed; }

    std::function<void(Connection &)> afterConnect;

private:
    QString m_name;
    QStringList m_params;
    std::shared_ptr<Session> m_session;
};

} // namespace kolva::db

#pragma once
// A fresh, empty database of either engine for one test: a temporary folder
// for SQLite, or a database of its own on the test run's private PostgreSQL
// server (scripts/pg-test-server.sh, started by CTest before the tests that
// need it), with the enterprise schemas made and dropped afterwards. Tests
// that must behave alike on both engines take the engine as their parameter:
//
//   class MyTest : public ::testing::TestWithParam<kolva::test::Engine> { ... };
//   INSTANTIATE_TEST_SUITE_P(Engines, MyTest, kolva::test::allEngines(), kolva::test::engineName);
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/SqliteBackend.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#ifndef KOLVA_TEST_PG_HOST
#define KOLVA_TEST_PG_HOST ""
#endif

namespace kolva::test {

enum class Engine { SQLite, PostgreSQL };

inline auto allEngines() { return ::testing::Values(Engine::SQLite, Engine::PostgreSQL); }

inline std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

// The engine as test names and messages show it.
inline void PrintTo(Engine engine, std::ostream *os) { *os << (engine == Engine::SQLite ? "SQLite" : "PostgreSQL"); }

// The long screen tables (every control of a screen typed and saved in
// turn) run on the server only with KOLVA_TEST_SERVER_FULL=1: each takes
// tens of thousands of round trips there. By default the server runs a
// representative one of them.
inline bool longTablesOnServer() { return qEnvironmentVariableIntValue("KOLVA_TEST_SERVER_FULL") == 1; }
#define KOLVA_LONG_TABLE_ON_SERVER_ONLY_WHEN_ASKED(engine)                                                    \
    if ((engine) == ::kolva::test::Engine::PostgreSQL && !::kolva::test::longTablesOnServer())                 \
    GTEST_SKIP() << "long table: on the server only with KOLVA_TEST_SERVER_FULL=1"

// The socket folder of the test run's server (KOLVA_TEST_PG_HOST overrides
// the build's own).
inline QString postgresSocketDir()
{
    const QString env = qEnvironmentVariable("KOLVA_TEST_PG_HOST");
    return env.isEmpty() ? QStringLiteral(KOLVA_TEST_PG_HOST) : env;
}

// A connection URI to a database of the test server.
inline QString postgresUri(const QString &database)
{
    return QStringLiteral("postgresql:///%1?host=%2").arg(database, postgresSocketDir());
}

// The server's superuser, for making and dropping databases and roles.
inline std::shared_ptr<db::Session> postgresAdmin()
{
    db::backend::ConnectOptions options;
    options.location = postgresUri(QStringLiteral("postgres"));
    options.user = QStringLiteral("kolva_admin");
    options.label = QStringLiteral("test admin");
    try {
        return db::Session::open(options);
    } catch (const db::DbError &e) {
        throw db::DbError(QStringLiteral("The test PostgreSQL server is not running (scripts/pg-test-server.sh start %1/..): ")
                              .arg(postgresSocketDir()) + e.message(),
                          QString(), e.backendMessage());
    }
}

// Makes `user` a login role of the server (trusted on the private socket);
// nothing when it is one already.
inline void ensurePostgresRole(db::Session &admin, const QString &user)
{
    QString quoted = user;
    quoted.replace(u'"', QStringLiteral("\"\""));
    admin.execute(QStringLiteral("DO $$ BEGIN CREATE ROLE \"%1\" LOGIN SUPERUSER; "
                                 "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                      .arg(quoted));
}

class EngineDatabase {
public:
    // `copyOf`: on the server, the database is a copy of that one (made with
    // CREATE DATABASE ... TEMPLATE) instead of bare schemas. `unicodeCase`:
    // on the server, a database whose character type knows the case of every
    // letter (C.UTF-8: UPPER('são') is 'SÃO'), as a plant office's server in
    // a Brazilian locale has it; the test server's own default, the C
    // locale, upper-cases only ASCII letters. Texts sort by their bytes in
    // both, as on the embedded engine.
    explicit EngineDatabase(Engine engine, const QString &copyOf = QString(), bool unicodeCase = false)
        : m_engine(engine)
    {
        if (engine == Engine::SQLite) {
            if (!m_dir.isValid())
                throw db::DbError(QStringLiteral("no temporary folder"));
            m_location = m_dir.path();
            return;
        }
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("kolva_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        m_admin = postgresAdmin();
        m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        m_location = postgresUri(m_name);
        if (!copyOf.isEmpty()) {
            m_admin->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, copyOf));
            return;
        }
        m_admin->execute(unicodeCase ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LC_COLLATE 'C' "
                                                      "LC_CTYPE 'C.UTF-8'")
                                           .arg(m_name)
                                     : QStringLiteral("CREATE DATABASE %1").arg(m_name));
        auto owner = open(QStringLiteral("kolva_admin"));
        QString ddl;
        for (const QString &schema : db::backend::SqliteBackend::schemaNames())
            ddl += QStringLiteral("CREATE SCHEMA %1;\n").arg(schema);
        owner->executeScript(ddl);
    }

    ~EngineDatabase()
    {
        if (m_admin) {
            try {
                m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
            } catch (...) {
            }
        }
    }

    EngineDatabase(const EngineDatabase &) = delete;
    EngineDatabase &operator=(const EngineDatabase &) = delete;

    Engine engine() const { return m_engine; }
    QString location() const { return m_location; }

    // A session as `user`; on the server the user is a login role of its own
    // (made on first use; trusted on the private socket).
    std::shared_ptr<db::Session> open(const QString &user = QStringLiteral("tester"), const QString &password = QString())
    {
        if (m_engine == Engine::PostgreSQL && user != QLatin1String("kolva_admin"))
            ensureRole(user);
        db::backend::ConnectOptions options;
        options.location = m_location;
        options.user = user;
        options.password = password;
        options.busyTimeoutMs = 2000;
        return db::Session::open(options);
    }

    void ensureRole(const QString &user) { ensurePostgresRole(*m_admin, user); }

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_location;
    QString m_name;
    std::shared_ptr<db::Session> m_admin;
};

} // namespace kolva::test

// A fixture run once per engine (its engine() virtual): the test's parameter
// is the engine.
template <class Fixture>
class OnEngines : public Fixture, public ::testing::WithParamInterface<kolva::test::Engine> {
protected:
    kolva::test::Engine engine() const override { return this->GetParam(); }
};

#define KOLVA_SCREENS_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, kolva::test::allEngines(), kolva::test::engineName)

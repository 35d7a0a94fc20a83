#pragma once
// A fresh database with the demo data for one test, on either engine: in a
// temporary folder on SQLite (a copy of the run's demo database of that
// engine, tests/support/DemoFolder.h); on the test run's server a copy of a demo
// database made once per run (CREATE DATABASE ... TEMPLATE takes a fraction of
// the time the scripts take). Screen tests that must behave alike on both
// engines take the engine as their parameter (tests/support/EngineDatabase.h).
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/DigestoBanco.h"
#include "tests/support/EngineDatabase.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>

namespace kolva::test {

// The name of the run's demo database on the server, made on first use: the
// first test process to ask makes it, under an advisory lock the others wait
// on. Named after the files it is made from, so a database of other scripts
// is never copied.
inline QString demoTemplate()
{
    static QString name;
    if (!name.isEmpty())
        return name;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(enterprise::sourceDigest());
    hash.addData(enterprise::serverFunctionsScript().toUtf8());
    const QString candidate = QStringLiteral("kolva_demo_") + QString::fromLatin1(hash.result().toHex().left(16));

    auto admin = postgresAdmin();
    admin->scalar(QStringLiteral("SELECT pg_advisory_lock(54054)"));
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'").arg(candidate);
    if (admin->scalar(exists).toInt() == 0) {
        admin->execute(QStringLiteral("CREATE DATABASE %1").arg(candidate));
        try {
            ensurePostgresRole(*admin, QStringLiteral("KOLVA"));
            enterprise::createDatabase(postgresUri(candidate));
            // A copy is refused while any session is on the original: wait
            // for the one that made it to be gone from the server.
            const QString sessions = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = '%1'").arg(candidate);
            QElapsedTimer waited;
            waited.start();
            while (admin->scalar(sessions).toInt() > 0 && waited.elapsed() < 10000)
                QThread::msleep(10);
        } catch (...) {
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(candidate));
            throw;
        }
    }
    admin->scalar(QStringLiteral("SELECT pg_advisory_unlock(54054)"));
    name = candidate;
    return name;
}

// On the server: every table's rows, each with the transaction that last wrote
// it (a row written again with the same values is a new version with another
// one), and every sequence's position, by name. What a person only opened and
// left must leave all of it as it was.
inline QMap<QString, QByteArray> digestoServidor(db::Session &session)
{
    QMap<QString, QByteArray> out;
    const QStringList relacoes =
        session
            .scalar(QStringLiteral("SELECT string_agg(c.relkind || format('%I.%I', n.nspname, c.relname), ',' "
                                   "                  ORDER BY n.nspname, c.relname)"
                                   "  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                   " WHERE c.relkind IN ('r', 'S') AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
                                   "   AND n.nspname NOT LIKE 'pg\\_%'"))
            .toString()
            .split(u',', Qt::SkipEmptyParts);
    for (const QString &relacao : relacoes) {
        const QString nome = relacao.mid(1);
        const QString sql =
            relacao.startsWith(u'S')
                ? QStringLiteral("SELECT CAST(last_value AS TEXT) || '/' || CAST(is_called AS TEXT) FROM %1").arg(nome)
                : QStringLiteral("SELECT COALESCE(md5(string_agg(CAST(t.xmin AS TEXT) || '|' || CAST(t AS TEXT), ','"
                                 "                                ORDER BY t.ctid)), '') FROM %1 t")
                      .arg(nome);
        out.insert(nome, session.scalar(sql).toString().toLatin1());
    }
    return out;
}

class DemoDatabase {
public:
    // `folder`: on SQLite, where the database is made (a temporary folder of
    // its own when empty).
    explicit DemoDatabase(Engine engine, const QString &folder = QString())
        : m_db(engine, engine == Engine::PostgreSQL ? demoTemplate() : QString()),
          m_location(engine == Engine::SQLite && !folder.isEmpty() ? folder : m_db.location())
    {
        if (engine == Engine::SQLite) {
            m_session = createDemoDatabase(m_location);
        } else {
            m_db.ensureRole(QStringLiteral("KOLVA"));
            m_session = enterprise::openSession(m_location);
        }
    }

    Engine engine() const { return m_db.engine(); }
    // The folder or the connection URI, as a host's --db takes it.
    QString location() const { return m_location; }
    // The session as KOLVA the database was made (or copied) with.
    std::shared_ptr<db::Session> session() const { return m_session; }
    // Another session, as `user` (on the server a login role of its own).
    std::shared_ptr<db::Session> open(const QString &user = QStringLiteral("KOLVA"))
    {
        ensureUser(user);
        return enterprise::openSession(location(), user);
    }
    // On the server, makes `user` a login role, as a plant office gives each
    // person one (nothing on SQLite, where any user name opens the folder).
    void ensureUser(const QString &user)
    {
        if (engine() == Engine::PostgreSQL)
            m_db.ensureRole(user);
    }
    // What the database holds, to tell whether anything was written: the
    // files' bytes on SQLite, every row's version on the server.
    QMap<QString, QByteArray> digest()
    {
        if (engine() == Engine::SQLite)
            return digestoBanco(location());
        return digestoServidor(*m_db.open(QStringLiteral("kolva_admin")));
    }

private:
    EngineDatabase m_db;
    QString m_location;
    std::shared_ptr<db::Session> m_session;
};

} // namespace kolva::test

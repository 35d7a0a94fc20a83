#pragma once
// Where a benchmark's database lives: a temporary folder of the embedded
// engine, or, with KOLVA_BENCH_SERVER set to a PostgreSQL server's URI
// ("postgresql:///postgres?host=/run/postgresql", a login that may create
// databases), a fresh database of that server, dropped at the end. The same
// benchmark thus measures both engines.
#include "platform/db/DbError.h"
#include "platform/db/Session.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kolva::bench {

class BenchDatabase {
public:
    BenchDatabase()
    {
        const QString server = qEnvironmentVariable("KOLVA_BENCH_SERVER");
        if (server.isEmpty()) {
            m_location = m_dir.path();
            return;
        }
        static int counter = 0;
        m_name = QStringLiteral("kolva_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        db::backend::ConnectOptions options;
        options.location = server;
        m_admin = db::Session::open(options);
        m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
        m_admin->execute(QStringLiteral("CREATE DATABASE %1").arg(m_name));
        static const QRegularExpression uri(QStringLiteral("^(postgres(?:ql)?://[^/?]*/)([^?]*)(.*)$"));
        const auto m = uri.match(server);
        if (!m.hasMatch())
            throw db::DbError(QStringLiteral("KOLVA_BENCH_SERVER: a postgresql:// URI is expected"));
        m_location = m.captured(1) + m_name + m.captured(3);
    }
    ~BenchDatabase()
    {
        if (m_admin) {
            try {
                m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
            } catch (...) {
            }
        }
    }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    QString location() const { return m_location; }

    // After a bulk load: the server's table statistics, which its autovacuum
    // gathers within a minute or so of such a load, so that the measure is of
    // a server in use and not of the minute after a load. The embedded engine
    // keeps none unless asked, in use as here.
    void settle(db::Session &session) const
    {
        if (m_admin)
            session.execute(QStringLiteral("ANALYZE"));
    }

private:
    QTemporaryDir m_dir;
    QString m_location;
    QString m_name;
    std::shared_ptr<db::Session> m_admin;
};

} // namespace kolva::bench

// kolva-host on a PostgreSQL server: the database is made only by init, every
// verb then runs on it, and a refused login says so.
#include "tests/support/EngineDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

struct HostRun {
    int status;
    QString out;
    QString err;
};

HostRun runHost(const QStringList &args, const QString &password = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (password.isEmpty())
        env.remove(QStringLiteral("KOLVA_DB_PASSWORD"));
    else
        env.insert(QStringLiteral("KOLVA_DB_PASSWORD"), password);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOLVA_HOST_PATH), QStringList{QStringLiteral("--batch")} + args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timeout")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The URI of the test database with a login (and a password the private
// socket does not ask for, to see it never shown).
QString uri(const EngineDatabase &db, const QString &user)
{
    QString location = db.location();
    return location.replace(QStringLiteral("postgresql:///"), QStringLiteral("postgresql://%1:segredo-uri@/").arg(user));
}

} // namespace

TEST(HostServer, InitMakesTheDatabaseOnlyWhenAskedAndTheVerbsRunOnIt)
{
    EngineDatabase db(Engine::PostgreSQL);
    const QString location = uri(db, QStringLiteral("kolva_admin"));
    QTemporaryDir out;

    const HostRun before = runHost({QStringLiteral("--db"), location, QStringLiteral("check")});
    EXPECT_EQ(before.status, 1);
    EXPECT_TRUE(before.err.contains(QStringLiteral("ainda não tem as tabelas do sistema"))) << before.err.toStdString();

    const HostRun init = runHost({QStringLiteral("--db"), location, QStringLiteral("init"), QStringLiteral("--demo")});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(QStringLiteral("dados de demonstração"))) << init.out.toStdString();

    const HostRun again = runHost({QStringLiteral("--db"), location, QStringLiteral("init")});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já contém as tabelas do sistema"))) << again.err.toStdString();

    const HostRun check = runHost({QStringLiteral("--db"), location, QStringLiteral("check")});
    ASSERT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("conectado à sessão do host")));
    EXPECT_TRUE(check.out.contains(QStringLiteral("SERVER NAME=postgresql://kolva_admin@/"))) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains(QStringLiteral("segredo-uri")));

    // A print stamps the load's lots on the server, where any session sees them.
    const HostRun print = runHost({QStringLiteral("--db"), location, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("4321"),
                                   QStringLiteral("--out"), out.filePath(QStringLiteral("c.pdf"))});
    ASSERT_EQ(print.status, 0) << print.err.toStdString();
    EXPECT_TRUE(print.out.contains(QStringLiteral("Lotes com o documento 4321: 3"))) << print.out.toStdString();
}

TEST(HostServer, AWrongPasswordIsRefusedWithAMessage)
{
    EngineDatabase db(Engine::PostgreSQL);
    QString location = db.location();
    location.replace(QStringLiteral("postgresql:///"), QStringLiteral("postgresql://kolva_senha@/"));
    const HostRun wrong = runHost({QStringLiteral("--db"), location, QStringLiteral("init")}, QStringLiteral("errada"));
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("errada")));
}

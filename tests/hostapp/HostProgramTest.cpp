// kolva-host end to end: a real process on a demo database in a temporary folder.
#include "hostapp/HostOptions.h"
#include "hostapp/HostSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;

namespace {

struct HostRun {
    int status;
    QString out;
    QString err;
};

HostRun runHost(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOLVA_HOST_PATH), args);
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timeout")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(HostProgram, CheckAttachesPrintsTheParametersMaskedAndUnloads)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVA_DB_PASSWORD"), QStringLiteral("hunter2hunter2"));
    const QString db = dir.filePath(QStringLiteral("db"));
    const HostRun first = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("--language"),
                               QStringLiteral("2"), QStringLiteral("check")}, env);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("LANGUAGE=2"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("PASSWORD=********")));
    EXPECT_FALSE(first.out.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("Idioma: 2 (Spanish)")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("conectado à sessão do host")));

    // The second run opens the database the first one created.
    const HostRun second = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}, env);
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Idioma: 1 (Portuguese)")));
}

TEST(HostProgram, BadCommandLinesEndWithAMessageAndAStatus)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    const HostRun unknownVerb = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("fly")});
    EXPECT_NE(unknownVerb.status, 0);
    EXPECT_TRUE(unknownVerb.err.contains(QStringLiteral("Verbo desconhecido: fly")));

    const HostRun badOption = runHost({QStringLiteral("--batch"), QStringLiteral("--nope")});
    EXPECT_EQ(badOption.status, 2);
    EXPECT_TRUE(badOption.err.contains(QStringLiteral("Opção desconhecida: --nope")));

    const HostRun missingModule = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("--module"),
                                       dir.filePath(QStringLiteral("none.so")), QStringLiteral("check")});
    EXPECT_NE(missingModule.status, 0);
    EXPECT_TRUE(missingModule.err.contains(QStringLiteral("Não foi possível carregar o módulo")));
}

TEST(HostOptions, MaskPasswordsHidesEveryPasswordValue)
{
    EXPECT_EQ(hostapp::maskPasswords({QStringLiteral("PASSWORD=x"), QStringLiteral("USER NAME=u"),
                                      QStringLiteral("Role Password=y"), QStringLiteral("PASSWORD=")}),
              QStringList({QStringLiteral("PASSWORD=********"), QStringLiteral("USER NAME=u"),
                           QStringLiteral("Role Password=********"), QStringLiteral("PASSWORD=")}));
}

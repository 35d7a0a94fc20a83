// A print on a database folder whose disk is full, and on one that can only
// be read (a read-only bind mount): each run inside a user and mount
// namespace of its own (no root needed). The clerk reads what happened to
// which folder and what to do, in Portuguese; nothing is stamped.
#include "enterprise/Enterprise.h"
#include "platform/db/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ShellRun {
    int status = -1;
    QString out, err;
};

// Runs `script` under "unshare -rm sh -c", with its arguments.
ShellRun inNamespace(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("unshare"),
            QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh")}
                + args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString lotStamps(const QString &db)
{
    auto session = kolva::enterprise::openSession(db);
    return session
        ->scalar(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(CAST(NUMERO_DOCUMENTO AS INTEGER), 0), ' ') "
                                "FROM (SELECT * FROM KOLVA_PCP.LOTE_ENTRADA ORDER BY ID_LOTE_ENTRADA)"))
        .toString();
}

QStringList printArgs(const QString &db, const QString &out)
{
    return {QStringLiteral(KOLVA_HOST_EXE), QStringLiteral("--batch"), QStringLiteral("--db"), db,
            QStringLiteral("print"), QStringLiteral("ex_impressao_certificado_sanitario_pevrio"),
            QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("8765"),
            QStringLiteral("--out"), out};
}

class HostDatabaseDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("db"));
        QProcess make;
        make.start(QStringLiteral(KOLVA_HOST_EXE), {QStringLiteral("--batch"), QStringLiteral("--db"), db,
                                                    QStringLiteral("check")});
        ASSERT_TRUE(make.waitForFinished(120000));
        ASSERT_EQ(make.exitCode(), 0);
        before = lotStamps(db);
    }
    QTemporaryDir dir;
    QString db, before;
};

} // namespace

TEST_F(HostDatabaseDisk, APrintOnAFullDiskSaysSoNamingTheFolder)
{
    const QString point = dir.filePath(QStringLiteral("disco"));
    const QString after = dir.filePath(QStringLiteral("depois"));
    ASSERT_TRUE(QDir().mkpath(point));
    // The copy on a small disk filled to the last byte; the print's PDF
    // goes elsewhere. The folder is copied back once the disk is freed.
    const ShellRun run = inNamespace(
        QStringLiteral("mount -t tmpfs -o size=4m tmpfs \"$1\" || exit 9\n"
                       "cp -a \"$2\" \"$1/db\" || exit 9\n"
                       "dd if=/dev/zero of=\"$1/cheio\" bs=4096 2>/dev/null\n"
                       "dd if=/dev/zero of=\"$1/cheio2\" bs=1 2>/dev/null\n"
                       "disk=\"$1\"; after=\"$3\"; shift 3\n"
                       "\"$@\"; status=$?\n"
                       "rm -f \"$disk/cheio\" \"$disk/cheio2\"\n"
                       "cp -a \"$disk/db\" \"$after\" || exit 9\n"
                       "exit $status\n"),
        QStringList{point, db, after} + printArgs(point + QStringLiteral("/db"), dir.filePath(QStringLiteral("c.pdf"))));
    ASSERT_NE(run.status, 9) << run.err.toStdString();
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // The sentence first; the engine's own text may follow it as details.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("kolva-host: Não foi possível gravar no banco de dados em \"%1/db\": "
                                                  "não há espaço livre no disco. Libere espaço nesse disco e tente de "
                                                  "novo; a operação não foi concluída.")
                                       .arg(point)))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.pdf"))));
    EXPECT_EQ(lotStamps(after), before);
}

TEST_F(HostDatabaseDisk, APrintOnAReadOnlyFolderSaysSoNamingIt)
{
    const QString ro = dir.filePath(QStringLiteral("somente-leitura"));
    ASSERT_TRUE(QDir().mkpath(ro));
    const ShellRun run = inNamespace(QStringLiteral("mount --bind \"$2\" \"$1\" && mount -o remount,ro,bind \"$1\" || exit 9\n"
                                               "shift 2\n"
                                               "exec \"$@\"\n"),
                                QStringList{ro, db} + printArgs(ro, dir.filePath(QStringLiteral("c.pdf"))));
    ASSERT_NE(run.status, 9) << run.err.toStdString();
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // The sentence first (naming what cannot be written and what to do);
    // the engine's own text may follow it as details.
    const QString sentence = run.err.section(QStringLiteral("concluída."), 0, 0);
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("kolva-host: Não foi possível gravar no banco de dados em \"%1\": ")
                                        .arg(ro)))
        << run.err.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("só pode ser lido"))) << run.err.toStdString();
    EXPECT_TRUE(sentence.contains(QStringLiteral("permissão de gravação"))) << run.err.toStdString();
    EXPECT_FALSE(sentence.contains(QStringLiteral("readonly"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.pdf"))));
    EXPECT_EQ(lotStamps(db), before);
}

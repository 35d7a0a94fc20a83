// The batch's PDF written as the batch is read: a run killed (kill -9) half-way
// leaves no file under the PDF's name, only the hidden temporary file whose
// pages it had written; a whole run puts every page in place. The outputs of
// one run are whole or nothing together: a run killed while its pictures are
// written leaves its remittance and every picture as they were.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program under test: the one built beside this test, or another given
// in KOLVA_HOST (an older build).
QString hostProgram()
{
    const QString other = qEnvironmentVariable("KOLVA_HOST");
    return other.isEmpty() ? QStringLiteral(KOLVA_HOST_EXE) : other;
}

// A demo batch (by default five slips, one page each) repeated `times` times.
QString writeBatch(const QString &folder, int times, const QString &demoName = QStringLiteral("lote-boletos.json"))
{
    QFile demo(QStringLiteral(KOLVA_SOURCE_DIR) + QStringLiteral("/hostapp/demo/") + demoName);
    if (!demo.open(QIODevice::ReadOnly))
        return QString();
    QJsonObject batch = QJsonDocument::fromJson(demo.readAll()).object();
    const QJsonArray slips = batch.value(QStringLiteral("Titulos")).toArray();
    QJsonArray all;
    for (int i = 0; i < times; ++i)
        for (const QJsonValue &slip : slips)
            all.append(slip);
    batch.insert(QStringLiteral("Titulos"), all);
    const QString path = folder + QStringLiteral("/lote.json");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(QJsonDocument(batch).toJson(QJsonDocument::Compact));
    return path;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class HostSlipsPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir().mkpath(out()));
        batch = writeBatch(work.path(), 400);
        ASSERT_FALSE(batch.isEmpty());
    }
    QString out() const { return work.filePath(QStringLiteral("saida")); }
    QString pdf() const { return out() + QStringLiteral("/boletos.pdf"); }
    QStringList args() const
    {
        return {QStringLiteral("--batch"), QStringLiteral("--db"), work.filePath(QStringLiteral("db")),
                QStringLiteral("slips"), QStringLiteral("--batch"), batch, QStringLiteral("--pdf"), pdf()};
    }
    QTemporaryDir work;
    QString batch;
};

TEST_F(HostSlipsPdf, KilledHalfWayLeavesNoFileUnderTheName)
{
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.setStandardOutputFile(QProcess::nullDevice());
    host.start(hostProgram(), args());
    ASSERT_TRUE(host.waitForStarted());
    // The pages reach the temporary file while the batch is still being read:
    // wait until it has grown twice, then kill the program.
    QList<qint64> sizes;
    QString temporary;
    QElapsedTimer clock;
    clock.start();
    while (host.state() == QProcess::Running && sizes.size() < 2 && clock.elapsed() < 120000) {
        for (const QString &name : namesIn(out()))
            if (name.startsWith(QStringLiteral(".boletos.pdf."))) {
                temporary = name;
                const qint64 size = QFileInfo(out() + u'/' + name).size();
                if (size > 64 * 1024 && (sizes.isEmpty() || size > sizes.last()))
                    sizes << size;
            }
        QThread::msleep(5);
    }
    ASSERT_EQ(host.state(), QProcess::Running) << "the run ended before its PDF was seen growing";
    ::kill(pid_t(host.processId()), SIGKILL);
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(sizes.size(), 2);
    EXPECT_FALSE(QFile::exists(pdf()));
    // Only the hidden temporary file stays, which may be deleted.
    EXPECT_EQ(namesIn(out()), QStringList{temporary});
}

TEST_F(HostSlipsPdf, AWholeRunPutsEveryPageInPlace)
{
    QProcess host;
    host.start(hostProgram(), args());
    ASSERT_TRUE(host.waitForFinished(300000));
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(host.readAllStandardOutput()).contains(QStringLiteral("(2000 páginas)")));
    EXPECT_EQ(namesIn(out()), QStringList{QStringLiteral("boletos.pdf")});
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf()});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2000\\n")));
}

// A run with a remittance and a set of pictures, killed once a dozen picture
// files were made: the remittance and the pictures of an earlier run are as
// they were, and no picture of the killed run stands under its name (the
// hidden temporary files may stay).
TEST_F(HostSlipsPdf, KilledWhileWritingPicturesLeavesEveryOutputAsItWas)
{
    const QString lote = writeBatch(work.path(), 100, QStringLiteral("lote-341.json"));
    ASSERT_FALSE(lote.isEmpty());
    const QString remessa = out() + QStringLiteral("/r.rem");
    const QString imagens = out() + QStringLiteral("/imagens");
    ASSERT_TRUE(QDir().mkpath(imagens));
    const QByteArray previous("arquivo de uma execução anterior\n");
    for (const QString &file : {remessa, imagens + QStringLiteral("/boleto-001.png")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(previous);
    }
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.setStandardOutputFile(QProcess::nullDevice());
    host.start(hostProgram(), {QStringLiteral("--batch"), QStringLiteral("--db"), work.filePath(QStringLiteral("db")),
                               QStringLiteral("slips"), QStringLiteral("--batch"), lote, QStringLiteral("--remessa"),
                               remessa, QStringLiteral("--png"), imagens});
    ASSERT_TRUE(host.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (host.state() == QProcess::Running && namesIn(imagens).size() < 13 && clock.elapsed() < 120000)
        QThread::msleep(2);
    ASSERT_EQ(host.state(), QProcess::Running) << "the run ended before a dozen pictures were seen";
    ::kill(pid_t(host.processId()), SIGKILL);
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitStatus(), QProcess::CrashExit);

    QFile r(remessa), b(imagens + QStringLiteral("/boleto-001.png"));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), previous);
    EXPECT_EQ(b.readAll(), previous);
    EXPECT_EQ(QDir(imagens).entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("boleto-001.png")});
    EXPECT_EQ(QDir(out()).entryList(QDir::Files, QDir::Name), QStringList{QStringLiteral("r.rem")});
}

} // namespace

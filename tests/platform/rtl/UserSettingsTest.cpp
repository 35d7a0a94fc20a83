#include "platform/rtl/UserSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

using kolva::rtl::UserSettings;

namespace {

struct UserSettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UserSettings::setFolder(dir.path());
    }
    void TearDown() override { UserSettings::setFolder(QString()); }
};

const QString kKey = QStringLiteral("\\Software\\Quenvora\\Preferencias\\OrdemVendaExportacao");

TEST_F(UserSettingsFixture, ValueKeptAcrossReadsUnderTheRegistryPath)
{
    EXPECT_FALSE(UserSettings::contains(kKey, QStringLiteral("localizadorPrincipal")));
    EXPECT_EQ(UserSettings::text(kKey, QStringLiteral("localizadorPrincipal"), QStringLiteral("x")),
              QStringLiteral("x"));

    // Stored with its double quotes, as the classic value is.
    ASSERT_TRUE(UserSettings::setValue(kKey, QStringLiteral("localizadorPrincipal"),
                                       QStringLiteral("\"CONTAINER\"")));
    EXPECT_EQ(UserSettings::text(kKey, QStringLiteral("localizadorPrincipal")),
              QStringLiteral("\"CONTAINER\""));
    // "\" and "/" name the same key.
    EXPECT_EQ(UserSettings::text(QStringLiteral("Software/Quenvora/Preferencias/OrdemVendaExportacao"),
                                 QStringLiteral("localizadorPrincipal")),
              QStringLiteral("\"CONTAINER\""));
    EXPECT_EQ(UserSettings::filePath(), dir.filePath(QStringLiteral("kolva.ini")));
    EXPECT_TRUE(QFile::exists(UserSettings::filePath()));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(UserSettings::filePath()) & others, QFile::Permissions());

    ASSERT_TRUE(UserSettings::remove(kKey, QStringLiteral("localizadorPrincipal")));
    EXPECT_FALSE(UserSettings::contains(kKey, QStringLiteral("localizadorPrincipal")));
}

TEST_F(UserSettingsFixture, FolderCreatedOnFirstWriteAndUnwritableFileReported)
{
    UserSettings::setFolder(dir.filePath(QStringLiteral("novo/kolva")));
    ASSERT_TRUE(UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Erro"), QStringLiteral("/x/Erro.wav")));
    EXPECT_EQ(UserSettings::text(QStringLiteral("Sons"), QStringLiteral("Erro")), QStringLiteral("/x/Erro.wav"));

    // A folder where the file cannot be written: the call says so.
    UserSettings::setFolder(QStringLiteral("/proc/kolva-nao-existe"));
    EXPECT_FALSE(UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Erro"), QStringLiteral("y")));
}

} // namespace

namespace {

// Two programs storing values at the same time (a child process here): each
// change is made on the file as the other left it, so no value is lost.
TEST_F(UserSettingsFixture, TwoProgramsStoringAtOnceLoseNothing)
{
    constexpr int kEach = 40;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const QString side = child == 0 ? QStringLiteral("Filho") : QStringLiteral("Pai");
    bool stored = true;
    for (int i = 0; i < kEach; ++i)
        stored = UserSettings::setValue(side, QStringLiteral("v%1").arg(i), i) && stored;
    if (child == 0)
        ::_exit(stored ? 0 : 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(stored);
    for (const QString &s : {QStringLiteral("Filho"), QStringLiteral("Pai")})
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(UserSettings::text(s, QStringLiteral("v%1").arg(i)), QString::number(i)) << s.toStdString() << i;
}

} // namespace

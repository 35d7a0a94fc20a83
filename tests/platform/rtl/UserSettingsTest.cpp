#include "platform/rtl/UserSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// Watches a folder from another thread while the settings are written, and
// keeps every mode a settings file (or the temporary file it is written
// through) had at any moment.
class ModeWatcher {
public:
    explicit ModeWatcher(const QString &folder)
        : m_thread([this, folder] {
              while (!m_stop) {
                  const QDir dir(folder);
                  for (const QString &name : dir.entryList({QStringLiteral("kolva.ini*")}, QDir::Files | QDir::Hidden)) {
                      if (name.endsWith(QLatin1String(".lock")))
                          continue; // the lock file holds only a process id
                      struct stat st {};
                      if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0)
                          m_modes |= st.st_mode & 077;
                  }
              }
          })
    {
    }
    ~ModeWatcher() { stop(); }
    mode_t stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_modes;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<mode_t> m_modes{0};
    std::thread m_thread;
};

TEST_F(UserSettingsFixture, TheFileAndItsFolderAreTheOwnersOnlyFromTheirCreation)
{
    // With a umask that lets everybody read, what is created with a mode of
    // its own shows it; a file made open and closed afterwards shows too.
    const mode_t previous = ::umask(0);
    const QString folder = dir.filePath(QStringLiteral("config/kolva"));
    UserSettings::setFolder(folder);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    ModeWatcher watcher(dir.filePath(QStringLiteral("config")) + QStringLiteral("/kolva"));
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(UserSettings::setValue(QStringLiteral("Software\\Kolva\\Mail"), QStringLiteral("Senha"),
                                           QStringLiteral("chave-%1").arg(i)));
    const mode_t seen = watcher.stop();
    ::umask(previous);
    EXPECT_EQ(seen, mode_t(0)) << "a settings file was open to others for a moment: " << std::oct << seen;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0700));
    ASSERT_EQ(::stat(QFile::encodeName(UserSettings::filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
}

TEST_F(UserSettingsFixture, AnOlderFolderOpenToOthersIsClosed)
{
    const QString folder = dir.filePath(QStringLiteral("kolva"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    UserSettings::setFolder(folder);
    ASSERT_TRUE(UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Erro"), QStringLiteral("/x/Erro.wav")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0700));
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

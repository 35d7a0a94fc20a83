/*
 * Checks how a stored name is cut down to a base name or refused, and that the process's own
 * folder and its contents stay closed to other users. The folder is shared state: path() gives the
 * same one for the whole process, so the tests write side by side under different names. Modes are
 * read back with stat, so they show what the file system holds. The two death tests end a child
 * process to show when the folder goes and when it must stay.
 */
#include "platform/rtl/PrivateFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

using kolva::rtl::PrivateFolder;
using kolva::rtl::safeFileName;

namespace {

// The mask drops the file type but keeps setuid, setgid and sticky, so a comparison with 0700
// fails if one of those is set. When stat fails, the zeroed st makes the result 0.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

TEST(SafeFileName, KeepsTheBaseNameOfStoredNames)
{
    // Both kinds of separator and a bare drive prefix are cut, while dots inside a name are no
    // path step: a..b.txt passes whole.
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {
        {"fatura.pdf", "fatura.pdf"},
        {"C:\\Documentos\\Exportação\\packing list.docx", "packing list.docx"},
        {"/home/outro/foto.JPG", "foto.JPG"},
        {"pasta/sub/certificado.pdf", "certificado.pdf"},
        {"C:relatorio.pdf", "relatorio.pdf"},
        {"  invoice 12.xlsx  ", "invoice 12.xlsx"},
        {"a..b.txt", "a..b.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected)) << c.stored;
}

TEST(SafeFileName, RefusesNamesThatCouldLeaveTheFolder)
{
    // A ".." step refuses the whole name even where the last part alone would do, as with win.ini.
    // The 300 letters exceed the 255 bytes that Linux file systems usually allow in a name.
    const QString refused[] = {
        QStringLiteral(".."),
        QStringLiteral("../segredo.txt"),
        QStringLiteral("..\\..\\Windows\\win.ini"),
        QStringLiteral("docs/../../etc/passwd"),
        QStringLiteral(""),
        QStringLiteral("   "),
        QStringLiteral("pasta/"),
        QStringLiteral("."),
        QStringLiteral("nome\ncom quebra.txt"),
        QStringLiteral("tab\t.txt"),
        QString(QStringLiteral("nulo")) + QChar(0) + QStringLiteral(".txt"),
        QString(300, QLatin1Char('a')),
    };
    for (const QString &name : refused)
        EXPECT_THROW(safeFileName(name), std::runtime_error) << name.toStdString();
}

TEST(PrivateFolder, IsOneFolderOnlyTheUserCanEnter)
{
    const QString path = PrivateFolder::path();
    EXPECT_EQ(PrivateFolder::path(), path);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + QStringLiteral("/kolva-")));
    EXPECT_EQ(modeOf(path), mode_t(0700));
}

TEST(PrivateFolder, WritesOwnerOnlyFilesAndReplacesThem)
{
    const QString path = PrivateFolder::writeFile(QStringLiteral("C:\\Temp\\Anexo Março.pdf"), "%PDF-1");
    EXPECT_EQ(path, PrivateFolder::path() + QStringLiteral("/Anexo Março.pdf"));
    EXPECT_EQ(modeOf(path), mode_t(0600));

    // The first write had a Windows folder before the name; both reduce to the same base name, so
    // this one must replace that file.
    EXPECT_EQ(PrivateFolder::writeFile(QStringLiteral("Anexo Março.pdf"), "segunda"), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("segunda"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    // Nothing else (no leftover temporary file) in the folder.
    const QStringList entries = QDir(PrivateFolder::path()).entryList(QDir::Files);
    EXPECT_TRUE(entries.contains(QStringLiteral("Anexo Março.pdf")));
    for (const QString &e : entries)
        EXPECT_FALSE(e.startsWith(QStringLiteral("Anexo Março.pdf."))) << e.toStdString();
}

TEST(PrivateFolder, FilesAndFoldersMadeThereByAnyWriterAreTheOwnersOnlyFromTheStart)
{
    // Writers other than writeFile (a PDF writer, a Word document, a copy)
    // create their files with the process's umask; the folder gives them
    // their final mode at creation.
    const mode_t previous = ::umask(022);
    // Under umask 022 a plain open would give 0644 and a plain mkdir 0755, so the modes expected
    // below cannot come from the process's defaults.
    QFile plain(PrivateFolder::filePath(QStringLiteral("relatorio.pdf")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_EQ(modeOf(plain.fileName()), mode_t(0600)) << "open to others while being written";
    plain.close();
    const QString sub = PrivateFolder::path() + QStringLiteral("/anexos");
    ASSERT_TRUE(QDir().mkdir(sub));
    EXPECT_EQ(modeOf(sub), mode_t(0700));
    ::umask(previous);
}

TEST(PrivateFolder, RefusedNameWritesNothing)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString target = outside.filePath(QStringLiteral("x.txt"));
    // With the folder at /tmp/kolva-a and the target at /tmp/b/x.txt this gives ../b/x.txt.
    const QString relative = QDir(PrivateFolder::path()).relativeFilePath(target);
    ASSERT_TRUE(relative.startsWith(QStringLiteral("../")));
    EXPECT_THROW(PrivateFolder::writeFile(relative, "x"), std::runtime_error);
    EXPECT_FALSE(QFile::exists(target));
}

// Where a child process tells its parent which folder it had.
QString notePath(long parentPid)
{
    return QDir::tempPath() + QStringLiteral("/kolva-folder-test-%1.txt").arg(parentPid);
}

TEST(PrivateFolderDeathTest, RemovedWhenTheProcessEnds)
{
    // The child runs this test again in a new process (so its folder is its
    // own) and writes where it was into a file named after its parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs these two lines as well, but with its own pid, so it does not delete the note
    // meant for the parent.
    const QString note = notePath(long(::getpid()));
    QFile::remove(note);
    EXPECT_EXIT(
        {
            const QString path = PrivateFolder::writeFile(QStringLiteral("a.txt"), "a");
            QFile out(notePath(long(::getppid())));
            if (out.open(QIODevice::WriteOnly))
                out.write(QFile::encodeName(QFileInfo(path).absolutePath()));
            out.close();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    QFile in(note);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString childFolder = QFile::decodeName(in.readAll());
    in.remove();
    ASSERT_FALSE(childFolder.isEmpty());
    EXPECT_NE(childFolder, PrivateFolder::path());
    EXPECT_FALSE(QFileInfo::exists(childFolder)) << childFolder.toStdString();
}

TEST(PrivateFolderDeathTest, ForkedChildLeavesTheParentsFolder)
{
    // This style forks without starting the program anew: the child inherits the folder that
    // path() made before the fork, and its exit must not take it away.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString path = PrivateFolder::path();
    EXPECT_EXIT({ std::exit(0); }, ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace

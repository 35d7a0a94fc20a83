// Output files come out whole or not at all: a full disk, a missing folder or
// a producer that fails leaves the previous file as it was.
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/DatabaseFiles.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using kolva::rtl::OutputFileError;
using kolva::rtl::writeOutputFile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString failureOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const OutputFileError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(OutputFile, WritesTheWholeContentAndReplacesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saida.txt"));
    put(path, "old content that is longer than the new one");
    writeOutputFile(path, QByteArrayView("new"));
    EXPECT_EQ(readAll(path), "new");
    writeOutputFile(path, [](QIODevice &d) {
        d.write("a");
        d.write("b");
    });
    EXPECT_EQ(readAll(path), "ab");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saida.txt")});
}

TEST(OutputFile, AFullDiskKeepsThePreviousFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("remessa.rem"));
    put(path, "previous");
    const QByteArray big(256 * 1024, 'x');
    QString message;
    {
        kolva::testing::FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.active());
        message = failureOf([&] { writeOutputFile(path, QByteArrayView(big)); });
    }
    EXPECT_EQ(message, QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passa do tamanho permitido.")
                           .arg(path));
    EXPECT_EQ(readAll(path), "previous");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("remessa.rem")});

    // The same through a producer that writes in many small pieces.
    {
        kolva::testing::FileSizeLimit limit(64 * 1024);
        message = failureOf([&] {
            writeOutputFile(path, [&](QIODevice &d) {
                for (int i = 0; i < 1024; ++i)
                    d.write(big.constData(), 256);
            });
        });
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar o arquivo "))) << message.toStdString();
    EXPECT_EQ(readAll(path), "previous");
}

TEST(OutputFile, MissingFolderAndFailingProducer)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nao-existe/x.pdf"));
    EXPECT_EQ(failureOf([&] { writeOutputFile(missing, QByteArrayView("x")); }),
              QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não existe.").arg(missing));

    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    put(path, "previous");
    EXPECT_THROW(writeOutputFile(path,
                                 [](QIODevice &d) {
                                     d.write("half");
                                     throw std::runtime_error("producer failed");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(readAll(path), "previous");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.pdf")});
}

// An output is a regular file or a new name. A symbolic link is followed only
// to a regular file, which is replaced where it lies (the link stays a link).
TEST(OutputFile, OnlyRegularFilesAndNewNamesAreWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.pdf"));
    put(real, "previous");
    const QString link = dir.filePath(QStringLiteral("atalho.pdf"));
    ASSERT_TRUE(QFile::link(real, link));
    writeOutputFile(link, QByteArrayView("new"));
    EXPECT_EQ(readAll(real), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A pipe stands for every special file here: a test must never risk a
    // real device node.
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath(QStringLiteral("fila"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString toPipe = dir.filePath(QStringLiteral("para-fila.pdf"));
    ASSERT_TRUE(QFile::link(pipe, toPipe));
    const QString dangling = dir.filePath(QStringLiteral("quebrado.pdf"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nao-existe.pdf")), dangling));
    const QString special = QStringLiteral("o nome é o de um dispositivo ou arquivo especial, não de um arquivo comum");
    const QString linkReason = QStringLiteral("é um link simbólico que não leva a um arquivo comum (um link é seguido "
                                              "só até um arquivo comum)");
    const struct {
        QString path, reason;
    } refused[] = {
        {pipe, special},
        {folder, QStringLiteral("o nome é o de uma pasta")},
        {toPipe, linkReason},
        {dangling, linkReason},
    };
    for (const auto &r : refused) {
        EXPECT_EQ(failureOf([&] { writeOutputFile(r.path, QByteArrayView("x")); }),
                  QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(r.path, r.reason));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nao-existe.pdf"))));
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 6);
    // A device node is refused by the check alone, before anything is opened.
    EXPECT_EQ(failureOf([] { kolva::rtl::checkOutputPath(QStringLiteral("/dev/null")); }),
              QStringLiteral("Não foi possível gravar o arquivo /dev/null: %1.").arg(special));
}

// Nothing is written into a protected folder (an open database's) or below it.
TEST(OutputFile, NothingIsWrittenIntoAProtectedFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("banco"));
    ASSERT_TRUE(QDir().mkpath(db + QStringLiteral("/sub")));
    const QString file = db + QStringLiteral("/kolva_pcp.db");
    put(file, "database");
    kolva::rtl::protectFolder(db);
    for (const QString &path : {file, db + QStringLiteral("/novo.pdf"), db + QStringLiteral("/sub/novo.pdf"),
                                db + QStringLiteral("/../banco/kolva_pcp.db")}) {
        EXPECT_EQ(failureOf([&] { writeOutputFile(path, QByteArrayView("pdf")); }),
                  QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo ficaria na pasta do banco de dados "
                                 "aberto (%2).")
                      .arg(path, QFileInfo(db).canonicalFilePath()));
    }
    EXPECT_EQ(readAll(file), "database");
    // A folder beside it whose name starts the same is not the same folder.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("banco2"))));
    writeOutputFile(dir.filePath(QStringLiteral("banco2/novo.pdf")), QByteArrayView("pdf"));
    kolva::rtl::releaseFolder(db);
    // Released, its subfolder takes outputs again; its own folder still
    // holds a database file.
    writeOutputFile(db + QStringLiteral("/sub/novo.pdf"), QByteArrayView("pdf"));
    EXPECT_EQ(readAll(db + QStringLiteral("/sub/novo.pdf")), "pdf");
    EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral("/novo.pdf")));
}

// No output replaces a database nobody here has opened (another
// workstation's): a file that starts with the engine's header, under any
// name, or any file of a folder that holds the system's database files.
TEST(OutputFile, NoOutputReplacesADatabaseOpenHereOrNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray header("SQLite format 3\0rest of the first page", 39);
    const QString renamed = dir.filePath(QStringLiteral("copia-do-banco.bak"));
    put(renamed, header);
    const QString otherDb = dir.filePath(QStringLiteral("outro"));
    ASSERT_TRUE(QDir().mkpath(otherDb));
    const QString link = dir.filePath(QStringLiteral("atalho.pdf"));
    ASSERT_TRUE(QFile::link(renamed, link));
    const QString canonicalOther = QFileInfo(otherDb).canonicalFilePath();
    const QString isDatabase =
        QStringLiteral("o arquivo é um banco de dados, que nunca é substituído por uma saída; escolha outro nome");
    const QString inFolder = QStringLiteral("a pasta %1 guarda os arquivos de um banco de dados, onde nenhuma saída "
                                            "é gravada; escolha outra pasta")
                                 .arg(canonicalOther);
    for (const QString &name : kolva::rtl::databaseFileNames()) {
        // Each file of the folder marks it, whatever it holds.
        const QString marker = otherDb + u'/' + name;
        put(marker, "x");
        const struct {
            QString path, reason;
        } refused[] = {
            {renamed, isDatabase},
            {link, isDatabase},
            {marker, inFolder},
            {otherDb + QStringLiteral("/remessa.rem"), inFolder},
        };
        for (const auto &r : refused)
            EXPECT_EQ(failureOf([&] { writeOutputFile(r.path, QByteArrayView("saida")); }),
                      QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(r.path, r.reason))
                << name.toStdString();
        ASSERT_TRUE(QFile::remove(marker));
    }
    EXPECT_EQ(readAll(renamed), header);
    // A folder without them, and a file whose header is not the engine's,
    // take outputs as before.
    writeOutputFile(otherDb + QStringLiteral("/remessa.rem"), QByteArrayView("saida"));
    const QString text = dir.filePath(QStringLiteral("SQLite.txt"));
    put(text, "SQLite format 2");
    writeOutputFile(text, QByteArrayView("saida"));
    EXPECT_EQ(readAll(text), "saida");
}

// The outputs of one run are put in place together, only by the group's
// commit; a group dropped without it leaves every previous file as it was
// and no temporary file.
TEST(OutputGroup, PutsEveryOutputInPlaceTogetherOrNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.rem")), b = dir.filePath(QStringLiteral("b.pdf"));
    put(a, "old a");
    put(b, "old b");
    auto listing = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    {
        kolva::rtl::OutputGroup group;
        writeOutputFile(a, QByteArrayView("new a"));
        kolva::rtl::PendingOutputFile pending(b);
        pending.device().write("new b");
        pending.commit();
        EXPECT_EQ(group.size(), 2);
        // Both wait under their temporary names.
        EXPECT_EQ(readAll(a), "old a");
        EXPECT_EQ(readAll(b), "old b");
        EXPECT_EQ(listing().size(), 4);
    }
    EXPECT_EQ(readAll(a), "old a");
    EXPECT_EQ(readAll(b), "old b");
    EXPECT_EQ(listing(), (QStringList{QStringLiteral("a.rem"), QStringLiteral("b.pdf")}));

    // A writer that fails in the middle of the run: the first output waits
    // with the group and goes with it.
    {
        kolva::rtl::OutputGroup group;
        writeOutputFile(a, QByteArrayView("new a"));
        EXPECT_THROW(writeOutputFile(b,
                                     [](QIODevice &d) {
                                         d.write("half");
                                         throw std::runtime_error("producer failed");
                                     }),
                     std::runtime_error);
    }
    EXPECT_EQ(readAll(a), "old a");
    EXPECT_EQ(listing(), (QStringList{QStringLiteral("a.rem"), QStringLiteral("b.pdf")}));

    {
        kolva::rtl::OutputGroup group;
        writeOutputFile(a, QByteArrayView("new a"));
        writeOutputFile(dir.filePath(QStringLiteral("c.png")), QByteArrayView("new c"));
        writeOutputFile(b, QByteArrayView("new b"));
        group.commit();
        EXPECT_EQ(group.size(), 0);
        // Closed: what follows goes straight in place.
        writeOutputFile(dir.filePath(QStringLiteral("d.txt")), QByteArrayView("new d"));
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("d.txt"))), "new d");
    }
    EXPECT_EQ(readAll(a), "new a");
    EXPECT_EQ(readAll(b), "new b");
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("c.png"))), "new c");
    EXPECT_EQ(listing().size(), 4);
}

// Two outputs of one run for the same file (however its folder is named) are
// refused; the first waits with the group, and nothing is replaced.
TEST(OutputGroup, RefusesTheSameFileForTwoOutputs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString a = dir.filePath(QStringLiteral("sub/a.pdf"));
    put(a, "old");
    const QString other = dir.filePath(QStringLiteral("sub/../sub/a.pdf"));
    {
        kolva::rtl::OutputGroup group;
        writeOutputFile(a, QByteArrayView("first"));
        EXPECT_EQ(failureOf([&] { writeOutputFile(other, QByteArrayView("second")); }),
                  QStringLiteral("Não foi possível gravar o arquivo %1: o mesmo arquivo foi dado para duas saídas.")
                      .arg(other));
    }
    EXPECT_EQ(readAll(a), "old");
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.pdf")});
}

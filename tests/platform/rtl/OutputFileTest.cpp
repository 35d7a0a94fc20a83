// Output files come out whole or not at all: a full disk, a missing folder or
// a producer that fails leaves the previous file as it was.
#include "platform/rtl/OutputFile.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

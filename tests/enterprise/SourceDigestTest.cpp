// The demo database's digest covers every file it is built from: a change to
// any of them (a document model as much as a script) makes an existing demo
// database one of another build.
#include "enterprise/Enterprise.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kolva;

namespace {

// Copies the files the library carries into `target`, keeping their folders.
void copyBuiltInFiles(const QString &target)
{
    // Stripping this prefix with relativeFilePath() gives each copy the same relative path under
    // the target, e.g. ":/enterprise/schema/KOLVA.sql" becomes "schema/KOLVA.sql". The digest of
    // the copy can only match if that layout is kept.
    const QDir source(QStringLiteral(":/enterprise"));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(target).filePath(source.relativeFilePath(from));
        // QFile::copy() does not create folders, so the parent folder has to exist first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        // Files copied out of Qt resources come out read-only. Without the write permission the
        // ReadWrite opens in the changes below would fail.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Changes one bit and keeps the file's length and name, so only a digest that reads the contents
// can notice. An empty file is refused because it has no last byte to flip.
void flipLastByte(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    QByteArray bytes = f.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    bytes.back() = char(bytes.back() ^ 0x01);
    // readAll() leaves the position at the end; without going back to the start the write would
    // append a second copy instead of replacing the bytes.
    f.seek(0);
    f.write(bytes);
}

// One row of the table: `what` names the change in a failure message, `apply` makes it in the
// folder it is given, which is the root of a fresh copy.
struct Change {
    const char *what;
    std::function<void(const QDir &)> apply;
};

} // namespace

TEST(SourceDigest, ACopyOfTheBuiltInFilesHasTheBuiltInDigestAndHoldsTheModels)
{
    QTemporaryDir dir;
    copyBuiltInFiles(dir.path());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("demo/modelos/3-certificado-origem.docx"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("schema/KOLVA.sql"))));
    EXPECT_EQ(enterprise::sourceDigest(dir.path()), enterprise::sourceDigest());
    EXPECT_EQ(enterprise::sourceDigest().size(), 64);
}

TEST(SourceDigest, AnyChangeToWhatTheDatabaseIsBuiltFromChangesTheDigest)
{
    const std::vector<Change> changes = {
        {"a byte of a Word model", [](const QDir &d) { flipLastByte(d.filePath(QStringLiteral("demo/modelos/3-certificado-origem.docx"))); }},
        {"a byte of a report layout", [](const QDir &d) { flipLastByte(d.filePath(QStringLiteral("demo/modelos/1-commercial-invoice.json"))); }},
        {"a byte of a schema script", [](const QDir &d) { flipLastByte(d.filePath(QStringLiteral("schema/KOLVA_VEN.sql"))); }},
        {"a byte of a demo script", [](const QDir &d) { flipLastByte(d.filePath(QStringLiteral("demo/documentos.sql"))); }},
        {"a model given another number", [](const QDir &d) {
             // The contents stay as they were and only the name differs, so the digest has to
             // cover file names too.
             ASSERT_TRUE(QFile::rename(d.filePath(QStringLiteral("demo/modelos/2-packing-list.json")),
                                       d.filePath(QStringLiteral("demo/modelos/4-packing-list.json"))));
         }},
        {"a model added", [](const QDir &d) {
             ASSERT_TRUE(QFile::copy(d.filePath(QStringLiteral("demo/modelos/2-packing-list.json")),
                                     d.filePath(QStringLiteral("demo/modelos/5-packing-list.json"))));
         }},
        {"a model removed", [](const QDir &d) { ASSERT_TRUE(QFile::remove(d.filePath(QStringLiteral("demo/modelos/1-commercial-invoice.json")))); }},
        {"a line moved from one model to the next", [](const QDir &d) {
             // Same bytes overall in the same order: only the file boundary moves.
             QFile a(d.filePath(QStringLiteral("demo/modelos/1-commercial-invoice.json")));
             QFile b(d.filePath(QStringLiteral("demo/modelos/2-packing-list.json")));
             ASSERT_TRUE(a.open(QIODevice::ReadWrite) && b.open(QIODevice::ReadWrite));
             QByteArray first = a.readAll();
             const QByteArray second = b.readAll();
             // One byte crosses the boundary: files holding "ab" and "cd" become "a" and "bcd",
             // and both pairs join to "abcd". A digest of the joined contents alone would miss it.
             const QByteArray tail = first.right(1);
             first.chop(1);
             a.resize(0);
             a.write(first);
             b.resize(0);
             b.seek(0);
             b.write(tail + second);
         }},
    };
    const QByteArray builtIn = enterprise::sourceDigest();
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        // Each change gets its own copy, so a difference never comes from an earlier row.
        QTemporaryDir dir;
        copyBuiltInFiles(dir.path());
        // Shows that the copy starts out equal, so the difference expected below can only come
        // from the change. An ASSERT that fails inside copyBuiltInFiles() ends only that helper,
        // and this check then stops the test.
        ASSERT_EQ(enterprise::sourceDigest(dir.path()), builtIn);
        change.apply(QDir(dir.path()));
        EXPECT_NE(enterprise::sourceDigest(dir.path()), builtIn);
    }
}

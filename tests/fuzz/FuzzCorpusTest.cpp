// The fuzz targets over their seed corpus (the demo files and the inputs kept
// in tests/fuzz/corpus, among them those that once made the program abort or
// read a wrong amount): each input is read to its end or refused, never more.
#include "tests/fuzz/Fuzz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Target = int (*)(const std::uint8_t *, std::size_t);

// Runs `target` over every file of the folders; how many it read.
int replay(Target target, const QStringList &folders)
{
    int inputs = 0;
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            SCOPED_TRACE(file.filePath().toStdString());
            QFile f(file.filePath());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_EQ(target(reinterpret_cast<const std::uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
            ++inputs;
        }
    }
    return inputs;
}

QString corpus(const char *name)
{
    return QStringLiteral(KOLVA_FUZZ_CORPUS "/") + QString::fromLatin1(name);
}

QString seeds(const char *name)
{
    return QStringLiteral(KOLVA_FUZZ_SEEDS "/") + QString::fromLatin1(name);
}

TEST(FuzzCorpus, EveryBatchIsReadOrRefused)
{
    EXPECT_GE(replay(kolva::fuzz::lote, {corpus("lote"), seeds("lote")}), 4);
}

TEST(FuzzCorpus, EveryReturnIsReadOrRefused)
{
    EXPECT_GE(replay(kolva::fuzz::retorno, {corpus("retorno"), seeds("retorno")}), 4);
}

TEST(FuzzCorpus, EveryPrintFormIsReadOrRefused)
{
    EXPECT_GE(replay(kolva::fuzz::formulario, {corpus("formulario"), seeds("formulario")}), 2);
}

} // namespace

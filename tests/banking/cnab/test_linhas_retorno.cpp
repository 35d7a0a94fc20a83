// The lines of a return file, decoded one at a time, against the whole file
// decoded at once and split: the same lines whatever the encoding and line ends.
#include "banking/cnab/LinhasRetorno.h"

#include "banking/SlipErrors.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using kolva::banking::ErroCobranca;
using kolva::banking::cnab::dividirLinhas;
using kolva::banking::cnab::LinhasRetorno;

namespace {

// The file decoded whole (the byte-order mark choosing the encoding,
// Windows-1252 without one) and then split.
QStringList decodificadoInteiro(const QByteArray &dados)
{
    QByteArrayView resto(dados);
    QStringDecoder decodificador("windows-1252");
    if (dados.startsWith("\xEF\xBB\xBF")) {
        decodificador = QStringDecoder(QStringDecoder::Utf8);
        resto = resto.sliced(3);
    } else if (dados.startsWith("\xFF\xFE")) {
        decodificador = QStringDecoder(QStringDecoder::Utf16LE);
        resto = resto.sliced(2);
    } else if (dados.startsWith("\xFE\xFF")) {
        decodificador = QStringDecoder(QStringDecoder::Utf16BE);
        resto = resto.sliced(2);
    }
    return dividirLinhas(decodificador.decode(resto));
}

QByteArray utf16le(const QString &texto)
{
    QByteArray b("\xFF\xFE");
    for (QChar c : texto) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

TEST(LinhasRetorno, SameLinesAsTheWholeFileDecodedAndSplit)
{
    const std::pair<const char *, QByteArray> casos[] = {
        {"empty", QByteArray()},
        {"only a line end", QByteArray("\r\n")},
        {"no final line end", QByteArray("abc")},
        {"CR LF", QByteArray("abc\r\ndef\r\n")},
        {"CR, LF and empty lines", QByteArray("a\r\rb\n\nc\n\rd")},
        {"NUL and control bytes", QByteArray("a\0b\tc\r\n", 7)},
        {"Windows-1252 letters and the code page's holes", QByteArray("Jos\xE9 \x80\x81\x8D\x9F\xFF\r\nS\xE3o\r\n")},
        {"Windows-1252 letter past the first eight bytes, in the middle and in the tail",
         QByteArray("0123456789abcdef\x80xyz\r\n0123456789\x9C\r\n01234567\xE9")},
        {"UTF-8", QByteArray("\xEF\xBB\xBFS\xC3\xA3o Jo\xC3\xA3o\r\nA\xE2\x82\xAC\n")},
        {"UTF-8 with a second mark at the start", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xC3\xA9x\r\ny")},
        {"UTF-8 with a mark starting a later line", QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n\xEF\xBB\xBF\xC3\xA9\r\n")},
        {"UTF-8 cut before a line end", QByteArray("\xEF\xBB\xBF\xE2\x82\r\n\xC3\r\n\x80z\xC3")},
        {"UTF-8 mark only", QByteArray("\xEF\xBB\xBF")},
        {"UTF-16 LE", utf16le(QStringLiteral("S\u00e3o\r\nx\ry\n"))},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0a\0\r\0\n\0b", 10)},
    };
    for (const auto &[descricao, dados] : casos) {
        SCOPED_TRACE(descricao);
        const QStringList esperado = decodificadoInteiro(dados);
        // From the bytes in memory, and from a real file read line by line.
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("r.ret")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(dados), dados.size());
        f.close();
        for (const LinhasRetorno &linhas : {LinhasRetorno::deBytes(dados), LinhasRetorno::carregar(f.fileName())}) {
            ASSERT_EQ(linhas.size(), esperado.size());
            for (qsizetype i = 0; i < esperado.size(); ++i)
                EXPECT_EQ(linhas[i], esperado[i]) << "line " << i;
            EXPECT_EQ(linhas.lista(), esperado);
        }
    }
}

// A file of many blocks, with a CR LF split by every block boundary that the
// reading meets, read in order and out of order.
TEST(LinhasRetorno, FileOfManyBlocksReadLineByLine)
{
    QByteArray dados;
    for (int i = 0; dados.size() < 3 * 1024 * 1024; ++i)
        dados += QByteArray::number(i).rightJustified(7, '0') + QByteArray(392, 'x') + "\xE9\r\n";
    // A CR right before the first block boundary, its LF right after.
    dados.insert(256 * 1024 - 1, "\r\n");
    QStringDecoder decodificador("windows-1252");
    const QStringList esperado = dividirLinhas(decodificador.decode(dados));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("grande.ret")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
    f.close();
    const LinhasRetorno linhas = LinhasRetorno::carregar(f.fileName());
    ASSERT_EQ(linhas.size(), esperado.size());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        ASSERT_EQ(linhas[i], esperado[i]) << "line " << i;
    for (qsizetype i = linhas.size() - 1; i >= 0; i -= 997)
        ASSERT_EQ(linhas[i], esperado[i]) << "line " << i;
}

// What is not a return file is refused without being read into memory: a
// large sparse file (no line end in its first 64 KB), a folder, a FIFO
// without a writer (never waited on), a device.
TEST(LinhasRetorno, WhatIsNotAReturnFileIsRefusedWithoutReadingIt)
{
    QTemporaryDir dir;
    const QString esparso = dir.filePath(QStringLiteral("esparso.ret"));
    {
        QFile f(esparso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(900) << 20));
    }
    const QString fifo = dir.filePath(QStringLiteral("fila.ret"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString caminho;
        QString mensagem;
    } casos[] = {
        {esparso, QStringLiteral("Linha 1: registro com mais de 64 KB: o arquivo não é um retorno de cobrança")},
        {dir.path(), dir.path() + QStringLiteral(" não é um arquivo comum: é uma pasta. Indique o arquivo certo.")},
        {fifo, fifo + QStringLiteral(" não é um arquivo comum: é um FIFO (pipe). Indique o arquivo certo.")},
        {QStringLiteral("/dev/zero"),
         QStringLiteral("/dev/zero não é um arquivo comum: é um dispositivo de caracteres. Indique o arquivo certo.")},
    };
    rusage antes{};
    getrusage(RUSAGE_SELF, &antes);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        try {
            LinhasRetorno::carregar(c.caminho);
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
    }
    rusage depois{};
    getrusage(RUSAGE_SELF, &depois);
    EXPECT_LT(depois.ru_maxrss - antes.ru_maxrss, 64 * 1024) << "KB more at the peak";
}

TEST(LinhasRetorno, WindowsCodePageLettersAndUtf8Decode)
{
    EXPECT_EQ(LinhasRetorno::deBytes("Jos\xE9\r\nS\xE3o\r\n").lista(),
              (QStringList{QStringLiteral("Jos\u00e9"), QStringLiteral("S\u00e3o")}));
    EXPECT_EQ(LinhasRetorno::deBytes("\xEF\xBB\xBFJos\xC3\xA9\n\xE2\x82\xAC").lista(),
              (QStringList{QStringLiteral("Jos\u00e9"), QStringLiteral("\u20ac")}));
}

TEST(LinhasRetorno, DecodedLinesStandAsGiven)
{
    const LinhasRetorno linhas(QStringList{QStringLiteral("a"), QString(), QStringLiteral("\u00e9")});
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[2], QStringLiteral("\u00e9"));
    EXPECT_TRUE(LinhasRetorno().isEmpty());
}

} // namespace

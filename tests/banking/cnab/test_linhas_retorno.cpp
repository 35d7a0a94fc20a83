// The lines of a return file, decoded one at a time, against the whole file
// decoded at once and split: the same lines whatever the encoding and line ends.
#include "banking/cnab/LinhasRetorno.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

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
        const LinhasRetorno linhas = LinhasRetorno::deBytes(dados);
        ASSERT_EQ(linhas.size(), esperado.size());
        for (qsizetype i = 0; i < esperado.size(); ++i)
            EXPECT_EQ(linhas[i], esperado[i]) << "line " << i;
        EXPECT_EQ(linhas.lista(), esperado);
    }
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

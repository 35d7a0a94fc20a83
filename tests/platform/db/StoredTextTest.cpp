// Text read in bulk is decoded from UTF-8 by the dataset's own short path for
// ASCII and two-byte letters: it must give exactly what QString::fromUtf8
// gives, for any bytes.
#include "platform/db/StoredText.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using kolva::db::storedText;

namespace {

void expectSameAsQt(const QByteArray &bytes)
{
    const QString expected = QString::fromUtf8(bytes.constData(), bytes.size());
    const QString got = storedText(bytes.constData(), bytes.size());
    EXPECT_EQ(got, expected) << bytes.toHex(' ').toStdString();
    EXPECT_EQ(got.size(), expected.size()) << bytes.toHex(' ').toStdString();
    EXPECT_EQ(got.isNull(), expected.isNull()) << bytes.toHex(' ').toStdString();
}

TEST(StoredText, GivesWhatQtGivesForEachKindOfText)
{
    const QList<QByteArray> cases = {
        QByteArray(""),
        QByteArray("a"),
        QByteArray("Produto"),
        QByteArray("Produto número 12345"),
        QByteArray("exatamente8"),
        QByteArray("12345678"),
        QByteArray("1234567é"),
        QByteArray("ÇÃOçãoáéíóú àèìòù âêô ñ ü"),
        QByteArray("preço € 10 – “aspas”"),        // three-byte letters
        QByteArray("caixa 📦 ok"),                  // four bytes
        QByteArray("\xEF\xBB\xBF" "com BOM"),
        QByteArray("\xC0\x80 sobrelongo"),
        QByteArray("\xC1\xBF"),
        QByteArray("solta \x80 continuação"),
        QByteArray("cortado no fim \xC3"),
        QByteArray("\xC3(meio"),
        QByteArray("\xED\xA0\x80 metade de par"),
        QByteArray("\xFF\xFE"),
        QByteArray("com\0nulo", 8),
        QByteArray("\x7F\x01\x1F"),
        QByteArray(300, 'x') + "é" + QByteArray(300, 'y'),
    };
    for (const QByteArray &bytes : cases)
        expectSameAsQt(bytes);
    expectSameAsQt(QByteArray());
}

TEST(StoredText, GivesWhatQtGivesForRandomBytes)
{
    // Bytes drawn from every class a decoder tells apart: ASCII, lead bytes
    // of two, three and four bytes, continuation bytes and bytes never valid.
    const unsigned char pool[] = {'a', 'Z', '0', ' ', 0x00, 0x7F, 0xC2, 0xC3, 0xDF, 0xC0, 0xC1, 0x80, 0xA9, 0xBF,
                                  0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    // Mostly well-formed text (ASCII and two-byte letters), so that the odd
    // byte falls at every place of a text.
    QRandomGenerator random(53);
    for (int n = 0; n < 20000; ++n) {
        const int pieces = random.bounded(0, 40);
        QByteArray bytes;
        for (int i = 0; i < pieces; ++i) {
            const int kind = random.bounded(10);
            if (kind < 5) {
                bytes += char(random.bounded(0x80));
            } else if (kind < 8) {
                const int letter = random.bounded(0x80, 0x800);
                bytes += char(0xC0 | (letter >> 6));
                bytes += char(0x80 | (letter & 0x3F));
            } else {
                bytes += char(pool[random.bounded(int(sizeof pool))]);
            }
        }
        expectSameAsQt(bytes);
        if (HasFailure())
            return;
    }
}

} // namespace

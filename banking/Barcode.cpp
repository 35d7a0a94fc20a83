/*
 * Turns the code held in Codigo into the typed line and into an interleaved 2 of 5 image, where
 * GerarPadraoBarras first lists narrow and wide elements and Imagem then paints them.
 */
#include "banking/Barcode.h"

#include "banking/Formatacao.h"

#include <cstring>

namespace kolva::banking {
namespace {

constexpr int kAlturaBarras = 50;

// Five elements per digit, "1" wide and "0" narrow.
constexpr const char *kPadroesDigito[10] = {
    "00110", "10001", "01001", "11000", "00101",
    "10100", "01100", "00011", "10010", "01010",
};

} // namespace

QString TslCobCodBar::LinhaDigitavel() const
{
    const QString &c = Codigo;
    // Positions below are 0-based; the typed line's fields are fixed slices.
    const QString campo1 = c.mid(0, 4) + c.mid(19, 5);
    const QString campo2 = c.mid(24, 10);
    const QString campo3 = c.mid(34, 10);
    // Modulo10 adds one check digit to each field, so f1 has 10 characters and f2 and f3 have 11,
    // which is why the slices below differ in length.
    const QString f1 = campo1 + Modulo10(campo1);
    const QString f2 = campo2 + Modulo10(campo2);
    const QString f3 = campo3 + Modulo10(campo3);
    QString r;
    r.reserve(54);
    r += f1.mid(0, 5);
    r += u'.';
    r += f1.mid(5, 5);
    r += u' ';
    r += f2.mid(0, 5);
    r += u'.';
    r += f2.mid(5, 6);
    r += u' ';
    r += f3.mid(0, 5);
    r += u'.';
    r += f3.mid(5, 6);
    r += u' ';
    r += c.mid(4, 1);
    r += u' ';
    r += c.mid(5, 14);
    return r;
}

QString TslCobCodBar::GerarPadraoBarras() const
{
    QByteArray digitos;
    digitos.reserve(Codigo.size() + 1);
    // Digits are encoded in pairs, so an odd count gets a leading zero.
    if (Codigo.size() % 2 != 0)
        digitos.append('0');
    for (QChar ch : Codigo) {
        const char16_t u = ch.unicode();
        if (u < u'0' || u > u'9')
            return QStringLiteral("Erro");
        digitos.append(char(u));
    }
    QString r;
    r.reserve(4 + digitos.size() * 5 + 3);
    r += QLatin1String("0000");
    // The first digit of a pair sets the bars and the second the spaces between them: "12" mixes
    // 10001 and 01001 into 1001000011.
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        const char *barras = kPadroesDigito[digitos.at(i) - '0'];
        const char *espacos = kPadroesDigito[digitos.at(i + 1) - '0'];
        for (int k = 0; k < 5; ++k) {
            r += QLatin1Char(barras[k]);
            r += QLatin1Char(espacos[k]);
        }
    }
    r += QLatin1String("100");
    return r;
}

QImage TslCobCodBar::Imagem() const
{
    const QString padrao = GerarPadraoBarras();
    int largura = 0;
    for (QChar e : padrao) {
        if (e == u'0')
            largura += 1;
        else if (e == u'1')
            largura += 3;
    }
    // "Erro" has neither narrow nor wide elements: the image has no width,
    // so nothing of the text the original drew on it could show.
    if (largura == 0)
        return QImage();

    // Each digit has two wide and three narrow elements, 9 pixels; 44 digits with start (4) and
    // stop (5) give 405.
    QImage img(largura, kAlturaBarras, QImage::Format_Grayscale8);
    img.fill(255);
    uchar *linha0 = img.scanLine(0);
    int x = 0;
    for (qsizetype k = 0; k < padrao.size(); ++k) {
        const int w = padrao.at(k) == u'1' ? 3 : 1;
        // Start and digit pairs have even element counts, so the stop also begins with a bar.
        const uchar cor = (k % 2 == 0) ? 0 : 255;  // elements 1, 3, 5... are bars
        for (int i = 0; i < w; ++i)
            linha0[x + i] = cor;
        x += w;
    }
    // Only the pixels are copied; a scan line may be padded beyond them.
    for (int y = 1; y < kAlturaBarras; ++y)
        std::memcpy(img.scanLine(y), linha0, size_t(largura));
    return img;
}

} // namespace kolva::banking

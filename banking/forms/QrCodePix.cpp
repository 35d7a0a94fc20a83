/*
 * Encodes the text with libqrencode and copies its module matrix into a grayscale image that
 * starts out white, so that only the dark modules need writing.
 */
#include "banking/forms/QrCodePix.h"

#include "banking/SlipErrors.h"

#include <qrencode.h>

#include <memory>

namespace kolva::banking::forms {

QImage imagemQrCode(const QString &texto, int margem)
{
    if (texto.isEmpty())
        return QImage();
    const QByteArray bytes = texto.toUtf8();
    // Medium error correction: the payload survives a smudge on a printed slip.
    std::unique_ptr<QRcode, void (*)(QRcode *)> qr(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!qr)
        throw ErroCobranca(QStringLiteral("O QR Code do PIX não pôde ser gerado (texto de %1 caracteres)")
                               .arg(texto.size()));
    const int modulos = qr->width;
    // The margin counts on both sides: 33 modules with a margin of 1 give a 35-pixel square.
    const int lado = modulos + 2 * margem;
    QImage img(lado, lado, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < modulos; ++y) {
        uchar *linha = img.scanLine(y + margem);
        // Bit 0 of a libqrencode module byte is its colour, 1 for black; the other bits tell the
        // module's role and are masked off.
        for (int x = 0; x < modulos; ++x)
            if (qr->data[y * modulos + x] & 1)
                linha[x + margem] = 0;
    }
    return img;
}

} // namespace kolva::banking::forms

#pragma once
#include <QImage>
#include <QString>

namespace kolva::banking {

// The 44-digit collection barcode with its typed line and its interleaved
// 2 of 5 bar image.
class TslCobCodBar {
public:
    QString Codigo;

    // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE" (54 characters
    // for a 44-digit code). A non-digit in a field raises ErroConversao.
    QString LinhaDigitavel() const;

    // 50 pixels high; a narrow element is 1 pixel, a wide one 3; bars black,
    // spaces white. A non-digit in the code gives an image without bars and
    // without width. Never fails.
    QImage Imagem() const;

private:
    // Elements as "0" (narrow) and "1" (wide), start "0000" and stop "100";
    // "Erro" when the code holds a non-digit.
    QString GerarPadraoBarras() const;
};

} // namespace kolva::banking

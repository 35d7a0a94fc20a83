#pragma once
#include <QImage>
#include <QString>

namespace kolva::banking::forms {

// The QR code of a PIX payload: the text's UTF-8 bytes in byte mode, nothing
// in front of them (payment apps read the payload from its first
// character), one pixel per module, black on white, with a quiet zone of
// `margem` modules. A null image for an empty text; raises ErroCobranca when
// the text does not fit in a QR code.
QImage imagemQrCode(const QString &texto, int margem = 1);

} // namespace kolva::banking::forms

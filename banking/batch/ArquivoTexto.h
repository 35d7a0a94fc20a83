#pragma once
// Remittance files: written in Windows-1252 with CR LF after every line
// (return files are read through cnab/LinhasRetorno.h).
#include <QString>
#include <QStringList>

namespace kolva::banking {

// Writes the lines to `caminho` in Windows-1252, every line (the last one
// included) followed by CR LF, without a byte-order mark. The file is
// written under a temporary name beside the final one and renamed over it
// only once complete, so a failure leaves any earlier file untouched and no
// partial file behind. Raises ErroCobranca on a character the code page
// lacks or on a write failure.
void gravarLinhasAnsi(const QString &caminho, const QStringList &linhas);

} // namespace kolva::banking

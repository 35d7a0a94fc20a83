#pragma once
// Remittance files: written in Windows-1252 with CR LF after every line
// (return files are read through cnab/LinhasRetorno.h).
#include "banking/batch/Cobranca.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kolva::banking {

// Writes the lines that `gerar` hands to its argument to `caminho` in
// Windows-1252, every line (the last one included) followed by CR LF,
// without a byte-order mark; each line is encoded as it comes, so the file is
// never held whole. The file is written under a temporary name beside the
// final one and renamed over it only once complete: when `gerar` returns
// false or raises, or on a failure, any earlier file stays untouched and no
// partial file is left. Returns what `gerar` returned. Raises ErroCobranca on
// a character the code page lacks or on a write failure.
bool gravarLinhasAnsi(const QString &caminho, const std::function<bool(const LinhaRemessa &)> &gerar);

// The same for lines already built.
void gravarLinhasAnsi(const QString &caminho, const QStringList &linhas);

} // namespace kolva::banking

#pragma once
// Text files of the bank exchange: remittance files written in Windows-1252
// with CR LF after every line, return files loaded by their byte-order mark.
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

// Loads a text file as lines: a byte-order mark selects UTF-8, UTF-16 LE or
// UTF-16 BE, otherwise Windows-1252; lines end at CR LF, CR or LF, and a
// final line end adds no empty line. Raises ErroCobranca when the file
// cannot be read.
QStringList carregarLinhas(const QString &caminho);

// Splits decoded text into lines as carregarLinhas does.
QStringList dividirLinhas(const QString &texto);

} // namespace kolva::banking

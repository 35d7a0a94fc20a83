#pragma once
// Writing slip PDFs and pictures without losing or exposing anything, over
// the module's whole-or-nothing output files.
#include "platform/report/DisplayList.h"

#include <QImage>
#include <QString>

namespace kolva::banking::forms {

// Writes the pages to `caminho`; an existing file is replaced only once the
// new one is complete. Raises ErroCobranca naming the file when it cannot be
// written (the previous file, if any, stays).
void gravarPdf(const report::Document &paginas, const QString &caminho);

// The same for a picture as PNG.
void gravarPng(const QImage &imagem, const QString &caminho);

// The folder where GerarPDF leaves its files for the person to find: the
// setting "PastaPDF" under "Software\Kolva\Boletos" of the user's settings
// file, or the user's documents folder when it is not set.
QString pastaDocumentosBoletos();

// Writes the pages to a new file `base` + ".pdf" in `pasta` (created when
// missing): the name is taken exclusively (when it exists already, "-2",
// "-3"... go before ".pdf"), so no existing file is ever replaced. The file
// is readable by its owner only (it holds the payer's data). Returns the
// full name. Raises ErroCobranca when it cannot be written; nothing is left
// behind then.
QString gravarPdfNovo(const report::Document &paginas, const QString &pasta, const QString &base);

} // namespace kolva::banking::forms

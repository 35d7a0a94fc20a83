#pragma once
// Writing slip PDFs and pictures without losing or exposing anything, over
// the module's whole-or-nothing output files and private folder.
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

// Writes the pages to a new file `base` + ".pdf" in the process's private
// folder: the name is taken exclusively (when it exists already, "-2",
// "-3"... go before ".pdf"), so an earlier slip's file is never replaced.
// Returns the full name. Raises ErroCobranca when it cannot be written;
// nothing is left behind then.
QString gravarPdfNovo(const report::Document &paginas, const QString &base);

} // namespace kolva::banking::forms

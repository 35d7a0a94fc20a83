#pragma once
#include "platform/print/PrintDocument.h"
#include <QString>

class QIODevice;

namespace kolva::print {

struct PdfOptions {
    QString fontFamily = QStringLiteral("DejaVu Sans Mono");
    double marginInches = 0.25;
};

// Writes the report as a PDF: one PDF page per printed page, a monospaced
// grid at 6 lines per inch, columns on the default-pitch grid and characters
// at the pitch their flags select (bold, italic, underline and expanded
// drawn as such). Overprints are resolved last-wins and control characters
// dropped. The page is as large as the page settings, larger when a cell lies
// below the page length or runs past the last column: nothing is clipped.
//
// Needs a QGuiApplication (fonts); throws std::runtime_error without one.
// The file is written whole or not at all (rtl::writeOutputFile): a failure
// raises rtl::OutputFileError and leaves an existing file as it was.
void writePdf(const PrintDocument &doc, QIODevice *device, const PdfOptions &options = {});
void writePdf(const PrintDocument &doc, const QString &fileName, const PdfOptions &options = {});

} // namespace kolva::print

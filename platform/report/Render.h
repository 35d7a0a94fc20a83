#pragma once
#include "platform/report/DisplayList.h"

#include <QImage>
#include <QString>

class QPainter;
class QPageLayout;

namespace kolva::report {

// Paints one page of a display list with the painter, whose device sets the
// scale: one design unit becomes device-dpi / 96 device pixels, and the
// fonts keep their point sizes on the page. The painter's transformation is
// kept on return; origin is the page's top-left corner.
void paintPage(QPainter &painter, const Page &page);

// The page layout (size in millimetres, orientation, no margins) of a page.
QPageLayout pageLayout(const Page &page);

// Writes the whole document as a PDF file, one PDF page per page with the
// page's own size, whole or not at all: when the file cannot be written it
// throws rtl::OutputFileError (a std::runtime_error) and an existing file
// stays as it was.
void writePdf(const Document &document, const QString &path);

// A picture of one page (0-based index) at the given resolution, white
// background. Throws std::out_of_range for a page the document lacks.
QImage renderPage(const Document &document, int pageIndex, double dpi = 96);

// Writes the picture of one page as a PNG file; throws std::runtime_error
// when the file cannot be written.
void writePng(const Document &document, int pageIndex, const QString &path, double dpi = 96);

} // namespace kolva::report

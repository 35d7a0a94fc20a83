/*
 * Paints the chosen pages of a document on a printer in one job, clamping the range to the pages
 * that exist. With 5 pages, a range of 4 to 9 prints 4 and 5, and 7 to 9 returns before a job is
 * started.
 */
#include "platform/report/ui/ReportPrinter.h"

#include "platform/report/Render.h"
#include "platform/report/Units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace kolva::report {

void printDocument(const Document &document, QPrinter &printer)
{
    int from = 1;
    int to = document.pageCount();
    if (printer.fromPage() > 0)
        from = std::max(from, printer.fromPage());
    if (printer.toPage() > 0)
        to = std::min(to, printer.toPage());
    if (from > to)
        return;
    printer.setFullPage(true);
    printer.setDocName(document.title);
    // The first page has no newPage call, so its layout must be in place before begin.
    printer.setPageLayout(pageLayout(document.pages[size_t(from - 1)]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão");
    for (int n = from; n <= to; ++n) {
        const Page &page = document.pages[size_t(n - 1)];
        if (n > from) {
            // The layout comes before newPage so that the new sheet already has this page's size
            // and orientation.
            printer.setPageLayout(pageLayout(page));
            printer.newPage();
        }
        paintPage(painter, page);
    }
    painter.end();
}

} // namespace kolva::report

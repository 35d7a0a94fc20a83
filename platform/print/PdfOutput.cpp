#include "platform/print/PdfOutput.h"
#include "platform/print/PagePainter.h"
#include "platform/rtl/OutputFile.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace kolva::print {

void writePdf(const PrintDocument &doc, QIODevice *device, const PdfOptions &options)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("PDF output needs a QGuiApplication");
    if (!device || !device->isWritable())
        throw std::runtime_error("PDF output: device not writable");

    constexpr int Dpi = 1200;
    PagePainter pages(doc, options.fontFamily, options.marginInches);

    QPdfWriter writer(device);
    writer.setResolution(Dpi);
    writer.setCreator(QStringLiteral("kolva print"));
    writer.setPageSize(QPageSize(pages.pageSizeInches(), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));

    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Não foi possível começar o PDF.");
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        pages.paint(painter, i, Dpi);
    }
    painter.end();
}

void writePdf(const PrintDocument &doc, const QString &fileName, const PdfOptions &options)
{
    rtl::writeOutputFile(fileName, [&](QIODevice &device) { writePdf(doc, &device, options); });
}

} // namespace kolva::print

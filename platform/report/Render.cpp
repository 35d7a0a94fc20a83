/*
 * Turns finished display-list pages into output through QPainter. One painting routine serves both
 * targets: the PDF path keeps a single painter open over the whole document and changes the page
 * layout between pages, while the picture path paints one page into an image that the PNG path
 * then encodes. Scale comes from the target device's resolution, so each caller must set that
 * resolution before painting starts. The file writers do their output inside a callback given to
 * rtl::writeOutputFile.
 */
#include "platform/report/Render.h"

#include "platform/report/Units.h"
#include "platform/rtl/OutputFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <stdexcept>

namespace kolva::report {

void paintPage(QPainter &painter, const Page &page)
{
    QPaintDevice *device = painter.device();
    const double deviceDpi = device ? device->logicalDpiY() : UnitsPerInch;
    // At 1200 dpi the scale is 12.5 and the font factor 0.08. A 10 point font is set as 0.8
    // points, which the device resolves to about 13.3 pixels, and the world scale brings it to
    // about 166.7 pixels, which is 10 points at 1200 dpi.
    const double scale = deviceDpi / UnitsPerInch;
    // Fonts are resolved at the device's resolution before the world scale
    // applies, so their point size is shrunk by the same factor.
    const double fontFactor = UnitsPerInch / deviceDpi;

    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Pictures are scaled without smoothing: barcodes and QR codes must keep
    // sharp edges to be read.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Listings repeat the same font and colour run after run; setting them
    // only when they change saves most of the painter's font work.
    QFont lastFont;
    // Needed because a default-built lastFont could equal the first run's font, which would then
    // be drawn without its size correction.
    bool haveFont = false;
    for (const auto &item : page.items) {
        std::visit([&](const auto &it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, TextRun>) {
                if (it.text.isEmpty())
                    return;
                if (!haveFont || !(it.font == lastFont)) {
                    QFont font = it.font;
                    font.setPointSizeF(it.font.pointSizeF() * fontFactor);
                    painter.setFont(font);
                    lastFont = it.font;
                    haveFont = true;
                }
                // Compares with the painter's real pen, not a remembered colour, because lines and
                // boxes drawn between texts change the pen too.
                if (painter.pen() != QPen(it.color))
                    painter.setPen(it.color);
                painter.drawText(it.rect, it.flags, it.text);
            } else if constexpr (std::is_same_v<T, ImageItem>) {
                if (!it.clip.isEmpty()) {
                    // The clip must end with this picture, and restore also brings back the font,
                    // so lastFont stays true.
                    painter.save();
                    painter.setClipRect(it.clip, Qt::IntersectClip);
                    painter.drawImage(it.rect, it.image);
                    painter.restore();
                } else {
                    painter.drawImage(it.rect, it.image);
                }
            } else if constexpr (std::is_same_v<T, LineItem>) {
                painter.setPen(it.pen);
                painter.drawLine(it.line);
            } else {
                painter.setPen(it.pen);
                painter.setBrush(it.brush);
                switch (it.kind) {
                case RectItem::Kind::Rectangle:
                    painter.drawRect(it.rect);
                    break;
                case RectItem::Kind::RoundedRectangle:
                    painter.drawRoundedRect(it.rect, 25, 25, Qt::RelativeSize);
                    break;
                case RectItem::Kind::Ellipse:
                    painter.drawEllipse(it.rect);
                    break;
                }
                painter.setBrush(Qt::NoBrush);
            }
        }, item);
    }
    painter.restore();
}

QPageLayout pageLayout(const Page &page)
{
    const QSizeF mm(unitsToMm(page.size.width()), unitsToMm(page.size.height()));
    // QPageSize is given the upright size and the orientation turns it: a page of 297 x 210 mm
    // becomes 210 x 297 mm with Landscape.
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void writePdf(const Document &document, const QString &path)
{
    rtl::writeOutputFile(path, [&](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setResolution(1200);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("KOLVA - Sistemas Corporativos"));
        // The first page starts with begin, so its layout must be set before that. Later pages set
        // theirs just before newPage, which applies it.
        if (!document.pages.empty())
            writer.setPageLayout(pageLayout(document.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error(("Não foi possível gravar o arquivo " + path).toStdString());
        for (size_t i = 0; i < document.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayout(document.pages[i]));
                writer.newPage();
            }
            paintPage(painter, document.pages[i]);
        }
        painter.end();
    });
}

QImage renderPage(const Document &document, int pageIndex, double dpi)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        throw std::out_of_range("The report has no page " + std::to_string(pageIndex + 1));
    const Page &page = document.pages[size_t(pageIndex)];
    const double scale = dpi / UnitsPerInch;
    // At least one pixel each way, since a null image cannot be painted on.
    QImage image(qMax(1, qRound(page.size.width() * scale)), qMax(1, qRound(page.size.height() * scale)),
                 QImage::Format_RGB32);
    // An inch is 0.0254 m, so 96 dpi gives 3780 dots per metre. paintPage reads its scale back
    // from this value, so it must be set before the painter opens.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    painter.end();
    return image;
}

void writePng(const Document &document, int pageIndex, const QString &path, double dpi)
{
    // Rendered before the output is opened, so a wrong page index throws without touching the
    // file.
    const QImage image = renderPage(document, pageIndex, dpi);
    rtl::writeOutputFile(path, [&](QIODevice &device) {
        if (!image.save(&device, "PNG"))
            throw rtl::OutputFileError(QStringLiteral("Não foi possível gravar o arquivo %1: a imagem não pôde ser "
                                                      "codificada.")
                                           .arg(path));
    });
}

} // namespace kolva::report

#include "platform/print/PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace kolva::print {

PagePainter::PagePainter(const PrintDocument &doc, const QString &fontFamily, double marginInches)
    : m_pages(layoutPages(doc, Geometry::Physical)), m_family(fontFamily), m_margin(marginInches)
{
    int widthUnits = std::max(doc.pageColumns, 1) * charWidthUnits(doc.defaultPitch);
    int lines = std::max(doc.pageLines, 1);
    for (const LaidOutPage &page : m_pages) {
        for (const auto &[line, runs] : page.lines) {
            lines = std::max(lines, line);
            for (const TextRun &run : runs)
                widthUnits = std::max(widthUnits, run.end());
        }
    }
    m_size = QSizeF(double(widthUnits) / UnitsPerInch + 2 * m_margin, lines / 6.0 + 2 * m_margin);
}

// A font sized so that one character advances exactly its pitch width on the device.
const QFont &PagePainter::font(QPaintDevice *device, double dpi, uint16_t styles, int baseWidthUnits)
{
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(quintptr(device)).arg(dpi).arg(styles).arg(baseWidthUnits);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return *it;
    QFont f(m_family);
    f.setStyleHint(QFont::TypeWriter);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setBold(styles & FontFlag::Bold);
    f.setItalic(styles & FontFlag::Italic);
    f.setUnderline(styles & FontFlag::Underline);
    constexpr double reference = 100.0;
    f.setPointSizeF(reference);
    const double advance = QFontMetricsF(f, device).horizontalAdvance(QLatin1Char('0'));
    const double target = baseWidthUnits * dpi / UnitsPerInch;
    f.setPointSizeF(reference * target / advance);
    return *m_fonts.insert(key, f);
}

void PagePainter::paint(QPainter &painter, int index, double dpi)
{
    if (index < 0 || index >= pageCount())
        return;
    QPaintDevice *device = painter.device();
    const double perUnit = dpi / UnitsPerInch;
    const double lineHeight = dpi / 6.0;
    const double origin = m_margin * dpi;
    painter.setPen(Qt::black);
    for (const auto &[line, runs] : m_pages[index].lines) {
        const double top = origin + (line - 1) * lineHeight;
        for (const TextRun &run : runs) {
            const bool expanded = run.flags & FontFlag::Expanded;
            const int baseWidth = expanded ? run.charWidth / 2 : run.charWidth;
            const QFont &f = font(device, dpi, run.flags & FontFlag::StyleMask, baseWidth);
            painter.setFont(f);
            const QFontMetricsF metrics(f, device);
            const double baseline = top + (lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
            const double x = origin + run.x * perUnit;
            if (expanded) {
                painter.save();
                painter.translate(x, baseline);
                painter.scale(2.0, 1.0);
                painter.drawText(QPointF(0, 0), run.text);
                painter.restore();
            } else {
                painter.drawText(QPointF(x, baseline), run.text);
            }
        }
    }
}

} // namespace kolva::print

#include "platform/print/PdfOutput.h"
#include "platform/print/PageLayout.h"
#include "platform/rtl/OutputFile.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace kolva::print {

namespace {

constexpr int Dpi = 1200;
constexpr double DevicePerUnit = double(Dpi) / UnitsPerInch; // 1/120 inch -> device
constexpr double LineHeight = Dpi / 6.0;                     // 6 lines per inch

// Fonts sized so that one character advances exactly its pitch width.
class FontCache {
public:
    FontCache(const QString &family, QPaintDevice *device) : m_family(family), m_device(device) {}

    const QFont &font(uint16_t styles, int baseWidthUnits)
    {
        const int key = (styles << 8) | baseWidthUnits;
        auto it = m_fonts.find(key);
        if (it != m_fonts.end())
            return *it;
        QFont font(m_family);
        font.setStyleHint(QFont::TypeWriter);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        font.setBold(styles & FontFlag::Bold);
        font.setItalic(styles & FontFlag::Italic);
        font.setUnderline(styles & FontFlag::Underline);
        constexpr double reference = 100.0;
        font.setPointSizeF(reference);
        const double advance = QFontMetricsF(font, m_device).horizontalAdvance(QLatin1Char('0'));
        const double target = baseWidthUnits * DevicePerUnit;
        font.setPointSizeF(reference * target / advance);
        return *m_fonts.insert(key, font);
    }

private:
    QString m_family;
    QPaintDevice *m_device;
    QHash<int, QFont> m_fonts;
};

} // namespace

void writePdf(const PrintDocument &doc, QIODevice *device, const PdfOptions &options)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("PDF output needs a QGuiApplication");
    if (!device || !device->isWritable())
        throw std::runtime_error("PDF output: device not writable");

    const std::vector<LaidOutPage> pages = layoutPages(doc, Geometry::Physical);

    // Page size: the settings, widened to whatever was printed.
    int widthUnits = std::max(doc.pageColumns, 1) * charWidthUnits(doc.defaultPitch);
    int lines = std::max(doc.pageLines, 1);
    for (const LaidOutPage &page : pages) {
        for (const auto &[line, runs] : page.lines) {
            lines = std::max(lines, line);
            for (const TextRun &run : runs)
                widthUnits = std::max(widthUnits, run.end());
        }
    }
    const double margin = options.marginInches;
    const QSizeF sizeInches(double(widthUnits) / UnitsPerInch + 2 * margin, lines / 6.0 + 2 * margin);

    QPdfWriter writer(device);
    writer.setResolution(Dpi);
    writer.setCreator(QStringLiteral("kolva print"));
    writer.setPageSize(QPageSize(sizeInches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));

    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Não foi possível começar o PDF.");
    painter.setPen(Qt::black);
    FontCache fonts(options.fontFamily, &writer);
    const double origin = margin * Dpi;

    bool first = true;
    for (const LaidOutPage &page : pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const auto &[line, runs] : page.lines) {
            const double top = origin + (line - 1) * LineHeight;
            for (const TextRun &run : runs) {
                const bool expanded = run.flags & FontFlag::Expanded;
                const int baseWidth = expanded ? run.charWidth / 2 : run.charWidth;
                const QFont &font = fonts.font(run.flags & FontFlag::StyleMask, baseWidth);
                painter.setFont(font);
                const QFontMetricsF metrics(font, &writer);
                const double baseline = top + (LineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
                const double x = origin + run.x * DevicePerUnit;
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
    painter.end();
}

void writePdf(const PrintDocument &doc, const QString &fileName, const PdfOptions &options)
{
    rtl::writeOutputFile(fileName, [&](QIODevice &device) { writePdf(doc, &device, options); });
}

} // namespace kolva::print

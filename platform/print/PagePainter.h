#pragma once
#include "platform/print/PageLayout.h"
#include "platform/print/PrintDocument.h"

#include <QHash>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kolva::print {

// Draws the pages of a report as the printer puts them on paper: a
// monospaced grid at 6 lines per inch, columns on the default-pitch grid,
// characters at the pitch their flags select, overprints resolved last-wins.
// The PDF output and the on-screen preview both draw through it.
class PagePainter {
public:
    PagePainter(const PrintDocument &doc, const QString &fontFamily, double marginInches);

    int pageCount() const { return int(m_pages.size()); }
    // Every page has this size: the page settings, widened to whatever was
    // printed, plus the margin on each side.
    QSizeF pageSizeInches() const { return m_size; }

    // Draws page `index` (0-based) on a painter whose device has `dpi`
    // device units per inch, from the device's origin.
    void paint(QPainter &painter, int index, double dpi);

private:
    const QFont &font(QPaintDevice *device, double dpi, uint16_t styles, int baseWidthUnits);

    std::vector<LaidOutPage> m_pages;
    QString m_family;
    double m_margin;
    QSizeF m_size;
    QHash<QString, QFont> m_fonts;
};

} // namespace kolva::print

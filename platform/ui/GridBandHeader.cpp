#include "platform/ui/GridBandHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace kolva::ui {

GridBandHeader::GridBandHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A column widened by a person (or by the program) keeps that width as
    // its own, and so do the others of its band as they are drawn now: the
    // band grows with it. Hiding or showing a column (a size to or from 0)
    // changes no own width.
    connect(this, &QHeaderView::sectionResized, this, [this](int logical, int oldSize, int newSize) {
        const int band = bandOfColumn(logical);
        if (m_laying || band < 0 || logical >= int(m_own.size()) || newSize == 0)
            return;
        if (oldSize == 0) {
            // Shown: a column hidden since the bands were laid has its width now.
            if (m_own[size_t(logical)] == 0)
                m_own[size_t(logical)] = newSize;
            return;
        }
        Band &b = m_bands[size_t(band)];
        for (int c : b.columns)
            if (c < count() && !isSectionHidden(c))
                m_own[size_t(c)] = sectionSize(c);
        b.width = ownWidth(b);
        viewport()->update();
    });
}

void GridBandHeader::setBands(const std::vector<BandColumns> &bands)
{
    m_bands.clear();
    m_own.assign(size_t(std::max(0, count())), 0);
    for (int c = 0; c < count(); ++c)
        m_own[size_t(c)] = sectionSize(c); // 0 while hidden: taken when shown
    for (const BandColumns &b : bands) {
        Band band{b.caption, {}, 0};
        for (int c : b.columns)
            if (c >= 0 && c < count())
                band.columns.push_back(c);
        band.width = ownWidth(band);
        m_bands.push_back(std::move(band));
    }
    updateGeometry();
    viewport()->update();
}

QString GridBandHeader::bandCaption(int band) const
{
    return band >= 0 && band < bandCount() ? m_bands[size_t(band)].caption : QString();
}

int GridBandHeader::bandWidth(int band) const
{
    return band >= 0 && band < bandCount() ? m_bands[size_t(band)].width : 0;
}

int GridBandHeader::bandOfColumn(int column) const
{
    for (int b = 0; b < bandCount(); ++b) {
        const std::vector<int> &columns = m_bands[size_t(b)].columns;
        if (std::find(columns.begin(), columns.end(), column) != columns.end())
            return b;
    }
    return -1;
}

int GridBandHeader::ownWidth(const Band &band) const
{
    int width = 0;
    for (int c : band.columns)
        if (c < int(m_own.size()) && !isSectionHidden(c))
            width += m_own[size_t(c)];
    return width;
}

void GridBandHeader::setBandWidth(int band, int width)
{
    if (band < 0 || band >= bandCount())
        return;
    m_bands[size_t(band)].width = std::max(0, width);
    fillBand(band);
}

void GridBandHeader::fillBand(int band)
{
    if (band < 0 || band >= bandCount())
        return;
    const Band &b = m_bands[size_t(band)];
    const int own = ownWidth(b);
    if (own <= 0 || b.width <= 0)
        return;
    // Each column takes its share of the band; the running total is rounded,
    // so the columns add up to the band's width exactly.
    m_laying = true;
    qint64 before = 0;
    int placed = 0;
    for (int c : b.columns) {
        if (c >= int(m_own.size()) || isSectionHidden(c))
            continue;
        before += m_own[size_t(c)];
        const int end = int((before * b.width + own / 2) / own);
        resizeSection(c, std::max(1, end - placed));
        placed = end;
    }
    m_laying = false;
    viewport()->update();
}

void GridBandHeader::fitBandsToColumns()
{
    for (int b = 0; b < bandCount(); ++b) {
        m_bands[size_t(b)].width = ownWidth(m_bands[size_t(b)]);
        fillBand(b);
    }
}

QRect GridBandHeader::bandRect(int band) const
{
    if (band < 0 || band >= bandCount())
        return {};
    const Band &b = m_bands[size_t(band)];
    int left = 0, right = 0;
    bool any = false;
    for (int c : b.columns) {
        if (c >= count() || isSectionHidden(c))
            continue;
        const int x = sectionViewportPosition(c);
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x + sectionSize(c)) : x + sectionSize(c);
        any = true;
    }
    return any ? QRect(left, 0, right - left, bandRowHeight()) : QRect();
}

int GridBandHeader::bandRowHeight() const
{
    return m_bands.empty() ? 0 : QHeaderView::sizeHint().height();
}

QSize GridBandHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.rheight() += bandRowHeight();
    return size;
}

void GridBandHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // A column of a band has its title under the band's row.
    const int top = bandOfColumn(logicalIndex) >= 0 ? bandRowHeight() : 0;
    QHeaderView::paintSection(painter, rect.adjusted(0, top, 0, 0), logicalIndex);
}

void GridBandHeader::currentChanged(const QModelIndex &current, const QModelIndex &old)
{
    if (highlightSections())
        QHeaderView::currentChanged(current, old);
}

void GridBandHeader::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (highlightSections())
        QHeaderView::selectionChanged(selected, deselected);
}

void GridBandHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (m_bands.empty())
        return;
    QPainter painter(viewport());
    for (int b = 0; b < bandCount(); ++b) {
        const QRect r = bandRect(b);
        if (r.isEmpty())
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = r;
        option.text = m_bands[size_t(b)].caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.section = b;
        // The style may leave a clip or a pen behind.
        painter.save();
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        painter.restore();
    }
    // The bands' edges over everything drawn, so that a person sees which
    // columns each band covers.
    painter.setPen(palette().color(QPalette::Dark));
    for (int b = 0; b < bandCount(); ++b) {
        const QRect r = bandRect(b);
        if (r.isEmpty())
            continue;
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

} // namespace kolva::ui

/*
 * Shows one page of its own copy of a document in a scroll area, with m_page at 0 while there is
 * none. The page, the zoom and the window size determine scale(), which gives pagePixels(), and
 * from that come the scroll ranges and the painted rectangle. A change to the page or zoom must
 * therefore be followed by updateScrollBars and a repaint. Keys pass through navigationKey to the
 * slots that move the scroll bars or turn the page.
 */
#include "platform/report/ui/ReportViewer.h"

#include "platform/report/Render.h"
#include "platform/report/Units.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace kolva::report {

ReportViewer::ReportViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole viewport itself, so no automatic background is needed.
    viewport()->setAutoFillBackground(false);
}

void ReportViewer::setDocument(const Document &document)
{
    m_document = document;
    // Going back to 0 makes gotoPage(1) see a change and emit its signals, even if page 1 of the
    // former document was showing.
    m_page = 0;
    updateScrollBars();
    if (pageCount() > 0)
        gotoPage(1);
    else
        emit statusChanged(status());
    viewport()->update();
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercent(int percent)
{
    // The lower bound keeps the scale above zero.
    m_percent = std::clamp(percent, 1, 1000);
    setZoomMode(ZoomMode::Percent);
}

double ReportViewer::scale() const
{
    // A screen of 120 dots per inch gives 1.25 pixels per unit, so 200 % gives 2.5.
    const double real = logicalDpiY() / UnitsPerInch; // 100 %
    if (m_page < 1 || m_zoomMode == ZoomMode::Percent)
        return real * m_percent / 100.0;
    const QSizeF page = m_document.pages[size_t(m_page - 1)].size;
    // This is the size as if no scroll bars were showing, so a bar that appears or goes away does
    // not change the fitted zoom and set off another change.
    const QSize room = maximumViewportSize() - QSize(2 * Gap, 2 * Gap);
    const double byWidth = std::max(room.width(), 1) / page.width();
    if (m_zoomMode == ZoomMode::PageWidth) {
        // Leave room for the vertical scroll bar the page will need.
        const double sb = verticalScrollBar()->sizeHint().width();
        return std::max(room.width() - sb, 1.0) / page.width();
    }
    // The smaller ratio makes both sides fit: a room of 780 x 580 for a page of 794 x 1123 gives
    // about 0.98 and 0.52, and 0.52 is used.
    return std::min(byWidth, std::max(room.height(), 1) / page.height());
}

QSizeF ReportViewer::pagePixels() const
{
    if (m_page < 1)
        return QSizeF();
    return m_document.pages[size_t(m_page - 1)].size * scale();
}

void ReportViewer::updateScrollBars()
{
    const QSizeF page = pagePixels();
    const QSize view = viewport()->size();
    // The range is what does not fit, with a gap on both sides: a page 1123 pixels high in a view
    // of 600 scrolls by 1123 + 20 - 600 = 543. A page that fits gives 0.
    const int h = std::max(0, int(std::ceil(page.width())) + 2 * Gap - view.width());
    const int v = std::max(0, int(std::ceil(page.height())) + 2 * Gap - view.height());
    horizontalScrollBar()->setRange(0, h);
    verticalScrollBar()->setRange(0, v);
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(m_step);
    verticalScrollBar()->setSingleStep(m_step);
}

QString ReportViewer::status() const
{
    if (pageCount() == 0)
        return QStringLiteral("Nenhuma página");
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount());
}

bool ReportViewer::atTop() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

bool ReportViewer::atBottom() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void ReportViewer::gotoPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    // Asking for the page already shown emits nothing, so nextPage on the last page is silent.
    if (page == m_page)
        return;
    m_page = page;
    updateScrollBars();
    viewport()->update();
    emit pageChanged(m_page);
    emit statusChanged(status());
}

void ReportViewer::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void ReportViewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ReportViewer::scrollSteps(int steps)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + steps * m_step);
}

void ReportViewer::scrollHorizontalSteps(int steps)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + steps * m_step);
}

void ReportViewer::pageUp()
{
    if (atTop() && m_page > 1) {
        // The page is turned first because that sets the new page's scroll range, whose maximum
        // scrollToBottom then uses.
        priorPage();
        scrollToBottom();
        return;
    }
    scrollSteps(-10);
}

void ReportViewer::pageDown()
{
    // A page that fits the window is at its top and bottom at once, so each press turns a page. On
    // the last page the scroll bar simply stops at its maximum.
    if (atBottom() && m_page < pageCount()) {
        nextPage();
        scrollToTop();
        return;
    }
    scrollSteps(10);
}

bool ReportViewer::navigationKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
        pageUp();
        return true;
    case Qt::Key_PageDown:
        pageDown();
        return true;
    case Qt::Key_Home:
        ctrl ? firstPage() : scrollToTop();
        return true;
    case Qt::Key_End:
        ctrl ? lastPage() : scrollToBottom();
        return true;
    case Qt::Key_Up:
        scrollSteps(-1);
        return true;
    case Qt::Key_Down:
        scrollSteps(1);
        return true;
    case Qt::Key_Left:
        scrollHorizontalSteps(-1);
        return true;
    case Qt::Key_Right:
        scrollHorizontalSteps(1);
        return true;
    default:
        return false;
    }
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    if (!navigationKey(event->key(), event->modifiers())) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The window size changes the scroll ranges in every mode, and in the fitted modes the scale
    // as well.
    updateScrollBars();
}

void ReportViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (m_page < 1)
        return;
    const QSizeF size = pagePixels();
    // A page narrower than the window is centred.
    const double x = std::max(double(Gap), (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const double y = Gap - verticalScrollBar()->value();
    const QRectF pageRect(QPointF(x, y), size);
    // The shadow is painted first; the page then covers all but a 3 pixel strip at the right and
    // bottom.
    painter.fillRect(pageRect.translated(3, 3), QColor(64, 64, 64));
    painter.fillRect(pageRect, Qt::white);
    // Moving before scaling keeps x and y in screen pixels.
    painter.translate(x, y);
    // paintPage applies the screen's 100 %; the zoom on top of it.
    const double real = logicalDpiY() / UnitsPerInch;
    // At 120 dots per inch and 200 %, scale() is 2.5 and the screen's share 1.25, leaving a factor
    // of 2 here.
    painter.scale(scale() / real, scale() / real);
    // The clip is set after the scaling, so it is given at 100 % size; it keeps components from
    // painting past the page edge.
    painter.setClipRect(QRectF(QPointF(0, 0), m_document.pages[size_t(m_page - 1)].size * real));
    paintPage(painter, m_document.pages[size_t(m_page - 1)]);
}

} // namespace kolva::report

/*
 * Paints a scroll bar from a cached groove picture, with the style drawing the other parts on top.
 * paintEvent passes idle bars to groove, which returns the picture for the current look or null;
 * on null, QScrollBar paints everything. The single cached picture is replaced whenever the look
 * changes.
 */
#include "platform/ui/GridScrollBar.h"

#include "platform/ui/GridStyle.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace kolva::ui {

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {}

const QImage *GridScrollBar::groove(const QPainter &painter, const QStyleOptionSlider &option)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *surface = engine ? engine->paintDevice() : nullptr;
    // A plain copy matches pixel for pixel only on a raster image at scale 1, with no transform
    // beyond a shift. The devType test also makes the cast to QImage below valid.
    if (!surface || engine->type() != QPaintEngine::Raster || surface->devType() != QInternal::Image
        || surface->devicePixelRatio() != 1.0 || painter.deviceTransform().type() > QTransform::TxTranslate
        || option.rect.topLeft() != QPoint(0, 0) || option.rect.isEmpty())
        return nullptr;
    Look look;
    look.style = style();
    look.format = static_cast<QImage *>(surface)->format();
    look.size = option.rect.size();
    look.palette = option.palette.cacheKey();
    look.state = int(option.state);
    look.orientation = int(option.orientation);
    look.direction = int(option.direction);
    // A null picture is remembered too, so a look whose groove cannot be copied is not drawn and
    // compared again at each painting.
    if (look == m_look)
        return m_groove.isNull() ? nullptr : &m_groove;
    m_look = look;
    // The groove drawn on black and on white: kept only when it covers every
    // pixel, so that the copy stands for it whatever lies under the bar.
    QStyleOptionSlider alone = option;
    alone.subControls = QStyle::SC_ScrollBarGroove;
    QImage drawn[2];
    for (int i = 0; i < 2; ++i) {
        drawn[i] = QImage(look.size, look.format);
        drawn[i].fill(i == 0 ? Qt::black : Qt::white);
        QPainter p(&drawn[i]);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &alone, &p, this);
    }
    // A pixel left bare or half transparent shows black in one image and white in the other, so
    // equal images prove full cover.
    m_groove = drawn[0] == drawn[1] ? drawn[0] : QImage();
    return m_groove.isNull() ? nullptr : &m_groove;
}

void GridScrollBar::paintEvent(QPaintEvent *event)
{
    // Cleared first, so that both ways out through QScrollBar report no copy.
    m_copied = false;
    if (isSliderDown() || underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton || !plainStyle(style())) {
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    QPainter painter(this);
    const QImage *picture = groove(painter, option);
    if (!picture) {
        // The surface is known only once a painter is open, but QScrollBar opens its own on this
        // widget, so this one must end first.
        painter.end();
        QScrollBar::paintEvent(event);
        return;
    }
    painter.drawImage(QPoint(0, 0), *picture);
    m_copied = true;
    // The groove is taken out of the parts to draw; otherwise the style would fill it again over
    // the copy.
    option.subControls &= ~QStyle::SC_ScrollBarGroove;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

} // namespace kolva::ui

/*
 * Draws a check-box cell by copying a picture of it instead of having the style paint it again.
 * drawCheckCell first turns down cells whose look goes beyond a plain box, then finds the solid
 * colour under the cell and the pixel format of the surface. With these it looks up the picture in
 * a static hash keyed by Look; on a miss the style paints one, which is stored and then copied.
 * The hash has no lock, so calls must stay on one thread.
 */
#include "platform/ui/CheckCell.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <cstring>

namespace kolva::ui {

namespace {

// Two cells share a picture when all of these are equal. The palette is held as its cacheKey,
// which changes when the palette is modified, so older pictures stop matching.
struct Look {
    const QStyle *style;
    qint64 palette;
    QSize size;
    int check;
    int state;
    int features;
    QImage::Format format;
    bool operator==(const Look &) const = default;
};

size_t qHash(const Look &l, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(l.style), l.palette, l.size.width(), l.size.height(), l.check, l.state,
                      l.features, int(l.format));
}

// The class name is compared exactly, so a proxy or derived style with its own meta-object is
// refused. A null style gives an empty name, which matches neither.
bool plainStyle(const QStyle *style)
{
    const char *name = style ? style->metaObject()->className() : "";
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

} // namespace

bool drawCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    const QWidget *view = option.widget;
    // The size limit also bounds the memory: at 4 bytes per pixel a 256 x 256 picture takes 256
    // KB, so 64 of them take 16 MB.
    if (!view || !plainStyle(style) || !option.text.isEmpty() || option.backgroundBrush.style() != Qt::NoBrush
        || (option.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::Alternate))
        || !(option.features & QStyleOptionViewItem::HasCheckIndicator)
        || (option.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing))
        || option.rect.isEmpty() || option.rect.width() > 256 || option.rect.height() > 256
        || painter->deviceTransform().type() > QTransform::TxTranslate || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Under the cell: the view's own background, a plain colour.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(view);
    const QWidget *ground = area ? area->viewport() : nullptr;
    if (!ground || !ground->autoFillBackground())
        return false;
    const QBrush base = ground->palette().brush(ground->backgroundRole());
    // A gradient or texture would differ from one cell position to the next, and a translucent
    // colour would show what lies beneath it; one picture could not serve for either.
    if (base.style() != Qt::SolidPattern || base.color().alpha() != 255)
        return false;
    // The picture in the pixels of the surface painted on.
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *surface = engine ? engine->paintDevice() : nullptr;
    // The cast to QImage below relies on this devType test. A ratio of 1.0 makes one picture pixel
    // land on one surface pixel.
    if (!surface || engine->type() != QPaintEngine::Raster || surface->devType() != QInternal::Image
        || surface->devicePixelRatio() != 1.0)
        return false;
    const QImage::Format format = static_cast<QImage *>(surface)->format();

    static QHash<Look, QImage> pictures;
    const Look look{style, ground->palette().cacheKey(), option.rect.size(), int(option.checkState),
                    int(option.state), int(option.features), format};
    auto it = pictures.find(look);
    if (it == pictures.end()) {
        // Clearing makes the iterator stale, but the insert below assigns it anew before it is
        // used.
        if (pictures.size() >= 64)
            pictures.clear();
        QImage picture(option.rect.size(), format);
        picture.fill(base.color());
        QStyleOptionViewItem at = option;
        at.rect = QRect(QPoint(0, 0), option.rect.size());
        QPainter p(&picture);
        style->drawControl(QStyle::CE_ItemViewItem, &at, &p, view);
        // Painting must end before the hash takes its copy, because QImage shares its pixels
        // between copies.
        p.end();
        it = pictures.insert(look, picture);
    }
    painter->drawImage(option.rect.topLeft(), *it);
    return true;
}

} // namespace kolva::ui

#include "platform/ui/CellPicture.h"

#include "platform/ui/CellText.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QWidget>

#include <cstring>
#include <functional>

namespace kolva::ui {

namespace {

// What a cell's picture depends on.
struct Look {
    const QStyle *style = nullptr;
    QImage::Format format = QImage::Format_Invalid;
    QSize size;
    QRgb ground = 0;
    QRgb ink = 0;
    qint64 palette = 0; // the view's, for what a check box is drawn with
    int check = 0;
    int state = 0;
    int features = 0;
    int align = 0;
    QFont font;
    QString text;
    bool operator==(const Look &) const = default;
};

size_t qHash(const Look &l, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(l.style), int(l.format), l.size.width(), l.size.height(), l.ground, l.ink,
                      l.palette, l.check, l.state, l.features, l.align, l.font, l.text);
}

bool plainStyle(const QStyle *style)
{
    const char *name = style ? style->metaObject()->className() : "";
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

// The look of a cell drawn plain on its view's own background, a solid
// colour on a raster image; false when that is not so.
bool plainLook(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style, Look &look)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(option.widget);
    const QWidget *ground = area ? area->viewport() : nullptr;
    if (!ground || !plainStyle(style) || option.backgroundBrush.style() != Qt::NoBrush
        || (option.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::Alternate))
        || (option.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing))
        || option.rect.isEmpty() || option.rect.width() > 256 || option.rect.height() > 128
        || painter->deviceTransform().type() > QTransform::TxTranslate || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || !ground->autoFillBackground())
        return false;
    const QBrush base = ground->palette().brush(ground->backgroundRole());
    if (base.style() != Qt::SolidPattern || base.color().alpha() != 255)
        return false;
    // The picture in the pixels of the surface painted on.
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *surface = engine ? engine->paintDevice() : nullptr;
    if (!surface || engine->type() != QPaintEngine::Raster || surface->devType() != QInternal::Image
        || surface->devicePixelRatio() != 1.0)
        return false;
    look.style = style;
    look.format = static_cast<QImage *>(surface)->format();
    look.size = option.rect.size();
    look.ground = base.color().rgba();
    look.state = int(option.state);
    look.features = int(option.features);
    return true;
}

class Pictures {
public:
    // The picture of a look, drawn by `draw` on the plain background the
    // first time; null when `draw` cannot draw it.
    const QImage *picture(const Look &look, const QStyleOptionViewItem &option,
                          const std::function<bool(QPainter &, const QStyleOptionViewItem &)> &draw)
    {
        if (const auto it = m_pictures.constFind(look); it != m_pictures.cend())
            return &*it;
        if (m_pictures.size() >= MaxPictures)
            m_pictures.clear();
        QImage picture(look.size, look.format);
        picture.fill(QColor::fromRgba(look.ground));
        QStyleOptionViewItem at = option;
        at.rect = QRect(QPoint(0, 0), look.size);
        QPainter p(&picture);
        if (!draw(p, at))
            return nullptr;
        p.end();
        return &*m_pictures.insert(look, picture);
    }
    // True the second time a look is met (the first only remembered).
    bool seenBefore(const Look &look)
    {
        const size_t key = qHash(look);
        if (m_seen.contains(key))
            return true;
        if (m_seen.size() >= MaxSeen)
            m_seen.clear();
        m_seen.insert(key);
        return false;
    }

private:
    static constexpr qsizetype MaxPictures = 512;
    static constexpr qsizetype MaxSeen = 8192;
    QHash<Look, QImage> m_pictures;
    QSet<size_t> m_seen;
};

Pictures &pictures()
{
    static Pictures kept;
    return kept;
}

} // namespace

bool drawCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    Look look;
    if (!option.text.isEmpty() || !(option.features & QStyleOptionViewItem::HasCheckIndicator)
        || !plainLook(painter, option, style, look))
        return false;
    look.check = int(option.checkState);
    look.palette = option.palette.cacheKey();
    look.font = option.font; // the check's size may follow it
    const QImage *picture = pictures().picture(look, option, [&](QPainter &p, const QStyleOptionViewItem &at) {
        style->drawControl(QStyle::CE_ItemViewItem, &at, &p, option.widget);
        return true;
    });
    painter->drawImage(option.rect.topLeft(), *picture);
    return true;
}

bool drawKeptText(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    Look look;
    if (option.text.isEmpty() || option.text.size() > 24
        || (option.features & QStyleOptionViewItem::HasCheckIndicator) || !plainLook(painter, option, style, look))
        return false;
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    look.ink = option.palette.color(group, QPalette::Text).rgba();
    look.align = int(option.displayAlignment) | (int(option.textElideMode) << 16);
    look.font = option.font;
    look.text = option.text;
    Pictures &kept = pictures();
    if (!kept.seenBefore(look))
        return false;
    const QImage *picture = kept.picture(look, option, [&](QPainter &p, const QStyleOptionViewItem &at) {
        return drawCellText(&p, at, style);
    });
    if (!picture)
        return false;
    painter->drawImage(option.rect.topLeft(), *picture);
    return true;
}

} // namespace kolva::ui

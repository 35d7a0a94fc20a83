#include "platform/ui/CellPicture.h"

#include "platform/ui/CellText.h"
#include "platform/ui/GridStyle.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>

namespace kolva::ui {

namespace {

// What a cell's picture depends on.
struct Look {
    explicit Look(const QFont &cellFont) : font(cellFont) {}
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

// A look with its hash, worked out once for both the sightings and the
// pictures.
struct Keyed {
    explicit Keyed(Look &&l) : look(std::move(l)), hash(qHash(look)) {}
    Look look;
    size_t hash;
    bool operator==(const Keyed &other) const { return hash == other.hash && look == other.look; }
};

size_t qHash(const Keyed &k, size_t seed = 0) { return k.hash ^ seed; }

// A cell's picture and the part of it not plain ground: only that part is
// copied, the ground being already under the cell.
struct Picture {
    QImage image;
    QRect inked;
};

QRect inkedPart(const QImage &image, QRgb ground)
{
    const int bytes = image.depth() / 8;
    if (image.depth() % 8 != 0)
        return image.rect(); // pixels smaller than a byte: all of it
    QImage plain(image.width(), 1, image.format());
    plain.fill(QColor::fromRgba(ground));
    const uchar *groundLine = plain.constScanLine(0);
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (std::memcmp(line + x * bytes, groundLine + x * bytes, size_t(bytes)) != 0) {
                top = std::min(top, y);
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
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
    const Picture *picture(Keyed &&key, const QStyleOptionViewItem &option,
                           const std::function<bool(QPainter &, const QStyleOptionViewItem &)> &draw)
    {
        if (const auto it = m_pictures.constFind(key); it != m_pictures.cend())
            return &*it;
        if (m_pictures.size() >= MaxPictures)
            m_pictures.clear();
        const Look &look = key.look;
        Picture picture;
        picture.image = QImage(look.size, look.format);
        picture.image.fill(QColor::fromRgba(look.ground));
        QStyleOptionViewItem at = option;
        at.rect = QRect(QPoint(0, 0), look.size);
        QPainter p(&picture.image);
        if (!draw(p, at))
            return nullptr;
        p.end();
        picture.inked = inkedPart(picture.image, look.ground);
        return &*m_pictures.insert(std::move(key), std::move(picture));
    }
    void clear()
    {
        m_pictures.clear();
        m_seen.clear();
    }
    // True the second time a look is met (the first only remembered).
    bool seenBefore(const Keyed &key)
    {
        if (m_seen.contains(key.hash))
            return true;
        if (m_seen.size() >= MaxSeen)
            m_seen.clear();
        m_seen.insert(key.hash);
        return false;
    }

private:
    static constexpr qsizetype MaxPictures = 512;
    static constexpr qsizetype MaxSeen = 8192;
    QHash<Keyed, Picture> m_pictures;
    QSet<size_t> m_seen;
};

// Copies the inked part of a picture onto the cell (the ground under the
// cell is the picture's own ground).
void copy(QPainter *painter, const QStyleOptionViewItem &option, const Picture &picture)
{
    if (!picture.inked.isEmpty())
        painter->drawImage(option.rect.topLeft() + picture.inked.topLeft(), picture.image, picture.inked);
}

// The pictures kept; fonts added to or removed from the program change
// what a font asked by name draws with: the pictures are dropped then.
Pictures &pictures()
{
    static Pictures kept;
    static QPointer<QGuiApplication> watched;
    if (!watched && qGuiApp) {
        watched = qGuiApp;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { kept.clear(); });
    }
    return kept;
}

} // namespace

bool drawCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    Look look(option.font); // the check's size may follow the font
    if (!option.text.isEmpty() || !(option.features & QStyleOptionViewItem::HasCheckIndicator)
        || !plainLook(painter, option, style, look))
        return false;
    look.check = int(option.checkState);
    look.palette = option.palette.cacheKey();
    const Picture *picture = pictures().picture(Keyed(std::move(look)), option,
                                                [&](QPainter &p, const QStyleOptionViewItem &at) {
        style->drawControl(QStyle::CE_ItemViewItem, &at, &p, option.widget);
        return true;
    });
    copy(painter, option, *picture);
    return true;
}

bool drawKeptText(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    Look look(option.font);
    if (option.text.isEmpty() || option.text.size() > 24
        || (option.features & QStyleOptionViewItem::HasCheckIndicator) || !plainLook(painter, option, style, look))
        return false;
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    look.ink = option.palette.color(group, QPalette::Text).rgba();
    look.align = int(option.displayAlignment) | (int(option.textElideMode) << 16);
    look.text = option.text;
    Pictures &kept = pictures();
    Keyed key(std::move(look));
    if (!kept.seenBefore(key))
        return false;
    const Picture *picture = kept.picture(std::move(key), option, [&](QPainter &p, const QStyleOptionViewItem &at) {
        return drawCellText(&p, at, style);
    });
    if (!picture)
        return false;
    copy(painter, option, *picture);
    return true;
}

} // namespace kolva::ui

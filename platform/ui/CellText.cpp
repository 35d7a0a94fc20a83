#include "platform/ui/CellText.h"

#include "platform/ui/GridStyle.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <array>
#include <memory>
#include <vector>

namespace kolva::ui {

namespace {

// Characters whose shapes are kept: Latin, Latin-1 and Latin Extended, less
// the controls and the soft hyphen (shown only at a line break), and the
// ellipsis of elided texts (kept last).
constexpr char16_t KeptLimit = 0x250;
constexpr char16_t Ellipsis = 0x2026;

bool keptCharacter(char16_t c)
{
    return (c >= 0x20 && c < KeptLimit && !(c >= 0x7f && c <= 0x9f) && c != 0xad) || c == Ellipsis;
}

size_t slotOf(char16_t c) { return c == Ellipsis ? KeptLimit : c; }

// A length of the layout in its fixed-point unit (1/64 pixel); false when the
// value is not one (it then came from elsewhere than the font's metrics).
bool toUnits(qreal value, int &units)
{
    const qreal scaled = value * 64;
    units = qRound(scaled);
    return qreal(units) == scaled;
}

// The glyphs of a one-line text as the style's text layout shapes them.
struct Shaped {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal width = 0;   // the natural width: with the last glyph's overhang
    qreal advance = 0; // what alignment places: the glyphs' advances only
    qreal ascent = 0;
    int boxHeight = 0; // the height the style centres in the cell
};

bool shape(const QFont &font, const QString &text, Shaped &out)
{
    // Right aligned in a known width: where the text starts tells its advance.
    constexpr qreal Width = 10000;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid())
        return false;
    line.setLineWidth(Width);
    line.setPosition(QPointF(0, 0));
    if (layout.createLine().isValid())
        return false;
    layout.endLayout();
    const qreal start = line.cursorToX(0);
    out.advance = Width - start;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return false;
    out.font = runs.front().rawFont();
    out.glyphs = runs.front().glyphIndexes();
    out.positions = runs.front().positions();
    out.width = line.naturalTextWidth();
    out.ascent = line.ascent();
    out.boxHeight = layout.boundingRect().size().toSize().height();
    if (out.glyphs.size() != out.positions.size())
        return false;
    // Positions on the baseline, from the text's start.
    for (QPointF &p : out.positions) {
        if (p.y() != out.ascent)
            return false;
        p = QPointF(p.x() - start, 0);
    }
    return true;
}

// What one font's texts are made of.
class FontShapes {
public:
    explicit FontShapes(const QFont &font) : m_font(font)
    {
        Shaped sample;
        m_usable = shape(font, QStringLiteral("x"), sample) && sample.glyphs.size() == 1
            && toUnits(sample.ascent, m_ascent);
        m_raw = sample.font;
        m_boxHeight = sample.boxHeight;
        const QList<quint32> dots = m_raw.glyphIndexesForString(QString(QChar(Ellipsis)));
        if (m_usable && dots.size() == 1 && dots.front() != 0) {
            const QList<QPointF> advance = m_raw.advancesForGlyphIndexes(dots);
            if (advance.size() != 1 || !toUnits(advance.front().x(), m_ellipsisAdvance))
                m_ellipsisAdvance = -1;
        }
    }

    const QFont &font() const { return m_font; }
    bool usable() const { return m_usable; }
    const QRawFont &rawFont() const { return m_raw; }
    int ascent() const { return m_ascent; }
    // The ellipsis' advance as elision measures it: the font's own, without
    // shaping (-1 when the font has none: elided with three dots).
    int ellipsisAdvance() const { return m_ellipsisAdvance; }
    int boxHeight() const { return m_boxHeight; }

    struct Glyph {
        quint32 index = 0;
        int advance = 0; // units
        int width = 0;   // units, with its overhang when last
        QRectF ink;      // pixels, from its origin on the baseline
        enum State : quint8 { Unknown, Kept, Refused } state = Unknown;
    };

    // The glyph of a character alone; null when its text must be laid out.
    const Glyph *glyph(char16_t c)
    {
        Glyph &g = m_glyphs[slotOf(c)];
        if (g.state == Glyph::Unknown) {
            Shaped s;
            const bool kept = shape(m_font, QString(QChar(c)), s) && s.font == m_raw && s.glyphs.size() == 1
                && s.positions.front() == QPointF(0, 0) && toUnits(s.advance, g.advance) && toUnits(s.width, g.width);
            if (kept) {
                g.index = s.glyphs.front();
                g.ink = m_raw.boundingRect(g.index);
            }
            g.state = kept ? Glyph::Kept : Glyph::Refused;
        }
        return g.state == Glyph::Kept ? &g : nullptr;
    }

    // The distance from a character's glyph to the next one's (the first's
    // advance with the pair's kerning); false when the pair shapes otherwise
    // than as two glyphs side by side.
    bool gap(char16_t a, char16_t b, int &units)
    {
        // Pairs of printable ASCII, most of what grids show, in a table.
        const bool ascii = a >= 0x20 && a < 0x7f && b >= 0x20 && b < 0x7f;
        if (ascii) {
            if (m_asciiGaps.empty())
                m_asciiGaps.assign(AsciiCount * AsciiCount, Unknown);
            int &kept = m_asciiGaps[size_t(a - 0x20) * AsciiCount + size_t(b - 0x20)];
            if (kept == Unknown)
                kept = shapeGap(a, b);
            units = kept;
            return units != Refused;
        }
        const quint32 key = (quint32(a) << 16) | b;
        if (const auto it = m_gaps.constFind(key); it != m_gaps.cend()) {
            units = *it;
            return units != Refused;
        }
        units = shapeGap(a, b);
        if (m_gaps.size() < MaxPairs)
            m_gaps.insert(key, units);
        return units != Refused;
    }

private:
    static constexpr int Refused = -0x40000000;
    static constexpr int Unknown = -0x40000001;
    static constexpr size_t AsciiCount = 0x7f - 0x20;
    static constexpr qsizetype MaxPairs = 1 << 16;

    // The pair's distance as the layout shapes it; Refused when it shapes
    // otherwise than as the two glyphs side by side.
    int shapeGap(char16_t a, char16_t b)
    {
        int units = 0;
        const Glyph *ga = glyph(a), *gb = glyph(b);
        const char16_t pair[2] = {a, b};
        Shaped s;
        int pairAdvance = 0, pairWidth = 0;
        // Two glyphs, the same as alone; the second glyph's own advance left
        // as it was (a pair may also move the one after it).
        const bool kept = ga && gb && shape(m_font, QString::fromUtf16(pair, 2), s) && s.font == m_raw
            && s.glyphs.size() == 2 && s.glyphs[0] == ga->index && s.glyphs[1] == gb->index
            && s.positions[0] == QPointF(0, 0) && toUnits(s.positions[1].x(), units)
            && toUnits(s.advance, pairAdvance) && pairAdvance == units + gb->advance
            && toUnits(s.width, pairWidth) && pairWidth == units + gb->width;
        return kept ? units : Refused;
    }

    QFont m_font;
    bool m_usable = false;
    QRawFont m_raw;
    int m_ascent = 0;
    int m_boxHeight = 0;
    std::array<Glyph, KeptLimit + 1> m_glyphs{};
    int m_ellipsisAdvance = -1;
    QHash<quint32, int> m_gaps;
    std::vector<int> m_asciiGaps; // per ASCII pair, made on first use
};

// The fonts met so far (a few per program: the grid's, bold, a larger one).
// Fonts added to or removed from the program change what a font asked by
// name resolves to: the shapes kept are dropped then.
FontShapes *shapesOf(const QFont &font)
{
    static std::vector<std::unique_ptr<FontShapes>> fonts;
    static FontShapes *last = nullptr;
    static QPointer<QGuiApplication> watched;
    if (!watched && qGuiApp) {
        watched = qGuiApp;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] {
            last = nullptr;
            fonts.clear();
        });
    }
    if (last && last->font() == font)
        return last;
    for (const auto &f : fonts)
        if (f->font() == font)
            return last = f.get();
    if (fonts.size() >= 32)
        fonts.erase(fonts.begin());
    fonts.push_back(std::make_unique<FontShapes>(font));
    return last = fonts.back().get();
}

bool plainFont(const QFont &font)
{
    return !font.underline() && !font.overline() && !font.strikeOut()
        && font.capitalization() == QFont::MixedCase
        && !(font.resolveMask() & (QFont::LetterSpacingResolved | QFont::WordSpacingResolved));
}

// A text's glyphs placed as the text layout places them, in its units.
struct Placed {
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    std::vector<int> advances;  // each character's share of the width
    std::vector<int> overhangs; // each glyph's ink past its advance, when last
    QRectF ink;                 // of all the glyphs, from the text's origin
    int advance = 0;           // what alignment places
    int width = 0;             // with the last glyph's overhang
};

bool place(FontShapes &shapes, QStringView text, Placed &out)
{
    const qsizetype n = text.size();
    out.glyphs.resize(size_t(n));
    out.positions.resize(size_t(n));
    out.advances.resize(size_t(n));
    out.overhangs.resize(size_t(n));
    int x = 0;
    qreal inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const FontShapes::Glyph *g = keptCharacter(c) ? shapes.glyph(c) : nullptr;
        if (!g)
            return false;
        const qreal at = x / 64.0;
        inkLeft = i == 0 ? at + g->ink.left() : std::min(inkLeft, at + g->ink.left());
        inkRight = i == 0 ? at + g->ink.right() : std::max(inkRight, at + g->ink.right());
        inkTop = i == 0 ? g->ink.top() : std::min(inkTop, g->ink.top());
        inkBottom = i == 0 ? g->ink.bottom() : std::max(inkBottom, g->ink.bottom());
        out.glyphs[size_t(i)] = g->index;
        out.positions[size_t(i)] = QPointF(x / 64.0, 0);
        int step = g->advance;
        if (i + 1 < n && !shapes.gap(c, text[i + 1].unicode(), step))
            return false;
        out.advances[size_t(i)] = step;
        out.overhangs[size_t(i)] = g->width - g->advance;
        if (i + 1 == n)
            out.width = x + g->width;
        x += step;
    }
    out.advance = x;
    out.ink = QRectF(QPointF(inkLeft, inkTop), QPointF(inkRight, inkBottom));
    return true;
}

// How much of a text word wrap puts on its first line, as the text layout
// breaks it: whole words (up to each place a line may break) while the line
// with the next word and the overhang of its last glyph fits; a first word
// too long stays whole; the spaces after the last word stay on the line.
qsizetype firstLineLength(const QString &text, const Placed &placed, int room)
{
    thread_local std::vector<unsigned char> buffer;
    buffer.resize(size_t(text.size()) * 8 + 64);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text, buffer.data(), qsizetype(buffer.size()));
    const qsizetype n = text.size();
    int line = 0;
    for (qsizetype pos = 0; pos < n;) {
        int spaces = 0;
        while (pos < n && text[pos] == u' ')
            spaces += placed.advances[size_t(pos++)];
        const qsizetype wordFrom = pos;
        int word = 0;
        do {
            word += placed.advances[size_t(pos++)];
            breaks.setPosition(pos);
        } while (pos < n && text[pos] != u' ' && !breaks.isAtBoundary());
        if (wordFrom > 0 && line + spaces + word + placed.overhangs[size_t(pos - 1)] > room)
            return wordFrom;
        line += spaces + word;
    }
    return n;
}

// The text the style shows in a cell too narrow for it (right elision only):
// with word wrap, the first line the text layout breaks, an ellipsis added;
// then as much of that as fits before an ellipsis. False when the style's
// own elision must do it.
bool elide(FontShapes &shapes, const QStyleOptionViewItem &option, const Placed &whole, int room, QString &shown)
{
    // One line shown, centred (the layout's second line then only ends the
    // first with an ellipsis).
    if (option.textElideMode != Qt::ElideRight || (option.displayAlignment & Qt::AlignVCenter) != Qt::AlignVCenter
        || option.rect.height() > 2 * shapes.boxHeight() - 2)
        return false;
    const FontShapes::Glyph *dots = shapes.glyph(Ellipsis);
    if (!dots || shapes.ellipsisAdvance() < 0)
        return false;
    QString text = option.text;
    if (option.features & QStyleOptionViewItem::WrapText) {
        const qsizetype first = firstLineLength(option.text, whole, room * 64);
        if (first < text.size())
            text = option.text.left(first) + QChar(Ellipsis);
    }
    thread_local Placed placed;
    if (!place(shapes, text, placed))
        return false;
    if (placed.advance <= room * 64 || text.size() <= 1) {
        shown = text;
        return true;
    }
    const int available = room * 64 - shapes.ellipsisAdvance();
    if (available < 0)
        return false;
    // Whole characters while the width taken stays under what is available.
    qsizetype keep = 0;
    int taken = 0;
    for (qsizetype next = 0;;) {
        keep = next;
        taken += placed.advances[size_t(next++)];
        if (next >= text.size() || taken >= available)
            break;
    }
    shown = text.left(keep) + QChar(Ellipsis);
    return true;
}

} // namespace

bool drawCellText(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    const qsizetype n = option.text.size();
    if (n == 0 || !plainStyle(style) || option.direction != Qt::LeftToRight || !option.showDecorationSelected
        || (option.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        || (option.state & (QStyle::State_Editing | QStyle::State_HasFocus)) || (option.displayAlignment & Qt::AlignJustify)
        || painter->deviceTransform().type() > QTransform::TxTranslate || !plainFont(option.font))
        return false;
    const QChar *chars = option.text.constData();
    if (chars[0].isSpace() || chars[n - 1].isSpace())
        return false; // the layout leaves outer spaces out of the alignment
    for (qsizetype i = 0; i < n; ++i)
        if (!keptCharacter(chars[i].unicode()))
            return false;
    FontShapes *shapes = shapesOf(option.font);
    if (!shapes->usable())
        return false;
    thread_local Placed placed;
    if (!place(*shapes, option.text, placed))
        return false;

    // The style's text rectangle: the whole cell, without icon or check, when
    // the selection covers it all (as in tables), less its margins.
    const QWidget *widget = option.widget;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const int room = textRect.width() * 64;
    const Qt::Alignment align = option.displayAlignment;
    if (placed.width > room) {
        // Elided as the style elides: a text that fits no more is what its
        // first line shows, ended by an ellipsis.
        QString shown;
        if (!elide(*shapes, option, placed, textRect.width(), shown) || !place(*shapes, shown, placed) || placed.width > room)
            return false;
    } else if (placed.width > room - 64) {
        return false; // at the edge: to the style's own measure
    }
    int left = 0;
    if (align & Qt::AlignRight)
        left = room - placed.advance;
    else if (align & Qt::AlignHCenter)
        left = (room - placed.advance) / 2;
    int top = textRect.y();
    if ((align & Qt::AlignVCenter) == Qt::AlignVCenter)
        top += textRect.height() / 2 - shapes->boxHeight() / 2;
    else if ((align & Qt::AlignBottom) == Qt::AlignBottom)
        top += textRect.height() - shapes->boxHeight();

    // The background (a colour, the selection) by the style itself; these
    // styles draw nothing else under a plain cell's text (the focus frame,
    // drawn over the text, is the style's to draw with it).
    if ((option.state & QStyle::State_Selected) || option.backgroundBrush.style() != Qt::NoBrush) {
        QStyleOptionViewItem rest = option;
        rest.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &rest, painter, widget);
    }

    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    QGlyphRun run;
    run.setRawFont(shapes->rawFont());
    run.setRawData(placed.glyphs.data(), placed.positions.data(), int(placed.glyphs.size()));
    const QPointF origin(textRect.x() + left / 64.0, top + shapes->ascent() / 64.0);
    // The style clips the text to its cell; glyphs well inside it (two
    // pixels to spare for their smoothing) need no clip.
    const bool inside = QRectF(option.rect).adjusted(2, 2, -2, -2).contains(placed.ink.translated(origin));
    if (!inside) {
        painter->save();
        painter->setClipRect(option.rect);
    }
    const QPen pen = painter->pen();
    painter->setPen(option.palette.color(group, role));
    painter->drawGlyphRun(origin, run);
    if (inside)
        painter->setPen(pen);
    else
        painter->restore();
    return true;
}

} // namespace kolva::ui

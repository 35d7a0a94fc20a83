#include "platform/ui/CellText.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace kolva::ui {

namespace {

// Characters whose shapes are kept: Latin, Latin-1 and Latin Extended, less
// the controls and the soft hyphen (shown only at a line break).
constexpr char16_t KeptLimit = 0x250;

bool keptCharacter(char16_t c)
{
    return c >= 0x20 && c < KeptLimit && !(c >= 0x7f && c <= 0x9f) && c != 0xad;
}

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
    }

    const QFont &font() const { return m_font; }
    bool usable() const { return m_usable; }
    const QRawFont &rawFont() const { return m_raw; }
    int ascent() const { return m_ascent; }
    int boxHeight() const { return m_boxHeight; }

    struct Glyph {
        quint32 index = 0;
        int advance = 0; // units
        int width = 0;   // units, with its overhang when last
        enum State : quint8 { Unknown, Kept, Refused } state = Unknown;
    };

    // The glyph of a character alone; null when its text must be laid out.
    const Glyph *glyph(char16_t c)
    {
        Glyph &g = m_glyphs[c];
        if (g.state == Glyph::Unknown) {
            Shaped s;
            const bool kept = shape(m_font, QString(QChar(c)), s) && s.font == m_raw && s.glyphs.size() == 1
                && s.positions.front() == QPointF(0, 0) && toUnits(s.advance, g.advance) && toUnits(s.width, g.width);
            if (kept)
                g.index = s.glyphs.front();
            g.state = kept ? Glyph::Kept : Glyph::Refused;
        }
        return g.state == Glyph::Kept ? &g : nullptr;
    }

    // The distance from a character's glyph to the next one's (the first's
    // advance with the pair's kerning); false when the pair shapes otherwise
    // than as two glyphs side by side.
    bool gap(char16_t a, char16_t b, int &units)
    {
        const quint32 key = (quint32(a) << 16) | b;
        if (const auto it = m_gaps.constFind(key); it != m_gaps.cend()) {
            units = *it;
            return units != Refused;
        }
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
        if (!kept)
            units = Refused;
        if (m_gaps.size() < MaxPairs)
            m_gaps.insert(key, units);
        return units != Refused;
    }

private:
    static constexpr int Refused = -0x40000000;
    static constexpr qsizetype MaxPairs = 1 << 16;
    QFont m_font;
    bool m_usable = false;
    QRawFont m_raw;
    int m_ascent = 0;
    int m_boxHeight = 0;
    std::array<Glyph, KeptLimit> m_glyphs{};
    QHash<quint32, int> m_gaps;
};

// The fonts met so far (a few per program: the grid's, bold, a larger one).
FontShapes *shapesOf(const QFont &font)
{
    static std::vector<std::unique_ptr<FontShapes>> fonts;
    static FontShapes *last = nullptr;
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

bool plainStyle(const QStyle *style)
{
    const char *name = style ? style->metaObject()->className() : "";
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

bool plainFont(const QFont &font)
{
    return !font.underline() && !font.overline() && !font.strikeOut()
        && font.capitalization() == QFont::MixedCase
        && !(font.resolveMask() & (QFont::LetterSpacingResolved | QFont::WordSpacingResolved));
}

} // namespace

bool drawCellText(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style)
{
    const QString &text = option.text;
    const qsizetype n = text.size();
    if (n == 0 || !plainStyle(style) || option.direction != Qt::LeftToRight || !option.showDecorationSelected
        || (option.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        || (option.state & (QStyle::State_Editing | QStyle::State_HasFocus)) || (option.displayAlignment & Qt::AlignJustify)
        || painter->deviceTransform().type() > QTransform::TxTranslate || !plainFont(option.font))
        return false;
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    if (QChar(chars[0]).isSpace() || QChar(chars[n - 1]).isSpace())
        return false; // the layout leaves outer spaces out of the alignment
    for (qsizetype i = 0; i < n; ++i)
        if (!keptCharacter(chars[i]))
            return false;
    FontShapes *shapes = shapesOf(option.font);
    if (!shapes->usable())
        return false;

    // Glyphs placed as the text layout places them, in its units.
    thread_local std::vector<quint32> glyphs;
    thread_local std::vector<QPointF> positions;
    glyphs.resize(size_t(n));
    positions.resize(size_t(n));
    int x = 0, width = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const FontShapes::Glyph *g = shapes->glyph(chars[i]);
        if (!g)
            return false;
        glyphs[size_t(i)] = g->index;
        positions[size_t(i)] = QPointF(x / 64.0, 0);
        if (i + 1 < n) {
            int gap = 0;
            if (!shapes->gap(chars[i], chars[i + 1], gap))
                return false;
            x += gap;
        } else {
            width = x + g->width;
            x += g->advance;
        }
    }

    // The style's text rectangle: the whole cell, without icon or check, when
    // the selection covers it all (as in tables), less its margins; a text
    // wider than it is elided by the style.
    const QWidget *widget = option.widget;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const int room = textRect.width() * 64;
    if (width > room - 64) // a pixel to spare: elided or wrapped by the style
        return false;
    int left = 0;
    const Qt::Alignment align = option.displayAlignment;
    if (align & Qt::AlignRight)
        left = room - x;
    else if (align & Qt::AlignHCenter)
        left = (room - x) / 2;
    int top = textRect.y();
    if ((align & Qt::AlignVCenter) == Qt::AlignVCenter)
        top += textRect.height() / 2 - shapes->boxHeight() / 2;
    else if ((align & Qt::AlignBottom) == Qt::AlignBottom)
        top += textRect.height() - shapes->boxHeight();

    // Background and all but the text by the style itself (the focus frame,
    // drawn over the text, is the style's to draw with it).
    QStyleOptionViewItem rest = option;
    rest.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &rest, painter, widget);

    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    QGlyphRun run;
    run.setRawFont(shapes->rawFont());
    run.setRawData(glyphs.data(), positions.data(), int(n));
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(group, role));
    painter->drawGlyphRun(QPointF(textRect.x() + left / 64.0, top + shapes->ascent() / 64.0), run);
    painter->restore();
    return true;
}

} // namespace kolva::ui

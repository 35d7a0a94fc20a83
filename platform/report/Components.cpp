/*
 * Turns report components into laid items. A layout call reads the component's geometry, asks the
 * PrintContext for data where it needs it, and appends items to the caller's vector without
 * clearing it. Text components share one layout, which calls the subclass's text() and wraps the
 * result with the measuring functions here, so line breaks and line heights come from the same
 * device. Aggregate carries state between calls: reset starts a new run, accumulate takes the
 * values one by one, and text formats the result as it stands at that moment.
 */
#include "platform/report/Components.h"
#include "platform/report/Units.h"

#include "platform/rtl/Currency.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace kolva::report {

const QPaintDevice *measureDevice()
{
    // 3780 dots per metre is about 96 dpi (3780 * 0.0254 = 96.01). Measuring against this fixed
    // image keeps line breaks independent of the screen or printer in use. It is built once, on
    // the first call.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

namespace {

QFontMetricsF metricsFor(const QFont &font)
{
    return QFontMetricsF(font, measureDevice());
}

QFont defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    return font;
}

// Fills lines greedily: words are joined while the line still fits, and the line is put out when
// the next word would exceed the width. The small tolerance added to the width keeps rounding
// noise from breaking a text that fits exactly.
void wrapParagraph(const QString &paragraph, const QFontMetricsF &fm, double width, QStringList &out)
{
    if (paragraph.isEmpty()) {
        out << QString();
        return;
    }
    // Most texts fit their box whole: one measure instead of one a word.
    if (fm.horizontalAdvance(paragraph) <= width + 1e-6) {
        out << paragraph;
        return;
    }
    // Empty parts are kept, so several blanks in a row survive inside a line; the blank at which a
    // line breaks is dropped.
    const QStringList words = paragraph.split(u' ');
    QString current;
    bool started = false;
    auto fits = [&](const QString &text) { return fm.horizontalAdvance(text) <= width + 1e-6; };
    for (const QString &word : words) {
        const QString candidate = started ? current + u' ' + word : word;
        if (fits(candidate)) {
            current = candidate;
            started = true;
            continue;
        }
        // A line holding nothing but blanks is dropped here, so blanks before an overlong word do
        // not print as an empty line.
        if (started && !current.trimmed().isEmpty())
            out << current;
        current.clear();
        started = false;
        if (fits(word)) {
            current = word;
            started = true;
            continue;
        }
        // A word wider than the line breaks between characters.
        QString piece;
        for (const QChar c : word) {
            // A piece takes at least one character even when the box is narrower than that, so
            // each line makes progress.
            if (!piece.isEmpty() && !fits(piece + c)) {
                out << piece;
                piece.clear();
            }
            piece += c;
        }
        // The tail of a broken word stays open as the current line, so the next word can still
        // join it.
        current = piece;
        started = !piece.isEmpty();
    }
    if (started)
        out << current;
}

} // namespace

QStringList wrapText(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF fm = metricsFor(font);
    QStringList out;
    QString plain = text;
    // Text with CR LF line ends then splits into the same paragraphs as text with LF alone. An
    // empty text still gives one empty line.
    plain.remove(u'\r');
    for (const QString &paragraph : plain.split(u'\n'))
        wrapParagraph(paragraph, fm, width, out);
    return out;
}

double lineHeight(const QFont &font)
{
    // Cached by font: a listing asks for the same few fonts thousands of times.
    static thread_local QHash<QString, double> cache;
    // Each thread fills its own cache, so no lock is needed. Entries are never dropped, so the
    // cache grows with the number of distinct fonts.
    const QString key = font.key();
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const double height = metricsFor(font).lineSpacing();
    cache.insert(key, height);
    return height;
}

double textWidth(const QString &text, const QFont &font)
{
    return metricsFor(font).horizontalAdvance(text);
}

// ---------------------------------------------------------------- text

TextComponent::TextComponent(const QString &name)
    : Component(name), m_font(defaultFont())
{
}

void TextComponent::setFont(const QFont &font)
{
    m_font = font;
    // Qt returns -1 as the point size of a font that was sized in pixels, so such a font falls
    // back to 10 points.
    if (m_font.pointSizeF() <= 0) // pixel-sized fonts would not scale to other devices
        m_font.setPointSizeF(10);
}

void TextComponent::setFontSize(double points)
{
    m_font.setPointSizeF(points);
}

void TextComponent::layout(const PrintContext &context, std::vector<LaidItem> &out) const
{
    const QString value = text(context);
    const QRectF rect = geometry();
    // The background goes in ahead of the text and has the design geometry, not the height of the
    // wrapped lines.
    if (!m_transparent)
        out.push_back({RectItem{rect, QPen(Qt::NoPen), QBrush(m_background), RectItem::Kind::Rectangle}, false});
    // Wrapping is done below, one run per line, so the run itself must not be broken again when it
    // is drawn.
    const int flags = int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine;
    if (!m_wordWrap) {
        out.push_back({TextRun{rect, value, m_font, m_textColor, flags}, false});
        return;
    }
    const QStringList lines = wrapText(value, m_font, rect.width());
    const double lh = lineHeight(m_font);
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF lineRect(rect.left(), rect.top() + i * lh, rect.width(), lh);
        // The first line is kept even when the box is lower than one line. For a box 40 high and a
        // line height of 15 the lines end at 15, 30 and 45, so two are shown; an auto-stretch text
        // puts out all its lines.
        if (!m_autoStretch && i > 0 && lineRect.bottom() > rect.bottom() + 1e-6)
            break; // a fixed-size box shows the lines that fit
        out.push_back({TextRun{lineRect, lines[i], m_font, m_textColor, flags}, m_autoStretch});
    }
}

QString DataText::text(const PrintContext &context) const
{
    return context.formatValue(context.fieldValue(m_dataset, m_field), m_format);
}

Memo::Memo(const QString &name)
    : TextComponent(name)
{
    setWordWrap(true);
    setAutoStretch(true);
}

QString SysData::text(const PrintContext &context) const
{
    const QDateTime now = context.printedAt();
    switch (m_kind) {
    case Kind::Date:
        return m_prefix + context.formatValue(now.date(), QString());
    case Kind::Time:
        return m_prefix + context.formatValue(now.time(), QString());
    case Kind::DateTime:
        return m_prefix + context.formatValue(now, QString());
    case Kind::PageNumber:
        return m_prefix + QString::number(context.pageNumber());
    case Kind::PageCount:
        // The text holds the marker and not a number at this stage, so wrapping measures the
        // marker's width.
        return m_prefix + PageCountMarker;
    }
    return m_prefix;
}

// ---------------------------------------------------------------- aggregate

void Aggregate::reset()
{
    // After a reset a Sum with no values gives the integer 0, because the integer flag starts out
    // true. The invalid minimum and maximum make the first value accepted become both.
    m_count = 0;
    m_intSum = 0;
    m_sum = 0;
    m_allIntegers = true;
    m_min = m_max = QVariant();
}

namespace {
bool isIntegerType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isLess(const QVariant &a, const QVariant &b)
{
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    // Numbers of different types compare by value, but as soon as one side is a string the
    // comparison is left to QVariant, even if both convert: between two strings "10" sorts before
    // "9". Values that cannot be ordered count as not less, so the earlier extreme stays.
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da < db;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}
} // namespace

void Aggregate::accumulate(const QVariant &value)
{
    // Null values are skipped before counting, so Count gives the number of non-null values and
    // Average divides by that number.
    if (!value.isValid() || value.isNull())
        return;
    ++m_count;
    // Both extremes are kept for either function, and the sums stay untouched because dates or
    // texts may arrive here.
    if (m_function == Function::Min || m_function == Function::Max) {
        if (!m_min.isValid() || isLess(value, m_min))
            m_min = value;
        if (!m_max.isValid() || isLess(m_max, value))
            m_max = value;
        return;
    }
    // Integers are summed apart from other numbers, so a sum of integers alone never passes
    // through floating point. A Bool counts as an integer, which makes the sum of a flag the
    // number of true values.
    if (isIntegerType(value)) {
        m_intSum += value.toLongLong();
    } else {
        m_allIntegers = false;
        // Money of the data layer has no conversion of its own to double.
        m_sum += value.metaType() == QMetaType::fromType<rtl::Currency>() ? value.value<rtl::Currency>().toDouble()
                                                                          : value.toDouble();
    }
}

QVariant Aggregate::result() const
{
    switch (m_function) {
    case Function::Count:
        return QVariant(m_count);
    case Function::Sum:
        // The values 2 and 3 give the integer 5; 2 and 0.5 give the double 2.5, joined from both
        // sums. One non-integer value is enough to change the result type.
        if (m_allIntegers)
            return QVariant(m_intSum);
        return QVariant(double(m_sum + m_intSum));
    case Function::Average:
        // An average over no values is an invalid QVariant rather than 0, which also avoids
        // dividing by zero.
        if (m_count == 0)
            return QVariant();
        return QVariant(double((m_sum + m_intSum) / m_count));
    case Function::Min:
        return m_min;
    case Function::Max:
        return m_max;
    }
    return QVariant();
}

QString Aggregate::text(const PrintContext &context) const
{
    return context.formatValue(result(), m_format);
}

// ---------------------------------------------------------------- image

bool Image::load(const QString &path)
{
    // Loading into a local image means that a failed load leaves the previous picture in place.
    QImage picture;
    if (!picture.load(path))
        return false;
    m_picture = picture;
    return true;
}

bool Image::loadFromData(const QByteArray &data)
{
    // A failure keeps the previous picture, as in load.
    QImage picture;
    if (!picture.loadFromData(data))
        return false;
    m_picture = picture;
    return true;
}

void Image::layout(const PrintContext &, std::vector<LaidItem> &out) const
{
    if (m_picture.isNull())
        return;
    const QRectF rect = geometry();
    if (m_stretch) {
        out.push_back({ImageItem{rect, m_picture, QRectF()}, false});
        return;
    }
    // Unstretched, one pixel of the picture takes one design unit. The picture may exceed the box,
    // so the box is passed along with it: a picture 200 wide centred in a box 100 wide starts 50
    // units left of the box.
    QRectF natural(QPointF(), QSizeF(m_picture.size()));
    if (m_center)
        natural.moveCenter(rect.center());
    else
        natural.moveTopLeft(rect.topLeft());
    out.push_back({ImageItem{natural, m_picture, rect}, false});
}

// ---------------------------------------------------------------- shapes

void Shape::layout(const PrintContext &, std::vector<LaidItem> &out) const
{
    const QRectF r = geometry();
    auto line = [&](QPointF a, QPointF b) { out.push_back({LineItem{QLineF(a, b), m_pen}, false}); };
    switch (m_kind) {
    case Kind::Rectangle:
        out.push_back({RectItem{r, m_pen, m_brush, RectItem::Kind::Rectangle}, false});
        break;
    case Kind::RoundedRectangle:
        out.push_back({RectItem{r, m_pen, m_brush, RectItem::Kind::RoundedRectangle}, false});
        break;
    case Kind::Ellipse:
        out.push_back({RectItem{r, m_pen, m_brush, RectItem::Kind::Ellipse}, false});
        break;
    case Kind::HorizontalLine:
        // A single line runs through the middle of the box, not along an edge, so the box size
        // moves it.
        line({r.left(), r.center().y()}, {r.right(), r.center().y()});
        break;
    case Kind::VerticalLine:
        line({r.center().x(), r.top()}, {r.center().x(), r.bottom()});
        break;
    case Kind::TopAndBottom:
        line(r.topLeft(), r.topRight());
        line(r.bottomLeft(), r.bottomRight());
        break;
    case Kind::LeftAndRight:
        line(r.topLeft(), r.bottomLeft());
        line(r.topRight(), r.bottomRight());
        break;
    }
}

// ---------------------------------------------------------------- check box

bool CheckBox::checkedNow(const PrintContext &context) const
{
    // Without a field the fixed state applies; with one, the field decides alone and a null value
    // leaves the box unchecked.
    if (m_field.isEmpty())
        return m_checked;
    const QVariant value = context.fieldValue(m_dataset, m_field);
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toUpper();
        // The text is trimmed and upper-cased first, so " s " counts as checked; a text outside
        // this list, such as "YES", does not.
        return s == u"S" || s == u"T" || s == u"1" || s == u"TRUE" || s == u"SIM";
    }
    return value.toBool();
}

void CheckBox::layout(const PrintContext &context, std::vector<LaidItem> &out) const
{
    const QRectF r = geometry();
    // The box is a square of the shorter side at the top left: a component of 30 by 12 gets a 12
    // by 12 box, with the cross inset by 2.4 on each side.
    const double side = std::min(r.width(), r.height());
    const QRectF box(r.topLeft(), QSizeF(side, side));
    const QPen pen(Qt::black, 1);
    out.push_back({RectItem{box, pen, QBrush(Qt::NoBrush), RectItem::Kind::Rectangle}, false});
    if (checkedNow(context)) {
        const QRectF in = box.adjusted(side / 5, side / 5, -side / 5, -side / 5);
        out.push_back({LineItem{QLineF(in.topLeft(), in.bottomRight()), pen}, false});
        out.push_back({LineItem{QLineF(in.bottomLeft(), in.topRight()), pen}, false});
    }
}

} // namespace kolva::report

#pragma once
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <variant>
#include <vector>

namespace kolva::report {

// The display list: what a prepared report draws, page by page, in design
// units (1/96 inch) measured from the page's top-left corner. The viewer,
// the printer and the PDF writer all paint from it.

// One line of text drawn inside its rectangle with the given alignment flags
// (Qt::AlignmentFlag combined with Qt::TextSingleLine); text outside the
// rectangle is clipped.
struct TextRun {
    QRectF rect;
    QString text;
    QFont font;
    QColor color = Qt::black;
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
};

// A picture drawn into rect (stretched to it); when clip is not empty the
// drawing is limited to it.
struct ImageItem {
    QRectF rect;
    QImage image;
    QRectF clip;
};

struct LineItem {
    QLineF line;
    QPen pen;
};

struct RectItem {
    enum class Kind { Rectangle, RoundedRectangle, Ellipse };
    QRectF rect;
    QPen pen = QPen(Qt::NoPen);
    QBrush brush = QBrush(Qt::NoBrush);
    Kind kind = Kind::Rectangle;
};

using DisplayItem = std::variant<TextRun, ImageItem, LineItem, RectItem>;

// Moves any display item by the given offset.
void translate(DisplayItem &item, QPointF offset);
// The item's bounding rectangle.
QRectF boundingRect(const DisplayItem &item);

struct Page {
    QSizeF size; // design units
    std::vector<DisplayItem> items;

    // Text runs in drawing order.
    std::vector<const TextRun *> textRuns() const;
    // The page's texts in drawing order.
    QStringList texts() const;
    // The text runs whose text equals the given one.
    std::vector<const TextRun *> find(const QString &text) const;
};

struct Document {
    QString title;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

// Appends the pages of `source` after those of `target` (documents laid out
// one after the other, each keeping its own page size and page numbers).
void appendDocument(Document &target, Document &&source);

} // namespace kolva::report

#pragma once
#include "platform/report/DisplayList.h"
#include "platform/report/ReportDataset.h"

#include <QDateTime>
#include <QImage>

#include <vector>

namespace kolva::report {

// What a component may ask while it is laid out.
class PrintContext {
public:
    virtual ~PrintContext() = default;
    virtual int pageNumber() const = 0;
    virtual QDateTime printedAt() const = 0;
    // Value of a field of the dataset (nullptr: the report's dataset).
    virtual QVariant fieldValue(const ReportDataset *dataset, const QString &field) const = 0;
    virtual QString formatValue(const QVariant &value, const QString &format) const = 0;
};

// A laid-out display item in band coordinates. Breakable items are the lines
// of stretching text; a band that does not fit on a page continues them on
// the next one.
struct LaidItem {
    DisplayItem item;
    bool breakable = false;
};

// Text that stands in for the page count until the report knows it.
inline constexpr QChar PageCountMarker = QChar(0xE000);

// Base of everything placed on a band. Geometry is in design units relative
// to the band's top-left corner.
class Component {
public:
    explicit Component(const QString &name) : m_name(name) {}
    virtual ~Component() = default;
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    const QString &name() const { return m_name; }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &rect) { m_geometry = rect; }
    void setGeometry(double left, double top, double width, double height) { m_geometry = QRectF(left, top, width, height); }
    double left() const { return m_geometry.left(); }
    void setLeft(double left) { m_geometry.moveLeft(left); }
    double top() const { return m_geometry.top(); }
    void setTop(double top) { m_geometry.moveTop(top); }
    double width() const { return m_geometry.width(); }
    void setWidth(double width) { m_geometry.setWidth(width); }
    double height() const { return m_geometry.height(); }
    void setHeight(double height) { m_geometry.setHeight(height); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Adds this component's display items; called only when it is visible.
    virtual void layout(const PrintContext &context, std::vector<LaidItem> &out) const = 0;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
};

// Text drawn in a font inside the component's rectangle. Without word wrap
// the text is one line clipped to the rectangle; with word wrap it breaks at
// blanks (a word wider than the rectangle breaks between characters) and at
// line breaks, and with auto-stretch the component grows downwards, and its
// band with it, to hold every line.
class TextComponent : public Component {
public:
    explicit TextComponent(const QString &name);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    void setFontSize(double points);
    void setBold(bool bold) { m_font.setBold(bold); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment & Qt::AlignHorizontal_Mask; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    // Opaque components fill their rectangle with the background colour first.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color) { m_background = color; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool stretch) { m_autoStretch = stretch; }

    // The text this component prints now.
    virtual QString text(const PrintContext &context) const = 0;
    void layout(const PrintContext &context, std::vector<LaidItem> &out) const override;

private:
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_textColor = Qt::black;
    QColor m_background = Qt::white;
    bool m_transparent = true;
    bool m_wordWrap = false;
    bool m_autoStretch = false;
};

class Label : public TextComponent {
public:
    explicit Label(const QString &name, const QString &caption = {}) : TextComponent(name), m_caption(caption) {}
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString text(const PrintContext &) const override { return m_caption; }

private:
    QString m_caption;
};

// The value of a dataset field in the current row, through the display
// format when one is set.
class DataText : public TextComponent {
public:
    explicit DataText(const QString &name, const QString &field = {}, ReportDataset *dataset = nullptr)
        : TextComponent(name), m_field(field), m_dataset(dataset) {}
    QString field() const { return m_field; }
    void setField(const QString &field) { m_field = field; }
    // nullptr: the report's dataset.
    ReportDataset *dataset() const { return m_dataset; }
    void setDataset(ReportDataset *dataset) { m_dataset = dataset; }
    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format) { m_format = format; }
    QString text(const PrintContext &context) const override;

private:
    QString m_field;
    ReportDataset *m_dataset;
    QString m_format;
};

// Lines of text that wrap and stretch their band.
class Memo : public TextComponent {
public:
    explicit Memo(const QString &name);
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    void setText(const QString &text) { m_lines = text.split(u'\n'); }
    void clear() { m_lines.clear(); }
    void addLine(const QString &line) { m_lines << line; }
    QString text(const PrintContext &) const override { return m_lines.join(u'\n'); }

private:
    QStringList m_lines;
};

// Data of the printing itself, after an optional text ("Página: " 3).
class SysData : public TextComponent {
public:
    enum class Kind { Date, Time, DateTime, PageNumber, PageCount };
    SysData(const QString &name, Kind kind) : TextComponent(name), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }
    QString text(const PrintContext &context) const override;

private:
    Kind m_kind;
    QString m_prefix;
};

// A running total (or count, minimum, maximum, average) of a field over the
// records of a dataset. The engine feeds it every record of its dataset; it
// starts again after its band prints, so in a group footer it totals the
// group and in the summary the whole report.
class Aggregate : public TextComponent {
public:
    enum class Function { Sum, Count, Min, Max, Average };
    Aggregate(const QString &name, Function function, const QString &field = {}, ReportDataset *dataset = nullptr)
        : TextComponent(name), m_function(function), m_field(field), m_dataset(dataset) {}
    Function function() const { return m_function; }
    QString field() const { return m_field; }
    ReportDataset *dataset() const { return m_dataset; }
    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format) { m_format = format; }
    bool resetAfterPrint() const { return m_resetAfterPrint; }
    void setResetAfterPrint(bool reset) { m_resetAfterPrint = reset; }

    void reset();
    void accumulate(const QVariant &value);
    // The current result: an integer while every value summed was an
    // integer, a double otherwise; null when nothing was counted for
    // Min/Max/Average.
    QVariant result() const;
    QString text(const PrintContext &context) const override;

private:
    Function m_function;
    QString m_field;
    ReportDataset *m_dataset;
    QString m_format;
    bool m_resetAfterPrint = true;
    qint64 m_count = 0;   // values counted (non-null)
    qint64 m_intSum = 0;
    long double m_sum = 0;
    bool m_allIntegers = true;
    QVariant m_min, m_max;
};

// A picture (JPEG, PNG or BMP), stretched to the rectangle or drawn at its
// own size (one pixel per design unit), from the top-left corner or centred,
// and clipped to the rectangle.
class Image : public Component {
public:
    explicit Image(const QString &name) : Component(name) {}
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    // Loads a picture file; false (picture unchanged) when it cannot be read.
    bool load(const QString &path);
    bool loadFromData(const QByteArray &data);
    void clear() { m_picture = QImage(); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    bool center() const { return m_center; }
    void setCenter(bool center) { m_center = center; }
    void layout(const PrintContext &context, std::vector<LaidItem> &out) const override;

private:
    QImage m_picture;
    bool m_stretch = false;
    bool m_center = false;
};

// Rectangles, ellipses and lines. Horizontal and vertical lines run through
// the middle of the rectangle.
class Shape : public Component {
public:
    enum class Kind { Rectangle, RoundedRectangle, Ellipse, HorizontalLine, VerticalLine, TopAndBottom, LeftAndRight };
    explicit Shape(const QString &name, Kind kind = Kind::Rectangle) : Component(name), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    QPen pen() const { return m_pen; }
    void setPen(const QPen &pen) { m_pen = pen; }
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush) { m_brush = brush; }
    void layout(const PrintContext &context, std::vector<LaidItem> &out) const override;

private:
    Kind m_kind;
    QPen m_pen = QPen(Qt::black, 1);
    QBrush m_brush = QBrush(Qt::NoBrush);
};

// A square box at the top-left of the rectangle, crossed when checked. Bound
// to a field when one is set (checked when the value reads as true).
class CheckBox : public Component {
public:
    explicit CheckBox(const QString &name) : Component(name) {}
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    QString field() const { return m_field; }
    void setField(const QString &field, ReportDataset *dataset = nullptr) { m_field = field; m_dataset = dataset; }
    bool checkedNow(const PrintContext &context) const;
    void layout(const PrintContext &context, std::vector<LaidItem> &out) const override;

private:
    bool m_checked = false;
    QString m_field;
    ReportDataset *m_dataset = nullptr;
};

// Lines of text as wrapped into the given width (design units) in the font,
// measured at 96 dots per inch. Needs a QGuiApplication.
QStringList wrapText(const QString &text, const QFont &font, double width);
// Height of one line of the font in design units.
double lineHeight(const QFont &font);
double textWidth(const QString &text, const QFont &font);

} // namespace kolva::report

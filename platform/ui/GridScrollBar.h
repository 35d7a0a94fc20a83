#pragma once
// A scroll bar whose groove is drawn once and copied.
//
// Scrolling a grid moves its slider and the scroll bar is drawn again: the
// style fills its groove, the whole length of the bar, with a gradient,
// which costs as much as a row of cells. The groove does not move with the
// slider: its picture is kept per look (size, state, palette, style) and
// copied, and the style draws the rest (arrows, slider) over it as before,
// pixel for pixel what the style draws alone. A bar under the mouse or
// pressed is the style's to draw whole (its parts may be lit).
#include <QImage>
#include <QScrollBar>

class QStyleOptionSlider;

namespace kolva::ui {

class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    // Whether the last painting copied the kept groove.
    bool grooveCopied() const { return m_copied; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the groove's picture depends on.
    struct Look {
        const QStyle *style = nullptr;
        QImage::Format format = QImage::Format_Invalid;
        QSize size;
        qint64 palette = 0;
        int state = 0;
        int orientation = 0;
        int direction = 0;
        bool operator==(const Look &) const = default;
    };
    // The groove's picture for the option, painted on the painter's surface;
    // null when the style's own painting must do it all.
    const QImage *groove(const QPainter &painter, const QStyleOptionSlider &option);

    Look m_look;
    QImage m_groove; // null for a look whose groove leaves pixels uncovered
    bool m_copied = false;
};

} // namespace kolva::ui

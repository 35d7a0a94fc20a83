/*
 * Fills one-pixel lines along the edges of the visible rows and columns, for each rectangle of the
 * painted region. Each rectangle is first cut to the cells, then turned into a range of visual
 * indexes, whose sections are drawn with hidden ones skipped. Right-to-left layouts mirror the
 * horizontal arithmetic.
 */
#include "platform/ui/GridLines.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace kolva::ui {

void drawGridLines(const QTableView &view, QPainter &painter, const QRegion &region, const QColor &color)
{
    const QHeaderView *rows = view.verticalHeader();
    const QHeaderView *columns = view.horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0)
        return;
    const bool rightToLeft = view.isRightToLeft();
    // The painted area ends with the last row and column.
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int lastY = rows->length() - rows->offset() - 1;
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        if (rightToLeft)
            area.setLeft(std::max(area.left(), view.viewport()->width() - lastX));
        else
            area.setRight(std::min(area.right(), lastX));
        if (!area.isValid())
            continue;
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        // From right to left the leftmost pixel has the highest visual index; the loop below needs
        // the range ascending.
        if (rightToLeft)
            std::swap(left, right);
        // visualIndexAt gives -1 where no section lies, so the range is widened to the first or
        // last one.
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int top = rows->visualIndexAt(area.top());
        int bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        if (top == -1 || top > bottom)
            continue;
        while (bottom > 0 && rows->isSectionHidden(rows->logicalIndex(bottom)))
            --bottom;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            // The line takes the row's own last pixel: a row at 40 that is 20 high has it at 59.
            const int y = view.rowViewportPosition(row) + view.rowHeight(row) - 1;
            painter.fillRect(QRect(QPoint(area.left(), y), QPoint(area.right(), y)), color);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            // The line lies on the side where the next column begins: the right edge normally, the
            // left edge from right to left.
            const int x = view.columnViewportPosition(column) + (rightToLeft ? 0 : view.columnWidth(column) - 1);
            painter.fillRect(QRect(QPoint(x, area.top()), QPoint(x, area.bottom())), color);
        }
    }
}

} // namespace kolva::ui

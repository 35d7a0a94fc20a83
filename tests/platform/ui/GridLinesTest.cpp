// The data grid draws its own grid lines: they must fall on the pixels a
// table view draws them on, wherever the grid is scrolled and whatever rows
// and columns are hidden.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridCellEditors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

using namespace kolva;
using namespace kolva::ui;

namespace {

struct Shown {
    // Names the case in failure messages.
    const char *what;
    // Scroll bar values given to both views; a bar limits a value beyond its range.
    int scrollDown;
    int scrollRight;
    int hiddenColumn; // -1: none
    int hiddenRow;    // -1: none
};

// The pixels two drawings differ in.
int differing(const QImage &a, const QImage &b)
{
    // Only the area both images share is compared, so a difference in size is not counted. Empty
    // images would give 0, which is why the test checks the height first.
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(GridLines, FallWhereTheTableViewDrawsThem)
{
    db::MemTable ds;
    ds.addField(QStringLiteral("ID"), db::FieldType::Int32);
    ds.addField(QStringLiteral("NOME"), db::FieldType::String, 40);
    ds.addField(QStringLiteral("VALOR"), db::FieldType::Float);
    ds.addField(QStringLiteral("TIPO"), db::FieldType::String, 1);
    ds.open();
    for (int i = 1; i <= 80; ++i) {
        ds.append();
        ds.fieldByName(QStringLiteral("ID")).setValue(i);
        ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Produto %1").arg(i));
        ds.fieldByName(QStringLiteral("VALOR")).setValue(i * 2.5);
        ds.fieldByName(QStringLiteral("TIPO")).setValue(i % 2 ? QStringLiteral("E") : QStringLiteral("I"));
        ds.post();
    }
    // Appending left the last record current; go back so that the grids start at the top.
    ds.first();
    db::DataSource source(&ds);
    std::vector<GridColumn> columns(4);
    const char *names[] = {"ID", "NOME", "VALOR", "TIPO"};
    for (int c = 0; c < 4; ++c) {
        columns[size_t(c)].fieldName = QString::fromLatin1(names[c]);
        // Widths are 90, 120, 150 and 180, together 540, which is more than the 420 of the view
        // and makes sideways scrolling possible.
        columns[size_t(c)].width = 90 + 30 * c;
    }

    const Shown cases[] = {
        {"top of the list", 0, 0, -1, -1},
        {"scrolled down", 23, 0, -1, -1},
        {"scrolled right", 5, 40, -1, -1},
        {"a hidden column", 7, 0, 1, -1},
        {"a hidden row", 0, 0, -1, 2},
    };
    for (const Shown &c : cases) {
        // Both views are new for each case, so hidden parts and scroll positions do not carry
        // over.
        DbGrid grid;
        grid.resize(420, 300);
        grid.setDataSource(&source, columns);
        QTableView plain;
        // The plain table shares the grid's model and uses the same kind of delegate, so cell
        // contents should match and differences point to the lines.
        plain.setModel(grid.model());
        // The view does not take ownership of a delegate; its parent deletes it.
        plain.setItemDelegate(new GridCellDelegate(&plain));
        plain.verticalHeader()->hide();
        // Row heights and column widths are copied from the grid, since one pixel of difference
        // would move the lines after it.
        plain.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        plain.resize(420, 300);
        for (int col = 0; col < 4; ++col)
            plain.setColumnWidth(col, grid.columnWidth(col));
        if (c.hiddenColumn >= 0) {
            grid.setColumnHidden(c.hiddenColumn, true);
            plain.setColumnHidden(c.hiddenColumn, true);
        }
        if (c.hiddenRow >= 0) {
            grid.setRowHidden(c.hiddenRow, true);
            plain.setRowHidden(c.hiddenRow, true);
        }
        grid.show();
        plain.show();
        // The current cell may be painted differently, so it must be the same in both. The index
        // is valid here because the model is shared.
        plain.setCurrentIndex(grid.currentIndex());
        // Lets the layout settle, so the scroll bars have their ranges before values are set;
        // otherwise a value could be cut to an old range.
        QApplication::processEvents();
        grid.verticalScrollBar()->setValue(c.scrollDown);
        plain.verticalScrollBar()->setValue(c.scrollDown);
        grid.horizontalScrollBar()->setValue(c.scrollRight);
        plain.horizontalScrollBar()->setValue(c.scrollRight);
        QApplication::processEvents();
        // With lines on in one view only, the comparison would mean nothing.
        ASSERT_EQ(grid.showGrid(), plain.showGrid());
        const QImage mine = grid.viewport()->grab().toImage();
        const QImage theirs = plain.viewport()->grab().toImage();
        ASSERT_GT(std::min(mine.height(), theirs.height()), 100) << c.what;
        EXPECT_EQ(differing(mine, theirs), 0) << c.what;
        // Only parts repainted (a band uncovered by a scroll, a changed cell).
        const QRegion parts = QRegion(0, 150, 400, 37) + QRegion(57, 20, 111, 29);
        auto partly = [&parts](QWidget *viewport) {
            QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            // Pixels left unpainted stay magenta, so a spot that only one view paints shows up as
            // a difference.
            image.fill(Qt::magenta);
            viewport->render(&image, QPoint(), parts);
            return image;
        };
        EXPECT_EQ(differing(partly(grid.viewport()), partly(plain.viewport())), 0) << c.what;
    }
}

} // namespace

// What a grid shows after a person moves about it and ticks rows must be
// what drawing it afresh gives: parts left undrawn on purpose (the column
// titles when the current cell moves) must not be left stale.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/PixelDiff.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace kolva;
using namespace kolva::ui;

namespace {

// Takes a grid through a fixed list of moves and ticks and, after each step, compares the pixels
// on the screen with a new drawing of the whole widget. The screen holds what the partial repaints
// left, so a differing pixel is a part that changed without being painted. The walk is repeated
// for two row counts, two styles and header highlighting on and off, with a new grid each time
// over the same dataset.
TEST(GridShown, AfterMovesAndTicksIsWhatADrawingAfreshGives)
{
    // Many rows, and one: a whole column is then selected with its cell.
    const int rowCounts[] = {300, 1};
    for (int rows : rowCounts) {
        db::MemTable ds;
        ds.addField(QStringLiteral("MARCA"), db::FieldType::String, 1);
        ds.addField(QStringLiteral("ID"), db::FieldType::Int32);
        ds.addField(QStringLiteral("NOME"), db::FieldType::String, 40);
        ds.open();
        for (int i = 1; i <= rows; ++i) {
            ds.append();
            ds.fieldByName(QStringLiteral("MARCA")).setValue(QStringLiteral("N"));
            ds.fieldByName(QStringLiteral("ID")).setValue(i);
            ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Lote %1").arg(i));
            ds.post();
        }
        ds.first();
        db::DataSource source(&ds);
        std::vector<GridColumn> columns(3);
        columns[0].fieldName = QStringLiteral("MARCA");
        columns[0].checkBox = true;
        columns[0].valueChecked = QStringLiteral("S");
        columns[0].valueUnchecked = QStringLiteral("N");
        columns[1].fieldName = QStringLiteral("ID");
        columns[2].fieldName = QStringLiteral("NOME");
        for (const char *styleName : {"Fusion", "Windows"})
            for (bool highlight : {false, true}) {
                // setStyle() does not take ownership, so the style is declared before the grid and
                // outlives it.
                std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(styleName)));
                DbGrid grid;
                grid.setStyle(style.get());
                DataSetModel *model = grid.setDataSource(&source, columns);
                grid.horizontalHeader()->setHighlightSections(highlight);
                grid.resize(420, 260);
                grid.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
                // The steps mix long jumps that scroll, a move to the next row (74 to 75) and a
                // move within one row (5, column 1 to 2).
                const struct { int row, column; bool tick; } steps[] = {
                    {0, 1, false}, {37, 1, true},  {74, 2, false}, {75, 0, true},
                    {299, 2, false}, {5, 1, true}, {5, 2, false}};
                for (const auto &s : steps) {
                    // With 300 rows the listed row stands; with one row every step falls on row 0
                    // and only the column changes.
                    const int row = s.row % rows;
                    grid.setCurrentIndex(model->index(row, s.column));
                    if (s.tick)
                        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
                    QApplication::processEvents();
                    // The pending repaints have just run, so this reads the finished screen. Both
                    // images are brought to one pixel format before they are compared.
                    const QImage shown =
                        grid.screen()->grabWindow(grid.winId()).toImage().convertToFormat(QImage::Format_RGB32);
                    const QImage fresh = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
                    EXPECT_EQ(kolva::test::differingPixels(shown, fresh), 0) << styleName << " highlight " << highlight << " rows " << rows
                                                           << " at row " << row << " column " << s.column;
                }
                // The last tick is on row 5 and the last move stays on that row, so its record can
                // still be in edit. Cancelling lets the next grid start from a dataset that is
                // only browsing.
                ds.cancel();
            }
    }
}

} // namespace

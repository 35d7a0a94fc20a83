// The data grid's style leaves out the row panels that draw nothing: a grid
// must look exactly as with the application's own style, on plain,
// alternate and selected rows alike.
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridStyle.h"
#include "tests/support/PixelDiff.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTest>

using namespace kolva::ui;

namespace {

TEST(GridStyle, AGridLooksAsWithTheApplicationsStyle)
{
    QStandardItemModel model(40, 4);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 4; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("L%1 C%2 %3").arg(r).arg(c).arg(r * 7 % 13)));
    for (bool alternate : {false, true})
        for (auto behaviour : {QAbstractItemView::SelectItems, QAbstractItemView::SelectRows}) {
            DbGrid grid;
            DbGrid reference;
            ASSERT_TRUE(dynamic_cast<GridStyle *>(grid.style())); // the application's style is a plain one here
            reference.setStyle(QApplication::style());
            for (DbGrid *g : {&grid, &reference}) {
                g->setModel(&model);
                g->setAlternatingRowColors(alternate);
                g->setSelectionBehavior(behaviour);
                g->setSelectionMode(QAbstractItemView::ExtendedSelection);
                g->resize(480, 300);
                g->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
                g->setCurrentIndex(model.index(3, 1));
                g->selectionModel()->select(model.index(6, 2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                QApplication::processEvents();
            }
            EXPECT_EQ(kolva::test::differingPixels(grid.grab().toImage(), reference.grab().toImage()), 0)
                << "alternate " << alternate << " rows " << (behaviour == QAbstractItemView::SelectRows);
        }
}

} // namespace

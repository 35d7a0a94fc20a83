// The grid's scroll bars copy their kept groove and let the style draw the
// rest: what they show must be what the style draws alone, wherever the
// slider is, and the grid must still answer its bars as a table view does.
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridScrollBar.h"
#include "tests/support/PixelDiff.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

using namespace kolva::ui;

namespace {

// The bar drawn on a window-coloured surface, as its parent leaves it.
QImage drawn(QScrollBar &bar, QImage::Format format)
{
    QImage image(bar.size(), format);
    image.fill(bar.palette().color(QPalette::Window));
    bar.render(&image);
    return image;
}

struct Bar {
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int page;
};

TEST(GridScrollBar, ShowsWhatTheStyleDrawsWhereverTheSliderIs)
{
    const Bar bars[] = {
        {Qt::Vertical, QSize(14, 598), 19975, 25},
        {Qt::Vertical, QSize(16, 140), 30, 10},
        {Qt::Horizontal, QSize(700, 14), 400, 600},
        {Qt::Horizontal, QSize(90, 17), 5, 1},
    };
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    // Fusion fills the whole groove: kept. Windows draws only the page areas
    // on either side of the slider, which move with it: left to the style.
    for (const char *styleName : {"Fusion", "Windows"}) {
        const bool keeps = QByteArray(styleName) == "Fusion";
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(styleName)));
        ASSERT_TRUE(style);
        for (const Bar &b : bars)
            for (QImage::Format format : formats)
                for (bool enabled : {true, false}) {
                    QScrollBar plain(b.orientation);
                    GridScrollBar kept(b.orientation);
                    for (QScrollBar *bar : {&plain, static_cast<QScrollBar *>(&kept)}) {
                        bar->setStyle(style.get());
                        bar->resize(b.size);
                        bar->setRange(0, b.maximum);
                        bar->setPageStep(b.page);
                        bar->setEnabled(enabled);
                    }
                    // The groove kept at the first value serves the others.
                    for (int value : {0, 1, b.maximum / 3, b.maximum / 2 + 1, b.maximum - 1, b.maximum}) {
                        plain.setValue(value);
                        kept.setValue(value);
                        const QImage mine = drawn(kept, format);
                        EXPECT_EQ(kept.grooveCopied(), keeps) << styleName;
                        EXPECT_EQ(kolva::test::differingPixels(mine, drawn(plain, format)), 0)
                            << styleName << " " << b.size.width() << "x" << b.size.height() << " format " << int(format)
                            << " enabled " << enabled << " value " << value;
                    }
                }
    }
}

// A model with more rows to read, as a dataset read on demand.
class MoreRows : public QStandardItemModel {
public:
    MoreRows() : QStandardItemModel(200, 30) {}
    bool canFetchMore(const QModelIndex &) const override { return true; }
    void fetchMore(const QModelIndex &) override { ++fetched; }
    int fetched = 0;
};

TEST(GridScrollBar, AGridMovedToTheEndOfItsBarsAsksForMoreRows)
{
    DbGrid grid;
    MoreRows model;
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    QApplication::processEvents();
    ASSERT_TRUE(dynamic_cast<GridScrollBar *>(grid.verticalScrollBar()));
    ASSERT_TRUE(dynamic_cast<GridScrollBar *>(grid.horizontalScrollBar()));
    ASSERT_GT(grid.verticalScrollBar()->maximum(), 0);
    ASSERT_GT(grid.horizontalScrollBar()->maximum(), 0);
    const int before = model.fetched;
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    EXPECT_EQ(model.fetched, before + 1);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    EXPECT_EQ(model.fetched, before + 2);
    // Dragged back and forth in between, nothing more is asked.
    grid.verticalScrollBar()->setValue(1);
    EXPECT_EQ(model.fetched, before + 2);
}

} // namespace

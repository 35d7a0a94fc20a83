// A cell copied from its kept picture (a check box, a text met again) must
// come out pixel for pixel as the style draws it on the view's background.
#include "platform/ui/CellPicture.h"
#include "platform/ui/GridCellEditors.h"
#include "tests/support/PixelDiff.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

using namespace kolva::ui;

namespace {

// The cell drawn on the view's base colour, as the view's own painting
// leaves it under a cell; `drawn` tells whether the kept picture drew it.
QImage draw(const QTableView &view, const QStyleOptionViewItem &o, bool kept, bool *drawn = nullptr)
{
    // The cell rect starts at (10, 4) and the painter is moved by (2, 3), so the cell lands at
    // (12, 7). The largest size used here, 97x30, then ends at x 109 and y 37, inside the 120x40
    // image; a bigger cell would be cut by the image's edge in both drawings and its lost part
    // never compared.
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(view.viewport()->palette().color(QPalette::Base));
    QPainter p(&image);
    // With the origin moved, a picture copied to plain image coordinates instead of the painter's
    // own would land 2 pixels left and 3 up, and the comparison would show it.
    p.translate(2, 3);
    if (kept) {
        // There is no fallback to the style here: when drawCheckCell returns false the image keeps
        // whatever the call left on it, which lets a test check that a refusal painted nothing.
        const bool ok = drawCheckCell(&p, o, view.style());
        if (drawn)
            *drawn = ok;
    } else {
        view.style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, &view);
    }
    return image;
}

QStyleOptionViewItem checkOption(const QTableView &view, Qt::CheckState check, QStyle::State state, QSize size)
{
    // initFrom fills the state, the rect and the palette from the widget, so the test's own state
    // and rect have to be set after it or they would be overwritten.
    QStyleOptionViewItem o;
    o.initFrom(&view);
    o.state = state;
    o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText;
    o.checkState = check;
    o.showDecorationSelected = true;
    o.widget = &view;
    o.rect = QRect(QPoint(10, 4), size);
    return o;
}

// Three check states, four style states and four sizes give 48 options, each drawn in two passes
// and each pass compared with a fresh drawing by the style.
TEST(CellPicture, CopiesWhatTheStyleDrawsForEveryStateAndSize)
{
    QTableView view;
    const Qt::CheckState checks[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    const QStyle::State states[] = {QStyle::State_Enabled | QStyle::State_Active, QStyle::State_Enabled,
                                    QStyle::State_None, QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver};
    // Odd and even widths and heights are mixed, so that any halving of the space left around the
    // check box is tried with and without a remainder.
    const QSize sizes[] = {QSize(60, 21), QSize(23, 17), QSize(97, 30), QSize(12, 9)};
    for (Qt::CheckState check : checks)
        for (QStyle::State state : states)
            for (QSize size : sizes) {
                const QStyleOptionViewItem o = checkOption(view, check, state, size);
                // Twice: the picture made, then the picture kept.
                for (int pass = 0; pass < 2; ++pass) {
                    bool drawn = false;
                    const QImage kept = draw(view, o, true, &drawn);
                    // A refused cell is a blank image, so the test stops here rather than report a
                    // pixel difference that says nothing about the picture.
                    ASSERT_TRUE(drawn);
                    EXPECT_EQ(kolva::test::differingPixels(kept, draw(view, o, false)), 0)
                        << "check " << int(check) << " state " << int(state) << " size " << size.width() << "x"
                        << size.height() << " pass " << pass;
                }
            }
}

// Each case takes an option that the test above proves is drawn (checked, enabled and active,
// 60x21) and changes one thing, so that one thing must be the reason for the refusal.
TEST(CellPicture, LeavesOtherCellsToTheStyle)
{
    QTableView view;
    const QStyle::State plain = QStyle::State_Enabled | QStyle::State_Active;
    struct Case {
        const char *why;
        QStyleOptionViewItem option;
    };
    std::vector<Case> cases;
    auto add = [&](const char *why, auto change) {
        QStyleOptionViewItem o = checkOption(view, Qt::Checked, plain, QSize(60, 21));
        change(o);
        cases.push_back({why, o});
    };
    add("selected", [](QStyleOptionViewItem &o) { o.state |= QStyle::State_Selected; });
    add("focus frame", [](QStyleOptionViewItem &o) { o.state |= QStyle::State_HasFocus; });
    add("with text", [](QStyleOptionViewItem &o) { o.text = QStringLiteral("Sim"); });
    add("coloured", [](QStyleOptionViewItem &o) { o.backgroundBrush = QBrush(Qt::yellow); });
    add("alternate row", [](QStyleOptionViewItem &o) { o.features |= QStyleOptionViewItem::Alternate; });
    // The check state stays Qt::Checked in the option; the missing feature flag alone has to be
    // enough for the refusal.
    add("no check", [](QStyleOptionViewItem &o) { o.features &= ~QStyleOptionViewItem::HasCheckIndicator; });
    for (const Case &c : cases) {
        // Starting from true means that the check below passes just when the call really reported
        // false.
        bool drawn = true;
        QImage blank(120, 40, QImage::Format_ARGB32_Premultiplied);
        blank.fill(view.viewport()->palette().color(QPalette::Base));
        // A refusal must leave the painter's image as it was, because the style draws the cell
        // afterwards on the same spot and traces of a half drawn picture would remain under it.
        EXPECT_EQ(kolva::test::differingPixels(draw(view, c.option, true, &drawn), blank), 0) << c.why;
        EXPECT_FALSE(drawn) << c.why;
    }
    // A background other than a plain colour.
    QPalette textured = view.viewport()->palette();
    // The brush's colour is still plain white, so looking at the colour alone would miss the
    // pattern. The texture is set on the viewport, while checkOption takes the option's palette
    // from the view, which still holds its former base.
    textured.setBrush(QPalette::Base, QBrush(Qt::white, Qt::Dense4Pattern));
    view.viewport()->setPalette(textured);
    bool drawn = true;
    draw(view, checkOption(view, Qt::Checked, plain, QSize(60, 21)), true, &drawn);
    EXPECT_FALSE(drawn) << "textured background";
}

TEST(CellPicture, AGridOfTicksLooksAsWithTheStylesDrawing)
{
    QStandardItemModel model(30, 2);
    for (int r = 0; r < 30; ++r) {
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        // Rows 0, 1 and 2 are checked, unchecked and partially checked, and so on down. The
        // current row 3 is therefore a checked one and the selected row 5 a partially checked one.
        tick->setCheckState(r % 3 == 0 ? Qt::Checked : r % 3 == 1 ? Qt::Unchecked : Qt::PartiallyChecked);
        model.setItem(r, 0, tick);
        model.setItem(r, 1, new QStandardItem(QStringLiteral("Pedido %1").arg(r)));
    }
    for (bool alternate : {false, true}) {
        QTableView view;
        view.setModel(&model);
        view.resize(300, 400);
        view.setAlternatingRowColors(alternate);
        view.show();
        view.setCurrentIndex(model.index(3, 0));
        // The Select command adds row 5 without clearing row 3, which became selected as it was
        // made current, so the grab holds two selected cells, one of them current.
        view.selectionModel()->select(model.index(5, 0), QItemSelectionModel::Select);
        // setItemDelegate does not take ownership; the view as parent deletes both delegates, and
        // the first one lives on after it is replaced. All else about the view is set before the
        // first grab, so the delegate is the one difference between the two images.
        view.setItemDelegate(new QStyledItemDelegate(&view));
        const QImage before = view.grab().toImage();
        view.setItemDelegate(new GridCellDelegate(&view));
        const QImage after = view.grab().toImage();
        EXPECT_EQ(kolva::test::differingPixels(before, after), 0) << (alternate ? "alternating rows" : "plain rows");
    }
}

QStyleOptionViewItem textOption(const QTableView &view, const QString &text, Qt::Alignment align, QSize size)
{
    QStyleOptionViewItem o;
    o.initFrom(&view);
    o.state = QStyle::State_Enabled | QStyle::State_Active;
    o.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    o.text = text;
    o.displayAlignment = align;
    o.textElideMode = Qt::ElideRight;
    o.showDecorationSelected = true;
    o.widget = &view;
    o.rect = QRect(QPoint(10, 4), size);
    return o;
}

// `drawn` is written just when `kept` is true. Calls that draw with the style leave the caller's
// earlier answer in place.
QImage drawText(const QTableView &view, const QStyleOptionViewItem &o, bool kept, bool *drawn)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(view.viewport()->palette().color(QPalette::Base));
    QPainter p(&image);
    p.translate(2, 3);
    if (kept)
        *drawn = drawKeptText(&p, o, view.style());
    else
        view.style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, &view);
    return image;
}

TEST(CellPicture, ATextMetAgainIsCopiedAsTheStyleDrawsIt)
{
    QTableView view;
    const QString texts[] = {QStringLiteral("18/12/2026"), QStringLiteral("1.234,50"), QStringLiteral("Ação"),
                             QStringLiteral("Exportadora Boa Vista")}; // the last one elided
    const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                    Qt::AlignCenter};
    for (const QString &text : texts)
        for (Qt::Alignment align : aligns) {
            const QStyleOptionViewItem o = textOption(view, text, align, QSize(97, 21));
            bool drawn = true;
            // The first meeting is only noted, with nothing drawn, so this needs a text and look
            // that no earlier call of drawKeptText has met. The second call makes the picture and
            // the third copies it.
            drawText(view, o, true, &drawn);
            EXPECT_FALSE(drawn) << "seen once: " << qPrintable(text);
            for (int time = 2; time <= 3; ++time) {
                const QImage kept = drawText(view, o, true, &drawn);
                ASSERT_TRUE(drawn) << qPrintable(text) << " time " << time;
                EXPECT_EQ(kolva::test::differingPixels(kept, drawText(view, o, false, &drawn)), 0)
                    << qPrintable(text) << " align " << int(align) << " time " << time;
            }
        }
    // Another colour, size or font is another picture.
    QStyleOptionViewItem red = textOption(view, QStringLiteral("18/12/2026"), Qt::AlignLeft | Qt::AlignVCenter, QSize(97, 21));
    // Text, alignment and size match a cell already kept by the loop above. If the colour were
    // left out of the comparison, the first call below would return true and copy the picture in
    // the former colour.
    red.palette.setColor(QPalette::Text, Qt::red);
    QStyleOptionViewItem bold = textOption(view, QStringLiteral("18/12/2026"), Qt::AlignLeft | Qt::AlignVCenter, QSize(97, 21));
    // The option's fontMetrics stay those of the regular font; both drawings get the same option,
    // so the comparison still holds.
    bold.font.setBold(true);
    for (const QStyleOptionViewItem &o : {red, bold, textOption(view, QStringLiteral("18/12/2026"), Qt::AlignLeft | Qt::AlignVCenter, QSize(90, 25))}) {
        bool drawn = true;
        drawText(view, o, true, &drawn);
        EXPECT_FALSE(drawn);
        const QImage kept = drawText(view, o, true, &drawn);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(kolva::test::differingPixels(kept, drawText(view, o, false, &drawn)), 0);
    }
}

TEST(CellPicture, AGridOfRepeatedValuesLooksAsWithTheStylesDrawing)
{
    QStandardItemModel model(40, 3);
    for (int r = 0; r < 40; ++r) {
        // Few values over many rows: four numbers, three dates and two words, so that most cells
        // on show repeat a text already met.
        model.setItem(r, 0, new QStandardItem(QString::number(r % 4)));
        auto *date = new QStandardItem(QStringLiteral("%1/12/2026").arg(10 + r % 3));
        date->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r % 7 == 0)
            date->setForeground(Qt::darkGreen);
        // Row 0 has 10/12/2026 in green and row 3 the same date in the normal colour, so a picture
        // shared between them would show at once.
        model.setItem(r, 1, date);
        model.setItem(r, 2, new QStandardItem(r % 2 ? QStringLiteral("Exportação") : QStringLiteral("Mercado interno")));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(400, 500);
    view.show();
    view.setCurrentIndex(model.index(2, 1));
    view.selectionModel()->select(model.index(4, 1), QItemSelectionModel::Select);
    view.setItemDelegate(new QStyledItemDelegate(&view));
    const QImage before = view.grab().toImage();
    view.setItemDelegate(new GridCellDelegate(&view));
    // In the first grab values are met for the first time, in the second nothing on show is new.
    // The two may be drawn by different means, and both must equal the style's image.
    EXPECT_EQ(kolva::test::differingPixels(before, view.grab().toImage()), 0);
    EXPECT_EQ(kolva::test::differingPixels(before, view.grab().toImage()), 0) << "drawn again";
}

} // namespace

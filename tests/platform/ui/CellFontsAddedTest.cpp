// Fonts added to the program while it runs change what a font asked by
// name draws with: cells drawn from kept glyph shapes or kept pictures must
// draw as the style does, with the font as it resolves now.
#include "platform/ui/CellPicture.h"
#include "platform/ui/CellText.h"
#include "tests/support/PixelDiff.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include <cstring>

using namespace kolva::ui;

namespace {

quint16 read16(const QByteArray &b, qsizetype at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

// A TrueType font's data with every name written `from` (in ASCII or
// UTF-16BE) renamed `to`, of the same length: a font the system does not
// know by that name.
QByteArray renamed(QByteArray font, const QByteArray &from, const QByteArray &to)
{
    const int tables = read16(font, 4);
    for (int t = 0; t < tables; ++t) {
        const qsizetype entry = 12 + 16 * t;
        if (font.mid(entry, 4) != "name")
            continue;
        const qsizetype table = qsizetype(read16(font, entry + 8)) << 16 | read16(font, entry + 10);
        const int count = read16(font, table + 2);
        const qsizetype strings = table + read16(font, table + 4);
        for (int r = 0; r < count; ++r) {
            const qsizetype record = table + 6 + 12 * r;
            const qsizetype at = strings + read16(font, record + 10);
            const int length = read16(font, record + 8);
            QByteArray text = font.mid(at, length);
            QByteArray wide, wideTo;
            for (qsizetype i = 0; i < from.size(); ++i) {
                wide += '\0';
                wide += from[i];
                wideTo += '\0';
                wideTo += to[i];
            }
            text.replace(from, to).replace(wide, wideTo);
            font.replace(at, length, text);
        }
    }
    return font;
}

enum class Way { Style, Shapes, Picture };

QImage draw(const QTableView &view, const QStyleOptionViewItem &o, Way way, bool *drawn = nullptr)
{
    QImage image(o.rect.width() + 20, o.rect.height() + 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(view.viewport()->palette().color(QPalette::Base));
    QPainter p(&image);
    p.translate(2, 3);
    bool ok = false;
    if (way == Way::Shapes)
        ok = drawCellText(&p, o, view.style());
    else if (way == Way::Picture)
        ok = drawKeptText(&p, o, view.style());
    // What they do not draw the style draws, as the grid's cells do.
    if (!ok)
        view.style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, &view);
    if (drawn)
        *drawn = ok;
    return image;
}

TEST(CellFontsAdded, CellsDrawWithTheFontAsItResolvesNow)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the DejaVu fonts (fonts-dejavu-core) are needed";
    const QByteArray data = renamed(file.readAll(), "DejaVu Sans Mono", "Kolva Probe Mono");
    ASSERT_NE(data.indexOf("Kolva Probe Mono"), -1);

    QTableView view;
    QFont font(QStringLiteral("Kolva Probe Mono"));
    font.setPixelSize(13);
    ASSERT_NE(QFontInfo(font).family(), QStringLiteral("Kolva Probe Mono")); // not installed: another font
    QStyleOptionViewItem o;
    o.initFrom(&view);
    o.state = QStyle::State_Enabled | QStyle::State_Active;
    o.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    o.font = font;
    o.fontMetrics = QFontMetrics(font);
    o.text = QStringLiteral("Lote 1141 iii");
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.textElideMode = Qt::ElideRight;
    o.showDecorationSelected = true;
    o.widget = &view;
    o.rect = QRect(QPoint(10, 4), QSize(160, 22));

    // Drawn before the font comes: the shapes and the picture (made when
    // the text is met again) are kept.
    bool drawn = false;
    ASSERT_EQ(kolva::test::differingPixels(draw(view, o, Way::Shapes, &drawn), draw(view, o, Way::Style)), 0);
    ASSERT_TRUE(drawn);
    for (int time = 1; time <= 3; ++time)
        EXPECT_EQ(kolva::test::differingPixels(draw(view, o, Way::Picture, &drawn), draw(view, o, Way::Style)), 0);
    ASSERT_TRUE(drawn);

    const QImage before = draw(view, o, Way::Style);
    const int id = QFontDatabase::addApplicationFontFromData(data);
    ASSERT_NE(id, -1);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Kolva Probe Mono"));
    const QImage added = draw(view, o, Way::Style);
    ASSERT_GT(kolva::test::differingPixels(before, added), 0); // the style now draws another font
    EXPECT_EQ(kolva::test::differingPixels(draw(view, o, Way::Shapes, &drawn), added), 0) << "shapes, with the font added";
    EXPECT_TRUE(drawn);
    for (int time = 1; time <= 3; ++time)
        EXPECT_EQ(kolva::test::differingPixels(draw(view, o, Way::Picture, &drawn), added), 0) << "picture " << time << ", font added";
    EXPECT_TRUE(drawn);

    // Removed again: whatever the font resolves to then, as the style draws.
    ASSERT_TRUE(QFontDatabase::removeApplicationFont(id));
    const QImage removed = draw(view, o, Way::Style);
    for (Way way : {Way::Shapes, Way::Picture, Way::Picture, Way::Picture})
        EXPECT_EQ(kolva::test::differingPixels(draw(view, o, way), removed), 0) << "with the font removed, way " << int(way);
}

} // namespace

// A grid cell's text drawn from its characters' kept shapes must come out
// pixel for pixel as the style draws it, and every text the kept shapes
// cannot place must be left to the style.
#include "platform/ui/CellText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridCellEditors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

using namespace kolva::ui;

namespace {

// Tests fill this by position, as in {text, align, state, 330, 23}, and leave off the fields at
// the end that keep their defaults. A new field therefore belongs last, or the values in those
// lists shift to other fields.
struct Cell {
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QStyle::State state = QStyle::State_Enabled | QStyle::State_Active;
    int width = 160;
    int height = 22;
};

QStyleOptionViewItem optionFor(const QWidget &view, const QFont &font, const Cell &c)
{
    QStyleOptionViewItem o;
    // Comes first because it sets the state, the rect and the font metrics from the widget, which
    // the lines below replace with the cell's own.
    o.initFrom(&view);
    o.state = c.state;
    o.font = font;
    // The metrics must belong to the same font as o.font. Those left by initFrom are the view's,
    // and would place a 24 point text by the heights of the view's font.
    o.fontMetrics = QFontMetrics(font);
    o.text = c.text;
    o.displayAlignment = c.align;
    o.textElideMode = Qt::ElideRight;
    // As a table view with word wrap on gives them.
    o.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    o.showDecorationSelected = true;
    o.widget = &view;
    o.rect = QRect(5, 3, c.width, c.height);
    return o;
}

// The cell on a white image the size of a screen corner, drawn through a
// painter moved as a widget's is; `drawn` tells whether the kept shapes drew.
QImage draw(const QStyleOptionViewItem &o, bool kept, bool *drawn = nullptr)
{
    // The rect at (5, 3) moved by (3, 1) puts the cell at (8, 4). The 20 and 10 extra pixels leave
    // a margin of 8 and 12 at the sides, 4 above and 6 below, where any pixel drawn past the
    // cell's edge is seen by the comparison.
    QImage image(o.rect.width() + 20, o.rect.height() + 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(3, 1);
    const QStyle *style = o.widget->style();
    // When the kept shapes refuse the text nothing is drawn in its place: the image stays as
    // drawCellText left it, and the refusal test relies on finding it white.
    if (kept) {
        const bool ok = drawCellText(&p, o, style);
        if (drawn)
            *drawn = ok;
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &o, &p, o.widget);
    }
    return image;
}

// Where two drawings differ (empty when they do not).
std::string difference(const QImage &a, const QImage &b)
{
    // Checked first, since the loops below run over the size of `a` and would read pixels outside
    // a smaller `b`.
    if (a.size() != b.size())
        return "sizes differ";
    int count = 0;
    QPoint first;
    // Rows are the outer loop, so the point reported is the topmost difference and the leftmost on
    // its row. The count stands behind the && and grows just for a differing pixel; its old value
    // 0 marks the first one.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    // With the variable set in the environment the two images are written out for viewing. Each
    // later difference overwrites the pair, so run a single test to keep the images of one
    // failure.
    if (count && qEnvironmentVariableIsSet("CELLTEXT_DUMP")) {
        a.save(QStringLiteral("/tmp/celltext_kept.png"));
        b.save(QStringLiteral("/tmp/celltext_style.png"));
    }
    return count ? QStringLiteral("%1 pixels differ, the first at %2,%3")
                       .arg(count).arg(first.x()).arg(first.y()).toStdString()
                 : std::string();
}

// A family that is not installed is no error: Qt resolves it to another font, and both drawings of
// a cell then use that one.
QFont fontOf(const QString &family, int pointSize, bool bold = false, bool italic = false)
{
    QFont f(family, pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// QApplication must exist before this is called, so the list is built inside the tests and not as
// a global.
std::vector<QFont> fonts()
{
    return {QApplication::font(),
            fontOf(QStringLiteral("DejaVu Sans"), 9, true),
            fontOf(QStringLiteral("DejaVu Serif"), 11, false, true),
            fontOf(QStringLiteral("Lato"), 10),
            fontOf(QStringLiteral("Nimbus Sans"), 10),
            fontOf(QStringLiteral("C059"), 12),
            fontOf(QStringLiteral("DejaVu Sans Mono"), 9)};
}

// Every font, text, alignment and state is combined, and each cell that the kept shapes draw is
// compared with the style's drawing. Refusals are allowed in fonts other than the application's,
// within the limit set at the end.
TEST(CellText, DrawsAsTheStyleInEveryAlignmentStateAndFont)
{
    QTableView view;
    const QString texts[] = {QStringLiteral("Pedido número 137"), QStringLiteral("1.234.567,89"),
                             // too wide for the cell: elided, after the first line a word wrap breaks
                             QStringLiteral("Costela e acém congelados - Asunción, Paraguay e Uruguai (Mercosul)"),
                             QStringLiteral("Pedidonúmero123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                             QStringLiteral("1.234.567.890.123.456.789.012.345.678.901.234.567.890.123.456.789,12"),
                             QStringLiteral("Contra-acém-picanha/resfriados-Asunción/Paraguay-Uruguai/Argentina-Chile"),
                             QStringLiteral("01/02/2024"), QStringLiteral("AVATAR Tóquio, Wyoming; VA."),
                             QStringLiteral("Ação São João ÇÃÕ ÿ ŒÆ ß"), QStringLiteral("x"),
                             QStringLiteral("LT-Yx \"aspas\" (r$) #42% & <b>")};
    const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                    Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                                    Qt::AlignRight | Qt::AlignBottom, Qt::AlignCenter};
    // The states pick different text colours, and the selected ones a filled background as well,
    // from the active, inactive and disabled groups of the palette.
    const QStyle::State states[] = {
        QStyle::State_Enabled | QStyle::State_Active,
        QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected,
        QStyle::State_Enabled | QStyle::State_Selected, // an inactive window
        QStyle::State_None,                              // disabled
    };
    int drawnCount = 0;
    for (const QFont &font : fonts())
        for (const QString &text : texts)
            for (Qt::Alignment align : aligns)
                for (QStyle::State state : states) {
                    const QStyleOptionViewItem o = optionFor(view, font, {text, align, state, 330, 23});
                    // A text of 400 pixels in this 330 pixel cell is skipped when aligned to the
                    // top or bottom, and still tested when centred vertically. A text that fits is
                    // tested in all the alignments.
                    if (QFontMetrics(font).horizontalAdvance(text) > 330 && (align & Qt::AlignVCenter) != Qt::AlignVCenter)
                        continue; // an elided text at the top or bottom is the style's (below)
                    bool drawn = false;
                    const QImage kept = draw(o, true, &drawn);
                    // Every text here in the grid's own font; a few pairs of
                    // another font may shape as more than two glyphs side by side.
                    if (!drawn && font != QApplication::font())
                        continue;
                    ASSERT_TRUE(drawn) << qPrintable(font.family() + " " + text);
                    ASSERT_EQ(difference(kept, draw(o, false)), "")
                        << qPrintable(font.family() + " " + text) << " align " << int(align) << " state " << int(state);
                    // One font adds at most 11 texts x 6 alignments x 4 states = 264, so four
                    // fonts reach 1056 at most and the limit below needs at least five of the
                    // seven. Without it the `continue` above could skip every other font and the
                    // test would still pass.
                    ++drawnCount;
                }
    // Nearly all of them in the other fonts too.
    EXPECT_GT(drawnCount, 1100) << "of 1260";
}

TEST(CellText, RandomLatinTextsInEveryFontDrawAsTheStyle)
{
    // Kerning pairs, ligature candidates, accents and punctuation in any
    // order: each text the kept shapes draw must match the style's drawing.
    const QString alphabet = QStringLiteral("AVTWYLPFKRoaeyvwf fiflffTtj.,:;-/()'\"ÁÂÃÇÉÍÓÔÕÚáâãçéíóôõúü0123456789$%&ŁŒæ  ");
    QTableView view;
    // The fixed seed gives the same texts and widths on every run, so a failure can be repeated.
    // All values come from one stream: one more or one fewer call inside the loop changes every
    // text after it.
    QRandomGenerator random(53);
    int drawnCount = 0, elidedCount = 0;
    // Seven fonts with 300 texts each make 2100 cells. In each font 100 of them are 20 to 109
    // pixels wide and the others 199 or 200.
    for (const QFont &font : fonts())
        for (int n = 0; n < 300; ++n) {
            QString text;
            // From 1 to 24 characters, never an empty text. The alphabet holds spaces, so some
            // texts begin or end with one, and those are refused.
            const int length = 1 + random.bounded(24);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(random.bounded(alphabet.size()));
            const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
            const Qt::Alignment align = aligns[random.bounded(3)] | Qt::AlignVCenter;
            // Odd and even widths: a centred text's half pixel either way; a
            // third of the cells narrow enough to elide the text.
            const int width = n % 3 == 0 ? 20 + random.bounded(90) : 199 + random.bounded(2);
            const QStyleOptionViewItem o = optionFor(view, font, {text, align, QStyle::State_Enabled | QStyle::State_Active,
                                                                 width, 22});
            bool drawn = false;
            const QImage kept = draw(o, true, &drawn);
            // A refused cell has a white image, so there is nothing to compare. The counts after
            // the loops keep this from skipping too much.
            if (!drawn)
                continue; // left to the style
            ASSERT_EQ(difference(kept, draw(o, false)), "")
                << qPrintable(font.family() + " [" + text + "] width " + QString::number(width));
            ++drawnCount;
            // Measured on the whole text against the full cell width, so what is counted here is
            // certainly too wide to be shown uncut.
            if (QFontMetrics(font).horizontalAdvance(text) > width)
                ++elidedCount;
        }
    // Most of them are plain pairs of glyphs.
    EXPECT_GT(drawnCount, 1000);
    EXPECT_GT(elidedCount, 200);
}

TEST(CellText, CutsAtItsCellGlyphsTallerThanTheRow)
{
    // Glyphs past the cell's edges are cut there as the style cuts them.
    QTableView view;
    // At 96 dots per inch 24 points are 32 pixels, more than either row height used below, 14 and
    // 30.
    const QFont big = fontOf(QStringLiteral("DejaVu Serif"), 24);
    // The first cell is far too low for its glyphs, the second sets the text against the right
    // edge, and the third starts with a j, whose hook can reach left of the point where the text
    // begins.
    for (const Cell &c : {Cell{QStringLiteral("Ágfj"), Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_Enabled, 120, 14},
                          Cell{QStringLiteral("Ágfj"), Qt::AlignRight | Qt::AlignVCenter, QStyle::State_Enabled, 70, 30},
                          Cell{QStringLiteral("jÁg"), Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_Enabled, 90, 30}}) {
        const QStyleOptionViewItem o = optionFor(view, big, c);
        bool drawn = false;
        const QImage kept = draw(o, true, &drawn);
        ASSERT_TRUE(drawn) << qPrintable(c.text);
        EXPECT_EQ(difference(kept, draw(o, false)), "") << qPrintable(c.text) << " " << c.width << "x" << c.height;
    }
}

// For each case drawCellText must return false and leave the image untouched, so that the style
// can draw the whole cell afterwards.
TEST(CellText, LeavesToTheStyleWhatItsLayoutMustDo)
{
    QTableView view;
    QFont underlined = QApplication::font();
    underlined.setUnderline(true);
    QFont spaced = QApplication::font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont capitals = QApplication::font();
    capitals.setCapitalization(QFont::AllUppercase);
    // Filled by position like Cell above. The defaults describe a plain cell that the kept shapes
    // do draw, so a row names just what differs from it.
    struct Case {
        const char *why;
        QString text;
        QFont font = QApplication::font();
        int width = 160;
        QStyleOptionViewItem::ViewItemFeatures extra = {};
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool selectionOnTextOnly = false;
        bool focus = false;
    } cases[] = {
        {"empty", QString()},
        {"elided to the left", QStringLiteral("Pedido número 123456789 da Exportadora"), QApplication::font(), 60},
        {"elided in the middle", QStringLiteral("Pedido número 123456789 da Exportadora"), QApplication::font(), 60},
        {"elided in a cell of two lines", QStringLiteral("Pedido número 123456789 da Exportadora"), QApplication::font(), 60},
        {"elided at the top", QStringLiteral("Pedido número 123456789 da Exportadora"), QApplication::font(), 60},
        {"leading space", QStringLiteral(" 12,50")},
        {"trailing space", QStringLiteral("12,50 ")},
        {"tab", QStringLiteral("a\tb")},
        {"line break", QStringLiteral("a\nb")},
        {"Hebrew", QStringLiteral("שלום")},
        {"Greek", QStringLiteral("αβγ")},
        {"combining accent", QStringLiteral("e\u0301")},
        {"emoji", QStringLiteral("ok \U0001F600")},
        {"soft hyphen", QStringLiteral("ex\u00ADpor")},
        {"underlined font", QStringLiteral("abc"), underlined},
        {"letter spacing", QStringLiteral("abc"), spaced},
        {"capitals", QStringLiteral("abc"), capitals},
        {"icon", QStringLiteral("abc"), QApplication::font(), 160, QStyleOptionViewItem::HasDecoration},
        {"check beside text", QStringLiteral("abc"), QApplication::font(), 160, QStyleOptionViewItem::HasCheckIndicator},
        {"right to left", QStringLiteral("abc"), QApplication::font(), 160, {}, Qt::RightToLeft},
        {"focus frame", QStringLiteral("abc"), QApplication::font(), 160, {}, Qt::LeftToRight, false, true},
        {"selection on the text only", QStringLiteral("abc"), QApplication::font(), 160, {}, Qt::LeftToRight, true},
    };
    for (const Case &c : cases) {
        QStyleOptionViewItem o = optionFor(view, c.font, {c.text, Qt::AlignLeft | Qt::AlignVCenter,
                                                          QStyle::State_Enabled | QStyle::State_Active, c.width, 22});
        o.features |= c.extra;
        // The words in `why` also choose the setup for the elided rows. Changing the text of such
        // a row without the matching line below would leave a plain right-elided cell, which the
        // kept shapes draw, and the case would fail.
        const std::string why = c.why;
        if (why == "elided to the left")
            o.textElideMode = Qt::ElideLeft;
        if (why == "elided in the middle")
            o.textElideMode = Qt::ElideMiddle;
        // Word wrap is on, so a cell with room for two lines makes the style break the text
        // instead of eliding its first line. With a font height of 16 the cell becomes 36 pixels
        // high.
        if (why == "elided in a cell of two lines")
            o.rect.setHeight(2 * o.fontMetrics.height() + 4);
        if (why == "elided at the top")
            o.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        o.direction = c.direction;
        // No case sets State_Selected, so the refusal has to come from this flag alone, whether or
        // not the cell is selected.
        o.showDecorationSelected = !c.selectionOnTextOnly;
        if (c.focus)
            o.state |= QStyle::State_HasFocus;
        bool drawn = true;
        // Made after the changes above because its size follows o.rect, as the image in draw does.
        // Taken before the height grows, it would report sizes that differ instead of the pixels.
        QImage blank(o.rect.width() + 20, o.rect.height() + 10, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        EXPECT_EQ(difference(draw(o, true, &drawn), blank), "") << c.why;
        EXPECT_FALSE(drawn) << c.why;
    }
}

TEST(CellText, AGridOfManyRowsLooksAsWithTheStylesDrawing)
{
    // A whole grid with a current cell, a selection, colours, alternating
    // rows, bold and right aligned numbers, grabbed with the grid's delegate
    // and with the plain one.
    QStandardItemModel model(40, 4);
    for (int r = 0; r < 40; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(r + 1)));
        // Each row has its own number (row 1 shows 37, row 2 shows 74), so the column does not
        // repeat a text.
        model.setItem(r, 1, new QStandardItem(QStringLiteral("Pedido número %1 Ação").arg(r * 37)));
        // Brazilian grouping and decimals: row 1 reads 1.234,50 and row 2 reads 2.469,00. Every
        // fifth row is red, which brings in a text colour given by the item.
        auto *valor = new QStandardItem(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(r * 1234.5, 'f', 2));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (r % 5 == 0)
            valor->setForeground(Qt::red);
        model.setItem(r, 2, valor);
        auto *longText = new QStandardItem(QStringLiteral("Um texto longo demais para a coluna %1").arg(r));
        if (r % 3 == 0) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            longText->setFont(bold);
            longText->setBackground(QColor(255, 255, 200));
        }
        model.setItem(r, 3, longText);
    }
    QTableView view;
    view.setModel(&model);
    view.resize(700, 500);
    // Has to follow setModel, since the header has no column 3 before that. At 150 pixels the long
    // text does not fit, so this column tests elided cells, in bold and on a coloured background
    // every third row.
    view.setColumnWidth(3, 150);
    view.setAlternatingRowColors(true);
    view.show();
    view.setCurrentIndex(model.index(4, 1));
    view.selectionModel()->select(model.index(6, 2), QItemSelectionModel::Select);
    // The view owns both delegates as their parent. It is fully set up before the first grab, and
    // the delegate is all that changes between the two.
    auto *plain = new QStyledItemDelegate(&view);
    auto *grid = new GridCellDelegate(&view);
    view.setItemDelegate(plain);
    const QImage before = view.grab().toImage();
    view.setItemDelegate(grid);
    const QImage after = view.grab().toImage();
    // Two null images have the same size and no pixels, and would count as equal below.
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(difference(before, after), "");
}

} // namespace

/*
 * Puts single components on a band, prepares the report and checks the items drawn on its first
 * page: images, rectangles, lines and text, with their places and order. The fixture's makeBand
 * has to run before band is used, and each call of page() lays the report out again, so a test can
 * change a component and look once more. Wrapping, aggregates, the in-memory dataset and look-up
 * by name are checked directly, without a prepared page.
 */
#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "platform/rtl/Currency.h"
#include "tests/platform/report/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace kolva::report;

namespace {

// Fonts and images need a running GUI application, so SetUp makes sure of one. GoogleTest builds a
// new fixture for each test, hence each starts with an empty report.
class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureGuiApp(); }

    // One title band at the page origin (no margins) holding what the test adds.
    Report report;
    // Null until makeBand runs. Tests that add their own bands, or none, leave it so.
    Band *band = nullptr;
    void makeBand(double height = 100)
    {
        // Without margins a component's coordinates in the band equal its coordinates on the page,
        // so the expected values can be read off setGeometry.
        report.setMargins(QMarginsF(0, 0, 0, 0));
        band = &report.addBand(BandKind::Title, "Banda", height);
    }
    // Prepares again at each call. To take several kinds of items from one layout, keep the
    // returned page, as the shapes test does.
    const Page &page() { return report.prepare().pages.at(0); }
};

// Picks out the items of one type in drawing order. The pointers lead into page.items and are good
// only as long as that page is.
template <class T>
std::vector<const T *> itemsOf(const Page &page)
{
    std::vector<const T *> out;
    for (const auto &item : page.items)
        if (const auto *it = std::get_if<T>(&item))
            out.push_back(it);
    return out;
}

QByteArray encoded(const QImage &image, const char *format)
{
    // The buffer writes straight into this array, which is declared first so that it outlives the
    // buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(ComponentsTest, ImagesLoadFromEachFormatAndStretchOrClip)
{
    makeBand();
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (const char *format : {"PNG", "JPEG", "BMP"}) {
        Image probe("probe");
        EXPECT_TRUE(probe.loadFromData(encoded(source, format))) << format;
        // Compares only the size, since JPEG is lossy and need not give back the exact colours.
        EXPECT_EQ(probe.picture().size(), QSize(40, 20)) << format;
    }
    Image bad("bad");
    // Data that is no picture is reported by the return value and leaves the picture null.
    EXPECT_FALSE(bad.loadFromData("not a picture"));
    EXPECT_TRUE(bad.picture().isNull());

    auto &stretched = band->add<Image>("logo");
    stretched.setPicture(source);
    stretched.setStretch(true);
    stretched.setGeometry(10, 10, 130, 32);
    auto &natural = band->add<Image>("natural");
    natural.setPicture(source);
    natural.setGeometry(200, 10, 20, 10); // smaller than the picture: clipped
    auto &centred = band->add<Image>("centro");
    centred.setPicture(source);
    centred.setCenter(true);
    centred.setGeometry(300, 10, 100, 60);
    band->add<Image>("vazia").setGeometry(0, 0, 50, 50); // no picture: nothing drawn

    const auto images = itemsOf<ImageItem>(page());
    // Four components but three items, because the one without a picture draws nothing.
    ASSERT_EQ(images.size(), 3u);
    // Stretching makes the 40 by 20 picture take the component's own rectangle, so no clip is
    // needed.
    EXPECT_EQ(images[0]->rect, QRectF(10, 10, 130, 32));
    EXPECT_TRUE(images[0]->clip.isEmpty());
    // The item keeps the picture's full 40 by 20, and the clip alone cuts it down to the
    // component's 20 by 10.
    EXPECT_EQ(images[1]->rect, QRectF(200, 10, 40, 20));
    EXPECT_EQ(images[1]->clip, QRectF(200, 10, 20, 10));
    // Centring shares out the room left over: (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20, added to
    // the corner at 300, 10.
    EXPECT_EQ(images[2]->rect, QRectF(330, 30, 40, 20));
}

TEST_F(ComponentsTest, ShapesLinesAndCheckBoxes)
{
    makeBand();
    band->add<Shape>("caixa", Shape::Kind::Rectangle).setGeometry(0, 0, 100, 50);
    band->add<Shape>("hor", Shape::Kind::HorizontalLine).setGeometry(0, 60, 100, 10);
    band->add<Shape>("ver", Shape::Kind::VerticalLine).setGeometry(200, 0, 10, 80);
    band->add<Shape>("elipse", Shape::Kind::Ellipse).setGeometry(300, 0, 40, 40);
    auto &on = band->add<CheckBox>("marcado");
    on.setChecked(true);
    on.setGeometry(400, 0, 12, 20);
    band->add<CheckBox>("vazio").setGeometry(420, 0, 12, 12);

    const Page &p = page();
    const auto rects = itemsOf<RectItem>(p);
    ASSERT_EQ(rects.size(), 4u); // box, ellipse, two check boxes
    EXPECT_EQ(rects[0]->rect, QRectF(0, 0, 100, 50));
    EXPECT_EQ(rects[1]->kind, RectItem::Kind::Ellipse);
    EXPECT_EQ(rects[2]->rect, QRectF(400, 0, 12, 12)); // a square of the smaller side
    const auto lines = itemsOf<LineItem>(p);
    ASSERT_EQ(lines.size(), 4u); // two lines + the cross of the checked box only
    // A line runs through the middle of its box: 60 + 10 / 2 = 65 across, and 200 + 10 / 2 = 205
    // for the upright one.
    EXPECT_EQ(lines[0]->line, QLineF(0, 65, 100, 65));
    EXPECT_EQ(lines[1]->line, QLineF(205, 0, 205, 80));
    EXPECT_TRUE(rects[2]->rect.contains(lines[2]->line.p1()));
    EXPECT_TRUE(rects[2]->rect.contains(lines[3]->line.p2()));
}

TEST_F(ComponentsTest, CheckBoxBoundToAField)
{
    // The field may hold text, a boolean, a number or nothing. "S" and true tick the box; "N", 0
    // and null leave it empty.
    MemoryDataset data({"ATIVO"}, {{"S"}, {"N"}, {true}, {0}, {QVariant()}});
    report.setDataset(&data);
    report.setMargins(QMarginsF(0, 0, 0, 0));
    Band &detail = report.addBand(BandKind::Detail, "d", 20);
    auto &box = detail.add<CheckBox>("chk");
    box.setField("ATIVO");
    box.setGeometry(0, 0, 10, 10);
    const auto crosses = itemsOf<LineItem>(page());
    ASSERT_EQ(crosses.size(), 4u); // rows 1 and 3, two strokes each
    // Rows are 20 high and a stroke starts 2 below the top of its box. The third row begins at 40,
    // so its first stroke, index 2, starts at 42.
    EXPECT_NEAR(crosses[0]->line.p1().y(), 2, 0.01);
    EXPECT_NEAR(crosses[2]->line.p1().y(), 42, 0.01);
}

TEST_F(ComponentsTest, ZOrderAndOpaqueLabels)
{
    makeBand();
    auto &name = band->add<Label>("txtNomeBanco", "Banco X");
    name.setGeometry(0, 0, 130, 32);
    // An opaque label draws a filled rectangle before its text. That pair must stay together when
    // the drawing order changes.
    name.setTransparent(false);
    auto &logo = band->add<Image>("imgLogo");
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    logo.setPicture(picture);
    logo.setStretch(true);
    logo.setGeometry(0, 0, 130, 32);

    // Lays the report out at each call, so it sees the moves made in between. Whatever is neither
    // text nor image counts as "rect", which here is the label's background.
    auto order = [&] {
        QStringList kinds;
        for (const auto &item : page().items)
            kinds << (std::holds_alternative<TextRun>(item) ? "text"
                      : std::holds_alternative<ImageItem>(item) ? "image" : "rect");
        return kinds;
    };
    EXPECT_EQ(order(), (QStringList{"rect", "text", "image"}));
    band->sendToBack(&logo);
    EXPECT_EQ(order(), (QStringList{"image", "rect", "text"}));
    band->bringToFront(&logo);
    EXPECT_EQ(order(), (QStringList{"rect", "text", "image"}));
    name.setVisible(false);
    // Hiding the label takes away its background along with its text.
    EXPECT_EQ(order(), QStringList{"image"});
    band->remove(&logo);
    EXPECT_EQ(band->component("imgLogo"), nullptr);
    // The label is still hidden here: look-up by name does not depend on visibility.
    EXPECT_EQ(report.find<Label>("TXTNOMEBANCO"), &name);
}

TEST_F(ComponentsTest, WrappingBreaksAtBlanksAndInsideLongWords)
{
    QFont font("Arial");
    font.setPointSizeF(10);
    // The extra half unit keeps rounding in the text measurement from pushing the third word to
    // the next line.
    const double width = textWidth("abc abc abc", font) + 0.5;
    // Three words fill a line, the other two go to the next, and the blank at the break is
    // dropped. In the next check two line breaks in a row keep an empty line between them.
    EXPECT_EQ(wrapText("abc abc abc abc abc", font, width), (QStringList{"abc abc abc", "abc abc"}));
    EXPECT_EQ(wrapText("um\n\ndois", font, width), (QStringList{"um", "", "dois"}));
    // A word with no blank to break at is cut into pieces no wider than "Para". Joined again they
    // must give the word back, so no hyphen is added and no letter lost.
    const QStringList pieces = wrapText("Paralelepípedo", font, textWidth("Para", font) + 0.5);
    EXPECT_EQ(pieces.join(QString()), "Paralelepípedo");
    for (const QString &piece : pieces)
        EXPECT_LE(textWidth(piece, font), textWidth("Para", font) + 0.5);
    EXPECT_GT(pieces.size(), 2);
}

TEST_F(ComponentsTest, FixedSizeWrappedTextShowsTheLinesThatFit)
{
    makeBand(40);
    auto &box = band->add<Memo>("txtInstrucoes");
    box.setAutoStretch(false);
    const double lh = lineHeight(box.font());
    // Room for two lines and one unit more, so a third line does not fit and is left out whole.
    box.setGeometry(0, 0, 500, lh * 2 + 1);
    box.setLines({"linha 1", "linha 2", "linha 3", "linha 4"});
    EXPECT_EQ(page().texts(), (QStringList{"linha 1", "linha 2"}));
    box.setAutoStretch(true);
    EXPECT_EQ(page().texts(), (QStringList{"linha 1", "linha 2", "linha 3", "linha 4"}));
}

TEST(Aggregate, FunctionsOverValues)
{
    using F = Aggregate::Function;
    struct Case { F function; QVariantList values; QVariant expected; };
    // Null values are skipped: Count gives 2 for three entries. With no values Sum is 0, while
    // Average has no result at all. Currency holds ten-thousandths, so raw 12500 and 2500 are 1.25
    // and 0.25, and with the plain 1 they add up to 2.5. Max gives back the Currency value itself.
    const Case cases[] = {
        {F::Sum, {1, 2, 3}, QVariant(qint64(6))},
        {F::Sum, {1, 2.5, QVariant()}, QVariant(3.5)},
        {F::Sum, {}, QVariant(qint64(0))},
        {F::Count, {1, QVariant(), "x"}, QVariant(qint64(2))},
        {F::Min, {5, -2.5, 7}, QVariant(-2.5)},
        {F::Max, {QDate(2024, 1, 2), QDate(2025, 1, 1), QDate(2023, 5, 5)}, QVariant(QDate(2025, 1, 1))},
        {F::Average, {1, 2}, QVariant(1.5)},
        {F::Average, {}, QVariant()},
        // Money of the data layer counts with its value.
        {F::Sum, {QVariant::fromValue(kolva::rtl::Currency::fromRaw(12500)), QVariant::fromValue(kolva::rtl::Currency::fromRaw(2500)), 1},
         QVariant(2.5)},
        {F::Max, {QVariant::fromValue(kolva::rtl::Currency::fromRaw(-20000)), QVariant::fromValue(kolva::rtl::Currency::fromRaw(-10000))},
         QVariant::fromValue(kolva::rtl::Currency::fromRaw(-10000))},
        {F::Average, {QVariant::fromValue(kolva::rtl::Currency::fromRaw(10000)), QVariant::fromValue(kolva::rtl::Currency::fromRaw(20000))},
         QVariant(1.5)},
    };
    for (const auto &c : cases) {
        Aggregate a("a", c.function, "X");
        for (const auto &v : c.values)
            a.accumulate(v);
        EXPECT_EQ(a.result(), c.expected) << int(c.function);
        // After a reset nothing of the earlier values may remain. Comparing with an unused
        // aggregate covers the functions whose empty result is 0 as well as those that have none.
        a.reset();
        const Aggregate fresh("f", c.function, "X");
        EXPECT_EQ(a.result(), fresh.result()) << "reset";
    }
}

TEST(MemoryDataset, NavigationKeepsLastRowAndNamesIgnoreCase)
{
    MemoryDataset data({"Codigo", "Nome"}, {{1, "um"}, {2, "dois"}});
    data.setDisplayLabel("nome", "Nome do cliente");
    EXPECT_EQ(data.displayLabel("NOME"), "Nome do cliente");
    // A field that was given no label shows its name as declared, not as it was asked for.
    EXPECT_EQ(data.displayLabel("codigo"), "Codigo");
    EXPECT_FALSE(data.eof());
    data.next();
    EXPECT_EQ(data.value("codigo"), 2);
    // Steps past the second and last row. eof() turns true only now, so a loop has to test it
    // before reading, or it takes the last row twice.
    data.next();
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.value("NOME"), "dois"); // last row stays current
    data.first();
    EXPECT_EQ(data.value("Nome"), "um");
    EXPECT_TRUE(data.hasField("CODIGO"));
    EXPECT_FALSE(data.hasField("X"));
    EXPECT_THROW(data.value("X"), std::invalid_argument);
    // A row must have as many values as there are fields; here one value meets two.
    EXPECT_THROW(data.append({1}), std::invalid_argument);
    MemoryDataset empty({"A"});
    EXPECT_TRUE(empty.eof());
    // A known field of an empty dataset gives an invalid value and does not throw, unlike an
    // unknown name.
    EXPECT_FALSE(empty.value("A").isValid());
}

} // namespace

namespace {

// Components are found by name in any case, the first in band order and in
// drawing order within a band, however the bands changed since the last look-up.
TEST(ComponentLookup, FirstOfItsNameInAnyCaseAfterEveryChange)
{
    Report report;
    Band &title = report.addBand(BandKind::Title, QStringLiteral("Titulo"), 40);
    Band &detail = report.addBand(BandKind::Detail, QStringLiteral("Detalhe"), 20);
    Label &first = title.add<Label>(QStringLiteral("lblValor"));
    Label &inDetail = detail.add<Label>(QStringLiteral("LBLVALOR"));
    EXPECT_EQ(report.findComponent(QStringLiteral("LblValor")), &first);
    // A band searches only its own components, so it finds its own label although the title band
    // has one of the same name.
    EXPECT_EQ(detail.component(QStringLiteral("lblvalor")), &inDetail);
    // Misses on purpose before the name exists. The label added below must then be found, so a
    // remembered miss may not outlive the change.
    EXPECT_EQ(report.findComponent(QStringLiteral("lblOutro")), nullptr);
    Label &accented = detail.add<Label>(QStringLiteral("lblAção"));
    // Ignoring case has to cover accented letters too: Ç and Ã must match ç and ã.
    EXPECT_EQ(report.findComponent(QStringLiteral("LBLAÇÃO")), &accented);

    // Added after a look-up: found; a second of a name does not hide the first.
    Label &other = detail.add<Label>(QStringLiteral("lblOutro"));
    Label &second = title.add<Label>(QStringLiteral("lblvalor"));
    EXPECT_EQ(report.findComponent(QStringLiteral("lblOutro")), &other);
    EXPECT_EQ(report.findComponent(QStringLiteral("lblValor")), &first);

    // Moved to the back of its band: the later one of the name comes first.
    title.sendToBack(&second);
    EXPECT_EQ(report.findComponent(QStringLiteral("lblValor")), &second);
    title.bringToFront(&second);
    EXPECT_EQ(report.findComponent(QStringLiteral("lblValor")), &first);

    // Removed: the next one of the name, then the one of the next band.
    title.remove(&first);
    EXPECT_EQ(report.findComponent(QStringLiteral("lblValor")), &second);
    title.remove(&second);
    EXPECT_EQ(report.findComponent(QStringLiteral("lblValor")), &inDetail);
    detail.remove(&inDetail);
    EXPECT_EQ(report.findComponent(QStringLiteral("lblValor")), nullptr);
}

} // namespace

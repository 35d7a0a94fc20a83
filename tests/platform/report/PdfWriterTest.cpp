// The PDF writer of our own, read back by the real readers (pdfinfo,
// pdffonts, pdfimages, pdftotext, pdftoppm, zbarimg) and compared with the
// page as the painter's PDF draws it.
#include "platform/report/PdfWriter.h"
#include "platform/report/Render.h"
#include "platform/report/Units.h"
#include "tests/platform/report/TestSupport.h"
#include "tests/support/SpillConditions.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace kolva::report;

namespace {

// Returns an empty string when the program times out or ends with a non-zero code, the same as
// when it prints nothing. Callers look for text in the result, so a reader that did not work shows
// up as a failed expectation.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// With -singlefile pdftoppm writes exactly prefix.png, without a page number in the name, so the
// file can be loaded by that name. The conversion to Grayscale8 gives one byte a pixel, which is
// what lets callers index scanLine(y)[x]. When no picture was written the result is a null image,
// so callers check isNull before they trust the pixels.
QImage rendered(const QString &pdf, int page, int dpi, const QString &prefix)
{
    run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
                     "-png", pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
}

QFont arial(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Sizes are in design units of 1/96 inch: 210 mm is about 793.7 units, and at 0.75 points a unit
// that makes the 595.28 points pdfinfo reports.
Page a4()
{
    Page page;
    page.size = QSizeF(mmToUnits(210), mmToUnits(297));
    return page;
}

// A logo in colour, made once: every page draws the same picture.
const QImage &logo()
{
    static const QImage image = [] {
        QImage img(120, 30, QImage::Format_RGB32);
        img.fill(QColor(40, 60, 120));
        QPainter p(&img);
        p.fillRect(10, 8, 100, 14, QColor(250, 200, 0));
        return img;
    }();
    return image;
}

// A slip-like page: a box with ruled lines, the logo, captions and a value
// of the page's own.
Page formPage(const QString &name, const QString &amount)
{
    // Two texts, name and amount, come from the arguments; the rest is identical from page to
    // page, which gives the writer a drawing it can share. Items are drawn and stored in the order
    // they are pushed, and a test reads one back by its index, so a new item belongs at the end.
    Page page = a4();
    page.items.push_back(ImageItem{QRectF(40, 40, 120, 30), logo(), QRectF()});
    page.items.push_back(LineItem{QLineF(40, 70, 750, 70), QPen(Qt::black, 2)});
    page.items.push_back(RectItem{QRectF(40, 80, 710, 120), QPen(Qt::black, 1), QBrush(Qt::NoBrush),
                                  RectItem::Kind::Rectangle});
    // Rules at y 110, 140 and 170 split the box, which runs from 80 to 200, into four rows of 30.
    for (int i = 1; i < 4; ++i)
        page.items.push_back(LineItem{QLineF(40, 80 + i * 30, 750, 80 + i * 30), QPen(Qt::black, 1)});
    page.items.push_back(LineItem{QLineF(40, 260, 750, 260), QPen(Qt::black, 1, Qt::DotLine)});
    page.items.push_back(TextRun{QRectF(44, 82, 300, 12), QStringLiteral("Beneficiário"), arial(6)});
    page.items.push_back(TextRun{QRectF(44, 94, 500, 16), name, arial(10)});
    page.items.push_back(TextRun{QRectF(550, 82, 196, 12), QStringLiteral("(=) Valor do Documento"), arial(6)});
    // The one bold text on the page; it is what brings the bold font into the file.
    page.items.push_back(
        TextRun{QRectF(550, 94, 196, 16), amount, arial(10, true), Qt::black, Qt::AlignRight | Qt::AlignTop});
    page.items.push_back(TextRun{QRectF(40, 150, 710, 16), QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"),
                                 arial(9), Qt::black, Qt::AlignHCenter | Qt::AlignTop});
    return page;
}

// The widths, in modules, of the bars and spaces of an Interleaved 2 of 5
// barcode: a narrow element one module, a wide one three.
QVector<int> itfElements(const QString &digits)
{
    // One row a digit, from 0 to 9, with two wide elements out of five in each. The digit is used
    // directly as the index, so the string must hold nothing but decimal digits.
    static const char *const patterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                           "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    QVector<int> widths = {1, 1, 1, 1}; // start: bar, space, bar, space
    // Digits go in pairs, the first in the bars and the second in the spaces between them. For
    // "34" the patterns wwnnn and nnwnw interleave to 3 1 3 1 1 3 1 1 1 3, which is 18 modules.
    // The last digit of an odd-length string would be left out, so the count should be even.
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const char *bars = patterns[digits[i].digitValue()];
        const char *spaces = patterns[digits[i + 1].digitValue()];
        for (int k = 0; k < 5; ++k)
            widths << (bars[k] == 'w' ? 3 : 1) << (spaces[k] == 'w' ? 3 : 1);
    }
    widths << 3 << 1 << 1; // stop: wide bar, space, bar
    return widths;
}

// The barcode as a picture, one pixel a module, with quiet zones.
QImage itf(const QString &digits, int height = 50)
{
    QVector<bool> row(20, false);
    // The list starts and ends with a bar, so even indexes are dark and odd ones light. For 44
    // digits there are 4 + 22 x 10 + 3 = 227 elements over 4 + 22 x 18 + 5 = 405 modules, and the
    // two quiet zones of 20 make the picture 445 pixels wide.
    const QVector<int> widths = itfElements(digits);
    for (int i = 0; i < widths.size(); ++i)
        for (int k = 0; k < widths[i]; ++k)
            row << (i % 2 == 0);
    row << QVector<bool>(20, false);
    QImage image(int(row.size()), height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < row.size(); ++x)
            image.scanLine(y)[x] = row[x] ? 0 : 255;
    return image;
}

// Each test gets a fixture of its own, and with it an empty directory that is removed with its
// files afterwards. A failed assertion in SetUp keeps the test body from running.
class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureGuiApp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Three pages that differ in two texts are written to one file, and the sharing is then checked
// from outside: fonts by pdffonts, the logo by pdfimages and the drawing by counting in the raw
// bytes.
TEST_F(PdfWriterTest, PagesOfOneFormShareTheDrawingTheLogoAndTheStandardFonts)
{
    Document doc;
    doc.title = QStringLiteral("Boletos");
    doc.pages = {formPage(QStringLiteral("AÇOUGUE SÃO JOÃO"), QStringLiteral("1.234,50")),
                 formPage(QStringLiteral("MERCADO PÃO DE MEL"), QStringLiteral("99,90")),
                 formPage(QStringLiteral("CASA DE CARNES ESPÍRITO SANTO"), QStringLiteral("10,00"))};
    const QString pdf = path("boletos.pdf");
    writeCompactPdf(doc, pdf);

    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\n"))) << run("pdfinfo", {pdf}).toStdString();
    // 210 x 297 mm is 595.28 x 841.89 points; the last decimal is left open because readers may
    // round it differently.
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Page size:\\s+595.2\\d x 841.8\\d pts")));
    // Standard fonts, not embedded.
    const QString fonts = run("pdffonts", {pdf});
    // The items ask for Arial, and the file must name Helvetica instead. The "no" after the
    // encoding is the embedded column of pdffonts.
    EXPECT_TRUE(fonts.contains(QRegularExpression("\\nHelvetica +Type 1 +WinAnsi +no"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QRegularExpression("\\nHelvetica-Bold +Type 1 +WinAnsi +no"))) << fonts.toStdString();
    // The logo is one object, drawn on every page.
    const QStringList images = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(images.size(), 3) << images.join('\n').toStdString();
    QStringList objects;
    // Column 10, counted from 0, is the object number of the image.
    for (const QString &line : images)
        objects << line.simplified().split(' ').value(10);
    // removeDuplicates returns how many entries it removed: three equal numbers lose two, so 2
    // means a single object behind all three pages.
    EXPECT_EQ(objects.removeDuplicates(), 2);
    // The drawing is written once and reused.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // This searches the bytes of the file itself, so it relies on the dictionary of the form being
    // written as plain text, spaced exactly like this.
    EXPECT_EQ(file.readAll().count("/Subtype /Form"), 1);

    for (int page = 1; page <= 3; ++page) {
        const QString text = run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("Beneficiário")));
        EXPECT_TRUE(text.contains(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")));
        const TextRun *name = std::get_if<TextRun>(&doc.pages[size_t(page - 1)].items[7]);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(text.contains(name->text)) << text.toStdString();
    }
}

// The same document goes through both writers and is rendered at 96 dpi, one pixel a design unit,
// before the two pictures are compared pixel by pixel.
TEST_F(PdfWriterTest, LooksLikeThePageThePainterDraws)
{
    Document doc;
    doc.pages = {formPage(QStringLiteral("FRIGORÍFICO SÃO JOÃO LTDA"), QStringLiteral("1.234,50"))};
    const QString ours = path("ours.pdf");
    const QString painter = path("painter.pdf");
    writeCompactPdf(doc, ours);
    writePdf(doc, painter);
    const QImage a = rendered(ours, 1, 96, path("ours"));
    const QImage b = rendered(painter, 1, 96, path("painter"));
    ASSERT_FALSE(a.isNull());
    // The loops below read b at the coordinates of a, so the sizes have to agree before any pixel
    // is touched.
    ASSERT_EQ(a.size(), b.size());
    int dark = 0;
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int pa = a.scanLine(y)[x];
            const int pb = b.scanLine(y)[x];
            dark += pb < 128 ? 1 : 0;
            // Only a gap of more than 100 grey levels out of 255 counts, so light differences in
            // smoothing are ignored while a stroke drawn on white is caught.
            different += std::abs(pa - pb) > 100 ? 1 : 0;
        }
    // Guards the comparison itself: the limit below is a share of the dark pixels, which means
    // little if the painter's page is almost blank.
    EXPECT_GT(dark, 3000);
    // Glyph edges fall a fraction of a pixel apart; nothing moves or goes missing.
    EXPECT_LT(different, dark / 20) << "dark " << dark << ", different " << different;
}

TEST_F(PdfWriterTest, TextsKeepTheirAlignmentAndAreCutAtTheirBox)
{
    Document doc;
    doc.pages = {a4()};
    auto &items = doc.pages[0].items;
    items.push_back(TextRun{QRectF(100, 100, 300, 20), QStringLiteral("à direita"), arial(10), Qt::black,
                            Qt::AlignRight | Qt::AlignTop});
    items.push_back(TextRun{QRectF(100, 200, 300, 20), QStringLiteral("ao centro"), arial(10), Qt::black,
                            Qt::AlignHCenter | Qt::AlignTop});
    // Parentheses delimit strings in PDF and the backslash escapes, so all three must be escaped
    // by the writer to come back as text.
    items.push_back(TextRun{QRectF(100, 300, 300, 20), QStringLiteral("Esquerda (e \\ parênteses)"), arial(10)});
    // Too long for its box: what passes the box's right edge is not drawn.
    items.push_back(TextRun{QRectF(100, 400, 60, 20), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), arial(10)});
    const QString pdf = path("texto.pdf");
    writeCompactPdf(doc, pdf);

    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    // Finds the horizontal extent of one word, in points, from the bounding boxes pdftotext
    // prints. A missing word gives -1 for both edges, which lies far from the expected places and
    // so fails the comparisons with them.
    auto word = [&](const QString &w) {
        const auto m = QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>")
                                          + QRegularExpression::escape(w) + "<")
                           .match(boxes);
        return m.hasMatch() ? std::pair(m.captured(1).toDouble(), m.captured(2).toDouble()) : std::pair(-1.0, -1.0);
    };
    constexpr double pt = 0.75; // points a design unit
    // The box runs from 100 to 400 units, so right-aligned text ends at 400 x 0.75 = 300 points.
    EXPECT_NEAR(word(QStringLiteral("direita")).second, 400 * pt, 0.8);
    const auto [left, right] = word(QStringLiteral("centro"));
    const auto [ao, unused] = word(QStringLiteral("ao"));
    (void)unused;
    // The reader lists "ao" and "centro" as separate words, so the middle of the line lies between
    // the left edge of the first and the right edge of the second: 250 x 0.75 = 187.5 points.
    EXPECT_NEAR((ao + right) / 2, 250 * pt, 0.8);
    EXPECT_LT(ao, left);
    EXPECT_NEAR(word(QStringLiteral("Esquerda")).first, 100 * pt, 0.5);
    EXPECT_TRUE(boxes.contains(QStringLiteral(">parênteses)<"))) << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral(">\\<")));

    const QImage page = rendered(pdf, 1, 96, path("texto"));
    // Counts dark pixels in a half-open area. At 96 dpi a pixel is one design unit, so the item's
    // own coordinates can be used as they are.
    auto darkIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += page.scanLine(y)[x] < 128 ? 1 : 0;
        return n;
    };
    EXPECT_GT(darkIn(100, 160, 400, 420), 50);
    // Starts one pixel past the right edge of the box, at 160, to leave room for a smoothed edge;
    // the area is also a little taller than the box.
    EXPECT_EQ(darkIn(161, 400, 395, 425), 0);
}

// The picture of a barcode goes in as an ImageItem and must come out as drawn bars. It is checked
// twice: by a barcode reader at both sizes, and by measuring the first one element by element.
TEST_F(PdfWriterTest, BarcodeBarsKeepTheirWidthsAndScan)
{
    const QString digits = QStringLiteral("34191090080123456789012345678901234567890123");
    Document doc;
    doc.pages = {a4()};
    const QImage bars = itf(digits);
    // Drawn as the slip draws it, one design unit a pixel, and one and a half as wide.
    doc.pages[0].items.push_back(ImageItem{QRectF(30, 100, bars.width(), 50), bars, QRectF()});
    doc.pages[0].items.push_back(ImageItem{QRectF(30, 300, bars.width() * 1.5, 60), bars, QRectF()});
    const QString pdf = path("barras.pdf");
    writeCompactPdf(doc, pdf);
    // Bars, not a picture.
    EXPECT_EQ(run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).size(), 2);
    const QImage page = rendered(pdf, 1, 300, path("barras"));
    ASSERT_FALSE(page.isNull());
    // At 300 dpi a unit is 3.125 pixels. The first barcode covers rows 312 to 469 and the second
    // 937 to 1125, so each strip holds one barcode whole and zbarimg reports a single result.
    for (const QRect &part : {QRect(0, 250, page.width(), 300), QRect(0, 880, page.width(), 300)}) {
        const QString png = path(QStringLiteral("parte-%1.png").arg(part.top()));
        ASSERT_TRUE(page.copy(part).save(png));
        EXPECT_EQ(run("zbarimg", {"-q", png}).trimmed(), QStringLiteral("I2/5:") + digits);
    }
    // Every bar and space keeps its width at the rendering's resolution: a
    // module of one design unit is 300/96 pixels.
    const QVector<int> expected = itfElements(digits);
    QVector<int> found;
    // Row 400 is 128 units down the page, inside the first barcode, which runs from 100 to 150.
    const uchar *row = page.constScanLine(400);
    int x = 0;
    while (x < page.width() && row[x] >= 128)
        ++x;
    // Measures the runs of dark and light pixels from the first bar on. The last white run reaches
    // the page edge and is dropped, so the list begins and ends with a bar, as the expected one
    // does.
    while (x < page.width()) {
        const bool dark = row[x] < 128;
        int end = x;
        while (end < page.width() && (row[end] < 128) == dark)
            ++end;
        if (end == page.width())
            break; // the white after the last bar
        found << end - x;
        x = end;
    }
    ASSERT_EQ(found.size(), expected.size());
    for (int i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i] * 300.0 / 96.0, 1.0) << "element " << i;
}

TEST_F(PdfWriterTest, PagesGoOutAsTheyAreAddedAndTheTableFindsEveryObject)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    PdfWriter writer(buffer, QStringLiteral("Lote São João"));
    qint64 before = 0;
    for (int i = 0; i < 1000; ++i) {
        writer.addPage(formPage(QStringLiteral("Pagador %1").arg(i), QStringLiteral("%1,00").arg(i)));
        // Checked after pages 250, 500, 750 and 1000, all before finish, so the growth cannot come
        // from the closing of the document.
        if (i % 250 == 249) {
            // Pages reach the device in blocks while the document is open.
            EXPECT_GT(buffer.size(), before);
            before = buffer.size();
        }
    }
    EXPECT_EQ(writer.pageCount(), 1000);
    writer.finish();
    const QByteArray pdf = buffer.data();
    ASSERT_TRUE(pdf.endsWith("%%EOF\n"));
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    // "startxref\n" is 10 characters long; the number between it and the next line break is the
    // offset of the table.
    const qint64 xref = pdf.mid(start + 10, pdf.indexOf('\n', start + 10) - start - 10).toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    // The second line reads "0 N", where N counts object 0 as well, so the real objects are 1 to N
    // - 1.
    const int count = lines[1].split(' ')[1].toInt();
    ASSERT_GT(count, 1000);
    for (int n = 1; n < count; ++n) {
        const qint64 offset = lines[2 + n].left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\n")) << "object " << n;
    }
    QTemporaryDir here;
    QFile file(here.filePath("lote.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    EXPECT_TRUE(run("pdfinfo", {file.fileName()}).contains(QRegularExpression("Title:\\s+Lote São João\\n")));
    EXPECT_TRUE(run("pdftotext", {"-f", "1000", "-l", "1000", file.fileName(), "-"}).contains("Pagador 999"));
}

// The byte offset of every object the cross-reference table lists, and the
// object numbers the page tree lists, in order.
struct Table {
    QList<qint64> offsets; // by object number, from 1
    QList<int> kids;
    // Stays -1 when the page tree is not found or does not have the expected form.
    int count = -1;
};

// Whatever cannot be read stays empty in the result, so callers must check the sizes before they
// use it.
Table readTable(const QByteArray &pdf)
{
    Table t;
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    const qint64 xref = pdf.mid(start + 10, pdf.indexOf('\n', start + 10) - start - 10).toLongLong();
    if (!pdf.mid(xref).startsWith("xref\n0 "))
        return t;
    const qsizetype end = pdf.indexOf("trailer\n", xref);
    const QList<QByteArray> lines = pdf.mid(xref, end - xref).split('\n');
    const int size = lines[1].split(' ')[1].toInt();
    // The second condition stops at the lines really there, in case the table announces more
    // entries than it has.
    for (int n = 1; n < size && 2 + n < lines.size(); ++n)
        t.offsets << lines[2 + n].left(10).toLongLong();
    // Expects the page tree to be object 2, with its keys in exactly this order and spacing.
    const qsizetype pages = pdf.indexOf("2 0 obj\n<< /Type /Pages /Count ");
    if (pages < 0)
        return t;
    const QByteArray tree = pdf.mid(pages, pdf.indexOf("endobj", pages) - pages);
    static const QRegularExpression count(QStringLiteral("/Count (\\d+) /Kids \\[ ((?:\\d+ 0 R )*)\\] >>\\n$"));
    const QRegularExpressionMatch m = count.match(QString::fromLatin1(tree));
    if (!m.hasMatch())
        return t;
    t.count = m.captured(1).toInt();
    // A list such as "3 0 R 5 0 R " splits into 3 and 5; the empty piece after the last reference
    // is skipped.
    for (const QString &ref : m.captured(2).split(QStringLiteral(" 0 R "), Qt::SkipEmptyParts))
        t.kids << ref.toInt();
    return t;
}

// A run of pages long enough that the table of objects and the list of
// pages are held in a temporary file as they grow: the file comes out the
// same whether that file is there, cannot be made, or the disk fills up
// while it is written; every object is where the table says and the page
// tree lists every page in order.
TEST_F(PdfWriterTest, ALongRunOfPagesComesOutTheSameWhereverItsTableIsKept)
{
    constexpr int Pages = 40'000;
    Page page = a4();
    page.items.push_back(TextRun{QRectF(44, 82, 300, 12), QStringLiteral("Beneficiário"), arial(6)});
    QByteArray primeiro;
    // The body runs once for each condition. An ASSERT inside it leaves this lambda and not the
    // test, so the code after the call still runs.
    kolva::testing::underEachSpillCondition(300 * 1024, [&] {
        QByteArray pdf;
        {
            // The writer and its buffer are gone at the end of this block, before the bytes are
            // examined.
            QBuffer buffer(&pdf);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            PdfWriter writer(buffer);
            for (int i = 0; i < Pages; ++i)
                writer.addPage(page);
            EXPECT_EQ(writer.pageCount(), Pages);
            writer.finish();
        }

        const Table t = readTable(pdf);
        ASSERT_GT(t.offsets.size(), 2 * Pages);
        for (int n = 1; n <= t.offsets.size(); ++n)
            if (!QByteArrayView(pdf).sliced(std::min(t.offsets[n - 1], qint64(pdf.size())))
                     .startsWith(QByteArray::number(n) + " 0 obj\n")) {
                ADD_FAILURE() << "object " << n << " is not where the table says";
                // Stops at the first misplaced object; one bad offset usually means thousands
                // more.
                break;
            }
        EXPECT_EQ(t.count, Pages);
        ASSERT_EQ(t.kids.size(), Pages);
        for (int i = 0; i < Pages; ++i) {
            // A kid outside the table gives -1 and is reported below instead of being read out of
            // range.
            const qint64 at = t.offsets.value(t.kids[i] - 1, -1);
            const QByteArray head = QByteArray::number(t.kids[i]) + " 0 obj\n<< /Type /Page /Parent 2 0 R";
            if (at < 0 || !QByteArrayView(pdf).sliced(std::min(at, qint64(pdf.size()))).startsWith(head)
                || (i > 0 && t.kids[i] <= t.kids[i - 1])) {
                ADD_FAILURE() << "page " << i + 1 << " is not listed in order";
                break;
            }
        }
        // The first run becomes the reference and later ones must match it byte for byte, so
        // nothing in the file may depend on the moment it is written.
        if (primeiro.isEmpty())
            primeiro = pdf;
        else
            EXPECT_TRUE(pdf == primeiro);
    });
    QFile file(path("longo.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(primeiro);
    file.close();
    const QString info = run("pdfinfo", {file.fileName()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(Pages)))) << info.toStdString();
}

// A device that takes a few bytes and then refuses every write.
class RefusingDevice : public QIODevice {
public:
    explicit RefusingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A write that does not fit is refused whole, with no part of it taken, and leaves the
        // remaining room as it was.
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

// The error may surface in addPage or in finish, depending on when bytes reach the device, so both
// are inside the expectation. The writer is destroyed after the throw, while the device still
// exists.
TEST_F(PdfWriterTest, ARefusedWriteStopsTheWriter)
{
    RefusingDevice device(1000);
    PdfWriter writer(device);
    EXPECT_THROW(
        {
            for (int i = 0; i < 200; ++i)
                writer.addPage(formPage(QStringLiteral("Pagador %1").arg(i), QStringLiteral("1,00")));
            writer.finish();
        },
        std::runtime_error);
}

} // namespace

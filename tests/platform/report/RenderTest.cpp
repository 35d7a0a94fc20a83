/*
 * Builds small reports in memory, lays them out with prepare and checks the resulting document as
 * a PDF and as pictures. Listing supplies a dataset and the bands that print it, while the picture
 * test assembles its own report. PDFs are read back through pdfinfo and pdftotext, and pictures
 * are examined pixel by pixel. Other tests make the writing fail, to see that the error is thrown
 * and that a file already there survives. The fixture sets up the GUI application and a temporary
 * directory before each test body.
 */
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "tests/platform/report/TestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva::report;

namespace {

// A timeout or a non-zero exit code gives an empty string, so a failed tool looks like one that
// printed nothing.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Gives -1 when pdfinfo fails or prints no page count, a value no real document can match.
int pdfPages(const QString &path)
{
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A listing of code, name and amount under a title and column titles.
struct Listing {
    // The report is given the address of data, so data is declared first and destroyed last. A
    // copied Listing would have a report still tied to the dataset of the original.
    MemoryDataset data{{"CODIGO", "NOME", "VALOR"}};
    Report report;

    explicit Listing(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            data.append({i, QStringLiteral("Cliente São João %1").arg(i), i * 10.5});
        report.setDataset(&data);
        report.setTitle("Listagem de Clientes");
        Band &header = report.addBand(BandKind::PageHeader, "QRBand2", 40);
        auto &title = header.add<Label>("QRLabel1", "Listagem de Clientes");
        title.setGeometry(300, 5, 418, 25);
        title.setAlignment(Qt::AlignRight);
        title.setFontSize(14);
        Band &columns = report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand1", 20);
        const char *titles[] = {"Código", "Nome", "Valor"};
        const double lefts[] = {0, 80, 400};
        const char *fields[] = {"CODIGO", "NOME", "VALOR"};
        // Titles and values share the same left edges, which keeps the columns in line. The name
        // gets 300 units, from 80 to 380, and so ends before the amount begins at 400.
        Band &detail = report.addBand(BandKind::Detail, "DetailBand1", 18);
        for (int c = 0; c < 3; ++c) {
            auto &label = columns.add<Label>(QStringLiteral("lbl%1").arg(c), QString::fromUtf8(titles[c]));
            label.setGeometry(lefts[c], 0, 100, 18);
            label.setBold(true);
            auto &text = detail.add<DataText>(QStringLiteral("txt%1").arg(c), fields[c]);
            text.setGeometry(lefts[c], 0, c == 1 ? 300 : 100, 18);
            if (c == 2) {
                text.setDisplayFormat("#,##0.00");
                text.setAlignment(Qt::AlignRight);
            }
        }
        Band &footer = report.addBand(BandKind::PageFooter, "QRBand4", 25);
        auto &page = footer.add<SysData>("QRSysData2", SysData::Kind::PageNumber);
        page.setPrefix("Página: ");
        page.setGeometry(600, 2, 118, 18);
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureGuiApp();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(RenderTest, PdfHoldsTitleColumnTitlesAndEveryRow)
{
    Listing listing(150);
    const Document &doc = listing.report.prepare();
    // Several pages are needed for the checks below to show that the titles repeat and the page
    // number advances.
    ASSERT_GE(doc.pageCount(), 3);
    const QString path = dir.filePath("listagem.pdf");
    writePdf(doc, path);
    // The directory vanishes with the test; this variable names a place to keep the PDF for a
    // look. QFile::copy does not overwrite, so an existing file there stays as it is.
    if (qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("KEEP_PDF"));

    EXPECT_EQ(pdfPages(path), doc.pageCount());
    const QString text = run("pdftotext", {"-layout", path, "-"});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext failed";
    // pdftotext ends each page with a form feed, and the empty piece after the last one is
    // skipped.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), doc.pageCount());
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains("Listagem de Clientes")) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QRegularExpression("Código\\s+Nome\\s+Valor"))) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página: %1").arg(p + 1))) << "page " << p + 1;
    }
    // Every row on one line: code, name and formatted amount, in order.
    int from = 0;
    for (int i = 1; i <= 150; ++i) {
        // i x 10,50 written by hand: thousands with ".", cents with ",".
        const int cents = i * 1050;
        const int whole = cents / 100;
        const QString value = (whole >= 1000 ? QStringLiteral("%1.%2").arg(whole / 1000).arg(whole % 1000, 3, 10, QLatin1Char('0'))
                                             : QString::number(whole))
                              + QStringLiteral(",%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
        // The word boundary keeps row 1 from matching the end of 11 or 21, and escaping makes the
        // "." of the thousands literal.
        const QRegularExpression row(QStringLiteral("\\b%1\\s+Cliente São João %1\\s+%2\\b")
                                         .arg(i).arg(QRegularExpression::escape(value)));
        const auto match = row.match(text, from);
        ASSERT_TRUE(match.hasMatch()) << "row " << i << " missing or out of order";
        // The next search starts where this match ended, so a row printed too early is not found.
        from = int(match.capturedEnd());
    }
}

TEST_F(RenderTest, PdfPagesKeepTheirSizeAndOrientation)
{
    Listing listing(5);
    listing.report.setOrientation(QPageLayout::Landscape);
    const QString path = dir.filePath("paisagem.pdf");
    writePdf(listing.report.prepare(), path);
    const auto match = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(run("pdfinfo", {path}));
    ASSERT_TRUE(match.hasMatch());
    // A4 on its side: 297 mm is 841.89 points wide and 210 mm is 595.28 points high.
    EXPECT_NEAR(match.captured(1).toDouble(), 841.89, 0.5);
    EXPECT_NEAR(match.captured(2).toDouble(), 595.28, 0.5);
}

TEST_F(RenderTest, PdfToAnUnwritablePlaceThrows)
{
    Listing listing(1);
    // The directories nao/existe are never created, so the file cannot be opened.
    EXPECT_THROW(writePdf(listing.report.prepare(), dir.filePath("nao/existe/x.pdf")), std::runtime_error);
}

TEST_F(RenderTest, PdfOnAFullDiskKeepsThePreviousFile)
{
    Listing listing(400);
    const QString path = dir.filePath("listagem.pdf");
    {
        // The inner block closes the file, which puts the old contents on disk before the report
        // is written over them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF previous");
    }
    {
        // 400 rows are meant to need more than these 8 KB, so the write fails partway. The limit
        // ends with the block, before the file is read again.
        kolva::testing::FileSizeLimit disk(8 * 1024);
        ASSERT_TRUE(disk.active());
        EXPECT_THROW(writePdf(listing.report.prepare(), path), std::runtime_error);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF previous"));
    // Hidden files are listed too, so a leftover partial file would be noticed under any name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"listagem.pdf"});
}

TEST_F(RenderTest, PagePictureDrawsItemsAtTheirPlace)
{
    Report report;
    // Without margins, the positions inside the first band are also positions on the page, and at
    // 96 dpi they are pixels.
    report.setMargins(QMarginsF(0, 0, 0, 0));
    Band &band = report.addBand(BandKind::Title, "t", 200);
    auto &box = band.add<Shape>("caixa");
    box.setGeometry(100, 100, 50, 40);
    box.setBrush(Qt::black);
    band.add<Label>("texto", "MMMM").setGeometry(300, 100, 200, 30);
    const Document &doc = report.prepare();

    const QImage image = renderPage(doc, 0, 96);
    // 210 x 297 mm at 96 dpi is 793.7 x 1122.5 pixels, rounded to whole ones. At 192 dpi the size
    // is rounded afresh from 1587.4 x 2245.04, so it is not exactly the double of this.
    EXPECT_EQ(image.size(), QSize(794, 1123));
    EXPECT_EQ(image.pixelColor(125, 120), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    // Twice the resolution, twice the coordinates.
    const QImage fine = renderPage(doc, 0, 192);
    EXPECT_EQ(fine.size(), QSize(1587, 2245));
    // The middle of the box, (125, 120), doubled; a drawing left unscaled would end at 150 x 140
    // and leave this point white.
    EXPECT_EQ(fine.pixelColor(250, 240), QColor(Qt::black));
    EXPECT_EQ(fine.pixelColor(190, 190), QColor(Qt::white));
    // The text is drawn inside its rectangle and at its size on both.
    auto inkBox = [](const QImage &img, QRect area) {
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect small = inkBox(image, QRect(290, 90, 300, 60));
    const QRect large = inkBox(fine, QRect(580, 180, 600, 120));
    ASSERT_FALSE(small.isEmpty());
    EXPECT_GE(small.left(), 300);
    // Glyph edges land on whole pixels differently at each resolution, hence the few pixels of
    // tolerance.
    EXPECT_NEAR(large.width(), small.width() * 2, 4);
    EXPECT_NEAR(large.height(), small.height() * 2, 4);

    // Text longer than its rectangle is cut at the rectangle's edge.
    Band &clipped = report.addBand(BandKind::Summary, "s", 40);
    clipped.add<Label>("longo", "MMMMMMMMMMMMMMMMMMMMMMMM").setGeometry(100, 0, 40, 20);
    const QImage cut = renderPage(report.prepare(), 0, 96);
    // The summary comes below the title band, 200 units high, so the label starts at y 200 and
    // should end at x 140. The search goes on to x 489, where uncut text would show.
    const QRect cutInk = inkBox(cut, QRect(90, 190, 400, 30));
    ASSERT_FALSE(cutInk.isEmpty());
    EXPECT_LE(cutInk.right(), 140);
    // The ink must also come close to the edge; otherwise text that was dropped or shrunk would
    // pass as cut.
    EXPECT_GE(cutInk.right(), 130);

    const QString path = dir.filePath("pagina.png");
    writePng(doc, 0, path);
    EXPECT_EQ(QImage(path).size(), QSize(794, 1123));
    // Pages are counted from 0, so on this one-page document index 1 is already past the end.
    EXPECT_THROW(renderPage(doc, 1), std::out_of_range);
}

} // namespace

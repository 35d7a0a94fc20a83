/*
 * Drives the report viewer with calls and key presses, and the printer through PDF output. pages()
 * builds a small document with one numbered page per row; ViewerTest shows four such pages in a
 * window smaller than a page at full size, so scrolling and page turns can both be seen. The
 * printer test writes PDFs and reads them back with the pdfinfo and pdftotext programs, which must
 * be on the path.
 */
#include "platform/report/Report.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/report/ui/ReportViewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva::report;

namespace {

// Creates the one QApplication that widgets need, or keeps the existing one. Calls after the first
// do nothing.
void ensureApp()
{
    if (QApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so both must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "test_report_ui";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing it down among the static destructors crashes.
    static QApplication *app = new QApplication(argc, argv);
    (void)app;
}

// A report of the given number of pages, each saying which page it is.
Document pages(int count)
{
    // The band is so tall that a second row does not fit on the page, which gives one page per
    // row. The number sits above the label, and the printer test relies on it being the first text
    // of the page. The document is returned by value because the report and its dataset end with
    // this function.
    MemoryDataset data({"N"});
    for (int i = 1; i <= count; ++i)
        data.append({i});
    Report report;
    report.setDataset(&data);
    Band &detail = report.addBand(BandKind::Detail, "d", 1000);
    auto &text = detail.add<DataText>("txt", "N");
    text.setGeometry(0, 0, 200, 20);
    auto &memo = detail.add<Label>("lbl", "Conteúdo da página");
    memo.setGeometry(0, 30, 300, 20);
    return report.prepare();
}

// sendEvent() delivers the key before it returns, so the caller can check the result on the next
// line. It does not take ownership, which is why the event can live on the stack.
void press(QWidget &w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&w, &event);
}

// Gives each test a fresh viewer on page 1 of 4. The application must exist before the viewer is
// made, and the fixed window size is what makes the page overflow at 100 percent.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        owned = std::make_unique<ReportViewer>();
        owned->resize(500, 400);
        owned->show();
        owned->setDocument(pages(4));
    }
    // Widgets exist only after the application object.
    std::unique_ptr<ReportViewer> owned;
    ReportViewer &viewer() { return *owned; }
};

TEST_F(ViewerTest, NavigatesAndReportsThePage)
{
    std::vector<int> changes;
    QStringList statuses;
    // Connected after SetUp() has loaded the document, so the lists hold just the changes made
    // below.
    QObject::connect(&viewer(), &ReportViewer::pageChanged, [&](int p) { changes.push_back(p); });
    QObject::connect(&viewer(), &ReportViewer::statusChanged, [&](const QString &s) { statuses << s; });
    EXPECT_EQ(viewer().currentPage(), 1);
    EXPECT_EQ(viewer().status(), "Página 1 de 4");
    viewer().nextPage();
    viewer().nextPage();
    viewer().priorPage();
    viewer().lastPage();
    viewer().firstPage();
    viewer().priorPage(); // already first: nothing happens
    viewer().gotoPage(3);  // typed page
    viewer().gotoPage(99); // beyond the end: the last page
    viewer().gotoPage(-5);
    // In order: next 2, next 3, prior 2, last 4, first 1, then nothing for the prior on page 1,
    // typed 3, 99 held to 4 and -5 held to 1. A call that leaves the page as it is must not emit.
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 2, 4, 1, 3, 4, 1}));
    EXPECT_EQ(statuses.last(), "Página 1 de 4");
    // With Ctrl, Home and End move through the document; the next test shows that without it they
    // stay within the page.
    press(viewer(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer().currentPage(), 4);
    press(viewer(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer().currentPage(), 1);
}

TEST_F(ViewerTest, PageDownAtTheBottomGoesToTheNextPagesTop)
{
    viewer().setZoomPercent(100);
    QScrollBar *bar = viewer().verticalScrollBar();
    // One Page Down moves ten scroll steps. A shorter range would cut the first press short and
    // spoil the exact value checked below.
    ASSERT_GT(bar->maximum(), 10 * viewer().scrollStep()) << "the page must be taller than the window";
    press(viewer(), Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), 10 * viewer().scrollStep());
    EXPECT_EQ(viewer().currentPage(), 1);
    int presses = 0;
    // The cap of 100 presses keeps a viewer that never reaches the bottom from hanging the test.
    while (!viewer().atBottom() && presses++ < 100)
        press(viewer(), Qt::Key_PageDown);
    // Reaching the bottom does not turn the page by itself; it takes one more press.
    EXPECT_EQ(viewer().currentPage(), 1);
    press(viewer(), Qt::Key_PageDown);
    EXPECT_EQ(viewer().currentPage(), 2);
    EXPECT_TRUE(viewer().atTop());
    // Page Up at the top goes back to the bottom of the previous page.
    press(viewer(), Qt::Key_PageUp);
    EXPECT_EQ(viewer().currentPage(), 1);
    EXPECT_TRUE(viewer().atBottom());
    press(viewer(), Qt::Key_Home);
    EXPECT_TRUE(viewer().atTop());
    press(viewer(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), viewer().scrollStep());
    press(viewer(), Qt::Key_End);
    EXPECT_TRUE(viewer().atBottom());
    EXPECT_EQ(viewer().currentPage(), 1);
    // At the last page's bottom Page Down stays.
    viewer().lastPage();
    // Scrolls down explicitly, so that the press below meets the end of the document and not just
    // more of the page.
    viewer().scrollToBottom();
    press(viewer(), Qt::Key_PageDown);
    EXPECT_EQ(viewer().currentPage(), 4);
}

TEST_F(ViewerTest, ZoomModes)
{
    viewer().setZoomMode(ReportViewer::ZoomMode::WholePage);
    // A range of zero means that nothing is left to scroll, so the view is at its top and bottom
    // at once.
    EXPECT_EQ(viewer().verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(viewer().horizontalScrollBar()->maximum(), 0);
    // With the whole page shown, Page Down turns the page at once.
    press(viewer(), Qt::Key_PageDown);
    EXPECT_EQ(viewer().currentPage(), 2);

    viewer().setZoomMode(ReportViewer::ZoomMode::PageWidth);
    EXPECT_EQ(viewer().horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(viewer().verticalScrollBar()->maximum(), 0);

    viewer().setZoomPercent(50);
    const double half = viewer().scale();
    viewer().setZoomPercent(150);
    // The scale is proportional to the percentage: 150 / 50 = 3.
    EXPECT_NEAR(viewer().scale(), half * 3, 1e-9);
    EXPECT_GT(viewer().horizontalScrollBar()->maximum(), 0);
}

TEST_F(ViewerTest, DrawsThePageOnGrey)
{
    viewer().setZoomMode(ReportViewer::ZoomMode::WholePage);
    // Renders the viewport into an image, so the checks read the drawn pixels and not the screen.
    const QImage shot = viewer().viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QSize size = shot.size();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(128, 128, 128));
    // In whole-page mode the sheet nearly fills the height, so a point 15 pixels above the lower
    // edge, halfway across, must lie on paper.
    EXPECT_EQ(shot.pixelColor(size.width() / 2, size.height() - 15), QColor(Qt::white));
    // Some ink where the page's first texts are.
    int dark = 0;
    // Only the upper quarter is searched. The limit of 100 lies below the background's grey of
    // 128, so the surround does not count as ink.
    for (int y = 0; y < size.height() / 4; ++y)
        for (int x = 0; x < size.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 10);
}

// Returns the standard output of a program. If it cannot be started the result is empty, and the
// caller's text checks then fail. The wait ends after 30 seconds.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ReportPrinter, PrintsEveryPageOrTheChosenRange)
{
    ensureApp();
    QTemporaryDir dir;
    const Document doc = pages(3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("todas.pdf"));
    printDocument(doc, printer);
    // The line break after the 3 keeps a count such as 30 from matching.
    EXPECT_TRUE(run("pdfinfo", {dir.filePath("todas.pdf")}).contains(QRegularExpression("Pages:\\s+3\\n")));
    const QString all = run("pdftotext", {"-layout", dir.filePath("todas.pdf"), "-"});
    EXPECT_EQ(all.count("Conteúdo da página"), 3);

    QPrinter ranged(QPrinter::HighResolution);
    ranged.setOutputFormat(QPrinter::PdfFormat);
    ranged.setOutputFileName(dir.filePath("faixa.pdf"));
    // Both ends of the range are included: pages 2 and 3.
    ranged.setFromTo(2, 3);
    printDocument(doc, ranged);
    const QString part = run("pdftotext", {"-layout", dir.filePath("faixa.pdf"), "-"});
    // pdftotext ends each page with a form feed, so the split leaves an empty part after the last
    // page, which SkipEmptyParts drops.
    const QStringList texts = part.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].trimmed().startsWith("2"));
    EXPECT_TRUE(texts[1].trimmed().startsWith("3"));
}

} // namespace

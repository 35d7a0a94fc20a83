/*
 * Drives the preview window through its buttons, typed pages, keys, zoom list and print command
 * while it runs modally. Each test first registers a callback with the scripted interaction, then
 * calls Execute, which opens the window and hands it to that callback; checks inside the callback
 * see the live window, and those after Execute see what was recorded. The fixture supplies a
 * four-page report. Window focus is shared state here: the page box must hold it before its keys
 * are tried, so each callback begins by activating the window.
 */
#include "framework/report/TF_Preview.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/framework/report/Support.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kolva;
using namespace kolva::framework;

namespace {

// sendEvent delivers the key before it returns, so a check may follow at once, and the event can
// live on the stack. Focus changes that a key causes are still followed by processEvents in the
// tests.
void press(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &event);
}

// The member order matters: scope refers to script, and the report is given a pointer to data, so
// both are declared after what they use and destroyed before it.
struct PreviewFixture : ::testing::Test {
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
    report::MemoryDataset data{{"N"}};
    report::Report rep;

    void SetUp() override
    {
        // Four tall pages, each saying which page it is.
        for (int i = 1; i <= 4; ++i)
            data.append({i});
        rep.setDataset(&data);
        // The band's height of 1000 leaves no room for a second one on the page, so four records
        // give four pages.
        report::Band &detail = rep.addBand(report::BandKind::Detail, "detalhe", 1000);
        detail.add<report::DataText>("numero", "N").setGeometry(0, 0, 200, 20);
    }

    // Shows the viewer as the user sees it: resized, active, the page box focused.
    static void showActive(TF_Preview &p)
    {
        // The small fixed size keeps the page taller than the view, which the scrolling checks
        // depend on. The application has a focus widget only while one of its windows is active,
        // hence the wait. A failed ASSERT here leaves this helper, not the test that called it.
        p.resize(700, 500);
        p.activateWindow();
        QApplication::setActiveWindow(&p);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(PreviewFixture, GeneratesOnFocusAndNavigatesWithButtonsTypedPagesAndKeys)
{
    // Set at the end of the callback and checked after Execute; if the window never reached the
    // callback, the test would otherwise pass without checking anything.
    bool ran = false;
    script.onModal([&](QDialog &d) {
        auto &p = dynamic_cast<TF_Preview &>(d);
        showActive(p);
        report::ReportViewer *v = p.ppViewer1;

        // The page box has the focus, so the report is already laid out.
        EXPECT_TRUE(p.Executed);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
        EXPECT_EQ(v->pageCount(), 4);
        EXPECT_EQ(p.NumEdit1->text(), "1");
        EXPECT_EQ(p.L_Status->text(), "Página 1 de 4");
        EXPECT_EQ(p.AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(v->zoomMode(), report::ReportViewer::ZoomMode::PageWidth);

        // Each step starts from the page the previous one left: from 1, next gives 2, last gives
        // 4, previous gives 3 and first gives 1. Reordering the steps changes the expected pages.
        struct Step {
            QToolButton *button;
            int page;
        };
        for (const Step &s : {Step{p.SpeedButton5, 2}, Step{p.SpeedButton6, 4}, Step{p.SpeedButton4, 3},
                              Step{p.SpeedButton3, 1}}) {
            s.button->click();
            EXPECT_EQ(v->currentPage(), s.page) << s.button->objectName().toStdString();
            EXPECT_EQ(p.NumEdit1->text(), QString::number(s.page));
            EXPECT_EQ(p.L_Status->text(), QStringLiteral("Página %1 de 4").arg(s.page));
        }

        // A typed page, with Enter; a page past the end shows the last one.
        p.NumEdit1->setText("3");
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so the box
        // is tried with both.
        press(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(v->currentPage(), 3);
        p.NumEdit1->setText("99");
        press(p.NumEdit1, Qt::Key_Enter);
        EXPECT_EQ(v->currentPage(), 4);
        EXPECT_EQ(p.NumEdit1->text(), "4");
        // Leaving the box goes to the typed page too.
        p.NumEdit1->setText("2");
        // Moving the focus to the zoom list is what makes the page box lose it; nothing else is
        // pressed.
        p.AdrockComboBox1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(v->currentPage(), 2);
        // The keys that follow belong to the page box, so the focus goes back first.
        p.NumEdit1->setFocus();
        QApplication::processEvents();

        // Keys of the page box.
        press(p.NumEdit1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v->currentPage(), 4);
        press(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(v->currentPage(), 1);
        // The scroll values below are counted from the top of the page, so the view has to start
        // there.
        ASSERT_TRUE(v->atTop());
        press(p.NumEdit1, Qt::Key_Down);
        EXPECT_EQ(v->verticalScrollBar()->value(), v->scrollStep());
        // Page Down scrolls ten steps: one from the Down key plus ten gives 11.
        press(p.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(v->verticalScrollBar()->value(), 11 * v->scrollStep());
        // Without Ctrl, End and Home move within the current page and leave the page number alone.
        press(p.NumEdit1, Qt::Key_End);
        ASSERT_TRUE(v->atBottom());
        EXPECT_EQ(v->currentPage(), 1);
        // Page Down at the bottom: the next page, from its top.
        press(p.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(v->currentPage(), 2);
        EXPECT_TRUE(v->atTop());
        EXPECT_EQ(p.NumEdit1->text(), "2");
        // Page Up at the top: the previous page, at its bottom.
        press(p.NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(v->currentPage(), 1);
        EXPECT_TRUE(v->atBottom());
        press(p.NumEdit1, Qt::Key_Home);
        EXPECT_TRUE(v->atTop());
        EXPECT_EQ(v->currentPage(), 1);

        // Menu keys: Ctrl+Z to the zoom list, Ctrl+G back to the page box.
        press(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p.AdrockComboBox1);
        press(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);

        // Esc closes the window.
        press(p.NumEdit1, Qt::Key_Escape);
        // Closing the window also ends the modal run, so Execute can return.
        EXPECT_FALSE(p.isVisible());
        ran = true;
    });
    TF_Preview preview;
    preview.Execute(rep);
    EXPECT_TRUE(ran);
    EXPECT_EQ(script.calls().at(0).formName, "F_Preview");
    EXPECT_EQ(script.calls().at(0).text, "Visualização");
}

TEST_F(PreviewFixture, ZoomChoices)
{
    // A percent of -1 marks a mode whose scale depends on the window, so only the mode is checked.
    struct Case {
        const char *item;
        report::ReportViewer::ZoomMode mode;
        int percent;
    };
    // The window opens at page width, so that choice comes last, after 150%, where selecting it is
    // a real change.
    const Case cases[] = {
        {"Página Inteira", report::ReportViewer::ZoomMode::WholePage, -1},
        {"Tamanho Normal", report::ReportViewer::ZoomMode::Percent, 100},
        {"10%", report::ReportViewer::ZoomMode::Percent, 10},
        {"75%", report::ReportViewer::ZoomMode::Percent, 75},
        {"150%", report::ReportViewer::ZoomMode::Percent, 150},
        {"Largura da Página", report::ReportViewer::ZoomMode::PageWidth, -1},
    };
    script.onModal([&](QDialog &d) {
        auto &p = dynamic_cast<TF_Preview &>(d);
        showActive(p);
        for (const Case &c : cases) {
            // The focus starts in the list so that finding it in the page box afterwards shows
            // that the choice moved it.
            p.AdrockComboBox1->setFocus();
            QApplication::processEvents();
            p.AdrockComboBox1->setCurrentText(QString::fromUtf8(c.item));
            // The handler is called directly, so the result does not depend on how a selection
            // made from code is signalled.
            p.AdrockComboBox1Change();
            QApplication::processEvents();
            EXPECT_EQ(p.ppViewer1->zoomMode(), c.mode) << c.item;
            if (c.percent > 0) {
                EXPECT_EQ(p.ppViewer1->zoomPercent(), c.percent) << c.item;
            }
            EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1) << c.item;
        }
    });
    TF_Preview preview;
    preview.Execute(rep);
    EXPECT_EQ(preview.AdrockComboBox1->count(), 9);
}

TEST_F(PreviewFixture, PrintsEveryPageThroughThePrintDialog)
{
    // Declared outside the callback because the PDF is read after Execute has returned.
    QTemporaryDir dir;
    const QString path = dir.filePath("impresso.pdf");
    script.onModal([&](QDialog &d) {
        auto &p = dynamic_cast<TF_Preview &>(d);
        showActive(p);
        // The print dialog: cancelled first, then sent to a PDF file.
        script.onModal([](QDialog &dialog) { dialog.done(QDialog::Rejected); });
        // The click returns after the print dialog has closed. A callback registered inside a
        // running one serves the next dialog to open, so each print is preceded by its own.
        p.B_Imprime->click();
        EXPECT_FALSE(QFile::exists(path));
        script.onModal([&](QDialog &dialog) {
            auto *pd = qobject_cast<QPrintDialog *>(&dialog);
            ASSERT_NE(pd, nullptr);
            // The output has to be redirected before the dialog is accepted, since the printing
            // that follows uses this printer.
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(path);
            dialog.done(QDialog::Accepted);
        });
        // Ctrl+P is the menu's Imprime.
        press(p.NumEdit1, Qt::Key_P, Qt::ControlModifier);
    });
    // This window is recorded under its own form name, yet the callback reaches it as a
    // TF_Preview, so the same controls and keys apply.
    TCF_PreviewXE preview;
    preview.Execute(rep);
    EXPECT_EQ(script.calls().at(0).formName, "CF_PreviewXE");
    EXPECT_EQ(script.calls().at(0).text, "Visualização");
    ASSERT_TRUE(QFile::exists(path));
    // One printed page per report page; the digits below show that each record was printed.
    EXPECT_EQ(testsupport::pdfPageCount(path), 4);
    const QString text = testsupport::pdfText(path);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(text.contains(QString::number(i)));
}

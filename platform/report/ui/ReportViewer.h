#pragma once
#include "platform/report/DisplayList.h"

#include <QAbstractScrollArea>

namespace kolva::report {

// Shows a prepared report one page at a time on a grey background, with
// zoom, page navigation and keyboard scrolling. Pages are numbered from 1;
// a page number outside the report is brought to the first or last page.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    explicit ReportViewer(QWidget *parent = nullptr);

    void setDocument(const Document &document);
    const Document &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; }

    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    int zoomPercent() const { return m_percent; }
    // Sets a fixed zoom (100 = the page at its real size on the screen).
    void setZoomPercent(int percent);
    // Screen pixels per design unit at the current zoom.
    double scale() const;

    // The viewer's status line: "Página 2 de 5".
    QString status() const;

    bool atTop() const;
    bool atBottom() const;
    // One scroll step in pixels (the arrow keys' distance).
    int scrollStep() const { return m_step; }

    // The viewer's keys: Page Up/Down (pageUp/pageDown), Ctrl+Home/End
    // (first and last page), Home/End (top and bottom of the page), the
    // arrows (one step). False for any other key.
    bool navigationKey(int key, Qt::KeyboardModifiers modifiers);

public slots:
    void gotoPage(int page);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }
    void scrollToTop();
    void scrollToBottom();
    void scrollSteps(int steps);           // down when positive
    void scrollHorizontalSteps(int steps); // right when positive
    // Ten steps up; at the top of a page, the bottom of the previous one.
    void pageUp();
    // Ten steps down; at the bottom of a page, the top of the next one.
    void pageDown();

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSizeF pagePixels() const;
    void updateScrollBars();

    Document m_document;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_percent = 100;
    int m_step = 20;
    static constexpr int Gap = 10; // grey border around the page, in pixels
};

} // namespace kolva::report

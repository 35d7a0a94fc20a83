#pragma once
// The preview of a printed report: its pages drawn as the printer puts them
// on paper, one at a time, with the page buttons.
#include "platform/print/PagePainter.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kolva::hostapp {

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreview(const print::PrintDocument &doc, QWidget *parent = nullptr);

    int page() const { return m_page; } // 0-based
    void showPage(int index);

protected:
    // Fits the screen with its title bar.
    void showEvent(QShowEvent *event) override;

private:
    print::PagePainter m_painter;
    int m_page = 0;
    QLabel *m_image = nullptr;
    QLabel *m_number = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};

} // namespace kolva::hostapp

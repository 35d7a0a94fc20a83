#pragma once
#include "platform/ui/Form.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;

namespace kolva::report {
class Report;
struct Document;
class ReportViewer;
}

namespace kolva::framework {

// The report viewer window: a report shown page by page, with page
// navigation, zoom, keyboard scrolling from the page-number box and
// printing. The report is laid out the first time the page-number box gets
// the focus (the window gives it the focus when shown).
class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    report::ReportViewer *ppViewer1;
    QLabel *L_Status;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QToolButton *SpeedButton3; // first page
    QToolButton *SpeedButton4; // previous page
    QToolButton *SpeedButton5; // next page
    QToolButton *SpeedButton6; // last page
    QLabel *Label_Paginacao;
    QLineEdit *NumEdit1;
    QLabel *Label_Zoom;
    QComboBox *AdrockComboBox1;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *IrParaPagina1;
    QAction *Zoom1;
    QAction *Sair1;
    // The report has been laid out into the viewer.
    bool Executed = false;

    // Attaches the report (not owned; it must outlive the window) and shows
    // the window modally.
    void Execute(report::Report &Report);
    // Shows a display list already laid out (reports laid out one after the
    // other), modally.
    void Execute(report::Document Documento);
    report::Report *report() const { return m_report; }

    // Lays the report out into the viewer unless that was done already.
    void GeraRelatorio();

    virtual void B_SairClick();
    virtual void B_ImprimeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    // Goes to the page typed into the page-number box.
    void NumEdit1Exit();
    void AdrockComboBox1Change();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool pageBoxKey(QKeyEvent *event);
    bool menuKey(QKeyEvent *event);

    report::Report *m_report = nullptr;
    std::unique_ptr<report::Document> m_documento;
};

// The same viewer for the second data-access line.
class TCF_PreviewXE : public TF_Preview {
    Q_OBJECT
public:
    explicit TCF_PreviewXE(QWidget *parent = nullptr);
};

} // namespace kolva::framework

/*
 * Shows a report in a modal window and lays it out only when it is first needed. Each Execute sets
 * one source, a live report or a finished document, and opens the window; onShow then clears
 * Executed and focuses the page-number box, and that focus event makes eventFilter call
 * GeraRelatorio, which fills the viewer. The print and page buttons call GeraRelatorio as well, so
 * they work even if the focus event has not come. The viewer holds the current page, and its
 * signals write it back to the box and the status label.
 */
#include "framework/report/TF_Preview.h"

#include "platform/report/Report.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::framework {

namespace {

// The first three entries are recognised by their position in AdrockComboBox1Change, the others
// are read as a number before the % sign; a new named entry needs a branch there.
const QStringList ZoomItems = {
    QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
    QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
    QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
};

} // namespace

TF_Preview::TF_Preview(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(900, 700);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel_ToolBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    B_Sair = ui::makeSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a janela"));
    B_Imprime = ui::makeSpeedButton(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"));
    SpeedButton3 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("|<"),
                                       QStringLiteral("Primeira página"));
    SpeedButton4 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("<"),
                                       QStringLiteral("Página anterior"));
    SpeedButton5 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton5"), QStringLiteral(">"),
                                       QStringLiteral("Próxima página"));
    SpeedButton6 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton6"), QStringLiteral(">|"),
                                       QStringLiteral("Última página"));
    Label_Paginacao = new QLabel(QStringLiteral("Paginação"), this);
    Label_Paginacao->setObjectName(QStringLiteral("Label_Paginacao"));
    NumEdit1 = new QLineEdit(this);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setValidator(new QIntValidator(0, 999999, NumEdit1));
    NumEdit1->setMaximumWidth(70);
    NumEdit1->setAlignment(Qt::AlignRight);
    Label_Zoom = new QLabel(QStringLiteral("Zoom"), this);
    Label_Zoom->setObjectName(QStringLiteral("Label_Zoom"));
    AdrockComboBox1 = new QComboBox(this);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems(ZoomItems);
    L_Status = new QLabel(QStringLiteral("..."), this);
    L_Status->setObjectName(QStringLiteral("L_Status"));

    for (QWidget *w : std::initializer_list<QWidget *>{B_Sair, B_Imprime, SpeedButton3, SpeedButton4,
                                                       SpeedButton5, SpeedButton6, Label_Paginacao, NumEdit1,
                                                       Label_Zoom, AdrockComboBox1})
        row->addWidget(w);
    row->addSpacing(12);
    row->addWidget(L_Status, 1);
    outer->addWidget(bar);

    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setFocusPolicy(Qt::NoFocus); // the keys go through the page-number box
    outer->addWidget(ppViewer1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                                QKeySequence(Qt::CTRL | Qt::Key_P));
    IrParaPagina1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("IrParaPagina1"),
                                     QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                             QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"),
                             QKeySequence(Qt::Key_Escape));

    // A handler connected this way runs inside ui::guard, because an exception must not travel out
    // through Qt's event loop. The call goes through a member pointer, so overrides of the virtual
    // B_SairClick and B_ImprimeClick are reached.
    auto on = [this](auto *sender, auto signal, void (TF_Preview::*handler)()) {
        connect(sender, signal, this, [this, handler] { ui::guard([&] { (this->*handler)(); }); });
    };
    on(B_Sair, &QToolButton::clicked, &TF_Preview::B_SairClick);
    on(B_Imprime, &QToolButton::clicked, &TF_Preview::B_ImprimeClick);
    on(SpeedButton3, &QToolButton::clicked, &TF_Preview::SpeedButton3Click);
    on(SpeedButton4, &QToolButton::clicked, &TF_Preview::SpeedButton4Click);
    on(SpeedButton5, &QToolButton::clicked, &TF_Preview::SpeedButton5Click);
    on(SpeedButton6, &QToolButton::clicked, &TF_Preview::SpeedButton6Click);
    // activated is sent for a choice made by the user and not for setCurrentIndex, so onShow can
    // reset the box without running this.
    connect(AdrockComboBox1, &QComboBox::activated, this,
            [this] { ui::guard([this] { AdrockComboBox1Change(); }); });
    // The menu goes through the button, so a disabled button also stops its menu entry.
    connect(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    connect(IrParaPagina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(); });
    connect(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(); });
    connect(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });

    connect(ppViewer1, &report::ReportViewer::pageChanged, this,
            [this](int page) { NumEdit1->setText(QString::number(page)); });
    connect(ppViewer1, &report::ReportViewer::statusChanged, L_Status, &QLabel::setText);

    // The form previews the keys: the menu's shortcuts anywhere in it, the
    // navigation keys in the page-number box.
    qApp->installEventFilter(this);
}

TF_Preview::~TF_Preview()
{
    // Taken out before the child widgets are destroyed, so their last events no longer come here;
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

void TF_Preview::Execute(report::Report &Report)
{
    // The two sources exclude each other: this Execute drops the document, the other one the
    // report, so GeraRelatorio cannot show what an earlier call left behind.
    m_report = &Report;
    m_documento.reset();
    showModal();
}

void TF_Preview::Execute(report::Document Documento)
{
    m_report = nullptr;
    m_documento = std::make_unique<report::Document>(std::move(Documento));
    Executed = false;
    showModal();
}

void TF_Preview::onShow()
{
    // Cleared before the setFocus below, since the focus event starts GeraRelatorio, which returns
    // at once while Executed is true.
    Executed = false;
    AdrockComboBox1->setCurrentIndex(0);
    // Set by hand to agree with entry 0, as the index change alone does not set the zoom.
    ppViewer1->setZoomMode(report::ReportViewer::ZoomMode::PageWidth);
    NumEdit1->setFocus();
}

void TF_Preview::GeraRelatorio()
{
    if (Executed || (!m_report && !m_documento))
        return;
    // Set before prepare, so a call that comes in while the report is being laid out returns
    // instead of starting again.
    Executed = true;
    ppViewer1->setDocument(m_report ? m_report->prepare() : *m_documento);
    NumEdit1->setText(QString::number(ppViewer1->currentPage()));
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::B_ImprimeClick()
{
    // Printing uses the viewer's document, so the report has to be laid out first; one without
    // pages does not get to the dialog.
    GeraRelatorio();
    if (ppViewer1->pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ppViewer1->document().title);
    // In Qt a range of 0 to 0 means the whole document.
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, ppViewer1->pageCount());
    if (ui::interaction().showModal(dialog) != ui::Result::Ok)
        return;
    report::printDocument(ppViewer1->document(), printer);
}

void TF_Preview::SpeedButton3Click()
{
    // Normally does nothing; without a layout there would be no page to move to. The other page
    // buttons start the same way.
    GeraRelatorio();
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    GeraRelatorio();
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    GeraRelatorio();
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    GeraRelatorio();
    ppViewer1->lastPage();
}

void TF_Preview::NumEdit1Exit()
{
    // Losing the focus before the layout must not move an empty viewer.
    if (!Executed)
        return;
    // Text that is empty or no number reads as 0.
    ppViewer1->gotoPage(NumEdit1->text().trimmed().toInt());
    // The viewer keeps a page inside the report: show where it went.
    NumEdit1->setText(QString::number(ppViewer1->currentPage()));
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString choice = AdrockComboBox1->currentText();
    if (choice == ZoomItems[0]) {
        ppViewer1->setZoomMode(report::ReportViewer::ZoomMode::PageWidth);
    } else if (choice == ZoomItems[1]) {
        ppViewer1->setZoomMode(report::ReportViewer::ZoomMode::WholePage);
    } else if (choice == ZoomItems[2]) {
        ppViewer1->setZoomPercent(100);
    } else {
        // What is left is a percentage: "75%" loses its sign and sets 75.
        QString digits = choice;
        digits.remove(u'%');
        ppViewer1->setZoomPercent(digits.toInt());
    }
    // Gives the scrolling keys back to the reader, since they work only from this box.
    NumEdit1->setFocus();
}

bool TF_Preview::menuKey(QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    for (QAction *action : {Imprime1, IrParaPagina1, Zoom1, Sair1}) {
        // Ctrl+P gives the same key sequence as Imprime1's shortcut. A match counts as handled, so
        // Ctrl+Z goes to the zoom box and does not undo typing in the page-number box.
        if (action->isEnabled() && action->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
            ui::guard([action] { action->trigger(); });
            return true;
        }
    }
    return false;
}

bool TF_Preview::pageBoxKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui::guard([this] { NumEdit1Exit(); });
        return true;
    }
    // A false here lets the key go on to the box, which is how digits get typed.
    return ppViewer1->navigationKey(event->key(), event->modifiers());
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1) {
        // Focus events are only watched: the code falls through and returns false, so the box
        // still gets them.
        if (event->type() == QEvent::FocusIn)
            ui::guard([this] { GeraRelatorio(); });
        else if (event->type() == QEvent::FocusOut)
            ui::guard([this] { NumEdit1Exit(); });
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    // The filter sits on the application and sees the keys of other windows too, such as the print
    // dialog; those must pass untouched.
    if (!receiver || receiver->window() != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (menuKey(key))
        return true;
    return receiver == NumEdit1 && pageBoxKey(key);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent *event)
{
    // popup returns at once and leaves the choice to the signals connected in the constructor.
    PopupMenu1->popup(event->globalPos());
}

TCF_PreviewXE::TCF_PreviewXE(QWidget *parent) : TF_Preview(parent)
{
    setObjectName(QStringLiteral("CF_PreviewXE"));
}

} // namespace kolva::framework

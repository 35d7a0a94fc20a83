/*
 * Shows a text in a framed panel, plays a sound and records which answer closed the window. A
 * caller sets the texts, chooses the buttons and shows the form modally; a click or Esc then sets
 * resultado and the modal result together. The form is kept and reused between messages, so texts
 * and visible buttons stay as they were last set.
 */
#include "labeltransfer/MensagemEtiquetas.h"

#include "platform/ui/Guard.h"
#include "platform/ui/SoundPlayer.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::labeltransfer {

namespace {

const QColor kVermelhoEscuro(191, 0, 0);

// Sizes are in pixels, not points, so the text keeps its proportion to the window's fixed 721 by
// 130 pixels. The serif hint guides the choice of a substitute when the named font is absent.
QFont fonteMensagem(int pixels)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setBold(true);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(721, 130);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(4);
    Panel1->setAutoFillBackground(true);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, kVermelhoEscuro);
    Panel1->setPalette(p);
    (new QVBoxLayout(this))->addWidget(Panel1);
    // Without margins the panel fills the whole borderless window, and its sunken frame serves as
    // the border.
    layout()->setContentsMargins(0, 0, 0, 0);

    auto *coluna = new QVBoxLayout(Panel1);
    coluna->setContentsMargins(12, 8, 12, 8);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(fonteMensagem(24));
    Panel1Caption = new QLabel(Panel1);
    Panel1Caption->setObjectName(QStringLiteral("Panel1Caption"));
    Panel1Caption->setAlignment(Qt::AlignCenter);
    Panel1Caption->setWordWrap(true);
    Panel1Caption->setFont(fonteMensagem(27));
    coluna->addWidget(Label1, 1);
    coluna->addWidget(Panel1Caption, 1);

    auto *botoes = new QHBoxLayout();
    botoes->addStretch();
    SpeedButton2 = ui::makeSpeedButton(Panel1, QStringLiteral("SpeedButton2"), QStringLiteral("&Sim"));
    SpeedButton1 = ui::makeSpeedButton(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton3 = ui::makeSpeedButton(Panel1, QStringLiteral("SpeedButton3"), QStringLiteral("&Não"));
    // This order is the one on screen, left to right: "&Sim", "&OK", "&Não".
    for (QToolButton *b : {SpeedButton2, SpeedButton1, SpeedButton3}) {
        b->setMinimumSize(100, 30);
        b->setAutoRaise(false); // framed: the operator looks for them from a distance
        b->setFont(fonteMensagem(16));
        botoes->addWidget(b);
    }
    botoes->addStretch();
    coluna->addLayout(botoes);

    // The hidden menu item whose shortcut (Esc) answers "&Não".
    No2 = new QAction(QStringLiteral("&Não"), this);
    No2->setObjectName(QStringLiteral("No2"));
    // The action is added to the form itself because a shortcut works only for an action that
    // belongs to a widget.
    No2->setShortcut(QKeySequence(Qt::Key_Escape));
    No2->setShortcutContext(Qt::WindowShortcut);
    addAction(No2);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton3Click(); }); });
    connect(No2, &QAction::triggered, this, [this] { ui::guard([this] { SpeedButton3Click(); }); });
}

void TF_ImpressaoEtiquetasMensagem::setTextos(const QString &label, const QString &captionPainel)
{
    Label1->setText(label);
    Label1->setVisible(!label.isEmpty());
    Panel1Caption->setText(captionPainel);
    Panel1Caption->setVisible(!captionPainel.isEmpty());
    // The panel caption wins when both texts are given. titulo is a copy, so replacing line breaks
    // with spaces for the one-line title leaves the label's text as it was.
    QString titulo = captionPainel.isEmpty() ? label : captionPainel;
    setWindowTitle(titulo.replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

QString TF_ImpressaoEtiquetasMensagem::captionPainel() const
{
    return Panel1Caption->text();
}

// This hides the "&Não" button but not its action, so Esc still closes the message, with resultado
// 7 and Cancel.
void TF_ImpressaoEtiquetasMensagem::somenteOk()
{
    SpeedButton1->setVisible(true);
    SpeedButton2->setVisible(false);
    SpeedButton3->setVisible(false);
}

QAbstractButton *TF_ImpressaoEtiquetasMensagem::okButton() const
{
    return SpeedButton1;
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton1Click()
{
    resultado = 1;
    setModalResult(ui::Result::Ok);
}

// "&Sim" gives the same modal result as "&OK", so a caller tells them apart only by resultado, 6
// against 1.
void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click()
{
    clearActiveControl();
    resultado = 6;
    setModalResult(ui::Result::Ok);
}

// Serves both the button and Esc, and is the one answer that ends with Cancel.
void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click()
{
    clearActiveControl();
    resultado = 7;
    setModalResult(ui::Result::Cancel);
}

void TF_ImpressaoEtiquetasMensagem::onShow()
{
    // Tied to showing, not to setTextos, so a reused form sounds again for each message.
    SomErro();
}

void TF_ImpressaoEtiquetasMensagem::SomErro()
{
    // A sound that cannot be played never keeps the message from showing.
    try {
        ui::interaction().playSound(ui::soundFile(QStringLiteral("Erro")));
    } catch (...) {
    }
}

} // namespace kolva::labeltransfer

/*
 * Drives the base forms, the filter and the password dialog with synthetic keys and clicks, then
 * checks focus, texts, visibility and modal results. Sample puts the same three fields into the
 * client area of whichever base it is given, so key handling can be compared between form lines.
 * Tests with a modal loop hand a callback to script.onModal first and call showModal after it; the
 * callback then plays the user while the dialog is open. The two BaseFormsScreen tests use no
 * script and check geometry: fitting the screen and scrolling to the focused field.
 */
#include "framework/BaseForms.h"
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::framework;

namespace {

// Widgets get keyboard focus only in the active window, so tests call this before they set focus
// and send keys. A failed ASSERT_TRUE returns from this helper alone; the calling test still goes
// on.
void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A descendant with an edit, a memo and another edit.
template <typename Base>
class Sample : public Base {
public:
    // The base depends on the template argument, so clientArea() is found only through this->.
    // Qt's default tab order follows creation, which makes edtB the field after the memo.
    Sample()
    {
        auto *layout = new QVBoxLayout(this->clientArea());
        edtA = new QLineEdit(this->clientArea());
        edtA->setObjectName(QStringLiteral("edtA"));
        memo = new QPlainTextEdit(this->clientArea());
        memo->setObjectName(QStringLiteral("memo"));
        edtB = new QLineEdit(this->clientArea());
        edtB->setObjectName(QStringLiteral("edtB"));
        layout->addWidget(edtA);
        layout->addWidget(memo);
        layout->addWidget(edtB);
    }
    // Owned by the client area as their parent, so these pointers are good only while the form
    // lives.
    QLineEdit *edtA, *edtB;
    QPlainTextEdit *memo;
};

// Gives the object names in layout order, not by screen position. isHidden() is true only for a
// widget hidden explicitly, so the result is meaningful even before the form is shown. Layout
// items without a widget, such as spacers, are skipped. The tool bar must have a layout.
QStringList toolBarOrder(QWidget *toolBar)
{
    QStringList names;
    auto *layout = toolBar->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget(); w && !w->isHidden())
            names << w->objectName();
    return names;
}

// The scope refers to the script, so the script is declared first: it is built before the scope
// and destroyed after it. Each test gets a fresh fixture, so its message list starts without
// entries from other tests.
struct BaseForms : ::testing::Test {
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
};

TEST_F(BaseForms, SingleFormHasItsNamedPartsAndTexts)
{
    Sample<TF_Single_Form5> form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    for (const char *name : {"Panel_ToolBar", "Bevel_Panel", "Panel_TopToolBar", "ToolBar1", "Panel_Separator_1"})
        EXPECT_NE(form.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // findChild gives null for an unknown name, hence ASSERT before the pointer is used.
    auto *sair = form.findChild<QToolButton *>(QStringLiteral("B_Sair"));
    ASSERT_NE(sair, nullptr);
    EXPECT_EQ(sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(sair->toolTip(), QStringLiteral("Fechar a tela"));
    // Esc is checked on the action here, not on the button; the next two tests press the key
    // itself.
    auto *item = form.findChild<QAction *>(QStringLiteral("Sair1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_NE(form.findChild<QMenu *>(QStringLiteral("PopupMenu3")), nullptr);
}

TEST_F(BaseForms, EscClosesASingleFormDescendant)
{
    Sample<TF_Single_Form5> form;
    showActive(form);
    form.edtB->setFocus();
    // The key goes to a line edit and not to the form, so this covers Esc typed while a field has
    // the focus.
    QTest::keyClick(form.edtB, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(BaseForms, EscClosesAModalSingleFormWithCancel)
{
    Sample<TF_Single_Form5> form;
    // showModal does not return until the dialog ends, so the key press has to be registered
    // beforehand.
    script.onModal([&](QDialog &d) {
        showActive(d);
        form.edtA->setFocus();
        QTest::keyClick(form.edtA, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(form.showModal(), ui::Result::Cancel);
}

TEST_F(BaseForms, EnterInAMemoAddsALineOnTheFirstLineAndMovesOnTheSecond)
{
    Sample<TF_Single_Form5> single;
    showActive(single);
    single.memo->setFocus();
    // The memo starts empty, so one Enter that is kept as text leaves exactly one line break,
    // "\n".
    QTest::keyClick(single.memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), single.memo);
    EXPECT_EQ(single.memo->toPlainText(), QStringLiteral("\n"));
    // Closed before the second form is shown, so that only one of them competes for activation and
    // focus.
    single.close();

    Sample<TCF_Global_FormXE> xe;
    showActive(xe);
    xe.memo->setFocus();
    QTest::keyClick(xe.memo, Qt::Key_Return);
    // In this line Enter acts as a move to the next field: the focus goes to edtB and no line
    // break reaches the memo.
    EXPECT_EQ(QApplication::focusWidget(), xe.edtB);
    EXPECT_TRUE(xe.memo->toPlainText().isEmpty());
}

TEST_F(BaseForms, SecondLineSingleFormHidesFilterItemsAndClosesOnCtrlF4)
{
    Sample<TCF_Single_FormXE> form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<coloque um título aqui>"));
    EXPECT_FALSE(form.Localizar->isVisible());
    EXPECT_FALSE(form.LimparFiltro->isVisible());
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    showActive(form);
    form.edtA->setFocus();
    // Esc has to be tried before Ctrl+F4, since the form must still be open to show that it
    // ignored the key.
    QTest::keyClick(form.edtA, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()); // Esc is not this line's key
    QTest::keyClick(form.edtA, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

// A filter whose edit counts the focus losses, to see OK and Cancela end the input first.
class SampleFilter : public TFilter5 {
public:
    SampleFilter()
    {
        auto *layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(clientArea());
        layout->addWidget(edit);
        // editingFinished comes with Enter or with the loss of focus, not with each character. The
        // test below types no Enter, so "abc" gets into finishedText only when the edit loses the
        // focus.
        connect(edit, &QLineEdit::editingFinished, this, [this] { finishedText = edit->text(); });
    }
    QLineEdit *edit;
    QString finishedText;
};

TEST_F(BaseForms, FilterOkAndCancelEndTheFieldInputThenTheModalLoop)
{
    // One pass per button. The filter is built anew in each, so finishedText starts empty and
    // cannot carry "abc" over from the pass before.
    for (auto [button, expected] : {std::pair{"SpeedButton2", ui::Result::Ok},
                                    std::pair{"SpeedButton1", ui::Result::Cancel}}) {
        SampleFilter filter;
        script.onModal([&](QDialog &d) {
            showActive(d);
            filter.edit->setFocus();
            QTest::keyClicks(filter.edit, "abc");
            // click() does not move the focus to the button, so the field is not left merely
            // because the button was pressed.
            d.findChild<QToolButton *>(QString::fromLatin1(button))->click();
        });
        EXPECT_EQ(filter.showModal(), expected) << button;
        EXPECT_EQ(filter.finishedText, QStringLiteral("abc")) << button;
    }
    SampleFilter f;
    EXPECT_EQ(f.SpeedButton2->text(), QStringLiteral("&OK"));
    EXPECT_EQ(f.SpeedButton1->text(), QStringLiteral("&Cancela"));
}

TEST_F(BaseForms, ConsultFormButtonsAndLocateEndsTheFieldInput)
{
    Sample<TF_Consult_Form5> form;
    showActive(form);
    // b_grafico is missing from the list because it is hidden, although it exists and has its
    // text.
    EXPECT_EQ(toolBarOrder(form.ToolBar1),
              (QStringList{"B_Localiza", "b_detalhe", "b_imprime", "B_Sair"}));
    EXPECT_TRUE(form.b_grafico->isHidden());
    EXPECT_EQ(form.B_Localiza->text(), QStringLiteral("&Localizar"));
    EXPECT_EQ(form.b_grafico->text(), QStringLiteral("&Gráfico"));
    QString finished;
    QObject::connect(form.edtA, &QLineEdit::editingFinished, [&] { finished = form.edtA->text(); });
    form.edtA->setFocus();
    QTest::keyClicks(form.edtA, "123");
    form.B_Localiza->click();
    EXPECT_EQ(finished, QStringLiteral("123"));
    // No control is active after the click: the input ends by leaving the field, not by moving on
    // to another one.
    EXPECT_EQ(form.activeControl(), nullptr);
}

TEST_F(BaseForms, PasswordDialogRefusesBlanksAndReportsTheOutcome)
{
    TF_AutenticaSenha form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Autenticação da Senha de Email"));
    EXPECT_FALSE(form.edtEmail->isEnabled());
    EXPECT_EQ(form.edtSenha->echoMode(), QLineEdit::Password);
    form.edtSenha->setText(QStringLiteral("abc"));
    EXPECT_EQ(form.edtSenha->displayText(), QStringLiteral("***")); // one "*" per character
    // Emptied again so that the dialog opens without a password.
    form.edtSenha->clear();
    EXPECT_EQ(form.B_Sair->text(), QStringLiteral("C&ancelar"));

    // Two confirmations in one run: three spaces are refused and keep the dialog open, then a real
    // text closes it.
    script.onModal([&](QDialog &d) {
        EXPECT_EQ(toolBarOrder(form.ToolBar1), (QStringList{"B_Confirma", "B_Sair"}));
        form.edtSenha->setText(QStringLiteral("   "));
        form.B_Confirma->click();
        EXPECT_TRUE(d.isVisible()); // still open
        form.edtSenha->setText(QStringLiteral("s3nh@"));
        form.B_Confirma->click();
        EXPECT_FALSE(d.isVisible());
    });
    form.showModal();
    EXPECT_TRUE(form.Autenticou);
    // Only the refused confirmation leaves a message; the accepted one adds none, so the count is
    // 1 and not 2.
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("Informe a senha e confirme!"));
    EXPECT_EQ(script.messages()[0].kind, ui::MessageKind::Information);

    // The same form runs a second time with Autenticou still true from the first, so this also
    // shows that cancelling sets it back to false.
    script.onModal([&](QDialog &) { form.B_Sair->click(); });
    form.showModal();
    EXPECT_FALSE(form.Autenticou);
}

} // namespace

// An editor taller than the screen (a 768-pixel office monitor): it is made
// to fit, its tool bar stays on the screen, and a field reached with Tab at
// the bottom scrolls into view.
TEST(BaseFormsScreen, AFormTallerThanTheScreenFitsAndItsFieldsScrollIntoView)
{
    TF_Global_Form5 form;
    auto *layout = new QVBoxLayout(form.clientArea());
    QList<QLineEdit *> edits;
    for (int i = 0; i < 60; ++i) {
        edits << new QLineEdit(form.clientArea());
        // 60 fields of at least 30 pixels need 1800 pixels before any spacing.
        edits.back()->setMinimumHeight(30);
        layout->addWidget(edits.back());
    }
    auto *grava = ui::makeSpeedButton(&form, QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
    form.addToolButton(grava);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Guards the premise: on a screen tall enough for all the fields nothing would have to shrink
    // or scroll.
    ASSERT_GT(form.clientArea()->minimumSizeHint().height(), area.height());
    // Asks for a height of 2400 pixels, which the form has to cut down to the screen when shown.
    form.resize(900, 60 * 40);
    showActive(form);

    EXPECT_TRUE(area.contains(form.geometry())) << "form " << form.geometry().height() << " screen " << area.height();
    EXPECT_TRUE(area.contains(QRect(grava->mapToGlobal(QPoint(0, 0)), grava->size())));

    edits.first()->setFocus();
    // 59 Tabs lead from the first of the 60 fields to the last; each goes to whichever widget has
    // the focus by then.
    for (int i = 1; i < edits.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edits.back());
    // The client area sits inside a scroll area's viewport, whose rectangle is the part that can
    // be seen.
    QWidget *viewport = form.clientArea()->parentWidget();
    // Mapped to the viewport, the position includes the scrolling: a field above the visible part
    // would have a negative y.
    const QRect shown(edits.back()->mapTo(viewport, QPoint(0, 0)), edits.back()->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << "field at y " << shown.y() << " of " << viewport->height();
}

// A tall control (a grid of many rows) in a form that scrolls: a click on a
// row keeps the view where it is, and Tab into the control shows its top,
// not its middle.
TEST(BaseFormsScreen, AClickInATallControlDoesNotScrollAndTabShowsItsTop)
{
    TF_Global_Form5 form;
    auto *layout = new QVBoxLayout(form.clientArea());
    QList<QLineEdit *> edits;
    for (int i = 0; i < 12; ++i) {
        edits << new QLineEdit(form.clientArea());
        edits.back()->setMinimumHeight(30);
        layout->addWidget(edits.back());
    }
    auto *grade = new QFrame(form.clientArea());
    // A plain QFrame takes no focus; StrongFocus accepts it from both Tab and a click, and the
    // test uses both.
    grade->setFocusPolicy(Qt::StrongFocus);
    grade->setMinimumHeight(3000);
    layout->addWidget(grade);
    // The content needs at least 12 * 30 + 3000 = 3360 pixels, far more than 500, so the form must
    // scroll.
    form.resize(900, 500);
    showActive(form);
    QWidget *viewport = form.clientArea()->parentWidget();
    auto *scroll = qobject_cast<QAbstractScrollArea *>(viewport->parentWidget());
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // Tab from the last field into the tall control: its top comes into view.
    edits.back()->setFocus();
    QTest::keyClick(edits.back(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grade);
    // From 0 up to the viewport height minus 1 the top edge is in view; a negative value would
    // mean that the view shows the middle of the control.
    const int topOfControl = grade->mapTo(viewport, QPoint(0, 0)).y();
    EXPECT_GE(topOfControl, 0);
    EXPECT_LT(topOfControl, viewport->height());

    // Back to the first field, then a click on the control where it shows.
    edits.first()->setFocus();
    // Read after the focus change, which may scroll by itself, so that only the click is measured.
    const int before = bar->value();
    // A point 20 pixels above the viewport's bottom edge, turned into the control's own
    // coordinates as mouseClick expects.
    const QPoint visible = grade->mapFrom(viewport, QPoint(100, viewport->height() - 20));
    QTest::mouseClick(grade, Qt::LeftButton, {}, visible);
    // Shows that the click did move the focus, so an unchanged scroll bar is not due to a click
    // that missed.
    ASSERT_EQ(QApplication::focusWidget(), grade);
    EXPECT_EQ(bar->value(), before);
}

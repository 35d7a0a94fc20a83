/*
 * Checks how forms open, close and report errors, with a script standing in for the user. A test
 * queues answers or steps first, then makes the call that would wait for input, and finally
 * compares the result with the calls the script recorded. HookForm logs its hooks in the order
 * they run and can refuse to close or throw on show. The last test needs no script and checks the
 * helpers that build buttons and menu items.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace kolva::ui;

namespace {

// A line edit that counts how often it lost the focus.
class CountingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int focusOuts = 0;

protected:
    void focusOutEvent(QFocusEvent *e) override
    {
        // Counted before the base class handles the event, which still has to run for the edit to
        // behave normally.
        ++focusOuts;
        QLineEdit::focusOutEvent(e);
    }
};

class HookForm : public Form {
public:
    HookForm()
    {
        setObjectName(QStringLiteral("F_Hook"));
        setWindowTitle(QStringLiteral("Formulário"));
        auto *layout = new QVBoxLayout(this);
        edit = new CountingEdit(this);
        edit->setObjectName(QStringLiteral("edtNome"));
        layout->addWidget(edit);
        ok = makeSpeedButton(this, QStringLiteral("B_Ok"), QStringLiteral("&OK"), QStringLiteral("Confirma"));
        layout->addWidget(ok);
        // A click is what ends a modal show with Ok; the tests press this button through its
        // object name.
        connect(ok, &QToolButton::clicked, this, [this] { setModalResult(Result::Ok); });
    }
    QStringList log;
    bool allowClose = true;
    bool throwOnShow = false;
    CountingEdit *edit;
    QToolButton *ok;

protected:
    void onShow() override
    {
        // Logged before the throw, so the log shows that the hook ran even when it fails.
        log << QStringLiteral("show");
        if (throwOnShow)
            throw std::runtime_error("falha ao mostrar");
    }
    void onActivate() override { log << QStringLiteral("activate"); }
    bool onClose() override
    {
        log << QStringLiteral("close");
        // False keeps the form open. The attempt is logged either way.
        return allowClose;
    }
};

struct FormFixture : ::testing::Test {
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    // Runs after tests that set no handler too. A handler may refer to locals of the test body, so
    // it must not outlive the test.
    void TearDown() override { app().removeExceptionHandler(); }
};

TEST_F(FormFixture, MessageAnswersComeFromTheScriptAndAreRecorded)
{
    // Answers are used up in the order queued: Yes goes to the first question, Cancel to the
    // second, and the warning finds none left.
    script.answer(Result::Yes);
    script.answer(Result::Cancel);
    EXPECT_EQ(ask(QStringLiteral("Deseja excluir registro?")), Result::Yes);
    EXPECT_EQ(interaction().message(MessageKind::Confirmation, QStringLiteral("Confirma"),
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                    Buttons::YesNoCancel),
              Result::Cancel);
    EXPECT_EQ(showWarning(QStringLiteral("Aviso!")), Result::Ok); // unscripted OK box
    const auto &calls = script.calls();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, QStringLiteral("Deseja excluir registro?"));
    // The first question named no buttons, so this also pins down the default of ask.
    EXPECT_EQ(calls[0].buttons, Buttons::YesNo);
    EXPECT_EQ(calls[1].caption, QStringLiteral("Confirma"));
    EXPECT_EQ(calls[1].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(calls[2].kind, MessageKind::Warning);
    EXPECT_FALSE(calls[2].scripted);
    EXPECT_EQ(script.unscriptedCount(), 1);
}

TEST_F(FormFixture, UnscriptedQuestionsTakeTheAnswerThatChangesNothing)
{
    // Nothing is queued here, so the choice depends on the buttons: Cancel where it is offered,
    // otherwise No.
    EXPECT_EQ(ask(QStringLiteral("?"), Buttons::YesNo), Result::No);
    EXPECT_EQ(ask(QStringLiteral("?"), Buttons::YesNoCancel), Result::Cancel);
}

TEST_F(FormFixture, ModalShowRunsHooksAndReturnsTheResultSetByTheScript)
{
    HookForm form;
    // The step runs while the form is open inside showModal, so it must be queued before that
    // call. The ASSERT in it leaves only the lambda.
    script.onModal([](QDialog &d) {
        auto *button = d.findChild<QToolButton *>(QStringLiteral("B_Ok"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(d.isVisible());
        button->click();
    });
    EXPECT_EQ(form.showModal(), Result::Ok);
    EXPECT_FALSE(form.isVisible());
    // The exact list also shows that ending with a modal result does not go through onClose.
    EXPECT_EQ(form.log, (QStringList{"show", "activate"}));
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].formName, QStringLiteral("F_Hook"));
    EXPECT_EQ(script.calls()[0].result, Result::Ok);
}

TEST_F(FormFixture, ModalFormLeftOpenIsClosedWithCancel)
{
    HookForm form;
    // The step returns without setting a result, so the form has to be closed for it. That way
    // does run onClose, unlike a click on OK.
    script.onModal([](QDialog &) {});
    EXPECT_EQ(form.showModal(), Result::Cancel);
    EXPECT_TRUE(form.log.contains("close"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormFixture, CloseRefusedKeepsTheFormOpen)
{
    HookForm form;
    form.allowClose = false;
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // The same form accepts the next close, so a refusal leaves no lasting state behind.
    form.allowClose = true;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormFixture, ExceptionInAHookGoesToTheHandlerAndTheFormStillShows)
{
    QString seen;
    // The handler writes to a local by reference; it is declared before the form and so outlives
    // it.
    app().setExceptionHandler([&](const std::exception &e) { seen = exceptionMessage(e); });
    HookForm form;
    form.throwOnShow = true;
    // This step can only set Yes if the form opened although onShow threw. The cast is unchecked
    // and relies on the dialog being a Form.
    script.onModal([](QDialog &d) { static_cast<Form &>(d).setModalResult(Result::Yes); });
    EXPECT_EQ(form.showModal(), Result::Yes);
    EXPECT_EQ(seen, QStringLiteral("falha ao mostrar"));
}

TEST_F(FormFixture, NestedModalShowsFollowTheScriptInOrder)
{
    HookForm outer, inner;
    inner.setObjectName(QStringLiteral("F_Inner"));
    Result innerResult = Result::None;
    // The first step belongs to the outer form and opens the inner one, which takes the second
    // step. Both must be queued before outer.showModal.
    script.onModal([&](QDialog &) {
        innerResult = inner.showModal();
        outer.setModalResult(Result::No);
    });
    script.onModal([](QDialog &d) { static_cast<Form &>(d).setModalResult(Result::Ok); });
    EXPECT_EQ(outer.showModal(), Result::No);
    EXPECT_EQ(innerResult, Result::Ok);
    ASSERT_EQ(script.calls().size(), 2u);
    // Calls are listed in the order the forms opened, so the inner one is second although it
    // finishes first.
    EXPECT_EQ(script.calls()[1].formName, QStringLiteral("F_Inner"));
}

TEST_F(FormFixture, FileDialogsAndClipboardAreScripted)
{
    script.answerFile(QStringLiteral("/tmp/relatorio.xlsx"));
    EXPECT_EQ(interaction().saveFileName(QStringLiteral("Salvar"), QString(), QStringLiteral("*.xlsx")),
              QStringLiteral("/tmp/relatorio.xlsx"));
    // The only file answer went to the save dialog, so this one counts as cancelled and gives an
    // empty name.
    EXPECT_EQ(interaction().openFileName(QStringLiteral("Abrir"), QString(), QString()), QString());
    interaction().setClipboardText(QStringLiteral("texto"));
    EXPECT_EQ(interaction().clipboardText(), QStringLiteral("texto"));
    // Four calls were made but three are recorded: the two file dialogs and one entry for setting
    // and reading the clipboard.
    ASSERT_EQ(script.calls().size(), 3u);
    EXPECT_EQ(script.calls()[0].type, ScriptedInteraction::CallType::SaveFile);
    EXPECT_EQ(script.calls()[1].result, Result::Cancel);
    EXPECT_EQ(script.calls()[2].type, ScriptedInteraction::CallType::Clipboard);
}

TEST_F(FormFixture, ClearActiveControlEndsTheControlsInputOnce)
{
    HookForm form;
    form.show();
    form.setActiveControl(form.edit);
    ASSERT_EQ(form.activeControl(), form.edit);
    // Compared with a starting count, so focus changes while the form was being shown do not
    // matter.
    const int before = form.edit->focusOuts;
    form.clearActiveControl();
    EXPECT_EQ(form.edit->focusOuts, before + 1);
    EXPECT_EQ(form.activeControl(), nullptr);
    form.clearActiveControl(); // nothing active: nothing happens
    EXPECT_EQ(form.edit->focusOuts, before + 1);
}

TEST(FormHelpers, SpeedButtonAndMenuItemCarryNamesCaptionsAndHints)
{
    QWidget parent;
    QToolButton *b = makeSpeedButton(&parent, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                     QStringLiteral("Fechar a tela"));
    EXPECT_EQ(parent.findChild<QToolButton *>(QStringLiteral("B_Sair")), b);
    EXPECT_EQ(b->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Fechar a tela"));
    // Without a focus policy, a click leaves the focus in the field being edited.
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    // Declared after its parent, so it is destroyed first and the parent does not try to delete a
    // stack object.
    QMenu menu(&parent);
    QAction *a = makeMenuItem(&menu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                              QKeySequence(Qt::Key_Escape));
    // The action is found from the parent because findChild searches all levels, here through the
    // menu.
    EXPECT_EQ(parent.findChild<QAction *>(QStringLiteral("Sair1")), a);
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::Key_Escape));
}

} // namespace

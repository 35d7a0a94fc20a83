/*
 * Checks that a timer can press a button on a modal form and so close it, with scripted and with
 * real dialogs. The timer is started before showModal blocks, so its tick arrives in the event
 * loop that runs while the form is showing. The press runs the form's click handler, which records
 * the answer and the modal depth and ends the dialog. The button is handed over as a function, so
 * it is looked up late and may by then be gone.
 */
#include "platform/ui/ButtonTimer.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>

#include <memory>

using namespace kolva::ui;

namespace {

// A message form as the reading screen uses it: OK answers 1 and closes.
struct MessageForm : QDialog {
    QPushButton *ok = new QPushButton(QStringLiteral("&OK"), this);
    int resultado = 0;
    // No real depth is -1, so this value means the button was never pressed.
    int depthWhenPressed = -1;
    MessageForm()
    {
        setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
        ok->setObjectName(QStringLiteral("SpeedButton1"));
        connect(ok, &QPushButton::clicked, this, [this] {
            resultado = 1;
            // The depth is read before done(), while the form still counts as modal.
            depthWhenPressed = modalDepth();
            done(int(Result::Ok));
        });
    }
};

TEST(ModalTimer, ScriptedModalClosedByTheTimer)
{
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    MessageForm form;
    ButtonTimer timer(20);
    timer.setButton([&] { return form.ok; });
    // The 5000 ms are only an upper limit; the timer presses after 20.
    script.onModal(ScriptedInteraction::waitForClose(5000));

    EXPECT_EQ(modalDepth(), 0);
    timer.start();
    EXPECT_EQ(interaction().showModal(form), Result::Ok);
    EXPECT_EQ(form.resultado, 1);
    EXPECT_EQ(form.depthWhenPressed, 1); // pressed while the modal was showing
    EXPECT_FALSE(timer.isActive());      // one press per start
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(modalDepth(), 0);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].formName, QStringLiteral("F_ImpressaoEtiquetasMensagem"));
}

TEST(ModalTimer, WithoutTimerTheScriptedModalWaitsItsTimeAndIsClosedAsCancel)
{
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    MessageForm form;
    // Starts as true, so the false expected below must come from runUntilClosed giving up after 30
    // ms.
    bool closed = true;
    script.onModal([&](QDialog &d) { closed = ScriptedInteraction::runUntilClosed(d, 30); });
    EXPECT_EQ(interaction().showModal(form), Result::Cancel);
    EXPECT_FALSE(closed);
    EXPECT_EQ(form.resultado, 0);
}

TEST(ModalTimer, TickWithoutFormOrWithDisabledButtonPressesNothing)
{
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    auto form = std::make_unique<MessageForm>();
    // QPointer turns null when the form deletes its button, so the lambda never returns a dangling
    // pointer.
    QPointer<QPushButton> ok = form->ok;
    ButtonTimer timer(5);
    timer.setButton([&]() -> QAbstractButton * { return ok.data(); });

    std::vector<bool> ticks;
    QObject::connect(&timer, &ButtonTimer::ticked, [&](bool pressed) { ticks.push_back(pressed); });

    form->ok->setEnabled(false);
    timer.start();
    QElapsedTimer clock;
    clock.start();
    // One clock limits both loops, so a tick that never comes fails the test instead of hanging
    // it.
    while (ticks.size() < 1 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    form.reset(); // the form is gone before the next tick
    timer.start();
    while (ticks.size() < 2 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, (std::vector<bool>{false, false}));
}

// One real-time run with real dialogs: the default interval, a real modal loop.
TEST(ModalTimer, RealModalDialogClosedAfterThreeSeconds)
{
    QtInteraction real;
    ScopedInteraction scope(real);
    MessageForm form;
    ButtonTimer timer; // 3000 ms
    EXPECT_EQ(timer.interval(), 3000);
    timer.setButton([&] { return form.ok; });
    QElapsedTimer clock;
    clock.start();
    timer.start();
    EXPECT_EQ(interaction().showModal(form), Result::Ok);
    // The limit lies 100 ms below the interval because Qt's coarse timers may fire slightly early.
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_EQ(form.resultado, 1);
    EXPECT_EQ(form.depthWhenPressed, 1);
}

} // namespace

#pragma once
#include <QObject>
#include <QTimer>

#include <functional>

class QAbstractButton;

namespace kolva::ui {

// A timer whose tick presses a button, typically the OK button of a message
// form shown modally, so that the form closes itself after a while. The tick
// stops the timer (one press per start). The button is looked up at each
// tick, so the form may be created after the timer; no button, or a
// disabled one, means nothing is pressed. The press runs inside the slot
// guard. Works in any event loop: a real modal dialog's, or the one a
// scripted modal runs (ScriptedInteraction::waitForClose).
class ButtonTimer : public QObject {
    Q_OBJECT
public:
    using ButtonFinder = std::function<QAbstractButton *()>;

    explicit ButtonTimer(int intervalMs = 3000, QObject *parent = nullptr);

    void setInterval(int ms) { m_timer.setInterval(ms); }
    int interval() const { return m_timer.interval(); }
    void setButton(ButtonFinder finder) { m_finder = std::move(finder); }

    // Starts (or restarts) the countdown.
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }

signals:
    // After each tick, with whether a button was pressed.
    void ticked(bool pressed);

private:
    void tick();

    QTimer m_timer;
    ButtonFinder m_finder;
};

} // namespace kolva::ui

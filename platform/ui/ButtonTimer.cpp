#include "platform/ui/ButtonTimer.h"

#include "platform/ui/Guard.h"

#include <QAbstractButton>

namespace kolva::ui {

ButtonTimer::ButtonTimer(int intervalMs, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // The interval is what the user waits; a coarse timer could end it 5% early.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ButtonTimer::tick);
}

void ButtonTimer::tick()
{
    m_timer.stop();
    bool pressed = false;
    guard([&] {
        QAbstractButton *button = m_finder ? m_finder() : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            pressed = true;
        }
    });
    emit ticked(pressed);
}

} // namespace kolva::ui

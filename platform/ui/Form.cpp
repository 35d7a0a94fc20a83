#include "platform/ui/Form.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/ScreenPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace kolva::ui {

namespace {

// Every calendar of the form, the date edits' popups included, starts its
// weeks on its locale's first day (Sunday in Brazil): Qt takes the first
// day from the process's default locale when it makes a calendar.
void weeksFromLocale(QWidget &form)
{
    for (QDateTimeEdit *edit : form.findChildren<QDateTimeEdit *>())
        if (edit->calendarPopup())
            edit->calendarWidget(); // the popup's calendar, made now
    for (QCalendarWidget *calendar : form.findChildren<QCalendarWidget *>())
        calendar->setFirstDayOfWeek(calendar->locale().firstDayOfWeek());
}

} // namespace

Form::Form(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // Dates, numbers and calendars in Portuguese under any machine locale.
    setLocale(portugueseLocale());
}

Form::~Form() = default;

Result Form::showModal()
{
    return interaction().showModal(*this);
}

void Form::setModalResult(Result result)
{
    done(int(result));
}

QWidget *Form::activeControl() const
{
    QWidget *w = focusWidget();
    if (w == this)
        return nullptr;
    return w;
}

void Form::setActiveControl(QWidget *control)
{
    if (control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void Form::clearActiveControl()
{
    QWidget *w = activeControl();
    if (!w)
        return;
    if (w->hasFocus()) {
        w->clearFocus();
    } else {
        // The window is not active (hidden or in the background): deliver
        // the focus loss directly, so the control still finishes its input.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(w, &out);
    }
    // Forget the remembered focus child: nothing is active now.
    setFocus(Qt::OtherFocusReason);
    if (!hasFocus())
        w->clearFocus();
}

void Form::setKeyNavigator(KeyNavigator *navigator)
{
    m_navigator = navigator;
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // On the screen with its title bar, before and after the form's own
    // show (which may maximise it, or show and hide controls and size it).
    placeOnScreen(*this);
    guard([&] { onShow(); });
    placeOnScreen(*this);
    weeksFromLocale(*this);
    m_activated = true;
    guard([&] { onActivate(); });
}

void Form::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        m_activated = false;
    } else if (!m_activated && isVisible()) {
        m_activated = true;
        guard([&] { onActivate(); });
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    bool allow = false;
    guard([&] { allow = onClose(); });
    if (!allow) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QWidget *makeTabPage(QTabWidget *pages, const char *name, const char *title)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, QString::fromUtf8(title));
    return page;
}

QToolButton *makeSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                             const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction *makeMenuItem(QMenu *menu, const QString &name, const QString &caption,
                      const QKeySequence &shortcut)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Shown in the menu; the form's key navigator dispatches the key.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return action;
}

} // namespace kolva::ui

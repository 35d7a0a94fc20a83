/*
 * Filters the key presses of the whole application and acts on those delivered to one form's
 * window. eventFilter picks the one delivery of a press to handle, and handleKey then tries the
 * bound shortcuts and after them a plain Enter. Enter first moves a data grid's selected column,
 * then either stays with the control, as keepsEnter reads from the rules, or moves the focus
 * through focusNext. A true result consumes the key, so the control never sees it.
 */
#include "platform/ui/KeyNavigator.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kolva::ui {

namespace {

DbGrid *enclosingGrid(QWidget *w, QWidget *form)
{
    for (; w && w != form; w = w->parentWidget())
        if (auto *grid = qobject_cast<DbGrid *>(w))
            return grid;
    return nullptr;
}

bool isMemo(QWidget *w, QWidget *form)
{
    for (; w && w != form; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            return true;
    }
    return false;
}

// Whether `w` is (inside) the open editor of a cell of an item view.
bool inCellEditor(QWidget *w, QWidget *form)
{
    // The nearest view decides. Only a descendant of its viewport counts as an editor; the view
    // itself, its viewport and its headers do not.
    for (QWidget *p = w; p && p != form; p = p->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(p))
            return w != view && view->viewport() != w && view->viewport()->isAncestorOf(w);
    return false;
}

bool canTakeTabFocus(QWidget *w, QWidget *form)
{
    // A control with a focus proxy is skipped, since the focus would land on the proxy. Visibility
    // is judged relative to the form, so this also works before the form is shown.
    return w != form && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
        && w->isVisibleTo(form) && w->window() == form && !w->focusProxy();
}

QKeySequence sequenceOf(const QKeyEvent *event)
{
    return QKeySequence(event->keyCombination());
}

} // namespace

KeyNavigator::KeyNavigator(QWidget *form, NavigationRules rules)
    : QObject(form), m_form(form), m_rules(rules)
{
    setObjectName(QStringLiteral("KeyNavigator"));
    // The filter sits on the application because one on the form would not see keys sent to its
    // child controls.
    qApp->installEventFilter(this);
    if (auto *f = qobject_cast<Form *>(form))
        f->setKeyNavigator(this);
}

KeyNavigator::~KeyNavigator()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyNavigator::bindShortcut(QAction *action, QWidget *scope)
{
    m_bindings.push_back({action, scope});
}

bool KeyNavigator::focusNext(QWidget *form, QWidget *from)
{
    // The focus chain is a ring, so the walk ends on coming back to the start, which is never
    // tested itself: if `from` is the sole candidate the result is false.
    QWidget *start = from ? from : form;
    QWidget *w = start->nextInFocusChain();
    while (w && w != start) {
        if (canTakeTabFocus(w, form)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
        w = w->nextInFocusChain();
    }
    return false;
}

bool KeyNavigator::keepsEnter(QWidget *focused) const
{
    if (!focused || focused == m_form)
        return m_rules.enterKeeps & KeepWithoutFocus;
    // The grid is tested before the memo, so a text editor open inside a grid follows the grid's
    // flag.
    if (DbGrid *grid = enclosingGrid(focused, m_form)) {
        const unsigned flag = grid->gridKind() == DbGrid::Kind::Library ? KeepInLibraryGrid
                                                                         : KeepInDataGrid;
        return m_rules.enterKeeps & flag;
    }
    if (isMemo(focused, m_form))
        return m_rules.enterKeeps & KeepInMemo;
    return false;
}

bool KeyNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_form)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || receiver->window() != m_form)
        return false;
    // A key the receiver ignored travels on to its parents: handle it once.
    if (event == m_lastEvent && m_lastReceiver && m_lastReceiver != receiver
        && receiver->isAncestorOf(m_lastReceiver))
        return false;
    QWidget *focus = QApplication::focusWidget();
    // While a control of this form has the focus, only the delivery to that control counts.
    if (focus && focus->window() == m_form && focus != receiver)
        return false;
    m_lastEvent = event;
    m_lastReceiver = receiver;
    return handleKey(receiver, static_cast<QKeyEvent *>(event));
}

bool KeyNavigator::handleKey(QWidget *receiver, QKeyEvent *event)
{
    QWidget *focused = receiver == m_form ? m_form->focusWidget() : receiver;
    if (focused == m_form)
        focused = nullptr;

    // Esc in a cell being typed abandons the cell's typing (the grid's
    // editor takes it), as the grids tell a person to do; it does not close
    // the form.
    if (event->key() == Qt::Key_Escape && inCellEditor(focused, m_form))
        return false;

    // Menu-item shortcuts come first, as menu keys do.
    const QKeySequence pressed = sequenceOf(event);
    for (const auto &b : m_bindings) {
        if (!b.action || b.action->shortcut().isEmpty()
            || b.action->shortcut().matches(pressed) != QKeySequence::ExactMatch)
            continue;
        // A binding out of scope or disabled is passed over, not consumed, so a later binding of
        // the same key can still run.
        if (b.scope && !(focused && (focused == b.scope || b.scope->isAncestorOf(focused))))
            continue;
        if (!b.action->isEnabled() || !b.action->isVisible())
            continue;
        QPointer<QAction> action = b.action;
        guard([&] { action->trigger(); });
        return true;
    }

    const int key = event->key();
    // The keypad's Enter carries KeypadModifier, which is masked out; Shift+Enter and the like are
    // left to the control.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter)
        || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;

    // This runs before keepsEnter, so the column moves even where the grid keeps the key. With 4
    // visible columns, index 3 gives (3 + 1) % 4 = 0, the first again.
    if (DbGrid *grid = enclosingGrid(focused, m_form); grid && grid->gridKind() == DbGrid::Kind::Data) {
        const int n = grid->visibleColumnCount();
        if (n > 0)
            grid->setSelectedIndex((grid->selectedIndex() + 1) % n);
    }
    if (keepsEnter(focused))
        return false; // the control still gets the key

    // Stays false when focusNext throws, so no signal is sent, yet Enter is still consumed.
    bool moved = false;
    if (m_rules.ignoreFocusFailure) {
        try {
            moved = focusNext(m_form, focused);
        } catch (...) {
        }
    } else {
        guard([&] { moved = focusNext(m_form, focused); });
    }
    if (moved)
        emit enterMovedFocus(focused, m_form ? m_form->focusWidget() : nullptr);
    return true; // swallowed, as the classic forms do
}

} // namespace kolva::ui

/*
 * Switches a container's controls between editable and locked, and brings a given control into
 * focus even when it sits on a hidden tab page. The first walks the child tree recursively and
 * sorts each widget through the three helpers; the second climbs from the control to its window
 * and works back down. Neither keeps state between calls.
 */
#include "framework/Controles.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <vector>

namespace kolva::framework {

namespace {

// Controls that are one thing to the user even when Qt builds them from
// child widgets; the routine never looks inside them.
bool isLeafControl(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w)
        || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QTextEdit *>(w) || qobject_cast<ui::DbRadioGroup *>(w)
        // The tab strip of a page control: its scroll arrows are no controls
        // of the form (the pages are walked through the page stack).
        || qobject_cast<QTabBar *>(w);
}

bool isPlainOrDataEdit(QWidget *w)
{
    // The exact class name is compared because qobject_cast would also accept other QLineEdit
    // subclasses; those fall through to takesEnabled and are disabled instead.
    const char *cls = w->metaObject()->className();
    return qobject_cast<ui::DbEdit *>(w) || qstrcmp(cls, "QLineEdit") == 0;
}

bool takesEnabled(QWidget *w)
{
    if (auto *grid = qobject_cast<ui::DbGrid *>(w))
        return grid->gridKind() == ui::DbGrid::Kind::Library;
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractButton *>(w)
        || qobject_cast<ui::DbRadioGroup *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<ui::DbLookupComboBox *>(w);
}

} // namespace

void Ativa_Desativa_Controles(QWidget *container, bool habilita)
{
    if (!container)
        return;
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // A child dialog or popup is a window of its own and stays as it is.
        if (!w || w->isWindow())
            continue;
        if (!isLeafControl(w))
            Ativa_Desativa_Controles(w, habilita);
        if (isPlainOrDataEdit(w))
            static_cast<QLineEdit *>(w)->setReadOnly(!habilita);
        else if (takesEnabled(w))
            w->setEnabled(habilita);
    }
}

void FocaControle(QWidget *controle)
{
    if (!controle)
        return;
    // Ordered from the outermost parent to the control itself: with tabs inside tabs, the outer
    // page must show before the inner page or the control can be visible.
    std::vector<QWidget *> chain;
    for (QWidget *w = controle; w && !w->isWindow(); w = w->parentWidget())
        chain.insert(chain.begin(), w);
    for (QWidget *w : chain) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(w);
        // isVisibleTo also holds while the window itself is still hidden.
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled() && w->isVisibleTo(w->window()))
            w->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace kolva::framework

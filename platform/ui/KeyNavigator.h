#pragma once
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

namespace kolva::ui {

// Which focused controls keep the Enter key instead of moving to the next
// control as Tab does.
enum EnterKeep : unsigned {
    KeepInDataGrid = 1u << 0,    // data grid (the selected column still moves)
    KeepInMemo = 1u << 1,        // multi-line text
    KeepInLibraryGrid = 1u << 2, // library-style grid
    KeepWithoutFocus = 1u << 3,  // no control has the focus
};

struct NavigationRules {
    unsigned enterKeeps = KeepInDataGrid | KeepInMemo | KeepInLibraryGrid;
    // A failure while moving the focus is ignored instead of reported.
    bool ignoreFocusFailure = false;

    // The single-form line: grids and memos keep Enter.
    static NavigationRules singleForm() { return {}; }
    // Filter dialogs: a data grid or no focused control keeps Enter.
    static NavigationRules filterDialog() { return {KeepInDataGrid | KeepWithoutFocus, true}; }
    // The second line's root form: only a data grid keeps Enter.
    static NavigationRules secondLine() { return {KeepInDataGrid, false}; }
};

// The key handling every form previews: Enter as Tab (with the rules'
// exceptions), the selected column of a data grid moving right on Enter and
// wrapping to the first, and menu-item shortcuts (Esc or Ctrl+F4 on "Sair")
// dispatched to their actions. One navigator per form; it watches the keys
// that reach any control of that form's window.
class KeyNavigator : public QObject {
    Q_OBJECT
public:
    KeyNavigator(QWidget *form, NavigationRules rules = NavigationRules::singleForm());
    ~KeyNavigator() override;

    NavigationRules rules() const { return m_rules; }
    void setRules(NavigationRules rules) { m_rules = rules; }

    // Dispatches the action's shortcut while the focus is inside `scope`
    // (the whole form when null) and the action is enabled and visible.
    void bindShortcut(QAction *action, QWidget *scope = nullptr);

    // Moves the focus to the next control in tab order after `from` (the
    // form's first control when null). Returns false when none can take it.
    static bool focusNext(QWidget *form, QWidget *from);

signals:
    // After Enter moved the focus (tests and screens may listen).
    void enterMovedFocus(QWidget *from, QWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QWidget *receiver, QKeyEvent *event);
    bool keepsEnter(QWidget *focused) const;

    struct Binding {
        QPointer<QAction> action;
        QPointer<QWidget> scope;
    };
    QPointer<QWidget> m_form;
    NavigationRules m_rules;
    std::vector<Binding> m_bindings;
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace kolva::ui

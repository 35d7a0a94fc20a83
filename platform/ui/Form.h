#pragma once
#include "platform/ui/Interaction.h"

#include <QDialog>

class QTabWidget;

class QAction;
class QMenu;
class QToolButton;

namespace kolva::ui {

class KeyNavigator;

// Base of the module's forms: a dialog window that can be shown modally
// through the interaction service and that runs its hooks inside the slot
// guard. Hooks follow the classic order: onShow, then onActivate; onClose
// is asked before the form closes and may keep it open.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Shows the form modally through the interaction service.
    Result showModal();
    // Ends the modal loop with the given result (hides a non-modal form).
    void setModalResult(Result result);
    Result modalResult() const { return resultFromCode(result()); }

    // The control that has (or last had) the focus inside the form.
    QWidget *activeControl() const;
    void setActiveControl(QWidget *control);
    // Takes the focus away from the active control so that it finishes its
    // input: a data-aware control writes its text into its field and its
    // exit handlers run.
    void clearActiveControl();

    KeyNavigator *keyNavigator() const { return m_navigator; }
    void setKeyNavigator(KeyNavigator *navigator);

protected:
    virtual void onShow() {}
    virtual void onActivate() {}
    // Return false to keep the form open.
    virtual bool onClose() { return true; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Enter and Esc do not reach QDialog's default-button handling: the
    // forms have no default button; the key navigator handles both keys.
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyNavigator *m_navigator = nullptr;
    bool m_activated = false;
};

// A flat tool-bar button with a caption (with "&" accelerator) and a hint.
QToolButton *makeSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                             const QString &hint = QString());
// A menu item with an object name, a caption and an optional shortcut.
QAction *makeMenuItem(QMenu *menu, const QString &name, const QString &caption,
                      const QKeySequence &shortcut = QKeySequence());
// An empty page added to a page control, with its object name and tab title.
QWidget *makeTabPage(QTabWidget *pages, const char *name, const char *title);

} // namespace kolva::ui

#pragma once
// Events of the screens' coded edits without a lookup binding: F3 clicks
// the edit's search button, and a plain (unbound) edit's exit handler.
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QToolButton>
#include <functional>

namespace kolva::purchasing {

class TeclaF3 : public QObject {
public:
    TeclaF3(QWidget *edit, QToolButton *botao) : QObject(edit), m_botao(botao) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F3)
            return false;
        if (m_botao->isEnabled())
            m_botao->click();
        return true;
    }

private:
    QToolButton *m_botao;
};

// Runs the handler (inside the slot guard) when the focus leaves the edit for
// another control of the application.
class AoSair : public QObject {
public:
    AoSair(QWidget *edit, std::function<void()> handler) : QObject(edit), m_handler(std::move(handler))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                ui::guard(m_handler);
        }
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace kolva::purchasing

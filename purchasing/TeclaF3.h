#pragma once
// F3 in an edit clicks its search button when the button is enabled (the
// screens' coded edits without a lookup binding).
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QToolButton>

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

} // namespace kolva::purchasing

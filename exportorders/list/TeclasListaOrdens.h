#pragma once
// The order list's own keys and its "Produtos" column: Enter on the initial
// date moves to the final date and on the final date to "Abertas" (ahead of
// the form's Enter-as-Tab, which would stop on the calendar buttons or the
// checked situation); a click on a "Produtos" cell, or F4 / Alt+Down on it,
// shows the order's products in a read-only memo pop-up.
#include <QFrame>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kolva::exportorders {

// A read-only memo that pops up under a cell; Esc or a click elsewhere closes it.
class MemoPopupSomenteLeitura : public QFrame {
    Q_OBJECT
public:
    MemoPopupSomenteLeitura(const QString &texto, QWidget *parent);
    QPlainTextEdit *memo = nullptr;
};

class TeclasListaOrdens : public QObject {
    Q_OBJECT
public:
    // `colunaProdutos` is the grid's model column of the products.
    TeclasListaOrdens(QDateEdit *inicial, QDateEdit *final, QRadioButton *abertas, QAbstractItemView *grade,
                      int colunaProdutos, QObject *parent);
    ~TeclasListaOrdens() override;

    // Shows the products of the grid row `linha` under its cell.
    void mostraProdutos(int linha);
    // The pop-up shown last (null once closed).
    MemoPopupSomenteLeitura *popup() const { return m_popup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool dentro(QObject *watched, QWidget *w);
    QDateEdit *m_inicial;
    QDateEdit *m_final;
    QRadioButton *m_abertas;
    QAbstractItemView *m_grade;
    int m_coluna;
    QPointer<MemoPopupSomenteLeitura> m_popup;
};

} // namespace kolva::exportorders

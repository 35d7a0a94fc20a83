/*
 * Answers the order list's Enter keys and shows a product cell in a pop-up memo. The filter sits
 * on the application, so it also sees keys meant for other widgets and lets them pass by returning
 * false. Clicks arrive through the grid's signal and the opening keys through the filter; both end
 * in mostraProdutos(), which closes the old pop-up before making the next. The date edits, radio
 * button and grid are borrowed, not owned.
 */
#include "exportorders/list/TeclasListaOrdens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kolva::exportorders {

MemoPopupSomenteLeitura::MemoPopupSomenteLeitura(const QString &texto, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("MemoPopupProdutos"));
    // Closing also deletes the pop-up, so it is held by a QPointer, which then turns null by
    // itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("MemoProdutos"));
    memo->setReadOnly(true);
    memo->setPlainText(texto);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    l->addWidget(memo);
}

TeclasListaOrdens::TeclasListaOrdens(QDateEdit *inicial, QDateEdit *final, QRadioButton *abertas,
                                     QAbstractItemView *grade, int colunaProdutos, QObject *parent)
    : QObject(parent), m_inicial(inicial), m_final(final), m_abertas(abertas), m_grade(grade), m_coluna(colunaProdutos)
{
    setObjectName(QStringLiteral("TeclasListaOrdens"));
    // Installed after the form's key navigator, so it sees the keys first.
    qApp->installEventFilter(this);
    connect(grade, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && i.column() == m_coluna)
            mostraProdutos(i.row());
    });
}

TeclasListaOrdens::~TeclasListaOrdens()
{
    qApp->removeEventFilter(this);
    if (m_popup)
        m_popup->close();
}

bool TeclasListaOrdens::dentro(QObject *watched, QWidget *w)
{
    // The application filter also gets objects that are not widgets, such as the window; the cast
    // gives null for them. isAncestorOf() does not count the widget itself, hence the separate
    // comparison.
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && (widget == w || w->isAncestorOf(widget));
}

void TeclasListaOrdens::mostraProdutos(int linha)
{
    const QModelIndex celula = m_grade->model()->index(linha, m_coluna);
    if (!celula.isValid())
        return;
    if (m_popup)
        m_popup->close();
    m_popup = new MemoPopupSomenteLeitura(celula.data(Qt::DisplayRole).toString(), m_grade);
    const QRect r = m_grade->visualRect(celula);
    QPoint canto = m_grade->viewport()->mapToGlobal(r.bottomLeft());
    // At least 320 pixels wide. With the screen's right edge at 1919, a cell starting at 1700 gets
    // its pop-up at 1919 - 320 = 1599.
    const int largura = std::max(r.width(), 320);
    // Kept on the screen when the column is at its right edge.
    if (const QScreen *tela = m_grade->screen())
        canto.setX(std::min(canto.x(), tela->availableGeometry().right() - largura));
    m_popup->setGeometry(QRect(canto, QSize(largura, 140)));
    m_popup->show();
    m_popup->memo->setFocus();
}

bool TeclasListaOrdens::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, so that one is masked out before asking for no
    // modifiers.
    const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                       && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && dentro(watched, m_inicial)) {
        m_final->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && dentro(watched, m_final)) {
        if (m_abertas->isEnabled() && m_abertas->isVisible() && (m_abertas->focusPolicy() & Qt::TabFocus))
            m_abertas->setFocus(Qt::TabFocusReason);
        // The key is consumed even when "Abertas" cannot take the focus; the focus then stays on
        // the final date.
        return true;
    }
    const bool abre = (tecla->key() == Qt::Key_F4 && tecla->modifiers() == Qt::NoModifier)
                      || (tecla->key() == Qt::Key_Down && tecla->modifiers() == Qt::AltModifier);
    if (abre && watched == m_grade && m_grade->currentIndex().column() == m_coluna) {
        mostraProdutos(m_grade->currentIndex().row());
        return true;
    }
    return false;
}

} // namespace kolva::exportorders

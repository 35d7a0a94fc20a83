/*
 * Turns a line edit into a year field in which keys, wheel and arrow actions share one stepping
 * routine. A step replaces the text and announces it as typed input, while the field itself is
 * written separately, after the text passes the four-digit and range checks. Values read back from
 * the field are formatted as whole years.
 */
#include "platform/ui/DbYearEdit.h"

#include "platform/rtl/Parse.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kolva::ui {

DbYearEdit::DbYearEdit(QWidget *parent) : DbLineEdit(parent)
{
    setMaxLength(4);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setPlaceholderText(QStringLiteral("aaaa"));
    setToolTip(QStringLiteral("Ano com quatro dígitos (setas para cima e para baixo mudam o ano)"));
    // Trailing actions line up from the right: the later one goes left.
    m_down = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_down->setToolTip(QStringLiteral("Ano anterior"));
    m_up = addAction(style()->standardIcon(QStyle::SP_ArrowUp), QLineEdit::TrailingPosition);
    m_up->setToolTip(QStringLiteral("Próximo ano"));
    connect(m_up, &QAction::triggered, this, [this] { stepBy(1); });
    connect(m_down, &QAction::triggered, this, [this] { stepBy(-1); });
}

void DbYearEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // std::clamp in stepBy needs ordered bounds, so a maximum below the minimum is raised to it:
    // (2000, 1990) becomes 2000 to 2000.
    m_maximum = std::max(minimum, maximum);
}

QString DbYearEdit::displayText() const
{
    FieldLink *link = fieldLink();
    if (!link || link->isNull())
        return QString();
    bool ok = false;
    const double year = link->value().toDouble(&ok);
    // A stored value that is no number is shown as it is, never as 0.
    return ok ? QString::number(qint64(std::llround(year))) : link->text();
}

void DbYearEdit::stepBy(int steps)
{
    if (isReadOnly() || !isEnabled())
        return;
    bool ok = false;
    const int typed = text().trimmed().toInt(&ok);
    // Without a usable year, subtracting the step here cancels the addition below, so the first
    // step in either direction lands on the current year, clamped to the range.
    const int from = ok && typed >= m_minimum && typed <= m_maximum ? typed : QDate::currentDate().year() - steps;
    const QString year = QString::number(std::clamp(from + steps, m_minimum, m_maximum));
    // At a limit the clamped year equals the text, so stepping up from 2100 with the default range
    // starts no edit.
    if (year == text())
        return;
    setText(year);
    // A change of the person's: starts the edit of the record (or is undone
    // when the record cannot change), as a keystroke does.
    emit textEdited(year);
}

void DbYearEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    DbLineEdit::keyPressEvent(event);
}

void DbYearEdit::wheelEvent(QWheelEvent *event)
{
    // Without focus the wheel goes to the base class, so scrolling past the edit leaves the year
    // alone.
    if (!hasFocus() || event->angleDelta().y() == 0) {
        DbLineEdit::wheelEvent(event);
        return;
    }
    stepBy(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
}

void DbYearEdit::writeToField(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        fieldLink()->setValue(QVariant());
        return;
    }
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // toInt gives 0 for text that is no number; the pattern below rejects that, and also short or
    // signed forms such as "99" or "+200".
    const int year = t.toInt();
    if (!fourDigits.match(t).hasMatch() || year < m_minimum || year > m_maximum)
        throw rtl::ConvertError(QStringLiteral("'%1' não é um ano válido: informe o ano com quatro dígitos, entre %2 e %3.")
                                    .arg(t)
                                    .arg(m_minimum)
                                    .arg(m_maximum));
    fieldLink()->setValue(year);
}

} // namespace kolva::ui

/*
 * Reads the text of a control found by its object name among all descendants of a form, trying one
 * control class after another.
 */
#include "platform/ui/ComponentText.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kolva::ui {

namespace {

std::optional<QString> textOf(const QObject *component)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(component))
        return combo->currentText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(component))
        return edit->text();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(component))
        return spin->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(component))
        return memo->toPlainText();
    if (const auto *memo = qobject_cast<const QTextEdit *>(component))
        return memo->toPlainText();
    return std::nullopt;
}

} // namespace

std::optional<QString> componentText(const QObject *form, const QString &name)
{
    // An empty name would otherwise match the first child that has no object name.
    if (!form || name.isEmpty())
        return std::nullopt;
    const QList<QObject *> children = form->findChildren<QObject *>();
    // The first match decides: if it is a control of another kind, the result is nullopt even when
    // a later child has the same name.
    for (const QObject *child : children)
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return textOf(child);
    return std::nullopt;
}

} // namespace kolva::ui

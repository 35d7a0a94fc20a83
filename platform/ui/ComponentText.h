#pragma once
#include <QString>
#include <optional>

class QObject;

namespace kolva::ui {

// The text of the component of a form with the given name (names compare
// without regard to letter case, as the form designer's names do): a line
// edit's or spin box's text, a combo box's current text, a memo's plain text.
// nullopt when the form has no component of that name or it holds no text.
std::optional<QString> componentText(const QObject *form, const QString &name);

} // namespace kolva::ui

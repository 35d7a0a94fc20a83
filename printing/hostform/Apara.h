#pragma once
#include <QString>

namespace kolva::printing {

// The text without its leading and trailing blanks and control characters
// (every character up to U+0020, as the classic Trim does).
QString Apara(const QString &texto);

} // namespace kolva::printing

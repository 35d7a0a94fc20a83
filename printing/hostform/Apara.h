#pragma once
#include <QString>

namespace kolva::printing {

// The text without its leading and trailing blanks and control characters
// (every character up to U+0020, as the classic Trim does).
QString Apara(const QString &texto);

// Every CR or LF among the first N characters of Texto becomes a blank, N
// being the length of Texto trimmed as Apara does; the length never changes.
// Both host print forms' SubstituiQuebraLinha.
QString SubstituiQuebraLinhaTexto(const QString &Texto);

} // namespace kolva::printing

#pragma once
// A piece of an input shown in a message. What a file or a command line
// holds reaches the terminal and the message boxes only as plain text: line
// breaks, tabs and other control characters (an ESC sequence would act on
// the terminal) are written as escapes ("\n", "\t", "\x1B"), a byte that is
// not UTF-8 as "\xNN", and a long value is cut to its first characters,
// followed by "…".
#include <QByteArrayView>
#include <QString>

namespace kolva::rtl {

// The characters of a value a message quotes, by default.
inline constexpr qsizetype kQuotedChars = 40;

// From the bytes of an input, read as UTF-8.
QString visibleText(QByteArrayView utf8, qsizetype maxChars = kQuotedChars);

// From a text already decoded (a command-line argument, a JSON key).
QString visibleText(const QString &text, qsizetype maxChars = kQuotedChars);

} // namespace kolva::rtl

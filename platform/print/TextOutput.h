#pragma once
#include "platform/print/PrintDocument.h"
#include <QStringList>

namespace kolva::print {

// The capture as text for golden files: a header with the page settings and
// then one recorded cell a line, in call order:
//   page line column flags "text" [colour=0x...] [refused="message"]
// Quotes, backslashes and control characters in the text are escaped
// (\" \\ \xHH); other characters are written as they are (UTF-8).
QString captureText(const PrintDocument &doc);

// The report as a character grid for people: one string per page, every
// character one column wide whatever its pitch, overprints resolved
// last-wins, trailing blanks cut. A page has at least the page length in
// lines, more when a cell lies below it.
QStringList renderGrid(const PrintDocument &doc);
// renderGrid joined with a form feed between pages.
QString gridText(const PrintDocument &doc);

} // namespace kolva::print

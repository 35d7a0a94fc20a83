#pragma once
#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

namespace kolva::rtl {

// Formats a number with a classic FormatFloat pattern:
//   0      a digit, always shown
//   #      a digit, shown only when significant
//   .      the decimal point (the first one counts; the settings' separator is shown)
//   ,      anywhere in the pattern: group the integer digits by thousands
//   "x" 'x' literal text; every other character is literal too
// Up to three sections separated by ';' format positive, negative and zero
// values. A negative value with no (or an empty) negative section gets a
// leading '-'; a value that rounds to zero uses the zero section when there is
// one and never shows a sign. An empty section for positive values (";;Zero")
// formats the values it would take in the general format. Rounding is half away from zero on the decimal
// value: a double is first taken to 15 significant digits, so 1.005 gives
// "1,01" with "0.00". An empty pattern gives the general format (up to 15
// significant digits, no grouping).
QString FormatFloat(const QString &pattern, double value,
                    const FormatSettings &settings = FormatSettings::ptBR());
// The same for money; the four decimals of Currency are exact.
QString FormatFloat(const QString &pattern, Currency value,
                    const FormatSettings &settings = FormatSettings::ptBR());

} // namespace kolva::rtl

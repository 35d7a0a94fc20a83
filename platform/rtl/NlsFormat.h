#pragma once
// The enterprise database's TO_CHAR masks, for the texts and comparisons the
// screens build: numbers ("FM999G999G990D00", "9G999G990D99") with the
// session's decimal and group characters, dates ("DD/MM/RRRR", "HH24:MI").
//
//   toCharNumber(1234.5, "FM999G999G990D00")         -> "1.234,50"
//   toCharNumber(-0.5, "9G999G990D99")               -> "        -0,50"
//   toCharDate(QDateTime(d, t), "DD/MM/RRRR HH24:MI") -> "01/05/2024 08:30"
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kolva::rtl {

// nlsNumericCharacters: the decimal character then the group character (the
// session's NLS_NUMERIC_CHARACTERS, ",." in Brazil). Mask elements: 9 (a
// digit, blank when a leading zero), 0 (a digit, leading zeros shown from
// there), G and ',' (group), D and '.' (decimal), FM (no padding blanks and
// no trailing zeros in 9 places). Without FM the text is as wide as the mask
// plus one place for the sign. Rounded half away from zero on the decimal
// value. A number too wide for the mask gives '#' in every place.
QString toCharNumber(double value, const QString &mask,
                     const QString &nlsNumericCharacters = QStringLiteral(",."));
// DD, MM, YYYY, RRRR, YY, RR, HH24, HH/HH12, MI, SS, AM/PM (case does not
// matter); other characters and "quoted text" are written as they are.
QString toCharDate(const QDateTime &value, const QString &mask);
// TO_CHAR of a value: numbers and dates by their mask, null stays null.
QVariant toChar(const QVariant &value, const QString &mask,
                const QString &nlsNumericCharacters = QStringLiteral(",."));

} // namespace kolva::rtl

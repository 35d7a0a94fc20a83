#pragma once
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>
#include <QString>

namespace kolva::rtl {

// Formats a date-time with a classic FormatDateTime pattern (letters in any case).
// A letter token takes the whole run of its letter; the count picks the form:
//   d dd          day without / with leading zero
//   ddd dddd      short / long day name
//   ddddd dddddd  the short / long date format (more d's: the long one)
//   m mm          month without / with leading zero (minutes when the previous
//                 letter token was h or hh, whatever the count)
//   mmm mmmm      short / long month name (more m's: the long one)
//   yy yyyy       two / four digit year (three or more y's: four digits)
//   h hh n nn s ss  hours, minutes, seconds without / with leading zero (at most two digits)
//   z zz zzz      milliseconds padded to one, two or three digits
//   t tt          the short / long time format (more t's: the long one)
//   c             the short date, then a blank and the long time unless hours,
//                 minutes and seconds are all zero
//   / :           the settings' date and time separators
//   "x" 'x'       literal text; any other character is literal
// An invalid value is formatted as day zero of the classic calendar,
// 30/12/1899 00:00:00, which is what an unset date held there.
QString FormatDateTime(const QString &pattern, const QDateTime &value,
                       const FormatSettings &settings = FormatSettings::ptBR());
QString FormatDateTime(const QString &pattern, const QDate &value,
                       const FormatSettings &settings = FormatSettings::ptBR());

// The settings' short date, long time, and both ("c").
QString DateToStr(const QDate &value, const FormatSettings &settings = FormatSettings::ptBR());
QString TimeToStr(const QTime &value, const FormatSettings &settings = FormatSettings::ptBR());
QString DateTimeToStr(const QDateTime &value, const FormatSettings &settings = FormatSettings::ptBR());

} // namespace kolva::rtl

#pragma once
#include <QDateTime>
#include <cstdint>

namespace kolva::rtl {

// Date-times are wall-clock values: day arithmetic works on the calendar date
// and the time of day, so a daylight-saving change never shifts a result.
// Fractions of a day are carried to the nearest millisecond.

constexpr int64_t MSecsPerDay = 86400000;
// Tolerance between the workstation's clock and the server's (3 hours).
constexpr double ClockToleranceDays = 0.125;
// Added to a final date so a filter takes the whole last day in.
constexpr double WholeLastDayFraction = 0.99999;

// `value` moved by a number of days, fractions allowed (negative goes back).
QDateTime addDays(const QDateTime &value, double days);
// a - b in days, with the fraction.
double daysBetween(const QDateTime &a, const QDateTime &b);
// True when a and b are at most `toleranceDays` apart; exactly the tolerance passes.
bool withinDays(const QDateTime &a, const QDateTime &b, double toleranceDays);
// The date plus 0.99999 day (23:59:59.136), the end of a date filter.
QDateTime wholeDayEnd(const QDate &date);

// The classic day count: days since 30/12/1899 with the time as the
// fraction. Before that day the integer part counts back while the fraction
// still counts forward (-1.25 is 29/12/1899 06:00). An invalid QDateTime
// gives 0, and 0 gives 30/12/1899 00:00; a count outside the years 1 to
// 9999 gives an invalid QDateTime.
double toDelphiDateTime(const QDateTime &value);
double toDelphiDateTime(const QDate &value);
QDateTime fromDelphiDateTime(double value);

} // namespace kolva::rtl

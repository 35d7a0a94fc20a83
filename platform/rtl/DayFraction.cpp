#include "platform/rtl/DayFraction.h"

#include <cmath>
#include <cstdlib>

namespace kolva::rtl {
namespace {

const QDate kDayZero(1899, 12, 30);

// Milliseconds since the start of day zero, on the wall clock.
int64_t wallMSecs(const QDateTime &value)
{
    return kDayZero.daysTo(value.date()) * MSecsPerDay + value.time().msecsSinceStartOfDay();
}

int64_t toMSecs(double days)
{
    return std::llround(days * double(MSecsPerDay));
}

// Floor division for a possibly negative millisecond count.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

QDateTime addDays(const QDateTime &value, double days)
{
    if (!value.isValid()) return value;
    const int64_t total = wallMSecs(value) + toMSecs(days);
    const int64_t day = floorDiv(total, MSecsPerDay);
    const int64_t msecs = total - day * MSecsPerDay;
    QDateTime result = value;
    result.setDate(kDayZero.addDays(day));
    result.setTime(QTime::fromMSecsSinceStartOfDay(int(msecs)));
    return result;
}

double daysBetween(const QDateTime &a, const QDateTime &b)
{
    return double(wallMSecs(a) - wallMSecs(b)) / double(MSecsPerDay);
}

bool withinDays(const QDateTime &a, const QDateTime &b, double toleranceDays)
{
    return std::llabs(wallMSecs(a) - wallMSecs(b)) <= toMSecs(toleranceDays);
}

QDateTime wholeDayEnd(const QDate &date)
{
    return addDays(QDateTime(date, QTime(0, 0)), WholeLastDayFraction);
}

double toDelphiDateTime(const QDateTime &value)
{
    if (!value.isValid()) return 0.0;
    const double days = double(kDayZero.daysTo(value.date()));
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

double toDelphiDateTime(const QDate &value)
{
    return value.isValid() ? double(kDayZero.daysTo(value)) : 0.0;
}

QDateTime fromDelphiDateTime(double value)
{
    // Outside 01/01/0001 .. 31/12/9999 there is no date to give.
    if (!std::isfinite(value) || value <= -693594.0 || value >= 2958466.0) return QDateTime();
    const double whole = std::trunc(value);
    int64_t day = int64_t(whole);
    int64_t msecs = std::llround(std::fabs(value - whole) * double(MSecsPerDay));
    // A fraction that rounds up to a whole day carries away from day zero:
    // below it the integer part counts backwards.
    if (msecs >= MSecsPerDay) { msecs -= MSecsPerDay; day += value < 0 ? -1 : 1; }
    return QDateTime(kDayZero.addDays(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

} // namespace kolva::rtl

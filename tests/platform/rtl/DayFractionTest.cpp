/*
 * Checks date arithmetic in fractions of a day, where 0.125 is three hours. It covers adding days,
 * signed differences, a tolerance between two clocks, the end of a day, and conversion to and from
 * the Delphi day count, whose day zero is 30/12/1899. Results are exact to the millisecond.
 */
#include "platform/rtl/DayFraction.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace kolva::rtl;

namespace {

// Builds a local time; the parts left out default to midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST(DayFraction, AddDaysMovesByFractions)
{
    // 0.99999 of a day is 86399136 ms, hence 23:59:59.136. Going back 366 days from 1/1/2024
    // crosses the 365 days of 2023 and one more.
    const struct { QDateTime from; double days; QDateTime to; } cases[] = {
        {at(2024, 3, 5, 12), 0.125, at(2024, 3, 5, 15)},
        {at(2024, 3, 5, 12), -0.125, at(2024, 3, 5, 9)},
        {at(2024, 3, 5, 12), -0.5, at(2024, 3, 5, 0)},
        {at(2024, 3, 5, 12), 1.5, at(2024, 3, 7, 0)},
        {at(2024, 2, 28, 23), 0.125, at(2024, 2, 29, 2)},
        {at(2024, 1, 1, 1), -0.125, at(2023, 12, 31, 22)},
        {at(2024, 1, 1), -366, at(2022, 12, 31)},
        {at(2024, 3, 5), 0.99999, at(2024, 3, 5, 23, 59, 59, 136)},
        {at(2024, 3, 5, 10), 0, at(2024, 3, 5, 10)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(addDays(c.from, c.days), c.to) << c.from.toString(Qt::ISODateWithMs).toStdString()
                                                  << " + " << c.days;
}

TEST(DayFraction, AddDaysKeepsTheTimeSpecAndInvalid)
{
    const QDateTime utc(QDate(2024, 3, 5), QTime(23, 0), Qt::UTC);
    const QDateTime r = addDays(utc, 0.125);
    EXPECT_EQ(r.timeSpec(), Qt::UTC);
    EXPECT_EQ(r, QDateTime(QDate(2024, 3, 6), QTime(2, 0), Qt::UTC));
    // An invalid time stays invalid and does not turn into a date.
    EXPECT_FALSE(addDays(QDateTime(), 1).isValid());
}

TEST(DayFraction, DaysBetweenHasTheSignOfAMinusB)
{
    EXPECT_DOUBLE_EQ(daysBetween(at(2024, 3, 6, 18), at(2024, 3, 5, 12)), 1.25);
    EXPECT_DOUBLE_EQ(daysBetween(at(2024, 3, 5, 12), at(2024, 3, 6, 18)), -1.25);
    // February 2024 has 29 days.
    EXPECT_DOUBLE_EQ(daysBetween(at(2024, 3, 1), at(2024, 2, 1)), 29.0);
    EXPECT_DOUBLE_EQ(daysBetween(at(2024, 3, 1, 3), at(2024, 3, 1)), 0.125);
}

TEST(DayFraction, ClockToleranceIncludesTheLimit)
{
    const QDateTime local = at(2024, 3, 5, 12);
    const struct { QDateTime server; bool within; } cases[] = {
        {at(2024, 3, 5, 12), true},
        {at(2024, 3, 5, 15), true},                 // exactly 0.125 day later
        {at(2024, 3, 5, 9), true},                  // exactly 0.125 day earlier
        {at(2024, 3, 5, 15, 0, 0, 1), false},
        {at(2024, 3, 5, 8, 59, 59, 999), false},
        {at(2024, 3, 6, 12), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(withinDays(c.server, local, ClockToleranceDays), c.within)
            << c.server.toString(Qt::ISODateWithMs).toStdString();
        // Swapping the two times must give the same answer, since the tolerance ignores which
        // clock is ahead.
        EXPECT_EQ(withinDays(local, c.server, ClockToleranceDays), c.within);
    }
}

TEST(DayFraction, WholeDayEndTakesInTheLastDay)
{
    const QDateTime end = wholeDayEnd(QDate(2024, 3, 5));
    // The same 0.99999 of a day as in the addDays() table: after the last whole second, yet before
    // the next midnight.
    EXPECT_EQ(end, at(2024, 3, 5, 23, 59, 59, 136));
    EXPECT_LT(at(2024, 3, 5, 23, 59, 59), end);
    EXPECT_LT(end, at(2024, 3, 6));
}

TEST(DayFraction, DelphiDayCountBothWays)
{
    // For negative counts the whole part goes back in days, but the fraction still runs forward
    // from midnight. So -1.25 is one day back, 29/12/1899, plus a quarter of a day: 06:00.
    const struct { double count; QDateTime value; } cases[] = {
        {0, at(1899, 12, 30)},
        {1, at(1899, 12, 31)},
        {2, at(1900, 1, 1)},
        {36526, at(2000, 1, 1)},
        {45356.5, at(2024, 3, 5, 12)},
        {45356.75, at(2024, 3, 5, 18)},
        {-1.25, at(1899, 12, 29, 6)},
        {-2, at(1899, 12, 28)},
        {2958465, at(9999, 12, 31)},
        {-693593, at(1, 1, 1)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fromDelphiDateTime(c.count), c.value) << c.count;
        EXPECT_DOUBLE_EQ(toDelphiDateTime(c.value), c.count) << c.count;
    }
    EXPECT_DOUBLE_EQ(toDelphiDateTime(QDate(2024, 3, 5)), 45356);
}

TEST(DayFraction, DelphiDayCountEdges)
{
    // Invalid input gives 0.0, the same count as 30/12/1899, so a caller who must tell them apart
    // has to test validity first.
    EXPECT_EQ(toDelphiDateTime(QDateTime()), 0.0);
    EXPECT_EQ(toDelphiDateTime(QDate()), 0.0);
    // A fraction a hair below the next day is rounded to the millisecond.
    EXPECT_EQ(fromDelphiDateTime(45356.9999999999), at(2024, 3, 6));
    EXPECT_EQ(fromDelphiDateTime(45356 + 1.0 / 86400000.0), at(2024, 3, 5, 0, 0, 0, 1));
    // Below day zero the count runs backwards, so the rounded-up fraction
    // carries one day further back: a hair above -2 is -2, above -1 is -1.
    EXPECT_EQ(fromDelphiDateTime(-1.9999999999), at(1899, 12, 28));
    EXPECT_EQ(fromDelphiDateTime(-0.9999999999), at(1899, 12, 29));
    // The whole part is zero here, so the day stays 30/12 and the fraction rounds to noon.
    EXPECT_EQ(fromDelphiDateTime(-0.4999999999), at(1899, 12, 30, 12));
    // Counts past 2958465, the last day of 9999, give an invalid time, as do huge negative counts
    // and NaN.
    EXPECT_FALSE(fromDelphiDateTime(3e6).isValid());
    EXPECT_FALSE(fromDelphiDateTime(-1e300).isValid());
    EXPECT_FALSE(fromDelphiDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
}

} // namespace

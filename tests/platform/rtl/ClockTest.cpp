/*
 * Pins the static clock to one moment, reads it as time and date, then releases it.
 */
#include "platform/rtl/Clock.h"

#include <gtest/gtest.h>

using kolva::rtl::Clock;

TEST(Clock, FixedNowIsReturnedUntilReset)
{
    const QDateTime fixed(QDate(2024, 1, 15), QTime(10, 30));
    Clock::setNow(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), QDate(2024, 1, 15));
    Clock::reset();
    EXPECT_NE(Clock::now(), fixed);
}

/*
 * Checks a money type that holds a 64-bit count of ten-thousandths. Values come in from doubles,
 * decimal text and integers, and go out as raw counts, cents or text with four decimals. Ties
 * round away from zero, and input that does not fit raises an exception and does not wrap.
 */
#include "platform/rtl/Currency.h"

#include <gtest/gtest.h>
#include <stdexcept>

using kolva::rtl::Currency;

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case { double in; int64_t raw; };
    // 1.00005 is 10000.5 units, a tie that goes to 10001, although the nearest double may lie
    // below it. -0.00004 is -0.4 units and becomes 0.
    const Case cases[] = {
        {1.005, 10050}, {1.00005, 10001}, {-1.00005, -10001},
        {0.0, 0}, {123456.7891, 1234567891}, {-0.00004, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, CentsAndRoundingAreHalfAwayFromZero)
{
    EXPECT_EQ(Currency::fromDecimalString("2.345").cents(), 235);
    EXPECT_EQ(Currency::fromDecimalString("-2.345").cents(), -235);
    EXPECT_EQ(Currency::fromDecimalString("2.344").cents(), 234);
    EXPECT_EQ(Currency::fromDecimalString("0.005").cents(), 1);
    EXPECT_EQ(Currency::fromDecimalString("-0.005").cents(), -1);
    // Rounds once, from the full value: 0.49 cents is 0. Going through 0.005 first would wrongly
    // give 1.
    EXPECT_EQ(Currency::fromDecimalString("0.0049").cents(), 0);
    EXPECT_EQ(Currency::fromDecimalString("-0.0049").cents(), 0);
    EXPECT_EQ(Currency::fromDecimalString("-1.9951").cents(), -200);
    EXPECT_EQ(Currency::fromDecimalString("1.25").rounded(1).toDecimalString(), "1.3000");
    EXPECT_EQ(Currency::fromDecimalString("-1.25").rounded(1).toDecimalString(), "-1.3000");
}

TEST(Currency, ArithmeticKeepsFourDecimals)
{
    const Currency a = Currency::fromDecimalString("10.50");
    const Currency b = Currency::fromDecimalString("3");
    EXPECT_EQ((a + b).toDecimalString(), "13.5000");
    EXPECT_EQ((a - b).toDecimalString(), "7.5000");
    EXPECT_EQ((a * b).toDecimalString(), "31.5000");
    EXPECT_EQ((a / b).toDecimalString(), "3.5000");
    EXPECT_EQ((Currency::fromInt(1) / b).toDecimalString(), "0.3333");
    // A default Currency is zero, so this is a division by zero.
    EXPECT_THROW(a / Currency(), std::domain_error);
    EXPECT_LT(b, a);
}

TEST(Currency, BadTextIsRefused)
{
    // The decimal separator is a point; a comma, an exponent or a lone sign is refused.
    for (const char *bad : {"", "-", "1,5", "abc", "1.2.3", "1e5"})
        EXPECT_THROW(Currency::fromDecimalString(bad), std::invalid_argument) << bad;
}

TEST(Currency, TheWholeSixtyFourBitRangeIsRead)
{
    // Fifteen integer digits fit: the limits are +-922337203685477.5807/.5808.
    const struct { const char *text; int64_t raw; } cases[] = {
        {"100000000000000", 1000000000000000000},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.58074", INT64_MAX}, // the fifth decimal rounds down
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::fromDecimalString(c.text).raw(), c.raw) << c.text;
    EXPECT_EQ(Currency::fromDouble(5e14).toDecimalString(), "500000000000000.0000");
    // The third text is in range until its fifth decimal rounds it up to .5808, one unit past the
    // maximum.
    for (const char *over : {"922337203685477.5808", "-922337203685477.5809", "922337203685477.58075",
                             "1000000000000000", "99999999999999999999"})
        EXPECT_THROW(Currency::fromDecimalString(over), std::out_of_range) << over;
    EXPECT_THROW(Currency::fromDouble(1e15), std::out_of_range);
}

TEST(Currency, FromIntRefusesWhatDoesNotFit)
{
    EXPECT_EQ(Currency::fromInt(922337203685477).raw(), 9223372036854770000);
    EXPECT_EQ(Currency::fromInt(-922337203685477).raw(), -9223372036854770000);
    // One more than the largest whole amount: times 10000 it is 9223372036854780000, above
    // INT64_MAX, which ends in 775807.
    EXPECT_THROW(Currency::fromInt(922337203685478), std::out_of_range);
    EXPECT_THROW(Currency::fromInt(INT64_MIN), std::out_of_range);
}

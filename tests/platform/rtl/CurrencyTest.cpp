#include "platform/rtl/Currency.h"

#include <gtest/gtest.h>
#include <stdexcept>

using kolva::rtl::Currency;

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case { double in; int64_t raw; };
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
    EXPECT_THROW(a / Currency(), std::domain_error);
    EXPECT_LT(b, a);
}

TEST(Currency, BadTextIsRefused)
{
    for (const char *bad : {"", "-", "1,5", "abc", "1.2.3", "1e5"})
        EXPECT_THROW(Currency::fromDecimalString(bad), std::invalid_argument) << bad;
}

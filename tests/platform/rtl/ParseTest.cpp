/*
 * Reads floating-point numbers, dates and date-times from text. Each kind has a form that returns
 * the value or throws ConvertError, and a Try form that reports success and fills an argument;
 * every rejected text goes through both. The fixture sets the clock to 15 June 2024 before each
 * test and resets it afterwards, because short dates are completed from the current year.
 */
#include "platform/rtl/Clock.h"
#include "platform/rtl/Parse.h"

#include <gtest/gtest.h>

using namespace kolva::rtl;

namespace {

// Two-digit years and missing years depend on "today".
class ParseTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setNow(QDateTime(QDate(2024, 6, 15), QTime(9, 0))); }
    // The set time is shared by the whole process; left in place, it would reach tests that run
    // later. This also runs after a fatal assertion.
    void TearDown() override { Clock::reset(); }
};

TEST_F(ParseTest, StrToFloatAcceptsDecimalCommaSignAndExponent)
{
    // Blanks around the number are ignored, and digits may be absent on one side of the comma, as
    // in ",5" and "7,".
    const struct { const char *text; double value; } cases[] = {
        {"1,5", 1.5}, {" -2,25 ", -2.25}, {"+3", 3}, {"0", 0}, {"1,5E3", 1500},
        {"1e-2", 0.01}, {",5", 0.5}, {"7,", 7}, {"1234567,891", 1234567.891},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
        // No case expects -99, so a call that reported success without storing a value would fail
        // below.
        double v = -99;
        EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(c.text), v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST_F(ParseTest, StrToFloatRejectsBadText)
{
    // The dot is refused even between thousands, so grouped text such as "1.234,50" from
    // FormatFloat cannot be read back. "1e400" is well formed but exceeds the range of a double,
    // and the full-width digit shows that being a Unicode digit is not enough.
    const char *bad[] = {"abc", "", "  ", "1.234,5", "1.5", "1,2,3", "1 2", "e5", "-", "1e",
                         "1,5x", "--1", "1e400", "\xEF\xBC\x91" /* full-width one */};
    for (const char *text : bad) {
        const QString t = QString::fromUtf8(text);
        double v = 42;
        EXPECT_FALSE(TryStrToFloat(t, v)) << text;
        // A failed Try call must not touch its argument, which lets callers set a fallback value
        // beforehand.
        EXPECT_EQ(v, 42) << "value left alone for " << text;
        EXPECT_THROW(StrToFloat(t), ConvertError) << text;
    }
}

TEST_F(ParseTest, StrToFloatMessageQuotesTheText)
{
    try {
        StrToFloat("abc");
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'abc' não é um valor de ponto flutuante válido"));
    }
}

TEST_F(ParseTest, StrToFloatUsesTheSettings)
{
    FormatSettings us = FormatSettings::ptBR();
    us.decimalSeparator = u'.';
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", us), 1.5);
    // The comma stops being accepted once the settings name the dot; the two are not
    // interchangeable.
    EXPECT_THROW(StrToFloat("1,5", us), ConvertError);
}

TEST_F(ParseTest, StrToDateReadsDayMonthYear)
{
    // The two-digit window runs from 1974 to 2073. Year 73 would be 1973, just before its start,
    // so it moves on a century to 2073.
    const struct { const char *text; QDate date; } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 31/12/1999 ", QDate(1999, 12, 31)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"01/01/24", QDate(2024, 1, 1)},
        {"01/01/74", QDate(1974, 1, 1)},  // window starts at 1974 (2024 - 50)
        {"01/01/73", QDate(2073, 1, 1)},
        {"01/01/00", QDate(2000, 1, 1)},
        {"05/03", QDate(2024, 3, 5)},     // current year
        {"1/1/0024", QDate(24, 1, 1)},    // four digits are taken as given
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text)), c.date) << c.text;
        QDate d;
        EXPECT_TRUE(TryStrToDate(QString::fromUtf8(c.text), d)) << c.text;
        EXPECT_EQ(d, c.date) << c.text;
    }
}

TEST_F(ParseTest, StrToDateRejectsBadText)
{
    // The calendar is checked as well as the shape: 2023 has no 29 February. A time after the date
    // is refused here, though StrToDateTime takes one.
    const char *bad[] = {"32/01/2024", "29/02/2023", "00/01/2024", "01/13/2024", "01/01/0000",
                         "abc", "", "01-01-2024", "1/1/2024 10:00", "01/01/2024/1", "5",
                         "01//2024", "01/01/20245"};
    for (const char *text : bad) {
        QDate d(2000, 1, 1);
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(text), d)) << text;
        EXPECT_EQ(d, QDate(2000, 1, 1)) << text;
        EXPECT_THROW(StrToDate(QString::fromUtf8(text)), ConvertError) << text;
    }
    try {
        StrToDate("32/01/2024");
        FAIL() << "no exception";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'32/01/2024' não é uma data válida"));
    }
}

TEST_F(ParseTest, StrToDateTimeReadsAnOptionalTime)
{
    // Digits after the seconds form a decimal fraction, not a count of milliseconds: ",25" is 250
    // ms. Without a time the result is midnight.
    const struct { const char *text; QDateTime value; } cases[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/2024  ", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/2024 14:30", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {"05/03/2024 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"05/03/2024 14:30:15,25", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250))},
        {"05/03/2024   7:05:09 ", QDateTime(QDate(2024, 3, 5), QTime(7, 5, 9))},
        {"05/03/24 23:59:59", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToDateTime(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(ParseTest, StrToDateTimeRejectsBadText)
{
    // A time needs at least hours and minutes, and a blank must part it from the date. A valid
    // time does not rescue an impossible date such as 31 February.
    const char *bad[] = {"05/03/2024 25:00", "05/03/2024 14", "05/03/2024 14:60",
                         "05/03/202414:00", "05/03/2024 14:30:61", "x", "31/02/2024 10:00",
                         "05/03/2024 14:30 x"};
    for (const char *text : bad) {
        QDateTime v;
        // Just the result is checked; unlike the tests for numbers and dates, nothing is asserted
        // about the argument after a failure.
        EXPECT_FALSE(TryStrToDateTime(QString::fromUtf8(text), v)) << text;
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(text)), ConvertError) << text;
    }
    try {
        StrToDateTime("x");
        FAIL() << "no exception";
    } catch (const ConvertError &e) {
        // The wording differs from StrToDate's message, so the text tells which conversion failed.
        EXPECT_EQ(e.message(), QStringLiteral("'x' não é uma data e hora válida"));
    }
}

} // namespace

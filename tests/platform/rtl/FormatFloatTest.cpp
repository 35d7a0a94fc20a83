/*
 * Turns numbers into text through patterns and checks rounding, grouping, signs, sections split by
 * semicolons and literal text. Two tables feed the same function name, one with doubles and one
 * with Currency values read from decimal strings, and single tests add non-finite values, other
 * separators and the extremes of the Currency range. Within a pattern the dot marks the decimals
 * and the comma asks for grouping, whatever characters the settings then print.
 */
#include "platform/rtl/FormatFloat.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using kolva::rtl::Currency;
using kolva::rtl::FormatFloat;
using kolva::rtl::FormatSettings;

namespace {

// The value passes through binary: 1.005 is stored slightly below its decimal reading, yet "0.00"
// must give "1,01". Rounding the stored binary value directly would give "1,00" and fail.
struct FloatCase {
    const char *pattern;
    double value;
    const char *expected;
};

class FormatFloatTable : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatTable, FormatsWithPtBrSettings)
{
    const FloatCase &c = GetParam();
    // No settings are passed here, so the comma for decimals and the dot for thousands come from
    // the defaults.
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << "pattern \"" << c.pattern << "\" value " << c.value;
}

// Rounding comes before the sign, the section and the grouping are settled. So -0.004 under
// ",0.00" becomes zero and loses its sign, -0.001 under "0.00;(0.00);zero" takes the third section
// instead of the parentheses, and 999.995 carries to 1000 and gains a thousands separator. An
// empty second section falls back to the first pattern with a minus, as "0.00;;zero" with -2
// shows. An optional "#" place prints nothing for a zero, which leaves just " bytes" for 0 under
// "#.## bytes".
INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatTable, ::testing::Values(
    // ",0.00": grouping, two forced decimals
    FloatCase{",0.00", 1234567.891, "1.234.567,89"},
    FloatCase{",0.00", 0, "0,00"},
    FloatCase{",0.00", 12, "12,00"},
    FloatCase{",0.00", 999, "999,00"},
    FloatCase{",0.00", 1000, "1.000,00"},
    FloatCase{",0.00", -1234.5, "-1.234,50"},
    FloatCase{",0.00", 999.995, "1.000,00"},
    FloatCase{",0.00", 0.005, "0,01"},
    FloatCase{",0.00", -0.004, "0,00"},
    FloatCase{",0.00", 0.1 + 0.2, "0,30"},
    // ",0.000" and ",0.0000"
    FloatCase{",0.000", 1234.5678, "1.234,568"},
    FloatCase{",0.000", -0.0005, "-0,001"},
    FloatCase{",0.000", 1234567, "1.234.567,000"},
    FloatCase{",0.0000", 5.12345, "5,1235"},
    // "00": minimum two integer digits, no decimals
    FloatCase{"00", 5, "05"},
    FloatCase{"00", 0, "00"},
    FloatCase{"00", 123, "123"},
    FloatCase{"00", 2.5, "03"},
    FloatCase{"00", -3, "-03"},
    FloatCase{"0000000000000", 123, "0000000000123"},
    // "###,###,##0.00": more digits than placeholders still all shown
    FloatCase{"###,###,##0.00", 1234567.8, "1.234.567,80"},
    FloatCase{"###,###,##0.00", 0.5, "0,50"},
    FloatCase{"###,###,##0.00", 123456789012.34, "123.456.789.012,34"},
    FloatCase{"###,###,##0.00", -1000, "-1.000,00"},
    FloatCase{"##,###,##0.00", 1234.567, "1.234,57"},
    FloatCase{"#,##0.00", 1234.5, "1.234,50"},
    FloatCase{"#,##0.00", 0, "0,00"},
    // "0.00": half away from zero on the decimal value
    FloatCase{"0.00", 1.005, "1,01"},
    FloatCase{"0.00", -1.005, "-1,01"},
    FloatCase{"0.00", 2.675, "2,68"},
    FloatCase{"0.00", 0.125, "0,13"},
    FloatCase{"0.00", 1.004, "1,00"},
    FloatCase{"0.00", 1234.5, "1234,50"},
    FloatCase{"0", 0.5, "1"},
    FloatCase{"0", -0.5, "-1"},
    FloatCase{"0", 1.5, "2"},
    FloatCase{"0", 2.5, "3"},
    FloatCase{"0", 0.49, "0"},
    FloatCase{"0", 1e20, "100000000000000000000"},
    FloatCase{"0.0000", 0.00005, "0,0001"},
    // sections
    FloatCase{",0.00;(,0.00)", -1234.5, "(1.234,50)"},
    FloatCase{",0.00;(,0.00)", 1234.5, "1.234,50"},
    FloatCase{",0.00;(,0.00)", 0, "0,00"},
    FloatCase{",0.00;(,0.00)", -0.001, "0,00"},
    FloatCase{",0.000;- ,0.000", -1.5, "- 1,500"},
    FloatCase{",0.000;- ,0.000", 1.5, "1,500"},
    FloatCase{",0.000;(,0.000)", -0.0004, "0,000"},
    FloatCase{",0.00000;(,0.00000)", -0.123456, "(0,12346)"},
    FloatCase{"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
    FloatCase{"#,0.0000;-#,0.0000", 0.5, "0,5000"},
    FloatCase{"0.00;(0.00);zero", 0, "zero"},
    FloatCase{"0.00;(0.00);zero", 0.001, "zero"},
    FloatCase{"0.00;(0.00);zero", -0.001, "zero"},
    FloatCase{"0.00;;zero", -2, "-2,00"},
    // an empty section for positive values means the general format
    FloatCase{";;Zero", 3, "3"},
    FloatCase{";;Zero", 0, "Zero"},
    FloatCase{";(0.00)", -3, "(3,00)"},
    FloatCase{";(0.00)", 3.5, "3,5"},
    FloatCase{";", -2.5, "-2,5"},
    FloatCase{";", 0, "0"},
    // empty decimals and literal text
    FloatCase{"0.##", 3, "3"},
    FloatCase{"0.##", 3.1, "3,1"},
    FloatCase{"0.##", 3.125, "3,13"},
    FloatCase{"#.## Gb", 1.5, "1,5 Gb"},
    FloatCase{"#.## Kb", 1.999, "2 Kb"},
    FloatCase{"#.## bytes", 0, " bytes"},
    FloatCase{"#.## bytes", -1, "-1 bytes"},
    FloatCase{"#.##", 0.5, ",5"},
    FloatCase{",0.00 ", 12, "12,00 "},
    FloatCase{",0", 1234567, "1.234.567"},
    FloatCase{",0", 999.5, "1.000"},
    FloatCase{"Total:,0", 1500, "Total:1.500"},
    FloatCase{"\"R$ \",0.00", 1234.5, "R$ 1.234,50"},
    FloatCase{"'a;b'0", 5, "a;b5"},
    FloatCase{"00-00", 1234, "12-34"},
    // empty pattern: general format
    FloatCase{"", 1234.5, "1234,5"},
    FloatCase{"", 0, "0"},
    FloatCase{"", -0.25, "-0,25"},
    FloatCase{"", 0.1 + 0.2, "0,3"},
    FloatCase{"", 1e20, "1E20"},
    FloatCase{"", 1.5e-7, "1,5E-7"}));

TEST(FormatFloat, NotANumberAndInfinity)
{
    // Values that are not finite bypass the pattern: no decimals or grouping appear, and negative
    // infinity keeps its sign.
    EXPECT_EQ(FormatFloat(",0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat(",0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat(",0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFloat, UsesTheSettingsGivenNotTheProcessLocale)
{
    // This is a local copy, so changing its separators leaves the defaults alone; the second call
    // below, made without settings, confirms that.
    FormatSettings us = FormatSettings::ptBR();
    us.decimalSeparator = u'.';
    us.thousandSeparator = u',';
    EXPECT_EQ(FormatFloat(",0.00", 1234567.5, us), "1,234,567.50");
    EXPECT_EQ(FormatFloat(",0.00", 1234567.5), "1.234.567,50");
}

// The amount is given as text so that it reaches Currency without passing through a double, and
// the rounding under test starts from exact decimals.
struct CurrencyCase {
    const char *pattern;
    const char *value;
    const char *expected;
};

class FormatCurrencyTable : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(FormatCurrencyTable, FormatsExactDecimals)
{
    const CurrencyCase &c = GetParam();
    const Currency value = Currency::fromDecimalString(QString::fromUtf8(c.value));
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), value), QString::fromUtf8(c.expected))
        << "pattern \"" << c.pattern << "\" value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Money, FormatCurrencyTable, ::testing::Values(
    CurrencyCase{",0.00", "1234.565", "1.234,57"},
    CurrencyCase{",0.00", "1234.5649", "1.234,56"},
    CurrencyCase{"0.00", "1.005", "1,01"},
    CurrencyCase{"0.00", "-0.005", "-0,01"},
    CurrencyCase{"0.00", "-0.0049", "0,00"},
    CurrencyCase{"0.0000", "0.0001", "0,0001"},
    CurrencyCase{",0.0000", "92233720368.5477", "92.233.720.368,5477"},
    CurrencyCase{",0.00;(,0.00)", "-99.999", "(100,00)"},
    CurrencyCase{"#,##0.00", "0", "0,00"}));

TEST(FormatFloat, CurrencyExtremesDoNotOverflow)
{
    // The raw integer counts ten-thousandths. The lowest int64_t has no positive counterpart, so a
    // formatter that simply negated it to get the digits would overflow.
    EXPECT_EQ(FormatFloat(",0.0000", Currency::fromRaw(std::numeric_limits<int64_t>::min())),
              "-922.337.203.685.477,5808");
    // The largest raw value ends in ,5807, so with no decimals the 477 before it rounds up to 478.
    // Adding half a unit (5000) to the raw value first would pass the int64_t limit.
    EXPECT_EQ(FormatFloat("0", Currency::fromRaw(std::numeric_limits<int64_t>::max())),
              "922337203685478");
}

} // namespace

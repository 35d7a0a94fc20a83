/*
 * Turns dates and times into text through letter patterns and compares the result with literal
 * Portuguese strings. One table runs many patterns against a single fixed moment; the separate
 * tests cover what that moment cannot show, such as midnight, an invalid value, other separators
 * and years before 1000. Calls that pass no settings expect slashes, colons and Portuguese names,
 * so they rest on the default settings.
 */
#include "platform/rtl/FormatDateTime.h"

#include <gtest/gtest.h>

using kolva::rtl::DateTimeToStr;
using kolva::rtl::DateToStr;
using kolva::rtl::FormatDateTime;
using kolva::rtl::FormatSettings;
using kolva::rtl::TimeToStr;

namespace {

// Both strings hold UTF-8, since names such as "março" go beyond ASCII; the test decodes both
// before comparing.
struct DateTimeCase {
    const char *pattern;
    const char *expected;
};

class FormatDateTimeTable : public ::testing::TestWithParam<DateTimeCase> {};

// Tuesday, 5 March 2024, 07:08:09.045
const QDateTime kMoment(QDate(2024, 3, 5), QTime(7, 8, 9, 45));

TEST_P(FormatDateTimeTable, Formats)
{
    const DateTimeCase &c = GetParam();
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), kMoment), QString::fromUtf8(c.expected))
        << "pattern \"" << c.pattern << "\"";
}

// Letter case makes no difference: "DD" gives "05" just as "dd" does. Month 3 and minute 8 differ
// in the fixed moment, so a month taken for minutes shows up as 08 instead of 03.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatDateTimeTable, ::testing::Values(
    DateTimeCase{"dd/mm/yyyy", "05/03/2024"},
    DateTimeCase{"DD", "05"},
    DateTimeCase{"YY", "24"},
    DateTimeCase{"YYYY", "2024"},
    DateTimeCase{"hh:nn:ss", "07:08:09"},
    DateTimeCase{"yymmdd", "240305"},
    DateTimeCase{"dd/mm/yyyy hh:nn:ss", "05/03/2024 07:08:09"},
    DateTimeCase{"DD/MM/YYYY HH:NN:SS", "05/03/2024 07:08:09"},
    DateTimeCase{"tt", "07:08:09"},
    DateTimeCase{"t", "07:08"},
    DateTimeCase{"d/m/yy", "5/3/24"},
    DateTimeCase{"h:n:s", "7:8:9"},
    DateTimeCase{"hh:mm", "07:08"},
    DateTimeCase{"mm/yyyy", "03/2024"},
    DateTimeCase{"mmm", "mar"},
    DateTimeCase{"mmmm", "março"},
    DateTimeCase{"ddd", "ter"},
    DateTimeCase{"dddd", "terça-feira"},
    DateTimeCase{"ddddd", "05/03/2024"},
    DateTimeCase{"dddddd", "terça-feira, 5 de março de 2024"},
    DateTimeCase{"dd/mm/yy hh:nn:ss:zzz", "05/03/24 07:08:09:045"},
    DateTimeCase{"z", "45"},
    DateTimeCase{"c", "05/03/2024 07:08:09"},
    DateTimeCase{"'dia' dd", "dia 05"},
    DateTimeCase{"\"hh\" hh", "hh 07"},
    DateTimeCase{"dd-mm", "05-03"},
    DateTimeCase{"", ""},
    // A letter token takes its whole run; the count is capped where the form ends.
    DateTimeCase{"hhh", "07"},
    DateTimeCase{"nnn:sss", "08:09"},
    DateTimeCase{"zz", "45"},
    DateTimeCase{"mmmmm", "março"},
    DateTimeCase{"ddddddd", "terça-feira, 5 de março de 2024"},
    DateTimeCase{"yyy", "2024"},
    DateTimeCase{"cc", "05/03/2024 07:08:09"},
    DateTimeCase{"ttt", "07:08:09"},
    // "m" after "h" is minutes whatever its count; any other letter in between ends that.
    DateTimeCase{"hh:mmm", "07:08"},
    DateTimeCase{"hxmm", "7x03"}));

TEST(FormatDateTime, MillisecondsArePaddedToTheCount)
{
    // With 5 ms the letter count acts as a minimum width, up to three places. The table's 45 ms
    // cannot show the step from "z" to "zz", because it already fills two places.
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9, 5));
    EXPECT_EQ(FormatDateTime("z", t), "5");
    EXPECT_EQ(FormatDateTime("zz", t), "05");
    EXPECT_EQ(FormatDateTime("zzz", t), "005");
    EXPECT_EQ(FormatDateTime("zzzz", t), "005");
}

TEST(FormatDateTime, MidnightAndDateOnly)
{
    const QDateTime midnight(QDate(2024, 12, 31), QTime(0, 0));
    // "c" leaves the time out when hour, minute and second are all zero, and DateTimeToStr gives
    // the same text.
    EXPECT_EQ(FormatDateTime("c", midnight), "31/12/2024");
    EXPECT_EQ(DateTimeToStr(midnight), "31/12/2024");
    // Milliseconds alone do not make "c" show the time.
    EXPECT_EQ(FormatDateTime("c", QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0, 500))), "31/12/2024");
    EXPECT_EQ(FormatDateTime("c", QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1))), "31/12/2024 00:00:01");
    // A bare QDate counts as midnight, and explicit time letters still print it as 00:00, unlike
    // "c".
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", QDate(2024, 12, 31)), "31/12/2024 00:00");
    EXPECT_EQ(DateToStr(QDate(2024, 1, 9)), "09/01/2024");
    EXPECT_EQ(TimeToStr(QTime(23, 5, 0)), "23:05:00");
    EXPECT_EQ(DateTimeToStr(kMoment), "05/03/2024 07:08:09");
}

TEST(FormatDateTime, InvalidValueIsDayZero)
{
    // A null value prints as 30 December 1899 at midnight, not as empty text, so a caller that
    // wants a blank must test for null before formatting.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", QDateTime()), "30/12/1899 00:00:00");
    EXPECT_EQ(DateToStr(QDate()), "30/12/1899");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings)
{
    FormatSettings s = FormatSettings::ptBR();
    s.dateSeparator = u'-';
    s.timeSeparator = u'.';
    // Slash and colon in a pattern mark where a separator goes; the characters printed come from
    // the settings.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kMoment, s), "05-03-2024 07.08");
}

TEST(FormatDateTime, YearsBeforeOneThousandKeepFourDigits)
{
    // "yy" keeps the last two digits of the year (987 gives 87), while "yyyy" pads with a zero on
    // the left.
    EXPECT_EQ(FormatDateTime("yyyy yy", QDate(987, 6, 1)), "0987 87");
}

} // namespace

#include "platform/rtl/Currency.h"
#include "platform/rtl/NlsFormat.h"

#include <gtest/gtest.h>

using namespace kolva::rtl;

TEST(NlsFormatTest, NumberMasksWithTheSessionSeparators)
{
    struct Case { double value; const char *mask; const char *nls; const char *expected; };
    const Case cases[] = {
        {1234.56, "FM999G999G990D00", ",.", "1.234,56"},
        {1234.5, "FM999G999G990D00", ",.", "1.234,50"},
        {1234567.891, "FM999G999G990D00", ",.", "1.234.567,89"},
        {0.5, "FM999G999G990D00", ",.", "0,50"},
        {0, "FM999G999G990D00", ",.", "0,00"},
        {-12.345, "FM999G999G990D00", ",.", "-12,35"},   // half away from zero
        {2.675, "FM990D00", ",.", "2,68"},               // on the decimal value, not the binary one
        {1.005, "FM990D00", ",.", "1,01"},
        {999.995, "FM9990D00", ",.", "1000,00"},         // the carry adds a digit
        {999.995, "FM990D00", ",.", "#######"},          // ... that the mask has no place for
        {1234.5, "FM999G999G990D00", ".,", "1,234.50"},  // another session's separators
        // Without FM: as wide as the mask plus the sign's place.
        {1234.5, "9G999G990D99", ",.", "     1.234,50"},
        {-0.5, "9G999G990D99", ",.", "        -0,50"},
        {1234567.891, "9G999G990D99", ",.", " 1.234.567,89"},
        {-0.001, "990D00", ",.", "   0,00"},             // rounded to zero: no sign
        {0.5, "999D99", ",.", "    ,50"},                // no 0 in the mask: no leading zero
        {0, "9999", ",.", "    0"},
        // FM drops the zeros of 9 places, keeps those of 0 places.
        {12.5, "FM999D99", ",.", "12,5"},
        {0, "FM9G999G990D99", ",.", "0,"},
        {1234, "FM9999D99", ",.", "1234,"},
        // Too wide for the mask.
        {123456, "FM9G990", ",.", "######"},
        {12345, "990D00", ",.", "#######"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toCharNumber(c.value, QString::fromLatin1(c.mask), QString::fromLatin1(c.nls)),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.mask;
}

TEST(NlsFormatTest, DateMasks)
{
    const QDateTime dt(QDate(2024, 5, 1), QTime(8, 5, 9));
    EXPECT_EQ(toCharDate(dt, "DD/MM/RRRR"), "01/05/2024");
    EXPECT_EQ(toCharDate(dt, "HH24:MI"), "08:05");
    EXPECT_EQ(toCharDate(dt, "dd/mm/yyyy hh24:mi:ss"), "01/05/2024 08:05:09");
    EXPECT_EQ(toCharDate(dt, "DD/MM/RR \"às\" HH24:MI"), "01/05/24 às 08:05");
    EXPECT_EQ(toCharDate(QDateTime(QDate(2024, 5, 1), QTime(15, 0)), "DD/MM/YY HH:MI PM"), "01/05/24 03:00 PM");
    EXPECT_EQ(toCharDate(QDateTime(QDate(2024, 5, 1), QTime(0, 30)), "HH12:MI AM"), "12:30 AM");
}

TEST(NlsFormatTest, ValuesOfEveryKindAndNull)
{
    EXPECT_EQ(toChar(QDate(2024, 5, 1), "DD/MM/RRRR").toString(), "01/05/2024");
    EXPECT_EQ(toChar(QDateTime(QDate(2024, 5, 1), QTime(13, 45)), "HH24:MI").toString(), "13:45");
    EXPECT_EQ(toChar(1234.5, "FM999G990D00").toString(), "1.234,50");
    EXPECT_EQ(toChar(7, "FM990D00").toString(), "7,00");
    EXPECT_EQ(toChar(QVariant::fromValue(Currency::fromRaw(12345678)), "FM999G990D00").toString(), "1.234,57");
    EXPECT_TRUE(toChar(QVariant(), "DD/MM/RRRR").isNull());
}

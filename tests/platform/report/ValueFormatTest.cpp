/*
 * Checks how a value and a format picture become printed text. Pictures use ',' for grouping and
 * '.' for decimals, while the output has them the Brazilian way round. The first test runs a table
 * through defaultFormat(); the second swaps the process formatter and puts the default back.
 */
#include "platform/report/ValueFormat.h"
#include "platform/rtl/Currency.h"

#include <QDateTime>
#include <gtest/gtest.h>

using kolva::report::defaultFormat;

namespace {

struct Case {
    // The variant's type picks the rule: numbers, dates and Currency follow the picture, text
    // passes unchanged and an empty variant prints nothing.
    QVariant value;
    // An empty picture selects the default form of the value's type.
    const char *format;
    const char *expected;
};

TEST(ValueFormat, NumbersDatesAndTexts)
{
    // The double nearest to 1.005 lies just below it, so rounding the binary value would give 1,00
    // and not 1,01. In date pictures mm is the month, but right after hh it means minutes; nn is
    // minutes in its own right. Currency raw values count ten-thousandths: 12345000 is 1234.50.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {1.005, "0.00", "1,01"},              // rounded on the decimal value
        {2.675, "#,##0.00", "2,68"},
        {-1234567.891, "#,##0.00", "-1.234.567,89"},
        {-0.001, "0.00", "0,00"},              // no minus on a zero result
        {0.5, "#.##", ",5"},
        {7, "000", "007"},
        {999.995, "#,##0.00", "1.000,00"},      // carry through every digit
        {1234.5, "R$ #,##0.00", "R$ 1.234,50"},
        {-5, "R$ #,##0.00", "-R$ 5,00"},
        {12.5, "0.0 \"kg\"", "12,5 kg"},
        {3.0, "#,##0.###", "3"},
        {3.25, "", "3,25"},
        {qlonglong(42), "", "42"},
        {QVariant(), "#,##0.00", ""},
        {QString("texto; com ponto"), "#,##0.00", "texto; com ponto"},
        {QDate(2026, 12, 15), "", "15/12/2026"},
        {QDate(2026, 1, 5), "d/m/yy", "5/1/26"},
        {QDateTime(QDate(2026, 12, 15), QTime(14, 3, 5)), "", "15/12/2026 14:03:05"},
        {QDateTime(QDate(2026, 12, 15), QTime(14, 3, 5)), "dd/mm/yyyy hh:mm", "15/12/2026 14:03"},
        {QDateTime(QDate(2026, 12, 15), QTime(14, 3, 5)), "hh:nn 'em' dd/mm", "14:03 em 15/12"},
        {QTime(9, 5, 7), "", "09:05:07"},
        // Money of the data layer prints like any other number, exactly.
        {QVariant::fromValue(kolva::rtl::Currency::fromRaw(12345000)), "#,##0.00", "1.234,50"},
        {QVariant::fromValue(kolva::rtl::Currency::fromRaw(10050)), "0.00", "1,01"},
        {QVariant::fromValue(kolva::rtl::Currency::fromRaw(-52500)), "", "-5,25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultFormat(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << "value " << c.value.toString().toStdString() << " format " << c.format;
}

TEST(ValueFormat, ProcessFormatterCanBeReplacedAndRestored)
{
    kolva::report::setProcessFormatter([](const QVariant &v, const QString &) { return "<" + v.toString() + ">"; });
    // EXPECT lets the test go on to the restore below even when this check fails.
    EXPECT_EQ(kolva::report::processFormatter()(QVariant(3), QString()), "<3>");
    // An empty function brings the default back. Without this call, later code in the same process
    // would still get the bracketed text.
    kolva::report::setProcessFormatter({});
    EXPECT_EQ(kolva::report::processFormatter()(QVariant(3.5), QString()), "3,5");
}

} // namespace

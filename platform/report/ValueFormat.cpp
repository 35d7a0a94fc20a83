/*
 * Turns a QVariant into printed text according to the type it holds, and keeps one process-wide
 * formatter that can take the place of that conversion. setProcessFormatter fills the slot, and
 * processFormatter looks at it on each call, falling back to defaultFormat while it is empty. The
 * slot has no lock, so it must be set before other threads start reading it.
 */
#include "platform/report/ValueFormat.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kolva::report {
namespace {

ValueFormatter &slot()
{
    static ValueFormatter formatter;
    return formatter;
}

} // namespace

QString defaultFormat(const QVariant &value, const QString &format)
{
    using namespace kolva::rtl;
    // Without this test a null number would reach its type case and print as zero.
    if (!value.isValid() || value.isNull())
        return QString();
    // Money of the data layer, formatted on its exact decimal value.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return FormatFloat(format, value.value<Currency>());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return format.isEmpty() ? DateToStr(value.toDate()) : FormatDateTime(format, value.toDate());
    case QMetaType::QTime:
        // FormatDateTime is given a full date-time here, so the time is placed on 30/12/1899, the
        // day that counts as 0.
        return format.isEmpty() ? TimeToStr(value.toTime())
                                : FormatDateTime(format, QDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::QDateTime:
        return format.isEmpty() ? DateTimeToStr(value.toDateTime()) : FormatDateTime(format, value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatFloat(format, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // With a format the integer goes through double, which is exact up to 2^53.
        return format.isEmpty() ? value.toString() : FormatFloat(format, value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

void setProcessFormatter(ValueFormatter formatter)
{
    slot() = std::move(formatter);
}

const ValueFormatter &processFormatter()
{
    static const ValueFormatter builtIn = &defaultFormat;
    return slot() ? slot() : builtIn;
}

} // namespace kolva::report

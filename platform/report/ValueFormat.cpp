#include "platform/report/ValueFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace kolva::report {
namespace {

constexpr QChar DecimalSeparator = u',';
constexpr QChar ThousandSeparator = u'.';

// Rounds the decimal text of |value| half away from zero to 'decimals' places.
// The value is first written with spare digits so that 1.005 is rounded as
// the decimal 1.005 and not as the binary 1.00499999...
QString roundedDigits(double value, int decimals)
{
    const int spare = std::max(0, std::min(15 - decimals, 6));
    QString text = QString::number(std::fabs(value), 'f', decimals + spare);
    const int dot = text.indexOf(u'.');
    if (dot < 0)
        return text;
    QString kept = text.left(dot) + text.mid(dot + 1, decimals);
    const bool up = text.size() > dot + 1 + decimals && text[dot + 1 + decimals] >= u'5';
    if (up) {
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept[i] == u'9') {
                kept[i] = u'0';
                --i;
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            kept.prepend(u'1');
    }
    const int intLen = kept.size() - decimals;
    return decimals > 0 ? kept.left(intLen) + u'.' + kept.mid(intLen) : kept;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandSeparator;
        out += digits[i];
    }
    return out;
}

// Splits a format into literal prefix, the digit pattern and literal suffix;
// quoted parts are literals. Only the first ";" section is used.
QString formatNumber(double value, const QString &format)
{
    QString section = format;
    bool inQuote = false;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] == u'"' || format[i] == u'\'')
            inQuote = !inQuote;
        else if (format[i] == u';' && !inQuote) {
            section = format.left(i);
            break;
        }
    }
    QString prefix, pattern, suffix;
    int state = 0; // 0 prefix, 1 pattern, 2 suffix
    inQuote = false;
    for (const QChar c : section) {
        if (c == u'"' || c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        const bool digitCode = !inQuote && (c == u'0' || c == u'#' || c == u',' || c == u'.');
        if (state == 0 && digitCode && c != u',' )
            state = 1;
        if (state == 1 && !digitCode)
            state = 2;
        (state == 0 ? prefix : state == 1 ? pattern : suffix) += c;
    }
    if (pattern.isEmpty())
        return section; // no digits in the format: print it as it stands

    const int dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int maxDecimals = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minDecimals = int(fracPart.count(u'0'));
    const int minIntDigits = int(intPart.count(u'0'));

    QString digits = roundedDigits(value, maxDecimals);
    QString intDigits = digits.section(u'.', 0, 0);
    QString frac = digits.contains(u'.') ? digits.section(u'.', 1) : QString();
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    while (intDigits.size() > 1 && intDigits.startsWith(u'0') && intDigits.size() > minIntDigits)
        intDigits.remove(0, 1);
    if (intDigits == u"0" && minIntDigits == 0)
        intDigits.clear();
    while (intDigits.size() < minIntDigits)
        intDigits.prepend(u'0');

    const bool zero = QString(intDigits + frac).count(u'0') == intDigits.size() + frac.size();
    QString number = grouping ? groupThousands(intDigits) : intDigits;
    if (!frac.isEmpty())
        number += DecimalSeparator + frac;
    const QString sign = (value < 0 && !zero) ? QStringLiteral("-") : QString();
    return sign + prefix + number + suffix;
}

QString plainNumber(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    QString text = QString::number(value, 'g', 15);
    return text.replace(u'.', DecimalSeparator);
}

// Date and time codes: d dd (day), m mm (month; minutes right after h),
// yy yyyy, h hh, n nn, s ss, z zzz, "/" and ":" as themselves.
QString formatDateTime(const QDateTime &dt, const QString &format)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            const int end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        const int n = run(lc);
        if (lc == u'd') {
            out += n >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (lc == u'y') {
            out += n >= 3 ? QString::number(d.year()) : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (lc == u'm' && afterHour) {
            out += n >= 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) : QString::number(t.minute());
            afterHour = false;
        } else if (lc == u'm') {
            out += n >= 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (lc == u'h') {
            out += n >= 2 ? QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0')) : QString::number(t.hour());
            afterHour = true;
            i += n;
            continue;
        } else if (lc == u'n') {
            out += n >= 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) : QString::number(t.minute());
        } else if (lc == u's') {
            out += n >= 2 ? QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0')) : QString::number(t.second());
        } else if (lc == u'z') {
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
        } else {
            out += c;
            i += 1;
            continue;
        }
        afterHour = false;
        i += n;
    }
    return out;
}

ValueFormatter &slot()
{
    static ValueFormatter formatter;
    return formatter;
}

} // namespace

QString defaultFormat(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                              format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    case QMetaType::QTime:
        return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()),
                              format.isEmpty() ? QStringLiteral("hh:nn:ss") : format);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(),
                              format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : format);
    case QMetaType::Double:
    case QMetaType::Float:
        return format.isEmpty() ? plainNumber(value.toDouble()) : formatNumber(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return format.isEmpty() ? value.toString() : formatNumber(value.toDouble(), format);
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

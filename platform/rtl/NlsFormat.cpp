#include "platform/rtl/NlsFormat.h"

#include "platform/rtl/Currency.h"

#include <cmath>

namespace kolva::rtl {
namespace {

// The digits of |value| rounded half away from zero to `decimals` places,
// worked on the decimal text of the value (15 significant digits, what the
// double holds of a decimal number), so 2.675 rounds to 2.68 as the
// database's decimal numbers do. Returns integer digits and decimal digits.
std::pair<QString, QString> roundedDigits(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    const int intDigits = magnitude < 1 ? 0 : int(std::log10(magnitude)) + 1;
    QString text = QString::number(magnitude, 'f', std::max(0, 15 - intDigits));
    if (!text.contains(u'.'))
        text += u'.';
    QString whole = text.section(u'.', 0, 0);
    QString fraction = text.section(u'.', 1, 1);
    fraction = fraction.leftJustified(decimals + 1, u'0');
    const bool up = fraction[decimals] >= u'5';
    QString digits = whole + fraction.left(decimals);
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    QString integer = digits.left(digits.size() - decimals);
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    return {integer, digits.right(decimals)};
}

bool isDigitPlace(QChar c) { return c == u'9' || c == u'0'; }

} // namespace

QString toCharNumber(double value, const QString &maskText, const QString &nls)
{
    QString mask = maskText.trimmed().toUpper();
    const bool fill = mask.startsWith(QStringLiteral("FM"));
    if (fill)
        mask = mask.mid(2);
    const QChar decimalChar = nls.size() > 0 ? nls[0] : QChar(u',');
    const QChar groupChar = nls.size() > 1 ? nls[1] : QChar(u'.');
    qsizetype point = mask.indexOf(u'D');
    if (point < 0)
        point = mask.indexOf(u'.');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString fracMask = point < 0 ? QString() : mask.mid(point + 1);
    int intPlaces = 0, fracPlaces = 0;
    for (QChar c : intMask)
        intPlaces += isDigitPlace(c);
    for (QChar c : fracMask)
        fracPlaces += isDigitPlace(c);

    auto [intDigits, fracDigits] = roundedDigits(value, fracPlaces);
    const bool zero = intDigits == QStringLiteral("0") && fracDigits.count(u'0') == fracDigits.size();
    const bool negative = value < 0 && !zero;
    // Integer digits that must be written: none for a zero integer part
    // unless a 0 place asks for it or nothing else would be written.
    QString significant = intDigits == QStringLiteral("0") ? QString() : intDigits;
    if (significant.isEmpty() && fracPlaces == 0 && intPlaces > 0)
        significant = QStringLiteral("0");
    if (significant.size() > intPlaces)
        return QString(mask.size() + 1, u'#');

    // Integer part, right to left: each digit place takes a digit, a forced
    // zero (at or right of the first 0 of the mask) or a blank; a group
    // character is written only with a digit written on its left.
    const qsizetype firstZero = intMask.indexOf(u'0');
    QString intText(intMask.size(), u' ');
    int used = 0;
    for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
        if (!isDigitPlace(intMask[i]))
            continue;
        if (used < significant.size())
            intText[i] = significant[significant.size() - 1 - used++];
        else if (firstZero >= 0 && i >= firstZero)
            intText[i] = u'0';
    }
    for (qsizetype i = 0; i < intMask.size(); ++i) {
        const QChar m = intMask[i];
        if (isDigitPlace(m))
            continue;
        bool digitLeft = false;
        for (qsizetype j = i - 1; j >= 0 && !digitLeft; --j)
            digitLeft = isDigitPlace(intMask[j]) && intText[j] != u' ';
        if (m == u'G' || m == u',')
            intText[i] = digitLeft ? groupChar : u' ';
        else
            intText[i] = m; // another character of the mask, as it is
    }
    // The sign goes right before the first written character.
    qsizetype first = 0;
    while (first < intText.size() && intText[first] == u' ')
        ++first;
    QString out = intText.left(first) + (negative ? QStringLiteral("-") : QStringLiteral(" ")) + intText.mid(first);

    if (point >= 0) {
        QString fracText;
        int d = 0;
        for (QChar m : fracMask)
            fracText += isDigitPlace(m) ? fracDigits[d++] : m;
        if (fill) {
            // Trailing zeros of 9 places go; those of 0 places stay.
            qsizetype end = fracText.size();
            while (end > 0 && fracText[end - 1] == u'0' && fracMask[end - 1] == u'9')
                --end;
            fracText.truncate(end);
        }
        out += decimalChar + fracText;
    }
    if (fill)
        out = out.trimmed();
    return out;
}

QString toCharDate(const QDateTime &value, const QString &mask)
{
    const QDate d = value.date();
    const QTime t = value.time();
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    QString out;
    const QString upper = mask.toUpper();
    qsizetype i = 0;
    auto at = [&](const char *token) { return upper.mid(i).startsWith(QLatin1String(token)); };
    while (i < mask.size()) {
        if (mask[i] == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            out += mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            i = end < 0 ? mask.size() : end + 1;
        } else if (at("YYYY") || at("RRRR")) {
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
            i += 4;
        } else if (at("HH24")) {
            out += two(t.hour());
            i += 4;
        } else if (at("HH12")) {
            out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
            i += 4;
        } else if (at("YY") || at("RR")) {
            out += two(d.year() % 100);
            i += 2;
        } else if (at("DD")) {
            out += two(d.day());
            i += 2;
        } else if (at("MM")) {
            out += two(d.month());
            i += 2;
        } else if (at("MI")) {
            out += two(t.minute());
            i += 2;
        } else if (at("SS")) {
            out += two(t.second());
            i += 2;
        } else if (at("HH")) {
            out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
            i += 2;
        } else if (at("AM") || at("PM")) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 2;
        } else {
            out += mask[i++];
        }
    }
    return out;
}

QVariant toChar(const QVariant &value, const QString &mask, const QString &nls)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return toCharDate(value.toDate().startOfDay(), mask);
    case QMetaType::QDateTime:
        return toCharDate(value.toDateTime(), mask);
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Currency>())
        return toCharNumber(value.value<Currency>().toDouble(), mask, nls);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QVariant(toCharNumber(number, mask, nls)) : value;
}

} // namespace kolva::rtl

/*
 * Converts text to numbers, dates and times with the separators and field order of a
 * FormatSettings. The Try functions parse and write their output argument only on success; the
 * others end in one of them and throw ConvertError when it returns false. Dates and times share
 * one Scanner, so scanTime resumes where scanDate stopped, and the caller then checks that the
 * whole text was used up. Numbers are instead rebuilt in ASCII for std::from_chars.
 */
#include "platform/rtl/Parse.h"

#include "platform/rtl/Clock.h"

#include <QRegularExpression>

#include <charconv>
#include <optional>
#include <string>

namespace kolva::rtl {

// toStdString encodes as UTF-8, which message() expects when it decodes what().
ConvertError::ConvertError(const QString &message)
    : std::invalid_argument(message.toStdString())
{
}

namespace {

// Reads a text left to right; every scan either consumes what it matched or nothing.
class Scanner {
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    void skipBlanks() { while (m_pos < m_text.size() && m_text.at(m_pos) == u' ') ++m_pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool scanChar(QChar c)
    {
        if (atEnd() || m_text.at(m_pos) != c) return false;
        ++m_pos;
        return true;
    }
    // Up to maxDigits ASCII digits; the number of digits read goes to `count`.
    std::optional<int> scanNumber(int maxDigits, int *count = nullptr)
    {
        // Callers pass at most 4 for maxDigits, so the value cannot overflow an int. Digits past
        // the limit stay unread and fail the caller's end check, as the last 5 of "15/03/20265"
        // does.
        int value = 0;
        int n = 0;
        while (!atEnd() && n < maxDigits) {
            const char16_t c = m_text.at(m_pos).unicode();
            if (c < u'0' || c > u'9') break;
            value = value * 10 + (c - u'0');
            ++n;
            ++m_pos;
        }
        if (count) *count = n;
        if (n == 0) return std::nullopt;
        return value;
    }

private:
    const QString &m_text;
    qsizetype m_pos = 0;
};

QString quoted(const QString &text) { return u'\'' + text + u'\''; }

// Order of day, month and year in the short date format: "DMY", "MDY" or "YMD".
QString dateOrder(const QString &shortDateFormat)
{
    // A letter counts once, where it first appears: "dd/mm/yyyy" gives "DMY". A format lacking one
    // of the three falls back to "DMY", so scanDate can index three positions.
    QString order;
    for (QChar c : shortDateFormat) {
        const QChar u = c.toUpper();
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(u)) order += u;
    }
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

std::optional<QDate> scanDate(Scanner &in, const FormatSettings &s)
{
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    in.skipBlanks();
    for (; count < 3; ++count) {
        // A missing separator ends the date after two numbers, as in "15/03 10:00", but once a
        // separator is read a number must follow, so "15/03/" fails.
        if (count > 0 && !in.scanChar(s.dateSeparator)) break;
        const auto v = in.scanNumber(4, &digits[count]);
        if (!v) return std::nullopt;
        values[count] = *v;
    }
    if (count < 2) return std::nullopt;

    const QString order = dateOrder(s.shortDateFormat);
    int day = 0, month = 0, year = 0;
    bool yearGiven = count == 3;
    if (!yearGiven) {
        // Day and month only, in the order the format gives them.
        const bool dayFirst = order.indexOf(u'D') < order.indexOf(u'M');
        day = dayFirst ? values[0] : values[1];
        month = dayFirst ? values[1] : values[0];
        year = Clock::today().year();
    } else {
        int yearDigits = 0;
        for (int i = 0; i < 3; ++i) {
            switch (order.at(i).unicode()) {
            case u'D': day = values[i]; break;
            case u'M': month = values[i]; break;
            default: year = values[i]; yearDigits = digits[i]; break;
            }
        }
        // With the current year 2026 and a window of 50, windowStart is 1976: 80 becomes 1980,
        // while 30 becomes 1930, falls before the window and moves to 2030. A window of 0 keeps
        // the current century. The digits typed decide, not the value, so "0026" stays year 26.
        if (yearDigits <= 2) {
            const int current = Clock::today().year();
            const int windowStart = current - s.twoDigitYearCenturyWindow;
            year += windowStart / 100 * 100;
            if (s.twoDigitYearCenturyWindow > 0 && year < windowStart) year += 100;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1) return std::nullopt;
    return date;
}

std::optional<QTime> scanTime(Scanner &in, const FormatSettings &s)
{
    const auto hour = in.scanNumber(2);
    if (!hour || !in.scanChar(s.timeSeparator)) return std::nullopt;
    const auto minute = in.scanNumber(2);
    if (!minute) return std::nullopt;
    int second = 0, msec = 0;
    if (in.scanChar(s.timeSeparator)) {
        const auto sec = in.scanNumber(2);
        if (!sec) return std::nullopt;
        second = *sec;
        if (in.scanChar(s.decimalSeparator)) {
            int n = 0;
            const auto ms = in.scanNumber(3, &n);
            if (!ms) return std::nullopt;
            // The digits are a decimal fraction of a second: "5" is 500 ms, "05" is 50 and "050"
            // is also 50.
            msec = *ms * (n == 1 ? 100 : n == 2 ? 10 : 1);
        }
    }
    const QTime time(*hour, *minute, second, msec);
    if (!time.isValid()) return std::nullopt;
    return time;
}

} // namespace

bool TryStrToFloat(const QString &text, double &value, const FormatSettings &settings)
{
    // Rebuilt as plain ASCII with a '.' so the conversion ignores any locale.
    std::string plain;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };
    while (i < n && text.at(i) == u' ') ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        // A '+' is dropped because from_chars accepts only a minus sign before the mantissa.
        if (text.at(i) == u'-') plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (isDigit(i)) { plain += char(text.at(i++).unicode()); ++mantissaDigits; }
    if (i < n && text.at(i) == settings.decimalSeparator) {
        plain += '.';
        ++i;
        while (isDigit(i)) { plain += char(text.at(i++).unicode()); ++mantissaDigits; }
    }
    // Digits on one side of the separator are enough: with a comma, "5," and ",5" pass, a lone ","
    // or "-" does not.
    if (mantissaDigits == 0) return false;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) plain += char(text.at(i++).unicode());
        if (!isDigit(i)) return false;
        while (isDigit(i)) plain += char(text.at(i++).unicode());
    }
    while (i < n && text.at(i) == u' ') ++i;
    if (i != n) return false;

    double result = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    // A value out of a double's range, such as "1E999", is reported through ec and refused, not
    // turned into infinity.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return false;
    value = result;
    return true;
}

double StrToFloat(const QString &text, const FormatSettings &settings)
{
    double value = 0;
    if (!TryStrToFloat(text, value, settings))
        throw ConvertError(quoted(text) + QStringLiteral(" não é um valor de ponto flutuante válido"));
    return value;
}

bool TryStrToDate(const QString &text, QDate &value, const FormatSettings &settings)
{
    Scanner in(text);
    const auto date = scanDate(in, settings);
    in.skipBlanks();
    if (!date || !in.atEnd()) return false;
    value = *date;
    return true;
}

QDate StrToDate(const QString &text, const FormatSettings &settings)
{
    QDate value;
    if (!TryStrToDate(text, value, settings))
        throw ConvertError(quoted(text) + QStringLiteral(" não é uma data válida"));
    return value;
}

double StrToFloatDigitado(const QString &text, const QString &campo)
{
    const FormatSettings &pt = FormatSettings::ptBR();
    const QString t = text.trimmed();
    const QString inteira = t.section(pt.decimalSeparator, 0, 0);
    // "1.234,56" splits into "1.234" and ",56"; the comma stays with the decimals so the two parts
    // can be joined again. Without a comma this is empty.
    const QString decimais = t.mid(inteira.size());
    QString numero = t;
    if (t.contains(pt.thousandSeparator)) {
        static const QRegularExpression agrupada(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
        // TryStrToFloat knows no thousands separator, so the dots must go, but only once they are
        // shown to group threes: "1.234,56" becomes "1234,56", while "5.5", "1234.567" and
        // "1,234.5" are refused instead of being read as another number.
        if (decimais.contains(pt.thousandSeparator) || !agrupada.match(inteira).hasMatch())
            throw ConvertError(QStringLiteral("Campo \"%1\": '%2' não é um valor numérico válido. Use a vírgula para os "
                                              "decimais (o ponto separa os milhares).")
                                   .arg(campo, t));
        numero = QString(inteira).remove(pt.thousandSeparator) + decimais;
    }
    double valor = 0;
    if (!TryStrToFloat(numero, valor, pt))
        throw ConvertError(QStringLiteral("Campo \"%1\": '%2' não é um valor numérico válido").arg(campo, t));
    return valor;
}

QDate StrToDateDigitada(const QString &text, const QString &campo)
{
    QDate valor;
    if (!TryStrToDate(text.trimmed(), valor))
        throw ConvertError(QStringLiteral("Campo \"%1\": '%2' não é uma data válida").arg(campo, text.trimmed()));
    return valor;
}

bool TryStrToDateTime(const QString &text, QDateTime &value, const FormatSettings &settings)
{
    Scanner in(text);
    const auto date = scanDate(in, settings);
    if (!date) return false;
    // Midnight is given explicitly because a default QTime is invalid.
    QTime time(0, 0);
    // A time needs at least one blank before it; blanks with nothing after them still mean
    // midnight.
    if (in.scanChar(u' ')) {
        in.skipBlanks();
        if (in.atEnd()) { value = QDateTime(*date, time); return true; }
        const auto t = scanTime(in, settings);
        if (!t) return false;
        time = *t;
        in.skipBlanks();
    }
    if (!in.atEnd()) return false;
    value = QDateTime(*date, time);
    return true;
}

QDateTime StrToDateTime(const QString &text, const FormatSettings &settings)
{
    QDateTime value;
    if (!TryStrToDateTime(text, value, settings))
        throw ConvertError(quoted(text) + QStringLiteral(" não é uma data e hora válida"));
    return value;
}

} // namespace kolva::rtl

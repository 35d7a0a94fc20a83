/*
 * Numbers are formatted in decimal digits rather than in binary floating point, so rounding acts
 * on the digits a person would read. A double or a Currency is first turned into a Decimal; format
 * then splits the pattern into sections, picks one by sign, rounds to that section's decimals and
 * moves to the zero section if nothing is left. The section is read twice, once by shapeOf to
 * count its placeholders and once by renderSection to write the text, and both passes must agree
 * on quotes and placeholders. Empty patterns and empty sections for the value's sign go to the
 * general format instead.
 */
#include "platform/rtl/FormatFloat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kolva::rtl {
namespace {

// An exact decimal: 0.d1d2d3... x 10^exponent, digits without leading or
// trailing zeros (empty for zero).
struct Decimal {
    // Zero can still carry this flag (from -0.0, or after rounding), so the sign counts only
    // together with isZero().
    bool negative = false;
    std::string digits;
    // 1234.5 is held as digits "12345" with exponent 4, and 0.05 as "5" with exponent -1.
    int exponent = 0;

    bool isZero() const { return digits.empty(); }

    void normalise()
    {
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos) { digits.clear(); exponent = 0; return; }
        digits.erase(0, first);
        // Each leading zero removed moves the point by one place: "0012" with exponent 2 becomes
        // "12" with exponent 0, the same value.
        exponent -= int(first);
        digits.erase(digits.find_last_not_of('0') + 1);
    }

    // Rounds to `decimals` places after the point, half away from zero.
    void roundTo(int decimals)
    {
        // The number of digits that survive. For 1.005 at two decimals it is 1 + 2 = 3, so the
        // fourth digit, 5, decides and "100" becomes "101". At 0 no digit survives, but the first
        // one can still round up: 0.5 at no decimals becomes 1.
        const long keep = long(exponent) + decimals;
        if (keep >= long(digits.size())) return;
        // The first digit lies beyond the deciding place, so the value is too small to round up.
        if (keep < 0) { digits.clear(); exponent = 0; return; }
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            long i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
            // The carry ran through all the digits: 9.99 at one decimal turns "99" into "00", then
            // "100" with the exponent raised to 2, which is 10.
            if (i < 0) { digits.insert(digits.begin(), '1'); ++exponent; }
            else ++digits[size_t(i)];
        }
        normalise();
    }

    // Integer digits, without leading zeros ("" for values below one).
    std::string integerDigits() const
    {
        if (exponent <= 0) return {};
        std::string s = digits.substr(0, size_t(exponent));
        // Puts back the zeros that normalise dropped: "12" with exponent 4 gives "1200".
        s.resize(size_t(exponent), '0');
        return s;
    }

    char fractionDigit(int i) const // i-th digit after the point
    {
        // The index is negative for zeros between the point and the first digit, as in 0.05, and
        // past the end for trailing zeros; both read as '0'.
        const long idx = long(exponent) + i;
        return (idx >= 0 && idx < long(digits.size())) ? digits[size_t(idx)] : '0';
    }
};

Decimal fromDouble(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    // 15 significant digits: "d.dddddddddddddde+XX".
    char buf[64];
    // The absolute value keeps a '-' out of the buffer, since the sign is already stored. The
    // nearest double to 1.005 lies slightly below it, and fifteen digits bring it back to 1.005
    // before any rounding to the pattern.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const char *e = std::find(buf, res.ptr, 'e');
    // One digit, the point, fourteen digits.
    d.digits.assign(static_cast<const char *>(buf), e);
    d.digits.erase(1, 1);
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is left for it to read.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    // Scientific form has one digit before the point, Decimal has none, hence the one added.
    d.exponent = exponent + 1;
    d.normalise();
    return d;
}

Decimal fromCurrency(Currency value)
{
    Decimal d;
    d.negative = value.raw() < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude does
    // not fit a signed integer.
    const uint64_t a = d.negative ? uint64_t(0) - uint64_t(value.raw()) : uint64_t(value.raw());
    d.digits = std::to_string(a);
    // The raw value counts ten-thousandths: 15000 has five digits, giving exponent 1 and thus 1.5.
    d.exponent = int(d.digits.size()) - 4;
    d.normalise();
    return d;
}

// The pattern's first three sections, split at ';' outside quotes.
struct Sections {
    // Views into the caller's pattern, which must outlive this struct.
    QStringView part[3];
    int count = 0;

    bool has(int i) const { return count > i && !part[i].isEmpty(); }
};

Sections splitSections(QStringView pattern)
{
    Sections sections;
    qsizetype from = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size() && sections.count < 3; ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            // A third ';' closes the last section and ends the loop, so whatever follows it is
            // ignored.
            sections.part[sections.count++] = pattern.sliced(from, i - from);
            from = i + 1;
        }
    }
    if (sections.count < 3)
        sections.part[sections.count++] = pattern.sliced(from);
    return sections;
}

// What a section asks for.
struct SectionShape {
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int decimals = 0;     // placeholders after the point
    int minDecimals = 0;  // up to the last '0' after the point
    bool grouping = false;
};

SectionShape shapeOf(QStringView section)
{
    SectionShape shape;
    bool afterPoint = false;
    int firstZero = -1;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) { if (c == quote) quote = QChar(); continue; }
        switch (c.unicode()) {
        case u'"': case u'\'': quote = c; break;
        case u',': shape.grouping = true; break;
        case u'.': afterPoint = true; break;
        case u'0': case u'#':
            if (afterPoint) {
                ++shape.decimals;
                if (c == u'0') shape.minDecimals = shape.decimals;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = shape.intPlaceholders;
                ++shape.intPlaceholders;
            }
            break;
        default: break;
        }
    }
    // Every place from the first '0' on is mandatory: "#,##0" has four placeholders with the zero
    // at index 3, so one digit is required, while "0##" requires three.
    if (firstZero >= 0) shape.minIntDigits = shape.intPlaceholders - firstZero;
    return shape;
}

// A section's characters, kept on the stack while they are put together.
using Chars = QVarLengthArray<QChar, 64>;

QString renderSection(QStringView section, const SectionShape &shape, const Decimal &value,
                      const FormatSettings &settings, bool minus)
{
    std::string intDigits = value.integerDigits();
    if (int(intDigits.size()) < shape.minIntDigits)
        intDigits.insert(0, size_t(shape.minIntDigits) - intDigits.size(), '0');
    const int n = int(intDigits.size());

    int shownDecimals = shape.minDecimals;
    // Looks from the right for the last optional decimal that is not zero. With "0.00##", 1.234
    // shows three decimals and 1.2 shows the two required ones.
    for (int i = shape.decimals - 1; i >= shownDecimals; --i)
        if (value.fractionDigit(i) != '0') { shownDecimals = i + 1; break; }

    Chars out;
    if (minus)
        out.append(u'-');
    auto emitDigit = [&](int i) {
        out.append(QChar(intDigits[size_t(i)]));
        // The separator follows a digit that has a multiple of three digits to its right: in
        // 1234567, after the 1 and the 4.
        const int fromRight = n - 1 - i;
        if (shape.grouping && fromRight > 0 && fromRight % 3 == 0)
            out.append(settings.thousandSeparator);
    };
    auto emitAllIntegerDigits = [&] { for (int i = 0; i < n; ++i) emitDigit(i); };

    bool afterPoint = false;
    int intSlot = 0;
    int decSlot = 0;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out.append(c);
            continue;
        }
        switch (c.unicode()) {
        case u'"': case u'\'': quote = c; break;
        case u',': break;
        case u'.':
            if (afterPoint) break;
            afterPoint = true;
            // A pattern such as ".00" has no integer placeholder to carry these digits, so they go
            // out before the point: 12.5 gives "12,50".
            if (shape.intPlaceholders == 0) emitAllIntegerDigits();
            if (shownDecimals > 0) out.append(settings.decimalSeparator);
            break;
        case u'0': case u'#':
            if (afterPoint) {
                if (decSlot < shownDecimals) out.append(QChar(value.fractionDigit(decSlot)));
                ++decSlot;
            } else {
                // The first placeholder also takes the digits the pattern has no room for.
                const int first = n - shape.intPlaceholders + intSlot;
                // Digits line up with the placeholders from the right. With seven digits and four
                // placeholders the first takes digits 0 to 3 and the others one each. With one
                // digit the first three have a negative index and write nothing. Literals in
                // between stay in place: "000-00" shows 12345 as "123-45".
                const int from = intSlot == 0 ? 0 : first;
                for (int i = std::max(from, 0); i <= first; ++i) emitDigit(i);
                ++intSlot;
            }
            break;
        default: out.append(c); break;
        }
    }
    return QString(out.constData(), out.size());
}

// General format: up to 15 significant digits, no grouping.
QString general(Decimal d, const FormatSettings &settings)
{
    if (d.isZero()) return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    const int digits = int(d.digits.size());
    // Outside this range the exponent form is used: 1000000000000000 gives "1E15" and 0.000005
    // gives "5E-6", while 0.00005 is still written out.
    if (d.exponent > 15 || d.exponent < -4) {
        out += QChar(d.digits[0]);
        if (digits > 1) out += settings.decimalSeparator + QString::fromLatin1(d.digits.substr(1));
        out += u'E' + QString::number(d.exponent - 1);
        return out;
    }
    const std::string ip = d.integerDigits();
    out += ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip);
    // Digits left after the integer part; a negative exponent adds the zeros after the point, so
    // 0.05 has 1 + 1 = 2 decimals.
    const int decimals = digits - d.exponent;
    if (decimals > 0) {
        out += settings.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out += QChar(d.fractionDigit(i));
    }
    return out;
}

QString format(const QString &pattern, const Decimal &value, const FormatSettings &settings)
{
    if (pattern.isEmpty()) return general(value, settings);
    const Sections sections = splitSections(pattern);
    auto has = [&](int i) { return sections.has(i); };

    int chosen = (value.negative && !value.isZero() && has(1)) ? 1 : 0;
    // The section that applies by sign is the positive one and it is empty:
    // the general format, as for an empty pattern.
    if (sections.part[chosen].isEmpty() && !(value.isZero() && has(2)))
        return general(value, settings);
    SectionShape shape = shapeOf(sections.part[chosen]);
    Decimal rounded = value;
    rounded.roundTo(shape.decimals);

    if (rounded.isZero()) {
        const int zeroSection = has(2) ? 2 : 0;
        // A value that rounded to zero leaves the section chosen by sign: -0.001 with
        // "0.00;(0.00)" moves to the first section and gives "0,00". The shape must be taken
        // again, as it belongs to one section.
        if (zeroSection != chosen) {
            chosen = zeroSection;
            shape = shapeOf(sections.part[chosen]);
        }
        rounded = Decimal{};
    }
    // The '-' is added just for the first section; a negative section brings its own marks, such
    // as parentheses.
    return renderSection(sections.part[chosen], shape, rounded, settings,
                         chosen == 0 && rounded.negative && !rounded.isZero());
}

} // namespace

QString FormatFloat(const QString &pattern, double value, const FormatSettings &settings)
{
    // NaN and the infinities have no digits or exponent for fromDouble to take apart, so they must
    // be answered first.
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return format(pattern, fromDouble(value), settings);
}

QString FormatFloat(const QString &pattern, Currency value, const FormatSettings &settings)
{
    return format(pattern, fromCurrency(value), settings);
}

} // namespace kolva::rtl

#include "platform/rtl/Currency.h"

#include <cmath>
#include <stdexcept>

namespace kolva::rtl {
namespace {

// Integer division rounding half away from zero.
int64_t divRound(__int128 num, __int128 den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= den) q += (num < 0) ? -1 : 1;
    return int64_t(q);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Valor inválido para moeda");
    // A double that is the nearest one to a number of four decimals (every
    // money value read from the database) is that number: no text needed.
    if (std::fabs(value) < 1e11) {
        const int64_t raw = std::llround(value * double(Scale));
        if (double(raw) / double(Scale) == value)
            return fromRaw(raw);
    }
    // Otherwise go through the decimal text of the double so 1.005 stays 1.005.
    return fromDecimalString(QString::number(value, 'f', 10));
}

Currency Currency::fromDecimalString(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) { negative = true; t.remove(0, 1); }
    else if (t.startsWith(u'+')) { t.remove(0, 1); }
    const qsizetype dot = t.indexOf(u'.');
    QString intPart = dot < 0 ? t : t.left(dot);
    QString fracPart = dot < 0 ? QString() : t.mid(dot + 1);
    if (intPart.isEmpty() && fracPart.isEmpty())
        throw std::invalid_argument("Valor inválido para moeda");
    for (QChar c : intPart + fracPart)
        if (!c.isDigit() || c.unicode() > 127)
            throw std::invalid_argument("Valor inválido para moeda");
    // Leading zeros aside, more than 15 integer digits never fit.
    while (intPart.size() > 1 && intPart.at(0) == u'0') intPart.remove(0, 1);
    if (intPart.size() > 15)
        throw std::out_of_range("Valor fora do limite da moeda");
    __int128 raw = intPart.isEmpty() ? 0 : intPart.toLongLong();
    raw *= Scale;
    // Four decimals kept, the fifth decides the rounding (half away from zero).
    const QString f = (fracPart + QStringLiteral("00000")).left(5);
    raw += f.left(4).toLongLong();
    if (f.at(4).digitValue() >= 5) raw += 1;
    if (negative) raw = -raw;
    if (raw > INT64_MAX || raw < INT64_MIN)
        throw std::out_of_range("Valor fora do limite da moeda");
    return fromRaw(int64_t(raw));
}

Currency Currency::fromInt(int64_t value)
{
    int64_t raw = 0;
    if (__builtin_mul_overflow(value, Scale, &raw))
        throw std::out_of_range("Valor fora do limite da moeda");
    return fromRaw(raw);
}

int64_t Currency::cents() const
{
    // As divRound(m_raw, 100), in 64 bits: no 128-bit division for a record
    // that writes many amounts.
    const int64_t q = m_raw / 100;
    const int64_t r = m_raw % 100;
    if (r >= 50)
        return q + 1;
    if (r <= -50)
        return q - 1;
    return q;
}

QString Currency::toDecimalString() const
{
    const int64_t a = m_raw < 0 ? -m_raw : m_raw;
    return QStringLiteral("%1%2.%3")
        .arg(m_raw < 0 ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QChar(u'0'));
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(divRound(m_raw, unit) * unit);
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(divRound(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0) throw std::domain_error("Divisão por zero");
    return fromRaw(divRound(__int128(m_raw) * Scale, o.m_raw));
}

} // namespace kolva::rtl

#pragma once
#include <QString>
#include <compare>
#include <cstdint>

namespace kolva::rtl {

// Fixed-point money: a 64-bit integer scaled by 10,000 (four decimals),
// as the original run-time's Currency type. Conversions from double round
// half away from zero on the decimal value.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromDouble(double value);
    // Throws std::out_of_range when the value does not fit (beyond about 9.2e14).
    static Currency fromInt(int64_t value);
    // Parses "1234.56" or "-0.5" (dot as the decimal point, no grouping).
    // Throws std::invalid_argument on anything else.
    static Currency fromDecimalString(const QString &text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Value in cents, rounded half away from zero.
    int64_t cents() const;
    // Plain decimal text with four decimals and a dot: "-12.3400".
    QString toDecimalString() const;

    // Rounds to the given number of decimals (0..4), half away from zero.
    Currency rounded(int decimals) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const; // throws std::domain_error on zero
    Currency operator*(int64_t n) const { return fromRaw(m_raw * n); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t m_raw = 0;
};

} // namespace kolva::rtl

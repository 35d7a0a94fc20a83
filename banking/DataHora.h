#pragma once
#include <QDate>
#include <QDateTime>
#include <compare>

namespace kolva::banking {

// A date as the slip data carry it: a count of days with a fraction of day,
// day 0 being 30/12/1899; 0 means "not set".
class DataHora {
public:
    constexpr DataHora() = default;
    // An invalid QDate/QDateTime gives the unset value.
    DataHora(const QDate &data);          // NOLINT: implicit on purpose
    DataHora(const QDateTime &dataHora);  // NOLINT: implicit on purpose
    static constexpr DataHora deDias(double dias) { DataHora d; d.m_dias = dias; return d; }

    constexpr double dias() const { return m_dias; }
    constexpr bool definida() const { return m_dias != 0.0; }
    // Whole days (fraction cut off towards zero).
    long long diasInteiros() const;
    QDate data() const;
    QDateTime dataHora() const;

    constexpr auto operator<=>(const DataHora &) const = default;

private:
    double m_dias = 0.0;
};

} // namespace kolva::banking

/*
 * Converts between Qt dates and a signed day count whose fraction is the time of day, counted
 * forward from midnight on both sides of day 0.
 */
#include "banking/DataHora.h"

#include <cmath>

namespace kolva::banking {
namespace {
constexpr qint64 kMsPorDia = 86400000;
qint64 diaZero() { return QDate(1899, 12, 30).toJulianDay(); }
} // namespace

DataHora::DataHora(const QDate &data)
{
    if (data.isValid())
        m_dias = double(data.toJulianDay() - diaZero());
}

DataHora::DataHora(const QDateTime &dataHora)
{
    if (!dataHora.isValid())
        return;
    const double dia = double(dataHora.date().toJulianDay() - diaZero());
    const double fracao = double(dataHora.time().msecsSinceStartOfDay()) / double(kMsPorDia);
    // Before day 0 the fraction still counts forward from midnight, as the
    // day-count dates always have.
    m_dias = dia < 0 ? dia - fracao : dia + fracao;
}

long long DataHora::diasInteiros() const
{
    return static_cast<long long>(std::trunc(m_dias));
}

QDate DataHora::data() const
{
    return QDate::fromJulianDay(diaZero() + diasInteiros());
}

QDateTime DataHora::dataHora() const
{
    // The sign belongs to the day alone: -1.25 is 29/12/1899 at 06:00.
    const double fracao = std::fabs(m_dias - std::trunc(m_dias));
    const qint64 ms = qint64(std::llround(fracao * double(kMsPorDia)));
    // Rounding can reach a full 86400000 ms, which is no valid QTime, so the last millisecond of
    // the day is the limit.
    return QDateTime(data(), QTime::fromMSecsSinceStartOfDay(int(std::min(ms, kMsPorDia - 1))));
}

} // namespace kolva::banking

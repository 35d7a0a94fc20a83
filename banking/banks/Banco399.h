#pragma once
#include <QDate>

namespace kolva::banking::banks {

// HSBC's Julian date of a day: the day of the year followed by the last digit
// of the year (31/12/2024 gives 3664). The free field itself takes the slip's
// DataJuliana text, which the caller fills.
int DataJuliano(const QDate &DT);

} // namespace kolva::banking::banks

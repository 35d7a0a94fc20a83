#pragma once
// The temperature of the host print form prints before its unit ("-18
// GRAUS"): a number of degrees as a person types it, with or without a sign
// and a decimal comma or point ("-18", "4,5", " 0"). The form's screen and
// the print verb's form file refuse anything else with the same rule.
#include <QString>

namespace kolva::hostapp {

bool isTemperature(const QString &text);

} // namespace kolva::hostapp

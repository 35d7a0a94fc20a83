/*
 * Matches the whole trimmed text: "4,5" and " 0" pass, "+5", "4," and ".5" do not.
 */
#include "hostapp/Temperature.h"

#include <QRegularExpression>

namespace kolva::hostapp {

bool isTemperature(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

} // namespace kolva::hostapp

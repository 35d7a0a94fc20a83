#pragma once
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace kolva::rtl {

// Raised when a text cannot be read as the value asked for. The message is the
// Portuguese text the user sees, e.g. "'abc' não é um valor de ponto flutuante válido".
class ConvertError : public std::invalid_argument {
public:
    explicit ConvertError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A number: blanks around it, an optional sign, digits with the settings'
// decimal separator (no thousands separators), an optional exponent (E+5).
double StrToFloat(const QString &text, const FormatSettings &settings = FormatSettings::ptBR());
bool TryStrToFloat(const QString &text, double &value,
                   const FormatSettings &settings = FormatSettings::ptBR());

// A number as a person types it here: "." groups the integer part's
// thousands in threes ("5.000" is five thousand), "," starts the decimals
// ("5.000,5"). A "." that groups nothing ("5.5", "5.00") is refused with a
// message that names the field (`campo`) and tells to use the comma; any
// other bad text is refused naming the field as well.
double StrToFloatDigitado(const QString &text, const QString &campo);
// A date as a person types it ("15/03/2026"); an impossible one
// ("31/02/2026") is refused naming the field.
QDate StrToDateDigitada(const QString &text, const QString &campo);

// A date in the order of the short date format (day/month/year here), with
// the date separator. The year may have two digits (read into the century
// window) or be left out (the current year of the clock).
QDate StrToDate(const QString &text, const FormatSettings &settings = FormatSettings::ptBR());
bool TryStrToDate(const QString &text, QDate &value,
                  const FormatSettings &settings = FormatSettings::ptBR());

// A date as above, optionally followed by a blank and a time
// "hh:nn", "hh:nn:ss" or "hh:nn:ss,zzz" (the settings' separators).
QDateTime StrToDateTime(const QString &text, const FormatSettings &settings = FormatSettings::ptBR());
bool TryStrToDateTime(const QString &text, QDateTime &value,
                      const FormatSettings &settings = FormatSettings::ptBR());

} // namespace kolva::rtl

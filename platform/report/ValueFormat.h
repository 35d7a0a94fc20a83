#pragma once
#include <QString>
#include <QVariant>

#include <functional>

namespace kolva::report {

// Turns a field value into the text a report prints, with an optional
// display format ("#,##0.00", "dd/mm/yyyy hh:nn"). Reports use the process
// formatter unless one is set on the report.
using ValueFormatter = std::function<QString(const QVariant &value, const QString &format)>;

// The built-in formatter: numbers (money included) through FormatFloat, dates and times
// through FormatDateTime (pt-BR settings of the run-time layer; with no
// format, the general number and the short date / long time), texts as
// they are.
QString defaultFormat(const QVariant &value, const QString &format);

// Replaces the process formatter (an empty function restores the built-in
// one). Set once at start-up, before reports are prepared.
void setProcessFormatter(ValueFormatter formatter);
const ValueFormatter &processFormatter();

} // namespace kolva::report

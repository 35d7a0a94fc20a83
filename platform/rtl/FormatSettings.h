#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

namespace kolva::rtl {

// Number and date settings used for every text the module formats or parses.
// The module fixes pt-BR for itself; the process locale is never consulted.
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat;
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList shortMonthNames; // 12 entries, January first
    QStringList longMonthNames;
    QStringList shortDayNames;   // 7 entries, Sunday first
    QStringList longDayNames;
    // Two-digit years are read into the hundred years that start this many
    // years before the current one.
    int twoDigitYearCenturyWindow = 50;

    // The module's fixed pt-BR settings.
    static const FormatSettings &ptBR();
};

} // namespace kolva::rtl

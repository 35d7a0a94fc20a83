/*
 * Builds the pt-BR settings on the first call and hands out the same constant object from then on;
 * separators and the other formats keep the defaults of the struct.
 */
#include "platform/rtl/FormatSettings.h"

namespace kolva::rtl {

const FormatSettings &FormatSettings::ptBR()
{
    // C++ runs the initialiser of a local static once, even when several threads make the first
    // call together.
    static const FormatSettings settings = [] {
        FormatSettings s;
        // The quotes keep the d of "de" from being read as a day token. The result looks like
        // "terça-feira, 5 de março de 2024".
        s.longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
        s.shortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                             QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
        s.longMonthNames = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"), QStringLiteral("abril"),
                            QStringLiteral("maio"), QStringLiteral("junho"), QStringLiteral("julho"), QStringLiteral("agosto"),
                            QStringLiteral("setembro"), QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
        // FormatDateTime indexes the day lists with Sunday at 0, so their order must not change.
        s.shortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
        s.longDayNames = {QStringLiteral("domingo"), QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
                          QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"), QStringLiteral("sábado")};
        return s;
    }();
    return settings;
}

} // namespace kolva::rtl

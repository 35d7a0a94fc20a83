/*
 * Reads a consulted PIX charge straight from its JSON object, keeping no parsed copy, so a change
 * to `Dados` shows in the next call.
 */
#include "banking/PixDados.h"

#include <QJsonDocument>

namespace kolva::banking {

TCbxPIXStatusCobranca TCbxPIXCobCompleta::Status() const
{
    // A missing or non-text field becomes an empty string and matches nothing; the comparisons are
    // case-sensitive, so "ativa" gives stcNENHUM.
    const QString s = Dados.value(QStringLiteral("status")).toString();
    if (s == u"ATIVA")
        return TCbxPIXStatusCobranca::stcATIVA;
    if (s == u"CONCLUIDA")
        return TCbxPIXStatusCobranca::stcCONCLUIDA;
    if (s == u"REMOVIDA_PELO_USUARIO_RECEBEDOR")
        return TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    if (s == u"REMOVIDA_PELO_PSP")
        return TCbxPIXStatusCobranca::stcREMOVIDA_PELO_PSP;
    return TCbxPIXStatusCobranca::stcNENHUM;
}

QString TCbxPIXCobCompleta::AsJSON() const
{
    return QString::fromUtf8(QJsonDocument(Dados).toJson(QJsonDocument::Compact));
}

} // namespace kolva::banking

/*
 * Holds two helpers for the printed layouts: one cuts observation texts into fixed-width pieces,
 * the other queries the products of the selected orders to settle which geometry a layout uses.
 * The second reads the order list from the database, so that list must be in place first.
 */
#include "printing/common/Convencoes.h"

#include "core/text/Rotinas.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

namespace kolva::printing {

QStringList BlocoObservacao(const QStringList &textos, const QString &separador, int largura)
{
    QStringList aparados;
    for (const QString &t : textos)
        aparados << Apara(t);
    QString bloco = core::RemoveQuebraLinha(aparados.join(separador));
    if (Apara(bloco).isEmpty())
        return {};
    // The prefix counts towards the width: with largura 10, "ABCDEFGH" becomes "OBS: ABCDE" and
    // "FGH*******".
    bloco.prepend(QStringLiteral("OBS: "));

    QStringList pedacos;
    // largura must be above 0, or the loop would not advance.
    for (qsizetype i = 0; i < bloco.size(); i += largura) {
        QString pedaco = bloco.mid(i, largura);
        pedaco += core::RepeteCaractere(u'*', largura - int(pedaco.size()));
        pedacos << pedaco;
    }
    return pedacos;
}

int VerificaComestivel(int programa)
{
    // Edible wins when the orders mix edible and inedible products, so the
    // same load always prints with the same geometry.
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // Aggregates without GROUP BY return one row even when nothing matches, so the count can be
    // read without testing for an empty result. An unset COMESTIVEL counts as 0.
    q.sql() << QStringLiteral("SELECT /*PRG#%1*/ COUNT(*) QTDE_PRODUTOS,").arg(programa)
            << "       MAX(CASE WHEN COALESCE(PROD.COMESTIVEL, 0) = 1 THEN 1 ELSE 0 END) ALGUM_COMESTIVEL,"
            << "       MAX(COALESCE(PROD.COMESTIVEL, 0)) COMESTIVEL"
            << "  FROM KOLVA_MAT.NOTA_SAIDA NOTA"
            << "  JOIN KOLVA_VEN.ITEM_SAIDA_PRODUTO ITEM ON ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA"
            << "  JOIN KOLVA_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO"
            << " WHERE NOTA.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)";
    q.open();
    const qint64 produtos = q.fieldByName(QStringLiteral("QTDE_PRODUTOS")).asInteger();
    const bool algumComestivel = q.fieldByName(QStringLiteral("ALGUM_COMESTIVEL")).asInteger() == 1;
    const int comestivel = int(q.fieldByName(QStringLiteral("COMESTIVEL")).asInteger());
    q.close();
    if (produtos == 0) {
        ui::showError(QStringLiteral("Não há produtos para imprimir!"));
        throw rtl::SilentAbort();
    }
    // The flag is needed because the maximum alone could hide an edible product: kinds 1 and 2
    // give a maximum of 2 but return 1, while kinds 0 and 2 return 2.
    return algumComestivel ? 1 : comestivel;
}

} // namespace kolva::printing

/*
 * Two UPDATE writes point boxes or a pallet at another order, with values bound by position
 * through parametros. moveCaixa opens no transaction and returns the affected row count, while
 * movePallet updates two tables together.
 */
#include "labeltransfer/MovimentoEtiquetas.h"

#include "platform/db/Param.h"
#include "platform/db/Session.h"

namespace kolva::labeltransfer {

namespace {

// Values pair with placeholders by position, so the list must follow their order in the text:
// destino, number, origem in moveCaixa.
db::Params parametros(const QString &sql, const QVariantList &valores)
{
    db::Params p;
    p.parse(sql);
    for (int i = 0; i < valores.size(); ++i)
        p[i].setValue(valores.at(i));
    return p;
}

} // namespace

int moveCaixa(db::Session &sessao, const QString &numeroCaixa, double origem, double destino)
{
    const QString sql = QStringLiteral(
        "UPDATE KOLVA_PCP.LOTE_ENTRADA SET ID_ORDEM_VENDA = :destino "
        "WHERE NUMERO_CAIXA = :numero_caixa AND ID_ITEM_PEDIDO_LOTE IS NULL AND ID_ORDEM_VENDA = :origem");
    return int(sessao.execute(sql, parametros(sql, {destino, numeroCaixa.trimmed(), origem})));
}

void movePallet(db::Session &sessao, qint64 idPallet, double destino)
{
    // The commit is left to whoever opened the transaction, but a failure rolls back a caller's
    // transaction too.
    const bool iniciou = !sessao.inTransaction();
    if (iniciou)
        sessao.startTransaction();
    try {
        for (const char *tabela : {"KOLVA_PCP.LOTE_ENTRADA", "KOLVA_PCP.PALLET"}) {
            const QString sql = QStringLiteral("UPDATE %1 SET ID_ORDEM_VENDA = :destino WHERE ID_PALLET = :id_pallet")
                                    .arg(QLatin1String(tabela));
            sessao.execute(sql, parametros(sql, {destino, idPallet}));
        }
        if (iniciou)
            sessao.commit();
    } catch (...) {
        if (sessao.inTransaction())
            sessao.rollback();
        throw;
    }
}

} // namespace kolva::labeltransfer

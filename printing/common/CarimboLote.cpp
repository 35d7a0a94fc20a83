/*
 * Both public stamps run the same UPDATE, built by carimba, and differ only in the filter lines
 * that choose the orders. The statement finds lots by joining company, order, item and item lot,
 * and sets the document kind and number taken from the form. The form therefore has to hold its
 * final radio choice and NumeroDocumentoLote before either is called.
 */
#include "printing/common/CarimboLote.h"

#include "platform/db/Query.h"

#include <functional>

namespace kolva::printing {

namespace {

// The update of the own-plant lots of the order items that `filtro` selects
// (lines on KOLVA_VEN.ITEM_PEDIDO IP), with the document kind and number bound
// and whatever else `vincula` binds.
int carimba(TF_CertificadoInspecao &form, const QStringList &filtro,
            const std::function<void(db::Query &)> &vincula = {}, int programa = 0)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The program number goes into an SQL comment, which marks the statement without changing what
    // it does.
    q.sql() << (programa > 0 ? QStringLiteral("UPDATE /*PRG# %1*/ KOLVA_PCP.LOTE_ENTRADA").arg(programa)
                             : QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA"))
            << "   SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,"
            << "       NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO"
            << " WHERE ID_LOTE_ENTRADA IN ("
            << "       SELECT LE.ID_LOTE_ENTRADA"
            << "         FROM KOLVA_FIS.EMPRESA E"
            << "         JOIN KOLVA_VEN.PEDIDO P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"
            << "         JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
            << "         JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO"
            << "         JOIN KOLVA_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
            << "        WHERE CAST(E.SIF AS VARCHAR(20)) = LE.CODIGO_SIF";
    // These lines continue the open WHERE of the subquery, so each must begin with AND; the
    // parenthesis is closed after them. An empty list would stamp the matching lots of all orders.
    for (const QString &linha : filtro)
        q.sql() << linha;
    q.sql() << "       )";
    q.paramByName(QStringLiteral("TIPO_DOCUMENTO")).setAsString(TipoDocumento(form));
    q.paramByName(QStringLiteral("NUMERO_DOCUMENTO")).setAsInteger(form.NumeroDocumentoLote);
    // Runs once the SQL is complete, because the parameters it binds come from the filter lines.
    if (vincula)
        vincula(q);
    return int(q.execSQL());
}

} // namespace

QString TipoDocumento(TF_CertificadoInspecao &form)
{
    // Any index other than 0 gives "C".
    return form.AdrockRadioGroup1().ItemIndex() == 0 ? QStringLiteral("G") : QStringLiteral("C");
}

int CarimbaLotesEntrada(TF_CertificadoInspecao &form)
{
    // Takes no further binding: the orders come from the rows under key 0, which must be filled
    // before the call.
    return carimba(form,
                   {QStringLiteral("          AND IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)")});
}

int CarimbaLotesEntradaLinha(TF_CertificadoInspecao &form, int programa)
{
    // Uses the row the report stands on, so the caller must have the dataset open and placed on
    // the row being printed.
    db::DataSet &relatorio = form.Q_Relatorio();
    const qint64 pedido = relatorio.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger();
    const qint64 produto = relatorio.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asInteger();
    return carimba(form,
                   {QStringLiteral("          AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
                    QStringLiteral("          AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO")},
                   [&](db::Query &q) {
                       // Captures by reference are enough here, as carimba calls this before it
                       // returns.
                       q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsInteger(pedido);
                       q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsInteger(produto);
                   },
                   programa);
}

} // namespace kolva::printing

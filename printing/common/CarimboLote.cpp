#include "printing/common/CarimboLote.h"

#include "platform/db/Query.h"

namespace kolva::printing {

QString TipoDocumento(TF_CertificadoInspecao &form)
{
    return form.AdrockRadioGroup1().ItemIndex() == 0 ? QStringLiteral("G") : QStringLiteral("C");
}

int CarimbaLotesEntrada(TF_CertificadoInspecao &form)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << "UPDATE KOLVA_PCP.LOTE_ENTRADA"
            << "   SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,"
            << "       NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO"
            << " WHERE ID_LOTE_ENTRADA IN ("
            << "       SELECT LE.ID_LOTE_ENTRADA"
            << "         FROM KOLVA_FIS.EMPRESA E"
            << "         JOIN KOLVA_VEN.PEDIDO P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"
            << "         JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
            << "         JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO"
            << "         JOIN KOLVA_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
            << "        WHERE CAST(E.SIF AS VARCHAR(20)) = LE.CODIGO_SIF"
            << "          AND IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0))";
    q.paramByName(QStringLiteral("TIPO_DOCUMENTO")).setAsString(TipoDocumento(form));
    q.paramByName(QStringLiteral("NUMERO_DOCUMENTO")).setAsInteger(form.NumeroDocumentoLote);
    return int(q.execSQL());
}

} // namespace kolva::printing

/*
 * Inserts one order row and then its item row through the caller's session, with the same year and
 * number in both, which ties the item to the order. The caller picks only those two numbers; the
 * rest is fixed or follows from them and today's date.
 */
#pragma once
// An approved, unsent purchase order of company 1 (supplier 500, one item),
// ready to be sent by e-mail from the purchase list.
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QDate>

namespace kolva::test {

inline void purchaseOrder(db::Session &s, int year, int number)
{
    db::Params p;
    const QString sql = QStringLiteral(
        "INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, "
        "NUMERO_ORDEM, CODIGO_EMPRESA, CODIGO_FORNECEDOR, ID_CATEGORIA_COMPRA_DIRETA, CODIGO_INDICE, "
        "DATA_CRIACAO, USUARIO_CRIACAO, DATA_EMISSAO, PREVISAO_ENTREGA, SEQUENCIAL_LOCAL_ENTREGA, TIPO_FRETE, "
        "FRETE, DESCONTO, TIPO_DESCONTO, ACRESCIMOS, TIPO_ACRESCIMO, DESCONTO2, IPI, VALOR_TOTAL, DIRETA, "
        "WORKFLOW, APROVADO, DATA_APROVADO, ENVIADA, ORIGEM) VALUES (:A, :N, :S, :T, 1, 500, 2, 1, :D, 'KOLVA', "
        ":D2, :P, 1, 'C', 0, 0, 'P', 0, 'P', 0, 0, 55, 1, 0, 'S', :D3, 0, 'C')");
    p.parse(sql);
    const QDate today = QDate::currentDate();
    // Keeps the order in which the placeholders appear in the SQL, because the loop below binds by
    // position. Year 2024 and number 7 give the sequence 2024007 and the text "2024/7".
    const QVariantList values{year, number, year * 1000 + number, QStringLiteral("%1/%2").arg(year).arg(number),
                              today, today, today.addDays(10), today};
    for (int i = 0; i < values.size(); ++i)
        p[i].setValue(values[i]);
    s.execute(sql, p);
    db::Params item;
    // 10 units at 5.5 make 55, the total the order row carries.
    const QString itemSql = QStringLiteral(
        "INSERT INTO KOLVA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
        "QUANTIDADE, CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO, PERCENTUAL_IPI, VALOR_TOTAL, MARCA, APROVADO) "
        "VALUES (:I, :A, :N, 1001, 10, 'UN', 5.5, 0, 55, 'ACME', 1)");
    item.parse(itemSql);
    // Built from the number alone: orders of different years need different numbers for distinct
    // item ids.
    item[0].setValue(90000 + number);
    item[1].setValue(year);
    item[2].setValue(number);
    s.execute(itemSql, item);
}

} // namespace kolva::test

/*
 * Builds the SQL texts of the purchase order screens as lists of lines, and names the columns that
 * are shown without being written back. The functions hold no state and run nothing: a caller
 * binds the named parameters and reads the results by column alias, so an alias is as much a
 * contract as a function name. The two column lists at the end belong to ordensCompra and
 * itensCompra and must follow their SELECT lists. A parameter name that occurs several times in
 * one text stands for one value throughout.
 */
#include "purchasing/OrdemCompraSql.h"

namespace kolva::purchasing::sql {

// The real query sits in a subselect named OC, so that a condition or sort added outside can use
// the computed aliases SELECIONADO, DESCRICAO_EMPRESA and DESCRICAO_MOEDA_CIFRA like ordinary
// columns. The two marker comments show where the outer WHERE and ORDER BY belong, and mean
// nothing to the database. The default order puts the newest year first and, within it, the
// highest number.
QStringList ordensCompra()
{
    // The two modes exclude each other, and an :ORIGEM other than "C" or "O" returns no rows. In
    // mode C company 0 means every company, while a null company matches nothing; for a period
    // ending on 31 January :DIA_APOS_FINAL is 1 February. Mode O ignores company and period: sales
    // order 57 gives only the orders tied to 57, and 0 or null gives every order tied to some
    // sales order. The parentheses around each mode keep its AND and OR terms together.
    return {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("  SELECT V.*, 0 AS SELECIONADO,"),
        QStringLiteral("         V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA AS DESCRICAO_EMPRESA,"),
        QStringLiteral("         '(' || V.CIFRA || ') ' || V.DESCRICAO_MOEDA AS DESCRICAO_MOEDA_CIFRA"),
        QStringLiteral("  FROM KOLVA_MAT.V_ORDEM_COMPRA_DIRETA V"),
        QStringLiteral("  WHERE (:ORIGEM = 'C' AND (V.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)"),
        // The whole final day: a date written with a time of day still counts.
        QStringLiteral("         AND V.DATA_EMISSAO >= :DATA_INICIAL AND V.DATA_EMISSAO < :DIA_APOS_FINAL)"),
        QStringLiteral("     OR (:ORIGEM = 'O' AND (V.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
        QStringLiteral("         OR (COALESCE(:ID_ORDEM_VENDA, 0) = 0 AND V.ID_ORDEM_VENDA IS NOT NULL)))"),
        QStringLiteral(") OC"),
        QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY ANO_ORDEM_COMPRA DESC, NUMERO_ORDEM_COMPRA DESC"),
    };
}

// The permission function is evaluated in the WHERE clause, so a company the user may not use
// never reaches the caller, and the text needs no parameter.
QStringList empresas()
{
    // The alias RAZAO_SOCIAL carries the name prefixed with the code, padded to two digits below
    // 10: company 7 becomes "(07) " plus its name. The bare name is returned as
    // DESC_EMPRESA_FATURAMENTO, and DESCRICAO_EMPRESA has the same "code - name" form as in
    // ordensCompra. A company without a currency index gets 1.
    return {
        QStringLiteral("SELECT CODIGO_EMPRESA, UF,"),
        QStringLiteral("       '(' || CASE WHEN CODIGO_EMPRESA < 10 THEN '0' ELSE '' END || CODIGO_EMPRESA || ') ' "
                       "|| RAZAO_SOCIAL AS RAZAO_SOCIAL,"),
        QStringLiteral("       COALESCE(CODIGO_INDICE, 1) AS CODIGO_INDICE,"),
        QStringLiteral("       CODIGO_EMPRESA || ' - ' || RAZAO_SOCIAL AS DESCRICAO_EMPRESA,"),
        QStringLiteral("       RAZAO_SOCIAL AS DESC_EMPRESA_FATURAMENTO, NOME_FANTASIA"),
        QStringLiteral("FROM KOLVA_FIS.EMPRESA"),
        QStringLiteral("WHERE KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"),
        QStringLiteral("ORDER BY RAZAO_SOCIAL"),
    };
}

// The result is empty when the company has no row in PARAMETRO_MATERIAIS, so a caller must be
// ready for that.
QStringList parametros()
{
    // The LEFT JOIN keeps the company's row when it has no goods-receipt parameters, and the two
    // COALESCE calls then report both flags as 0, that is, switched off. The columns taken from P
    // have no such default and can be null.
    return {
        QStringLiteral("SELECT P.PERMITE_VARIOS_VENCEDORES, P.ID_PARAMETRO_MATERIAIS, P.UTILIZA_PROCESSO_WEB,"),
        QStringLiteral("       P.URL_PROCESSO_WEB, P.URL_CRIPTOGRAFIA_COTACAO, P.UTILIZA_NORMATIVA_BRC,"),
        QStringLiteral("       COALESCE(N.UTILIZA_CONSOLE_DIVERGENCIA, 0) AS UTILIZA_CONSOLE_DIVERGENCIA,"),
        QStringLiteral("       COALESCE(N.ATIVA_VALIDACAO_PAGAMENTO_OC, 0) AS ATIVA_VALIDACAO_PAGAMENTO_OC"),
        QStringLiteral("FROM KOLVA_MAT.PARAMETRO_MATERIAIS P"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.NOTA_ENTRADA_PARAMETROS N ON N.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

// Each item row also carries the totals of the whole order, so a screen can read them from
// whichever row is current. An order without items returns no rows and therefore no totals either.
// Freight, commercial discount and commercial surcharge are not read from a table: they come in as
// parameters, null counting as 0, and TOTAL_GERAL follows whatever the caller binds. No order is
// asked for, so none may be assumed.
QStringList itensCompra()
{
    // T aggregates without GROUP BY and so yields exactly one row, which the CROSS JOIN can attach
    // without multiplying items. It repeats the filter and the material join of the outer query so
    // that both see the same items; change them together. TOTAL_ITEM belongs to one row,
    // VALOR_TOTAL_ITEM to the order: items of 115 and 230 show 345 on both. With subtotal 1000,
    // freight 50, discount 30, surcharge 20, IPI 100 and ST 40, TOTAL_GERAL is 1180.
    // ITENS_BRC_RASTREADO counts only materials whose type is not null.
    return {
        QStringLiteral("SELECT I.ID_ITEM_COMPRA, I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL,"),
        QStringLiteral("       COALESCE(I.QUANTIDADE, 0) AS QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA,"),
        QStringLiteral("       COALESCE(I.VALOR_UNITARIO, 0) AS VALOR_UNITARIO, COALESCE(I.PERCENTUAL_IPI, 0) AS PERCENTUAL_IPI,"),
        QStringLiteral("       COALESCE(I.VALOR_IPI, 0) AS VALOR_IPI, COALESCE(I.VALOR_ICMS_ST, 0) AS VALOR_ICMS_ST,"),
        QStringLiteral("       COALESCE(I.TIPO_IPI, 'P') AS TIPO_IPI, I.TIPO_APLICACAO, COALESCE(I.MARCA, 'DEFAULT') AS MARCA,"),
        QStringLiteral("       COALESCE(I.DESCONTO_PERCENTUAL, 0) AS DESCONTO_PERCENTUAL,"),
        QStringLiteral("       COALESCE(I.DESCONTO_VALOR, 0) AS DESCONTO_VALOR,"),
        QStringLiteral("       COALESCE(I.DESCONTO_PROMOCIONAL, 0) AS DESCONTO_PROMOCIONAL,"),
        QStringLiteral("       COALESCE(I.DESCONTO_OUTROS, 0) AS DESCONTO_OUTROS, COALESCE(I.QUANTIDADE_GERADA, 0) AS QUANTIDADE_GERADA,"),
        QStringLiteral("       COALESCE(I.ACRESCIMO_PERCENTUAL, 0) AS ACRESCIMO_PERCENTUAL,"),
        QStringLiteral("       COALESCE(I.ACRESCIMO_VALOR, 0) AS ACRESCIMO_VALOR, COALESCE(I.VALOR_TOTAL, 0) AS VALOR_TOTAL,"),
        QStringLiteral("       I.TIPO_FRETE, I.CODIGO_OBJETO_CUSTO,"),
        QStringLiteral("       CASE WHEN COALESCE(I.TIPO_IPI, 'P') = 'P' THEN COALESCE(I.PERCENTUAL_IPI, 0)"),
        QStringLiteral("            ELSE COALESCE(I.VALOR_IPI, 0) END AS IPI,"),
        QStringLiteral("       COALESCE(I.VALOR_TOTAL, 0) + COALESCE(I.VALOR_IPI, 0) + COALESCE(I.VALOR_ICMS_ST, 0) AS TOTAL_ITEM,"),
        QStringLiteral("       M.NOME AS DESCRICAO_MATERIAL, M.ID_TIPO_MATERIAL_BRC, B.DESCRICAO AS DESCRICAO_TIPO_MATERIAL_BRC,"),
        QStringLiteral("       M.CODIGO_FAMILIA, M.CODIGO_GRUPO,"),
        QStringLiteral("       T.SUBTOTAL, T.VALOR_TOTAL_ITEM, T.TOTAL_ST, T.TOTAL_IPI,"),
        QStringLiteral("       COALESCE(:VALOR_FRETE, 0) AS TOTAL_FRETE,"),
        QStringLiteral("       COALESCE(:DESCONTO_COMERCIAL, 0) AS TOTAL_DESCONTO,"),
        QStringLiteral("       COALESCE(:ACRESCIMO_COMERCIAL, 0) AS TOTAL_ACRESCIMO,"),
        QStringLiteral("       T.SUBTOTAL + COALESCE(:VALOR_FRETE, 0) - COALESCE(:DESCONTO_COMERCIAL, 0)"),
        QStringLiteral("         + COALESCE(:ACRESCIMO_COMERCIAL, 0) + T.TOTAL_IPI + T.TOTAL_ST AS TOTAL_GERAL,"),
        QStringLiteral("       T.ITENS_BRC_RASTREADO"),
        QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA I"),
        QStringLiteral("JOIN KOLVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.BRC_TIPO_MATERIAL B ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC"),
        QStringLiteral("CROSS JOIN (SELECT COALESCE(SUM(COALESCE(I2.VALOR_TOTAL, 0)), 0) AS SUBTOTAL,"),
        QStringLiteral("                   COALESCE(SUM(COALESCE(I2.VALOR_TOTAL, 0) + COALESCE(I2.VALOR_IPI, 0)"),
        QStringLiteral("                                + COALESCE(I2.VALOR_ICMS_ST, 0)), 0) AS VALOR_TOTAL_ITEM,"),
        QStringLiteral("                   COALESCE(SUM(COALESCE(I2.VALOR_ICMS_ST, 0)), 0) AS TOTAL_ST,"),
        QStringLiteral("                   COALESCE(SUM(COALESCE(I2.VALOR_IPI, 0)), 0) AS TOTAL_IPI,"),
        QStringLiteral("                   COUNT(M2.ID_TIPO_MATERIAL_BRC) AS ITENS_BRC_RASTREADO"),
        QStringLiteral("            FROM KOLVA_MAT.ITEM_COMPRA I2"),
        QStringLiteral("            JOIN KOLVA_MAT.MATERIAL M2 ON M2.CODIGO_MATERIAL = I2.CODIGO_MATERIAL"),
        QStringLiteral("            WHERE I2.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("              AND I2.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA) T"),
        QStringLiteral("WHERE I.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
    };
}

// MEDIA and TOTAL_PARCELAS are computed per order by correlated subselects, so they repeat on each
// instalment row.
QStringList parcelas()
{
    // The inner COALESCE makes an instalment without days count as 0 in the average, where AVG
    // would otherwise skip it: null, 30 and 60 days give 30, not 45. The average is not weighted
    // by the instalment amounts. The LEFT JOINs keep instalments whose payment form is missing.
    return {
        QStringLiteral("SELECT P.*, COALESCE(F.DIAS, 0) AS DIAS,"),
        QStringLiteral("       (SELECT AVG(COALESCE(F2.DIAS, 0)) FROM KOLVA_MAT.PAGAMENTO_ORDEM P2"),
        QStringLiteral("          LEFT JOIN KOLVA_MAT.FORMA_PAGAMENTO F2 ON F2.CODIGO_FORMA_PAGAMENTO = P2.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("         WHERE P2.ANO_ORDEM_COMPRA = P.ANO_ORDEM_COMPRA"),
        QStringLiteral("           AND P2.NUMERO_ORDEM_COMPRA = P.NUMERO_ORDEM_COMPRA) AS MEDIA,"),
        QStringLiteral("       (SELECT COALESCE(SUM(P3.VALOR_PARCELA), 0) FROM KOLVA_MAT.PAGAMENTO_ORDEM P3"),
        QStringLiteral("         WHERE P3.ANO_ORDEM_COMPRA = P.ANO_ORDEM_COMPRA"),
        QStringLiteral("           AND P3.NUMERO_ORDEM_COMPRA = P.NUMERO_ORDEM_COMPRA) AS TOTAL_PARCELAS"),
        QStringLiteral("FROM KOLVA_MAT.PAGAMENTO_ORDEM P"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("WHERE P.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND P.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("ORDER BY P.DATA_VENCIMENTO"),
    };
}

// Conditions with no supplier are open to all, so a null :CODIGO_FORNECEDOR still returns those. A
// further condition needs parentheses around the existing OR.
QStringList listaCondicoes()
{
    // The joins to the items and payment forms add no columns; they drop conditions that have no
    // usable line, from which geraParcelasPagamento could create no instalment. DISTINCT then
    // folds the copies the joins make, as a condition of three lines would otherwise appear three
    // times.
    return {
        QStringLiteral("SELECT DISTINCT C.ID_CONDICAO_PAGAMENTO_COMPRA, C.DESCRICAO AS DESCRICAO_CONDICAO_PAGAMENTO,"),
        QStringLiteral("       C.DESCONTO, C.CODIGO_FORNECEDOR"),
        QStringLiteral("FROM KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA C"),
        QStringLiteral("JOIN KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM I ON I.ID_CONDICAO_PAGAMENTO_COMPRA = C.ID_CONDICAO_PAGAMENTO_COMPRA"),
        QStringLiteral("JOIN KOLVA_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = I.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("WHERE C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"),
        QStringLiteral("ORDER BY C.DESCRICAO"),
    };
}

// Returns one row per divergence item, so an occurrence without items is absent here, although
// historicoOcorrencias still lists its log. Divergence, purchase occurrence and material are left
// joined, and an item missing one of them stays with null texts.
QStringList ocorrenciasItens()
{
    // The status letters differ between the two levels: on the occurrence "A" is awaiting approval
    // and "R" resolved, on the item "A" is approved, "R" rejected and "N" awaiting approval. An
    // unknown occurrence status reads as "Pendente", whereas an unknown item status or divergence
    // type gives null, since those CASEs have no ELSE. TIPO_DIVERGENCIA returns the text in place
    // of the code.
    return {
        QStringLiteral("SELECT O.ID_OCORRENCIA, O.NOTA_ENTRADA, O.SITUACAO AS SITUACAO_OCORRENCIA,"),
        QStringLiteral("       CASE O.SITUACAO WHEN 'A' THEN 'Aguardando Aprovação' WHEN 'R' THEN 'Resolvida'"),
        QStringLiteral("            ELSE 'Pendente' END AS DESCRICAO_SITUACAO_OCORRENCIA,"),
        QStringLiteral("       IT.ID_OCORRENCIA_ITEM, IT.CODIGO_MATERIAL, M.NOME AS DESCRICAO_MATERIAL,"),
        QStringLiteral("       D.DESCRICAO AS DESCRICAO_DIVERGENCIA,"),
        QStringLiteral("       CASE IT.TIPO_DIVERGENCIA WHEN 'NO' THEN 'Nota Entrada x Ordem Compra'"),
        QStringLiteral("            WHEN 'NF' THEN 'Nota Entrada x Físico' END AS TIPO_DIVERGENCIA,"),
        QStringLiteral("       IT.QUANTIDADE_NOTA, IT.QUANTIDADE_ORDEM, IT.VALOR_NOTA, IT.VALOR_ORDEM,"),
        QStringLiteral("       OC.DESCRICAO AS DESCRICAO_OCORRENCIA_COMPRA,"),
        QStringLiteral("       COALESCE(OC.NECESSITA_JUSTIFICATIVA, 0) AS NECESSITA_JUSTIFICATIVA,"),
        QStringLiteral("       COALESCE(OC.NECESSITA_APROVACAO, 0) AS NECESSITA_APROVACAO, OC.OPERACAO,"),
        QStringLiteral("       IT.JUSTIFICATIVA,"),
        QStringLiteral("       CASE IT.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'N' THEN 'Aguardando Aprovação'"),
        QStringLiteral("            WHEN 'A' THEN 'Aprovada' WHEN 'R' THEN 'Reprovada' END AS SITUACAO_ITEM,"),
        QStringLiteral("       IT.DATA_CRIACAO, IT.USUARIO_CRIACAO, IT.DATA_APROVACAO, IT.USUARIO_APROVACAO"),
        QStringLiteral("FROM KOLVA_MAT.NOTA_ENTRADA_OCORRENCIA O"),
        QStringLiteral("JOIN KOLVA_MAT.NOTA_ENTRADA_OCORR_ITEM IT ON IT.ID_OCORRENCIA = O.ID_OCORRENCIA"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.NOTA_ENTRADA_DIVERGENCIA D ON D.ID_DIVERGENCIA = IT.ID_DIVERGENCIA"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.OCORRENCIAS_COMPRAS OC ON OC.ID_OCORRENCIA_COMPRA = IT.ID_OCORRENCIA_COMPRA"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IT.CODIGO_MATERIAL"),
        QStringLiteral("WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("ORDER BY O.ID_OCORRENCIA, IT.ID_OCORRENCIA_ITEM"),
    };
}

// The status is the occurrence's present one, repeated on each log line, not the status it had
// when the line was written. Its CASE must agree with the one in ocorrenciasItens.
QStringList historicoOcorrencias()
{
    // The log id settles the order of entries with the same date. Entries of several occurrences
    // are mixed by time, so ID_OCORRENCIA tells them apart.
    return {
        QStringLiteral("SELECT O.ID_OCORRENCIA,"),
        QStringLiteral("       CASE O.SITUACAO WHEN 'A' THEN 'Aguardando Aprovação' WHEN 'R' THEN 'Resolvida'"),
        QStringLiteral("            ELSE 'Pendente' END AS DESCRICAO_SITUACAO_OCORRENCIA,"),
        QStringLiteral("       L.DATA, L.USUARIO, L.NOME_ESTACAO, L.DESCRICAO"),
        QStringLiteral("FROM KOLVA_MAT.NOTA_ENTRADA_OCORRENCIA O"),
        QStringLiteral("JOIN KOLVA_MAT.NOTA_ENTRADA_OCORR_LOG L ON L.ID_OCORRENCIA = O.ID_OCORRENCIA"),
        QStringLiteral("WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("ORDER BY L.DATA DESC, L.ID_OCORRENCIA_LOG DESC"),
    };
}

// The last two names and SELECIONADO are computed by ordensCompra; the others come with V.*. A
// display column added to that query belongs here too.
QStringList colunasSomenteLeitura()
{
    return {QStringLiteral("ORIGEM_DESCRICAO"), QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"),
            QStringLiteral("CODIGO_CATEGORIA"), QStringLiteral("DESCRICAO_CATEGORIA"), QStringLiteral("APLICACAO"),
            QStringLiteral("SOLICITA_JUSTIFICATIVA"), QStringLiteral("DESCRICAO_MOEDA"), QStringLiteral("CIFRA"),
            QStringLiteral("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("LOCAL_ENTREGA"),
            QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"), QStringLiteral("SELECIONADO"),
            QStringLiteral("DESCRICAO_EMPRESA"), QStringLiteral("DESCRICAO_MOEDA_CIFRA")};
}

// These are exactly the columns of itensCompra that do not stand for a column of ITEM_COMPRA: the
// order totals, the texts and codes of the material, and the derived IPI and TOTAL_ITEM.
// VALOR_TOTAL and VALOR_IPI are the item's own and stay out.
QStringList colunasItemSomenteLeitura()
{
    return {QStringLiteral("TOTAL_GERAL"), QStringLiteral("ITENS_BRC_RASTREADO"), QStringLiteral("IPI"),
            QStringLiteral("TOTAL_ITEM"), QStringLiteral("DESCRICAO_MATERIAL"), QStringLiteral("SUBTOTAL"),
            QStringLiteral("VALOR_TOTAL_ITEM"), QStringLiteral("TOTAL_ST"), QStringLiteral("TOTAL_FRETE"),
            QStringLiteral("TOTAL_DESCONTO"), QStringLiteral("TOTAL_ACRESCIMO"), QStringLiteral("TOTAL_IPI"),
            QStringLiteral("ID_TIPO_MATERIAL_BRC"), QStringLiteral("DESCRICAO_TIPO_MATERIAL_BRC"),
            QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("CODIGO_GRUPO")};
}

} // namespace kolva::purchasing::sql

/*
 * Fills queries owned by the caller with the SQL of the export order screens; it opens no query
 * and binds no value. One list of table columns drives the order select: preparaConsultaOrdens
 * walks it to build the select list and puts joined descriptions, counts and derived texts around
 * it. preparaGravacaoOrdens covers the way back, naming the one table and the key that a changed
 * row is written by. The two meet in ID_ORDEM_VENDA, which the select must deliver for the write
 * to find its row. The company query stands apart and shares nothing with the order statements.
 */
#include "exportorders/list/OrdemVendaSql.h"

#include "platform/db/Query.h"

namespace kolva::exportorders {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Names stand bare, without a table alias, because preparaConsultaOrdens adds the alias
// itself. Each one must therefore be a real column of KOLVA_VEN.ORDEM_VENDA; a derived or joined
// name here would make the database reject the whole select.
const QStringList &colunasGravadasOrdemVenda()
{
    // A column added here enters the order select without any other change. The outer SELECT *
    // passes the inner columns through as they come, so this order is also the order of the first
    // fields of the result.
    static const QStringList colunas = {
        QStringLiteral("ID_ORDEM_VENDA"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DESCRICAO"),
        QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), QStringLiteral("NUMERO_REFERENCIA_CLIENTE"),
        QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("CODIGO_CONSIGNATARIO"), QStringLiteral("TIPO_CONSIGNATARIO"),
        QStringLiteral("CODIGO_NOTIFICADO"), QStringLiteral("PAIS_DESTINO"), QStringLiteral("PORTO_DESTINO"),
        QStringLiteral("ID_INCOTERMS"), QStringLiteral("SHIPPING_MARKS"), QStringLiteral("ID_FORMA_PAGAMENTO_EXPORTACAO"),
        QStringLiteral("CODIGO_MOEDA"), QStringLiteral("CODIGO_AGENTE"), QStringLiteral("PERCENTUAL_COMISSAO"),
        QStringLiteral("TIPO_COMISSAO"), QStringLiteral("DADOS_BANCO"), QStringLiteral("CODIGO_DESPACHANTE"),
        QStringLiteral("CODIGO_BANCO"), QStringLiteral("BANCO_BRASIL"), QStringLiteral("BANCO_EXTERIOR"),
        QStringLiteral("BANCO_CO_RESPONSAVEL"), QStringLiteral("OBSERVACAO"), QStringLiteral("OBSERVACAO_INCOTERMS"),
        QStringLiteral("VALOR_ADIANTAMENTO"), QStringLiteral("ENDERECO_CLIENTE"), QStringLiteral("ENDERECO_NOTIFICADO"),
        QStringLiteral("ENDERECO_CONSIGNATARIO"), QStringLiteral("ID_CONTRATO_CAMBIO_PREFERENCIA"),
        QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("TEXTO_ETIQUETA_INTERNA"), QStringLiteral("SHIPPER_BL"),
        QStringLiteral("VALIDITY"), QStringLiteral("TEMPERATURE"), QStringLiteral("PACKING"),
        QStringLiteral("SHIPMENTS_DATE"), QStringLiteral("INSURANCE"), QStringLiteral("EXIGENCIA"),
        QStringLiteral("REQUER_INSPECAO"), QStringLiteral("INSPETOR"), QStringLiteral("LICENCA_IMPORTACAO"),
        QStringLiteral("OUTRAS_INSTRUCOES"), QStringLiteral("OBSERVACAO_EXIGENCIA"), QStringLiteral("OBSERVACAO_CONDICAO"),
        QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("SHIP_ANO_INICIO"), QStringLiteral("SHIP_SEMANA_INICIO"),
        QStringLiteral("SHIP_ANO_FINAL"), QStringLiteral("SHIP_SEMANA_FINAL"), QStringLiteral("ID_PROFORMA"),
        QStringLiteral("ID_IDIOMA"), QStringLiteral("PRE_PAGAMENTO"), QStringLiteral("CATEGORIA"), QStringLiteral("MARCA"),
        QStringLiteral("TIPO_EXPORTACAO_OSGT"), QStringLiteral("TIPO"), QStringLiteral("CODIGO_COMPRADOR"),
        QStringLiteral("ID_ENTIDADE_SELLER"), QStringLiteral("RTC_AJUSTEPRECOCOTACAO"), QStringLiteral("RTC_ROCORLONGOPZ"),
        QStringLiteral("RTC_DESCRATUALIZLP"), QStringLiteral("RTC_OUTRASINFORMACOES"),
        QStringLiteral("RTC_FONTECOMPOSICAOPRECO"), QStringLiteral("DATA_ASSINATURA"),
        QStringLiteral("DATA_VIGENCIA_INICIAL"), QStringLiteral("DATA_VIGENCIA_FINAL"),
    };
    return colunas;
}

// Every filter applies at once. CHAVE = 0 switches off the key test, while CHAVE = 5120 leaves
// only that order, and even then only if its category, creation date and situation match as well.
// BETWEEN includes both ends of the period, and a bound left NULL matches no row. For Situacao,
// 'A' keeps orders without a shipping close date, 'F' those with one and 'AB' both; another value
// returns nothing. The caller has to bind all the parameters before opening the query.
void preparaConsultaOrdens(db::Query &query)
{
    // The order's own columns; a pre-payment moment left empty reads as
    // production where the company checks it at invoicing, and an empty OSGT
    // export type as "08".
    QStringList colunasDaOrdem;
    // The O. prefix is required: DESCRICAO, for one, also exists in joined tables such as PAIS and
    // PORTO, and an unqualified name would be ambiguous.
    for (const QString &c : colunasGravadasOrdemVenda()) {
        // Both replaced columns are aliased back to their own names, so screens find the field
        // under the name in the list. With PRE_PAGAMENTO NULL and VALIDA_PRE_PAGTO_FATURAMENTO = 1
        // the row reads 'P'; with 0 it stays NULL, and a stored value passes unchanged. What the
        // query shows can thus differ from what the table holds. The match is by exact name, so
        // renaming either entry in the list would silently drop its default.
        if (c == QLatin1String("PRE_PAGAMENTO"))
            colunasDaOrdem << QStringLiteral("CASE WHEN O.PRE_PAGAMENTO IS NULL AND PE.VALIDA_PRE_PAGTO_FATURAMENTO = 1 "
                                             "THEN 'P' ELSE O.PRE_PAGAMENTO END AS PRE_PAGAMENTO");
        else if (c == QLatin1String("TIPO_EXPORTACAO_OSGT"))
            colunasDaOrdem << QStringLiteral("COALESCE(O.TIPO_EXPORTACAO_OSGT, '08') AS TIPO_EXPORTACAO_OSGT");
        else
            colunasDaOrdem << QStringLiteral("O.") + c;
    }
    // Creation date and shipping close are read with the order but kept out of the shared list,
    // which holds the columns the screens edit. The close date also feeds the FECHAMENTO text
    // below.
    colunasDaOrdem << QStringLiteral("O.DATA_CRIACAO") << QStringLiteral("O.USUARIO_CONCLUSAO_EXPEDICAO")
                   << QStringLiteral("O.DATA_CONCLUSAO_EXPEDICAO") << QStringLiteral("O.SITUACAO_CONCLUSAO_EXPEDICAO");
    // The lines below are appended, so without the clear a second call on the same query would
    // leave two statements in its text.
    query.sql().clear();
    // The outer select lets a condition put at the markers use aliases such as FECHAMENTO, which a
    // WHERE of the inner level could not see. Left joins keep an order whose client, port or bank
    // is missing, but PARAMETRO_EXPORTACAO and EMPRESA are inner joins: an order of a company
    // without either row disappears. CONFIG_KOLVA joins on 1 = 1, so it must hold exactly one row;
    // two would double the list. Invoices and containers are counted in subqueries, since joining
    // them would repeat the order: two invoices with three and no containers give QTD_INVOICE 2
    // and CONTAINER 3.
    query.sql()
        << QStringLiteral("/*PROG# 7314*/ SELECT * FROM (")
        << QStringLiteral("SELECT ") + colunasDaOrdem.join(QStringLiteral(", ")) + u','
        << QStringLiteral("  CLI.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, CON.RAZAO_SOCIAL AS RAZAO_SOCIAL_CONSIGNATARIO,")
        << QStringLiteral("  NOTI.RAZAO_SOCIAL AS RAZAO_SOCIAL_NOTIFICADO,")
        << QStringLiteral("  PA.CODIGO_PAIS, PA.DESCRICAO AS DESCRICAO_PAIS, PO.DESCRICAO AS DESCRICAO_PORTO,")
        << QStringLiteral("  INC.CODIGO AS CODIGO_INCOTERMS, INC.DESCRICAO AS DESCRICAO_INCOTERMS,")
        << QStringLiteral("  FP.CODIGO AS CODIGO_FORMA_PAGAMENTO, FP.DESCRICAO AS DESCRICAO_FORMA_PAGAMENTO,")
        << QStringLiteral("  MO.DESCRICAO_MOEDA, MO.CIFRA AS CIFRA_MOEDA, MN.CIFRA AS CIFRA_MOEDA_NACIONAL,")
        << QStringLiteral("  AG.RAZAO_SOCIAL AS RAZAO_SOCIAL_AGENTE, DES.RAZAO_SOCIAL AS RAZAO_SOCIAL_DESPACHANTE,")
        << QStringLiteral("  CASE WHEN O.TIPO_CONSIGNATARIO = 'N' THEN 'Nominal' ELSE 'Ao Portador' END "
                          "AS DESCRICAO_TIPO_CONSIGNATARIO,")
        << QStringLiteral("  CASE O.TIPO_COMISSAO WHEN 'G' THEN 'Conta Gráfica' WHEN 'R' THEN 'Remeter' "
                          "WHEN 'S' THEN 'Sem Comissão' WHEN 'P' THEN 'Pago em Território Nacional' "
                          "WHEN 'D' THEN 'Deduzido da Fatura' END AS DESCRICAO_TIPO_COMISSAO,")
        << QStringLiteral("  BA.NOME AS NOME_BANCO,")
        << QStringLiteral("  CC.NUMERO_CONTRATO AS NUMERO_CONTRATO_PREFERENCIA, CC.CODIGO_BANCO AS CODIGO_BANCO_PREFERENCIA,")
        << QStringLiteral("  BCC.NOME AS NOME_BANCO_PREFERENCIA,")
        << QStringLiteral("  DA.DESCRICAO AS DESCRICAO_DESTINO_ABATE, DA.EXIGE_CONTROLE_CONTRA_MARCA,")
        << QStringLiteral("  DA.VOLUME_MAXIMO_CONTRA_MARCA AS QUANTIDADE_MAXIMA_VOLUME, "
                          "DA.PESO_MAXIMO_CONTRA_MARCA AS QUANTIDADE_MAXIMA_PESO,")
        << QStringLiteral("  (SELECT COUNT(*) FROM KOLVA_VEN.INVOICE I WHERE I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) "
                          "AS QTD_INVOICE,")
        << QStringLiteral("  (SELECT COUNT(*) FROM KOLVA_VEN.INVOICE I JOIN KOLVA_VEN.CONTAINER C "
                          "ON C.ID_INVOICE = I.ID_INVOICE WHERE I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) AS CONTAINER,")
        << QStringLiteral("  EMP.RAZAO_SOCIAL AS DESC_EMPRESA_FATURAMENTO, EMP.NOME_FANTASIA,")
        // Day/month/year and the time of the shipping close, from the stored
        // ISO text of the date.
        << QStringLiteral("  CASE WHEN O.DATA_CONCLUSAO_EXPEDICAO IS NULL THEN NULL ELSE "
                          "COALESCE(O.USUARIO_CONCLUSAO_EXPEDICAO, '') || ' - ' || "
                          "SUBSTR(O.DATA_CONCLUSAO_EXPEDICAO, 9, 2) || '/' || SUBSTR(O.DATA_CONCLUSAO_EXPEDICAO, 6, 2) "
                          "|| '/' || SUBSTR(O.DATA_CONCLUSAO_EXPEDICAO, 1, 4) || ' ' || "
                          "COALESCE(NULLIF(SUBSTR(O.DATA_CONCLUSAO_EXPEDICAO, 12, 8), ''), '00:00:00') END AS FECHAMENTO,")
        << QStringLiteral("  PF.NUMERO_PROFORMA, PF.CUSTOMERS_NUMBER,")
        << QStringLiteral("  COALESCE(NULLIF(PF.IMPORTADOR, ''), ENP.NOME) AS IMPORTADOR_PROFORMA,")
        << QStringLiteral("  KOLVA_VEN_PRODUTOS_ORDEM_VENDA(O.ID_ORDEM_VENDA) AS DESCRICAO_PRODUTO,")
        << QStringLiteral("  IDI.DESCRICAO AS DESCRICAO_IDIOMA,")
        << QStringLiteral("  PE.UTILIZA_INTEGRACAO_OSGT,")
        << QStringLiteral("  (SELECT CASE Q.STATUS_INTEGRACAO WHEN 'P' THEN 'PENDENTE' WHEN 'I' THEN 'REALIZADA' "
                          "WHEN 'E' THEN 'ERRO' END FROM KOLVA_VEN.INTEGRACAO_OSGT Q "
                          "WHERE Q.CHAVE = O.ID_ORDEM_VENDA AND Q.TABELA = 'ORDEM_VENDA' "
                          "ORDER BY Q.DATA_TRANSACAO DESC, Q.ID_INTEGRACAO_OSGT DESC LIMIT 1) AS STATUS_INTEGRACAO,")
        << QStringLiteral("  COMP.NOME AS NOME_COMPRADOR, SEL.NOME AS NOME_SELLER")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA O")
        << QStringLiteral("JOIN KOLVA_VEN.PARAMETRO_EXPORTACAO PE ON PE.CODIGO_EMPRESA = O.CODIGO_EMPRESA")
        << QStringLiteral("JOIN KOLVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = O.CODIGO_EMPRESA")
        << QStringLiteral("JOIN KOLVA.CONFIG_KOLVA CFG ON 1 = 1")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.INDICE MN ON MN.CODIGO_INDICE = CFG.MOEDA_NACIONAL")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = O.CODIGO_CLIENTE")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE CON ON CON.CODIGO_CLIENTE = O.CODIGO_CONSIGNATARIO")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE NOTI ON NOTI.CODIGO_CLIENTE = O.CODIGO_NOTIFICADO")
        << QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PA ON PA.ID_PAIS = O.PAIS_DESTINO")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = O.PORTO_DESTINO")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = O.ID_INCOTERMS")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP "
                          "ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.INDICE MO ON MO.CODIGO_INDICE = O.CODIGO_MOEDA")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.REPRESENTANTE AG ON AG.CODIGO_REPRESENTANTE = O.CODIGO_AGENTE")
        << QStringLiteral("LEFT JOIN KOLVA_MAT.FORNECEDOR DES ON DES.CODIGO_FORNECEDOR = O.CODIGO_DESPACHANTE")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.BANCO BA ON BA.CODIGO_BANCO = O.CODIGO_BANCO")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.CONTRATO_CAMBIO CC ON CC.ID_CONTRATO_CAMBIO = O.ID_CONTRATO_CAMBIO_PREFERENCIA")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.BANCO BCC ON BCC.CODIGO_BANCO = CC.CODIGO_BANCO")
        << QStringLiteral("LEFT JOIN KOLVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PROFORMA PF ON PF.ID_PROFORMA = O.ID_PROFORMA")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE ENP ON ENP.ID_ENTIDADE = PF.ID_ENTIDADE_IMPORTADOR")
        << QStringLiteral("LEFT JOIN KOLVA_PCP.IDIOMA IDI ON IDI.ID_IDIOMA = O.ID_IDIOMA")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE COMP ON COMP.ID_ENTIDADE = O.CODIGO_COMPRADOR")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE SEL ON SEL.ID_ENTIDADE = O.ID_ENTIDADE_SELLER")
        << QStringLiteral("WHERE O.CODIGO_EMPRESA = :codigo_empresa")
        << QStringLiteral("  AND (:CHAVE = 0 OR O.ID_ORDEM_VENDA = :CHAVE)")
        << QStringLiteral("  AND O.CATEGORIA = :CATEGORIA")
        << QStringLiteral("  AND O.DATA_CRIACAO BETWEEN :DATA_INI AND :DATA_FIM")
        << QStringLiteral("  AND (:Situacao = 'AB' OR (:Situacao = 'A' AND O.DATA_CONCLUSAO_EXPEDICAO IS NULL)")
        << QStringLiteral("       OR (:Situacao = 'F' AND O.DATA_CONCLUSAO_EXPEDICAO IS NOT NULL))")
        << QStringLiteral("ORDER BY O.ID_ORDEM_VENDA DESC")
        << QStringLiteral(") ORDENS")
        << QStringLiteral("/* Clausula WHERE */")
        << QStringLiteral("/* Clausula ORDER BY */");
}

// Sets only how a changed row is written and leaves the select text alone. Clearing the update
// object matters because hand-written statements attached to the query would compete with the
// generated ones.
void preparaGravacaoOrdens(db::Query &query)
{
    // Statements generated from the table: only the changed columns of
    // KOLVA_VEN.ORDEM_VENDA, by the order's key; joined descriptions never.
    query.setUpdateObject(nullptr);
    // The select reads from many joined tables, so the one that receives the changes has to be
    // named.
    query.setUpdateTableName(QStringLiteral("KOLVA_VEN.ORDEM_VENDA"));
    // This is the field name in the result, hence no O. prefix. The column must stay in
    // colunasGravadasOrdemVenda, or the write would have no key value to search by.
    query.setKeyFields({QStringLiteral("ID_ORDEM_VENDA")});
}

// Needs no parameters: the database function KOLVA_PERMISSAO_EMPRESA is asked for each company and
// only those answering 1 remain. RAZAO_SOCIAL is reused as the alias of the selector text, so the
// plain name travels as DESC_EMPRESA_FATURAMENTO. Company 7 reads '(07) ' followed by its name,
// company 12 '(12) '.
void preparaConsultaEmpresas(db::Query &query)
{
    query.sql().clear();
    // ORDER BY 3 means the third column, the text with the code in brackets. It is a text sort,
    // and the leading zero is what puts 02 before 10, giving numeric order for codes below 100. A
    // column inserted ahead of the third would change the sort without any error.
    query.sql() << QStringLiteral("SELECT CODIGO_EMPRESA, UF,")
                << QStringLiteral("  '(' || CASE WHEN CODIGO_EMPRESA < 10 THEN '0' ELSE '' END || CODIGO_EMPRESA "
                                  "|| ') ' || RAZAO_SOCIAL AS RAZAO_SOCIAL,")
                << QStringLiteral("  RAZAO_SOCIAL AS DESC_EMPRESA_FATURAMENTO, NOME_FANTASIA")
                << QStringLiteral("FROM KOLVA_FIS.EMPRESA")
                << QStringLiteral("WHERE KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1")
                << QStringLiteral("ORDER BY 3");
}

} // namespace kolva::exportorders

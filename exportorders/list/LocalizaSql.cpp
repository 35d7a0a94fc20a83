/*
 * Composes the SQL text of a search over export orders, with one query for orders, one for
 * invoices and one for containers. Each text is a SELECT with its joins, then a WHERE shared by
 * the three, then its own ORDER BY; nothing is executed here. The WHERE refers to alias O, so each
 * query has to bring in ORDEM_VENDA under that name, and whoever runs the text must supply
 * :codigo_empresa and :Situacao. The leading columns with plain names carry the keys, while the
 * quoted ones are captions.
 */
#include "exportorders/list/LocalizaSql.h"

#include <QStringList>

namespace kolva::exportorders {

namespace {

// The orders of the company in the chosen situation (alias O).
const char *kSituacao =
    "WHERE O.CODIGO_EMPRESA = :codigo_empresa\n"
    "  AND (:Situacao = 'AB' OR (:Situacao = 'A' AND O.DATA_CONCLUSAO_EXPEDICAO IS NULL)\n"
    "       OR (:Situacao = 'F' AND O.DATA_CONCLUSAO_EXPEDICAO IS NOT NULL))\n";

// Yields one row per order and linked proforma, so an order linked to two proformas comes twice
// with the same key. Subqueries keep the counts right in that case: with three invoices both rows
// show 3, where counting over the joins would give 6. The CROSS JOIN relies on CONFIG_KOLVA
// holding one row: none would empty the result and two would double it. The LEFT joins keep an
// order whose references are blank. A null TIPO_CONSIGNATARIO reads 'Ao Portador' through the
// ELSE, while a TIPO_COMISSAO outside the list yields null.
const char *kOrdens =
    "/*PRG #8048*/ SELECT O.ID_ORDEM_VENDA AS ID_ORDEM_VENDA,\n"
    "  O.ID_ORDEM_VENDA AS \"N° OV\",\n"
    "  PF.NUMERO_PROFORMA AS \"N°. Proforma\",\n"
    "  O.NUMERO_REFERENCIA_FRIGORIFICO AS \"N° Ref. Frigorifico\",\n"
    "  O.NUMERO_REFERENCIA_CLIENTE AS \"N° Ref. Importador\",\n"
    "  O.SHIPPING_MARKS AS \"Shipping Marks\",\n"
    "  O.CODIGO_BANCO AS \"Cód Banco OV\",\n"
    "  O.BANCO_BRASIL AS \"Dados Bancários OV\",\n"
    "  O.BANCO_EXTERIOR AS \"Dados Bancários Ext\",\n"
    "  O.ID_DESTINO_ABATE AS \"Cód. Destino Abate\",\n"
    "  O.CODIGO_EMPRESA AS \"Cód. Empresa OV\",\n"
    "  CI.RAZAO_SOCIAL AS \"Razão Social Importador\",\n"
    "  CC.RAZAO_SOCIAL AS \"Razão Social Consignatário\",\n"
    "  CN.RAZAO_SOCIAL AS \"Razão Social Notificado\",\n"
    "  PA.CODIGO_PAIS AS \"Código Pais\",\n"
    "  PA.DESCRICAO AS \"Descricao Pais\",\n"
    "  PO.DESCRICAO AS \"Descrição Porto\",\n"
    "  INC.CODIGO AS \"Cód. Incoterms\",\n"
    "  INC.DESCRICAO AS \"Descrição Incoterms\",\n"
    "  FP.CODIGO AS \"Cód. Forma Pagto\",\n"
    "  FP.DESCRICAO AS \"Descrição Forma Pagto\",\n"
    "  MO.DESCRICAO_MOEDA AS \"Descrição Moeda\",\n"
    "  AG.RAZAO_SOCIAL AS \"Razão Social Agente\",\n"
    "  DE.RAZAO_SOCIAL AS \"Razão Social Despachante\",\n"
    "  CASE WHEN O.TIPO_CONSIGNATARIO = 'N' THEN 'Nominal' ELSE 'Ao Portador' END AS \"Tipo Consignatário\",\n"
    "  CASE O.TIPO_COMISSAO WHEN 'G' THEN 'Conta Gráfica' WHEN 'R' THEN 'Remeter' WHEN 'S' THEN 'Sem Comissão'\n"
    "    WHEN 'P' THEN 'Pago em Território Nacional' WHEN 'D' THEN 'Deduzido da Fatura' END AS \"Tipo Comissão\",\n"
    "  BA.NOME AS \"Nome Banco OV\",\n"
    "  CT.NUMERO_CONTRATO AS \"Número Contrato Preferência\",\n"
    "  CT.CODIGO_BANCO AS \"Cód. Banco Preferência\",\n"
    "  BP.NOME AS \"Nome Banco Preferência\",\n"
    "  DA.DESCRICAO AS \"Descrição Destino Abate\",\n"
    "  DA.SIGLA AS \"Sigla Destino Abate\",\n"
    "  (SELECT COUNT(*) FROM KOLVA_VEN.INVOICE I WHERE I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) AS \"Qtd Invoices\",\n"
    "  (SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE\n"
    "    WHERE I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) AS \"Qtd Container\",\n"
    "  EM.RAZAO_SOCIAL AS \"Razão Social Empresa OV\"\n"
    "FROM KOLVA_VEN.ORDEM_VENDA O\n"
    "CROSS JOIN KOLVA.CONFIG_KOLVA CFG\n"
    "LEFT JOIN KOLVA_FIN.INDICE MN ON MN.CODIGO_INDICE = CFG.MOEDA_NACIONAL\n"
    "LEFT JOIN KOLVA_VEN.ORDEM_VENDA_PROFORMA OVP ON OVP.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA\n"
    "LEFT JOIN KOLVA_VEN.PROFORMA PF ON PF.ID_PROFORMA = OVP.ID_PROFORMA\n"
    "LEFT JOIN KOLVA_FIN.CLIENTE CI ON CI.CODIGO_CLIENTE = O.CODIGO_CLIENTE\n"
    "LEFT JOIN KOLVA_FIN.CLIENTE CC ON CC.CODIGO_CLIENTE = O.CODIGO_CONSIGNATARIO\n"
    "LEFT JOIN KOLVA_FIN.CLIENTE CN ON CN.CODIGO_CLIENTE = O.CODIGO_NOTIFICADO\n"
    "LEFT JOIN KOLVA_FIS.PAIS PA ON PA.ID_PAIS = O.PAIS_DESTINO\n"
    "LEFT JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = O.PORTO_DESTINO\n"
    "LEFT JOIN KOLVA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = O.ID_INCOTERMS\n"
    "LEFT JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO\n"
    "LEFT JOIN KOLVA_FIN.INDICE MO ON MO.CODIGO_INDICE = O.CODIGO_MOEDA\n"
    "LEFT JOIN KOLVA_FIN.REPRESENTANTE AG ON AG.CODIGO_REPRESENTANTE = O.CODIGO_AGENTE\n"
    "LEFT JOIN KOLVA_MAT.FORNECEDOR DE ON DE.CODIGO_FORNECEDOR = O.CODIGO_DESPACHANTE\n"
    "LEFT JOIN KOLVA_FIN.BANCO BA ON BA.CODIGO_BANCO = O.CODIGO_BANCO\n"
    "LEFT JOIN KOLVA_FIN.CONTRATO_CAMBIO CT ON CT.ID_CONTRATO_CAMBIO = O.ID_CONTRATO_CAMBIO_PREFERENCIA\n"
    "LEFT JOIN KOLVA_FIN.BANCO BP ON BP.CODIGO_BANCO = CT.CODIGO_BANCO\n"
    "LEFT JOIN KOLVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE\n"
    "LEFT JOIN KOLVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n";

// The order is an inner join because the shared WHERE filters on it; the descriptive tables are
// LEFT joins, so an invoice with no carrier, port or forwarder still appears. An invoice linked to
// two proformas gives two rows. Aliases do not carry over from the order query: CT is the
// transport company here and the exchange contract there, and PO is the port of origin here and of
// destination there. A MODO_TRANSPORTE other than M, A or R yields null.
const char *kInvoices =
    "/*PRG #8048*/ SELECT O.ID_ORDEM_VENDA AS ID_ORDEM_VENDA,\n"
    "  I.ID_INVOICE AS ID_INVOICE,\n"
    "  O.ID_ORDEM_VENDA AS \"N° OV\",\n"
    "  PF.NUMERO_PROFORMA AS \"Nº Proforma\",\n"
    "  O.CODIGO_EMPRESA AS \"Cód. Empresa OV\",\n"
    "  I.NUMERO_INVOICE AS \"N° Invoice\",\n"
    "  I.NUMERO_RESERVA AS \"N° Reserva\",\n"
    "  CASE I.MODO_TRANSPORTE WHEN 'M' THEN 'Marítimo' WHEN 'A' THEN 'Aéreo' WHEN 'R' THEN 'Rodoviário' END\n"
    "    AS \"Modo de Transporte\",\n"
    "  I.ID_COMPANHIA_TRANSPORTE AS \"Cód. Companhia\",\n"
    "  CT.DESCRICAO AS \"Descrição Companhia Transp.\",\n"
    "  I.PORTO_ORIGEM AS \"Cód. Porto Origem\",\n"
    "  PO.DESCRICAO AS \"Descrição Porto Origem\",\n"
    "  I.PORTO_DESTINO AS \"Cód. Porto Destino\",\n"
    "  PD.DESCRICAO AS \"Descrição Porto Destino\",\n"
    "  I.CODIGO_EMPRESA_FATURAMENTO AS \"Empresa Faturamento\",\n"
    "  EF.RAZAO_SOCIAL AS \"Razão Social Emp. Faturamento\",\n"
    "  I.NOME_NAVIO AS \"Nome Navio\",\n"
    "  I.DEAD_LINE_CARGA AS \"Data Dead Line Carga\",\n"
    "  I.DATA_BL AS \"Data BL\",\n"
    "  I.DATA_EXPECTATIVA_SAIDA AS \"Data Expectativa Saída\",\n"
    "  I.DATA_EXPECTATIVA_CHEGADA AS \"Data Expectativa Chegada\",\n"
    "  I.DATA_SD AS \"Data SD\",\n"
    "  I.DATA_AVERBACAO_SD AS \"Data Averbação SD\",\n"
    "  I.NUMERO_BL AS \"N° BL\",\n"
    "  I.NUMERO_SD AS \"N° SD\",\n"
    "  I.NUMERO_RE AS \"N° RE\",\n"
    "  I.CODIGO_DESPACHANTE AS \"Despachante\",\n"
    "  DE.RAZAO_SOCIAL AS \"Razão Social Despachante\"\n"
    "FROM KOLVA_VEN.INVOICE I\n"
    "JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA\n"
    "LEFT JOIN KOLVA_VEN.PROFORMA_INVOICE PI ON PI.ID_INVOICE = I.ID_INVOICE\n"
    "LEFT JOIN KOLVA_VEN.PROFORMA PF ON PF.ID_PROFORMA = PI.ID_PROFORMA\n"
    "LEFT JOIN KOLVA_VEN.COMPANHIA_TRANSPORTE CT ON CT.ID_COMPANHIA_TRANSPORTE = I.ID_COMPANHIA_TRANSPORTE\n"
    "LEFT JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = I.PORTO_ORIGEM\n"
    "LEFT JOIN KOLVA_VEN.PORTO PD ON PD.SEQUENCIAL_PORTO = I.PORTO_DESTINO\n"
    "LEFT JOIN KOLVA_FIS.EMPRESA EF ON EF.CODIGO_EMPRESA = I.CODIGO_EMPRESA_FATURAMENTO\n"
    "LEFT JOIN KOLVA_MAT.FORNECEDOR DE ON DE.CODIGO_FORNECEDOR = I.CODIGO_DESPACHANTE\n";

// The SD and RE numbers come from the container when SD_RE_DIFERENTE_INVOICE is 1, and from the
// invoice for any other value, null included. The exchange value is the container's own rate for
// CAMBIO 'N'; otherwise it is 0 without a billing date, and the index value on that date with one.
// A container of type 'M' with no PEDIDO therefore shows 0, since the LEFT join leaves the date
// null. The driver is reached through PEDIDO, then ROMANEIO, then FUNCIONARIO, so these joins must
// stay in that order. The note list is cut to 100 characters.
const char *kContainers =
    "/*PRG #8048*/ SELECT C.ID_CONTAINER AS ID_CONTAINER,\n"
    "  O.ID_ORDEM_VENDA AS ID_ORDEM_VENDA,\n"
    "  I.ID_INVOICE AS ID_INVOICE,\n"
    "  O.ID_ORDEM_VENDA AS \"N° OV\",\n"
    "  PF.NUMERO_PROFORMA AS \"N° Proforma\",\n"
    "  O.CODIGO_EMPRESA AS \"Cód. Empresa OV\",\n"
    "  C.NUMERO_CONTAINER AS \"N° Container\",\n"
    "  C.DATA_CARREGAMENTO AS \"Data Estufagem\",\n"
    "  C.DATA_SAIDA_ARMAZEM AS \"Data Saída Armazém\",\n"
    "  C.SEQUENCIAL_TRANSPORTADORA AS \"Cód. Transportadora\",\n"
    "  C.PLACA_VEICULO AS \"Placa Veículo\",\n"
    "  C.LACRE AS \"N° Lacre\",\n"
    "  C.LACRE_SIF AS \"N° Lacre Sif\",\n"
    "  CASE WHEN C.SD_RE_DIFERENTE_INVOICE = 1 THEN C.NUMERO_SD ELSE I.NUMERO_SD END AS \"N° SD\",\n"
    "  CASE WHEN C.SD_RE_DIFERENTE_INVOICE = 1 THEN C.NUMERO_RE ELSE I.NUMERO_RE END AS \"N° RE\",\n"
    "  CASE C.CAMBIO WHEN 'N' THEN 'Negociado' WHEN 'M' THEN 'Movimentação Índice' END AS \"Tipo Câmbio\",\n"
    "  CASE WHEN C.CAMBIO = 'N' THEN C.VALOR_TAXA_CAMBIO\n"
    "       WHEN PE.DATA_FATURAMENTO IS NULL THEN 0\n"
    "       ELSE KOLVA_FIN_VALOR_INDICE(O.CODIGO_MOEDA, PE.DATA_FATURAMENTO) END AS \"Valor Câmbio\",\n"
    "  C.NUMERO_RIEX AS \"N° RIEX\",\n"
    "  C.VALOR_FRETE AS \"Valor Frete Primário\",\n"
    "  C.FRETE_COMPANHIA AS \"Valor Frete Companhia\",\n"
    "  CASE WHEN C.SEQUENCIAL_PEDIDO IS NULL THEN NULL\n"
    "       ELSE SUBSTR(KOLVA_VEN_NOTAS_PEDIDO(C.SEQUENCIAL_PEDIDO), 1, 100) END AS \"N° NF Faturamento\",\n"
    "  AE.NOME AS \"Descrição Armazém\",\n"
    "  NR.NOTA_SAIDA AS \"N° NF Remessa\",\n"
    "  TR.RAZAO_SOCIAL AS \"Razão Social Transportadora\",\n"
    "  CASE WHEN C.TIPO_ESTUFAGEM = 'L' THEN 'Local' ELSE 'Terceirizado' END AS \"Tipo Estufagem\",\n"
    "  MT.NOME AS \"Motorista\"\n"
    "FROM KOLVA_VEN.CONTAINER C\n"
    "JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE\n"
    "JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA\n"
    "LEFT JOIN KOLVA_VEN.PROFORMA_INVOICE PI ON PI.ID_INVOICE = I.ID_INVOICE\n"
    "LEFT JOIN KOLVA_VEN.PROFORMA PF ON PF.ID_PROFORMA = PI.ID_PROFORMA\n"
    "LEFT JOIN KOLVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO\n"
    "LEFT JOIN KOLVA_VEN.ARMAZEM_EXPORTACAO AE ON AE.ID_ARMAZEM_EXPORTACAO = C.ID_ARMAZEM_EXPORTACAO\n"
    "LEFT JOIN KOLVA_MAT.NOTA_SAIDA NR ON NR.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_REMESSA\n"
    "LEFT JOIN KOLVA_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = C.SEQUENCIAL_TRANSPORTADORA\n"
    "LEFT JOIN KOLVA_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = PE.SEQUENCIAL_ROMANEIO\n"
    "LEFT JOIN KOLVA_RH.FUNCIONARIO MT ON MT.CODIGO_FUNCIONARIO = RO.CODIGO_MOTORISTA\n";

} // namespace

// The SELECT constants and the shared WHERE both end in a line break, which keeps the joined
// pieces from running into each other; a new piece has to end the same way. fromUtf8 is needed for
// the accented captions.
QString sqlLocaliza(OrigemLocaliza origem)
{
    switch (origem) {
    case OrigemLocaliza::OrdemVenda:
        // With :Situacao 'AB' the first test holds for each row, so the company's orders come
        // whether concluded or not. 'A' keeps those with no DATA_CONCLUSAO_EXPEDICAO and 'F' those
        // with one; a different or null value returns nothing. Sorting by proforma number, then
        // order, puts orders that share a proforma side by side.
        return QString::fromUtf8(kOrdens) + QString::fromUtf8(kSituacao)
               + QStringLiteral("ORDER BY PF.NUMERO_PROFORMA, O.ID_ORDEM_VENDA");
    case OrigemLocaliza::Invoice:
        // The situation is still the order's: with 'A', all invoices of an order not yet concluded
        // are listed, whatever dates the invoices carry.
        return QString::fromUtf8(kInvoices) + QString::fromUtf8(kSituacao)
               + QStringLiteral("ORDER BY O.ID_ORDEM_VENDA, I.ID_INVOICE");
    case OrigemLocaliza::Container:
        // Sorting by order, invoice and container keeps the containers of one invoice together.
        // The order's conclusion date decides here too, not the container's dates.
        return QString::fromUtf8(kContainers) + QString::fromUtf8(kSituacao)
               + QStringLiteral("ORDER BY O.ID_ORDEM_VENDA, I.ID_INVOICE, C.ID_CONTAINER");
    }
    // Reached only by a value outside the three cases; the caller then gets a null string. With no
    // default in the switch, a compiler can warn when a new enumerator has no case.
    return {};
}

} // namespace kolva::exportorders

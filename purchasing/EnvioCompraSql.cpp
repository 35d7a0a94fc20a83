/*
 * Holds the SQL behind sending purchase orders to suppliers and printing them. One function runs a
 * statement: it stores order pairs in a helper table under a list key. The others only build text,
 * handed back as lines with named parameters for the caller to bind and open. Queries that cover
 * several orders find them through the stored pairs, so the pairs must be inserted, and visible to
 * the querying session, before such a query is opened with the same key as :CHAVE_ORDENS. The
 * remaining queries are keyed by a single order, company, entity or user.
 */
#include "purchasing/EnvioCompraSql.h"

#include "platform/db/Param.h"
#include "platform/db/Session.h"

namespace kolva::purchasing::sql {

// Adds one order to the list identified by chave. Order 1530 of 2024 under key 2 is stored as
// CHAVE 2, NUMERO 1530, CARACTER '2024', the layout that ordemNaLista reads back. Earlier rows of
// the same key are not removed here, so they remain part of the list.
void insereParOrdem(db::Session &s, int chave, int ano, double numero)
{
    const QString texto = QStringLiteral("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (:C, :N, :A)");
    db::Params p;
    // The text parsed is the same one executed below, so the names bound here must match its
    // markers :C, :N and :A.
    p.parse(texto);
    p.byName(QStringLiteral("C")).setAsInteger(chave);
    p.byName(QStringLiteral("N")).setAsFloat(numero);
    // The year travels as text because the pair uses the character column for it. QString::number
    // writes plain digits without group separators, which the CAST to INTEGER in ordemNaLista
    // depends on.
    p.byName(QStringLiteral("A")).setAsString(QString::number(ano));
    s.execute(texto, p);
}

// Condition that keeps an order when its number and year are in the stored list. The alias must be
// the name the enclosing query gives to a table with both order columns; the queries here call it
// without an argument and name that table OC. EXISTS only tests for a match, so a pair inserted
// twice does not duplicate the order in the result.
QString ordemNaLista(const QString &alias)
{
    // A single arg call fills both %1 markers, since it replaces each occurrence of the same
    // marker. The caller still has to bind :CHAVE_ORDENS.
    return QStringLiteral("EXISTS (SELECT 1 FROM KOLVA.CLAUSULA_IN P WHERE P.CHAVE = :CHAVE_ORDENS"
                          " AND P.NUMERO = %1.NUMERO_ORDEM_COMPRA AND CAST(P.CARACTER AS INTEGER) = %1.ANO_ORDEM_COMPRA)")
        .arg(alias);
}

namespace {
// A null or blank trade name gives way to the registered name. The alias is the one relatorio uses
// for the plain registered name, so the same column name can show different text in the grid and
// in the printed document.
const QString kNomeFornecedor = QStringLiteral(
    "COALESCE(NULLIF(TRIM(F.NOME_FANTASIA), ''), F.RAZAO_SOCIAL) AS RAZAO_SOCIAL_FORNECEDOR");
// Any code other than F or W, null included, comes out as 'E-Mail', so a supplier with no
// preference recorded counts as an e-mail one.
const QString kFormaEnvio = QStringLiteral(
    "CASE F.FORMA_ENVIO_COTACAO WHEN 'F' THEN 'Impresso' WHEN 'W' THEN 'Web' ELSE 'E-Mail' END AS FORMA_ENVIO");
} // namespace

// One row per supplier with approved orders in the list, each row summing up all of its listed
// orders.
QStringList fornecedoresGrid()
{
    // ENVIAR_ORDEM is 0 only when the smallest sent flag is 1, that is, when no listed order is
    // pending. Flags 1 and null become 1 and 0, the minimum is 0 and the supplier is offered for
    // sending; flags 1 and 1 give 0. ORDER BY 2 means the supplier name by position, so a column
    // inserted before it would change the sorting.
    return {
        QStringLiteral("SELECT F.CODIGO_FORNECEDOR, ") + kNomeFornecedor + QStringLiteral(","),
        QStringLiteral("       ") + kFormaEnvio + QStringLiteral(","),
        QStringLiteral("       CASE WHEN MIN(COALESCE(OC.ENVIADA, 0)) = 1 THEN 0 ELSE 1 END AS ENVIAR_ORDEM"),
        QStringLiteral("FROM KOLVA_MAT.ORDEM_COMPRA OC"),
        QStringLiteral("JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR"),
        QStringLiteral("WHERE OC.APROVADO = 'S' AND ") + ordemNaLista(),
        QStringLiteral("GROUP BY F.CODIGO_FORNECEDOR, F.NOME_FANTASIA, F.RAZAO_SOCIAL, F.FORMA_ENVIO_COTACAO"),
        QStringLiteral("ORDER BY 2"),
    };
}

// The same selection as fornecedoresGrid but with one row per order, so ENVIAR_ORDEM here speaks
// for that order alone.
QStringList fornecedoresOrdens()
{
    // The supplier code follows the name in the sorting so that two suppliers with equal names do
    // not have their orders mixed. The casts drop decimals from the label: year 2024 and number
    // 1530 read 2024/1530.
    return {
        QStringLiteral("SELECT F.CODIGO_FORNECEDOR, ") + kNomeFornecedor + QStringLiteral(","),
        QStringLiteral("       F.E_MAIL AS E_MAIL_FORNECEDOR, F.NOME_VENDEDOR, ") + kFormaEnvio + QStringLiteral(","),
        QStringLiteral("       CASE WHEN COALESCE(OC.ENVIADA, 0) = 1 THEN 0 ELSE 1 END AS ENVIAR_ORDEM,"),
        QStringLiteral("       OC.CODIGO_EMPRESA, OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, F.ID_ENTIDADE,"),
        QStringLiteral("       CAST(OC.ANO_ORDEM_COMPRA AS INTEGER) || '/' || CAST(OC.NUMERO_ORDEM_COMPRA AS INTEGER)"
                       " AS ORDEM_COMPRA_FORNECEDOR"),
        QStringLiteral("FROM KOLVA_MAT.ORDEM_COMPRA OC"),
        QStringLiteral("JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR"),
        QStringLiteral("WHERE OC.APROVADO = 'S' AND ") + ordemNaLista(),
        QStringLiteral("ORDER BY 2, F.CODIGO_FORNECEDOR, OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA"),
    };
}

// Candidate sender addresses: the default of the notification process first, then those of the
// user's employee record.
QStringList remetentes()
{
    // The constants 1 and 2 exist to fix that order, which UNION ALL alone does not guarantee.
    // Several addresses of one user come in no defined order, and an address present in both
    // halves appears twice. TRIM is applied to the column only, so :USUARIO must arrive without
    // padding.
    return {
        QStringLiteral("SELECT 1 AS ORDEM, PN.REMETENTE_DEFAULT FROM KOLVA.PROCESSO_NOTIFICACAO PN"),
        QStringLiteral("WHERE PN.ID_PROCESSO_NOTIFICACAO = :PROCESSO"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 2, E.EMAIL FROM KOLVA_VEN.ENTIDADE_EMAIL E"),
        QStringLiteral("JOIN KOLVA_RH.FUNCIONARIO FU ON FU.ID_ENTIDADE = E.ID_ENTIDADE"),
        QStringLiteral("WHERE TRIM(FU.USUARIO) = :USUARIO"),
        QStringLiteral("ORDER BY 1"),
    };
}

// Starts from the company and reaches parameters and buyer through left joins, so an existing
// company still yields a row when the user has no employee record; the buyer columns are then
// null.
QStringList dadosEmpresa()
{
    // MIN reduces the buyer's addresses to one, the first in sort order. A subquery used as a
    // column may return only one value, so a buyer with two addresses would otherwise make the
    // statement fail.
    return {
        QStringLiteral("SELECT PM.LINK_COTACAO_WEB, ENT.NOME AS NOME_COMPRADOR,"),
        QStringLiteral("       (SELECT MIN(EE.EMAIL) FROM KOLVA_VEN.ENTIDADE_EMAIL EE WHERE EE.ID_ENTIDADE = FU.ID_ENTIDADE)"
                       " AS E_MAIL_COMPRADOR,"),
        QStringLiteral("       E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, E.ENDERECO || ' ' || E.NUMERO AS ENDERECO_EMPRESA,"),
        QStringLiteral("       E.FONE AS FONE_EMPRESA"),
        QStringLiteral("FROM KOLVA_FIS.EMPRESA E"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = E.CODIGO_EMPRESA"),
        QStringLiteral("LEFT JOIN KOLVA_RH.FUNCIONARIO FU ON TRIM(FU.USUARIO) = :USUARIO"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = FU.ID_ENTIDADE"),
        QStringLiteral("WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

// Message template, sender and party data for one approved order. In contrast to dadosEmpresa the
// joins are inner: with no parameter row for the company, no automatic text, or a text tied to a
// process other than 2, the result is empty.
QStringList dadosEmail()
{
    // Year and number pick the order; the entity and company must also agree with it, so a
    // mismatched combination returns nothing instead of another party's data.
    return {
        QStringLiteral("SELECT OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, PM.ID_AUTO_TEXTO_ORDEM_COMPRA,"),
        QStringLiteral("       AT.ASSUNTO, AT.MENSAGEM, PN.REMETENTE_DEFAULT, F.ID_ENTIDADE, F.RAZAO_SOCIAL,"),
        QStringLiteral("       PN.ID_PROCESSO_NOTIFICACAO, OC.CODIGO_EMPRESA, PM.TAMANHO_MAXIMO_ANEXO,"),
        QStringLiteral("       F.CODIGO_FORNECEDOR, F.CGC AS CNPJ_FORNECEDOR, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,"),
        QStringLiteral("       E.CNPJ AS CNPJ_EMPRESA"),
        QStringLiteral("FROM KOLVA_MAT.ORDEM_COMPRA OC"),
        QStringLiteral("JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR"),
        QStringLiteral("JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
        QStringLiteral("JOIN KOLVA_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
        QStringLiteral("JOIN KOLVA.AUTO_TEXTO AT ON AT.ID_AUTO_TEXTO = PM.ID_AUTO_TEXTO_ORDEM_COMPRA"),
        QStringLiteral("JOIN KOLVA.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = AT.ID_PROCESSO_NOTIFICACAO"),
        QStringLiteral("WHERE PN.ID_PROCESSO_NOTIFICACAO = 2 AND OC.APROVADO = 'S'"),
        QStringLiteral("  AND OC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("  AND F.ID_ENTIDADE = :ID_ENTIDADE AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

// Restricted to addresses of type 'CP', while remetentes and dadosEmpresa read the same table
// without regard to type. The result may hold none, one or several rows, in no defined order.
QStringList emailsEntidade()
{
    return {QStringLiteral("SELECT EMAIL FROM KOLVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO = 'CP'")};
}

// One row per approved item, with order, supplier and company data repeated on each. A nonzero
// :NUMERO selects that order of :ANO; zero switches to the stored list. Number 1530 with year 2024
// ignores the list, and number 0 ignores the year. A null number satisfies neither branch. All
// three parameters appear in the text, so they need binding in both modes.
QStringList relatorio()
{
    // Delivery place, parameters, buyer and carrier are left joined, so an order lacking them
    // still prints, whereas supplier, material, company and currency must exist or the item drops
    // out. The supplier's own name for a material wins over the general one. The carrier CASE
    // gives null when there is no carrier, rather than a label with an empty tax number. Sorting
    // by year and number keeps the items of an order together, which grouping by order needs.
    return {
        QStringLiteral("SELECT OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, OC.SEQUENCIAL_ORDEM_COMPRA, OC.CODIGO_EMPRESA,"),
        QStringLiteral("       OC.DATA_EMISSAO, OC.PREVISAO_ENTREGA, OC.DATA_APROVADO, OC.APROVADO, OC.ANO_PROCESSO,"),
        QStringLiteral("       OC.NUMERO_PROCESSO, OC.TIPO_FRETE AS TIPO_FRETE_OC, OC.FRETE, OC.IPI AS TOTAL_IPI, OC.DESCONTO,"),
        QStringLiteral("       OC.TIPO_DESCONTO, OC.DESCONTO2, OC.ACRESCIMOS, OC.TIPO_ACRESCIMO, OC.OBSERVACAO,"),
        QStringLiteral("       SUBSTR(KOLVA_MAT_F_CONDICAO_PAGAMENTO(OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA), 1, 400)"
                       " AS CONDICAO_PAGAMENTO,"),
        QStringLiteral("       F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL AS RAZAO_SOCIAL_FORNECEDOR, F.ENDERECO AS F_ENDERECO,"),
        QStringLiteral("       F.NUMERO AS F_NUMERO, F.CIDADE AS FOR_CIDADE, F.CEP AS FOR_CEP, F.FONE AS FOR_FONE,"),
        QStringLiteral("       F.FAX AS FOR_FAX, F.E_MAIL AS E_MAIL_FORNECEDOR, F.NOME_VENDEDOR, F.CGC AS F_CGC,"),
        QStringLiteral("       F.INSCRICAO_ESTADUAL AS F_IE,"),
        QStringLiteral("       I.CODIGO_MATERIAL, COALESCE(NM.NOME, M.NOME) AS MATERIAL, I.MARCA, I.QUANTIDADE,"),
        QStringLiteral("       I.CODIGO_UNIDADE_MEDIDA AS UNIDADE_MEDIDA, I.VALOR_UNITARIO, I.PERCENTUAL_IPI, I.VALOR_ICMS_ST,"),
        QStringLiteral("       I.VALOR_TOTAL AS VALOR_TOTAL_ITEM, I.VALOR_IPI AS VALOR_IPI_ITEM,"),
        QStringLiteral("       E.RAZAO_SOCIAL AS EMPRESA, E.ENDERECO AS E_ENDERECO, E.NUMERO AS E_NUMERO, E.CEP AS E_CEP,"),
        QStringLiteral("       E.DESCRICAO_CIDADE AS E_CIDADE, E.UF AS E_UF, E.FONE AS E_FONE, E.FAX AS E_FAX,"),
        QStringLiteral("       E.CNPJ AS E_CNPJ, E.INSCRICAO_ESTADUAL AS E_IE,"),
        QStringLiteral("       LE.DESCRICAO_LOCAL, LE.ENDERECO AS ENDERECO_ENTREGA, LE.BAIRRO AS BAIRRO_ENTREGA,"),
        QStringLiteral("       LE.CEP AS CEP_ENTREGA, LE.CIDADE AS CIDADE_ENTREGA, LE.UF AS UF_ENTREGA,"),
        QStringLiteral("       MO.DESCRICAO_MOEDA, PM.IMPRIME_PRAZO_PGTO_OC, COALESCE(PM.FORMATO_CONDICAO_PAGAMENTO, 0)"
                       " AS FORMATO_CONDICAO_PAGAMENTO,"),
        QStringLiteral("       PM.METODO_CALC_PRAZO_ENTREGA_OC, ENT.NOME AS FANTASIA,"),
        QStringLiteral("       CASE WHEN TR.SEQUENCIAL_TRANSPORTADORA IS NULL THEN NULL ELSE"),
        QStringLiteral("         TR.RAZAO_SOCIAL || ' (CNPJ: ' || KOLVA_FORMATA_CNPJ(TR.CNPJ) || ')' END"
                       " AS RAZAO_SOCIAL_TRANSPORTADORAB"),
        QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA I"),
        QStringLiteral("JOIN KOLVA_MAT.ORDEM_COMPRA OC ON OC.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA"),
        QStringLiteral("     AND OC.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA"),
        QStringLiteral("JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR"),
        QStringLiteral("JOIN KOLVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral("JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
        QStringLiteral("JOIN KOLVA_FIN.INDICE MO ON MO.CODIGO_INDICE = OC.CODIGO_INDICE"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.NOME_MATERIAL NM ON NM.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR"),
        QStringLiteral("     AND NM.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = OC.SEQUENCIAL_LOCAL_ENTREGA"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"),
        QStringLiteral("LEFT JOIN KOLVA_RH.FUNCIONARIO FU ON TRIM(FU.USUARIO) = TRIM(OC.USUARIO_CRIACAO)"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = FU.ID_ENTIDADE"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = OC.SEQUENCIAL_TRANSPORTADORA"),
        QStringLiteral("WHERE I.APROVADO = 1"),
        QStringLiteral("  AND ((:NUMERO <> 0 AND OC.NUMERO_ORDEM_COMPRA = :NUMERO AND OC.ANO_ORDEM_COMPRA = :ANO)"),
        QStringLiteral("       OR (:NUMERO = 0 AND ") + ordemNaLista() + QStringLiteral("))"),
        QStringLiteral("ORDER BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL"),
    };
}

// Takes a single sequential key, not the year and number pair used by most queries here.
QStringList aprovadores()
{
    // The login stands in when no employee matches it. Equal dates are settled by the history id,
    // which keeps the sequence stable. A user with two approving entries is listed twice, as
    // nothing removes repeats.
    return {
        QStringLiteral("SELECT COALESCE(FU.NOME, H.USUARIO) AS NOME, H.USUARIO"),
        QStringLiteral("FROM KOLVA_GER.HISTORICO_WORKFLOW H"),
        QStringLiteral("LEFT JOIN KOLVA_RH.FUNCIONARIO FU ON TRIM(FU.USUARIO) = TRIM(H.USUARIO)"),
        QStringLiteral("WHERE H.ID_TABELA_BASE = 2 AND H.RESPOSTA = 'A' AND H.CHAVE = :SEQUENCIAL"),
        QStringLiteral("ORDER BY H.DATA, H.ID_HISTORICO_WORKFLOW"),
    };
}

// Instalments of one order. ORDER BY 1 sorts on the days after COALESCE, so an instalment without
// a payment form counts as 0 days and precedes one of 28 days, even if its due date is later. Due
// date and id only settle equal days.
QStringList parcelasDocumento()
{
    return {
        QStringLiteral("SELECT COALESCE(FP.DIAS, 0) AS DIAS, P.VALOR_PARCELA, P.DATA_VENCIMENTO"),
        QStringLiteral("FROM KOLVA_MAT.PAGAMENTO_ORDEM P"),
        QStringLiteral("LEFT JOIN KOLVA_MAT.FORMA_PAGAMENTO FP ON FP.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("WHERE P.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND P.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("ORDER BY 1, P.DATA_VENCIMENTO, P.ID_PAGAMENTO_ORDEM"),
    };
}

// Requisitions behind one material of one order. The item itself is not part of the key, so two
// items with the same material get the same rows.
QStringList solicitacoes()
{
    // Cost object, commitment and employee are optional, so a requisition without them is still
    // listed, with the login in place of the missing employee name.
    return {
        QStringLiteral("/*PRG# 7410*/"),
        QStringLiteral("SELECT S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.QUANTIDADE, S.CODIGO_OBJETO_CUSTO,"),
        QStringLiteral("       OBJ.DESCRICAO AS DESCRICAO_OBJETO, S.CODIGO_EMPENHO, EMP.DESCRICAO AS DESCRICAO_EMPENHO,"),
        QStringLiteral("       S.OBSERVACAO, COALESCE(FU.NOME, S.USUARIO_SOLICITANTE) AS NOME_SOLICITANTE"),
        QStringLiteral("FROM KOLVA_MAT.SOLICITACAO_COMPRA S"),
        QStringLiteral("LEFT JOIN KOLVA_GER.OBJETO_CUSTO OBJ ON OBJ.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO"),
        QStringLiteral("LEFT JOIN KOLVA_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = S.CODIGO_EMPENHO"),
        QStringLiteral("LEFT JOIN KOLVA_RH.FUNCIONARIO FU ON TRIM(FU.USUARIO) = TRIM(S.USUARIO_SOLICITANTE)"),
        QStringLiteral("WHERE S.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND S.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("  AND S.CODIGO_MATERIAL = :MATERIAL"),
        QStringLiteral("ORDER BY S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO"),
    };
}

// All or nothing: if at least one item's material matches a special rule of the company by both
// family and group, with IMPRIME_CONDICOES at 1, the company's whole condition list comes back;
// otherwise no row does. The conditions are not matched to individual items.
QStringList condicoesEspeciais()
{
    // The 255 character limit covers code, separator and description together, so a longer code
    // leaves less room for the text.
    return {
        QStringLiteral("SELECT DISTINCT C.CODIGO_CONDICAO,"),
        QStringLiteral("       SUBSTR(C.CODIGO_CONDICAO || ' - ' || C.DESCRICAO, 1, 255) AS CONDICAO"),
        QStringLiteral("FROM KOLVA_MAT.CONDICOES_COMPRA C"),
        QStringLiteral("WHERE C.CODIGO_EMPRESA = :EMPRESA"),
        QStringLiteral("  AND EXISTS (SELECT 1 FROM KOLVA_MAT.ALCADA_ESPECIAL AE"),
        QStringLiteral("              JOIN KOLVA_MAT.MATERIAL M ON M.CODIGO_FAMILIA = AE.CODIGO_FAMILIA"),
        QStringLiteral("                   AND M.CODIGO_GRUPO = AE.CODIGO_GRUPO"),
        QStringLiteral("              JOIN KOLVA_MAT.ITEM_COMPRA I ON I.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
        QStringLiteral("              WHERE AE.CODIGO_EMPRESA = :EMPRESA AND AE.IMPRIME_CONDICOES = 1"),
        QStringLiteral("                AND I.NUMERO_ORDEM_COMPRA = :NUMERO AND I.ANO_ORDEM_COMPRA = :ANO)"),
        QStringLiteral("ORDER BY C.CODIGO_CONDICAO"),
    };
}

// Reads the same conditions as condicoesEspeciais but tests a company-wide setting, so no order is
// needed. When both tests hold, both queries return the same conditions.
QStringList condicoesGerais()
{
    return {
        QStringLiteral("SELECT C.CODIGO_CONDICAO, SUBSTR(C.CODIGO_CONDICAO || ' - ' || C.DESCRICAO, 1, 255) AS CONDICAO"),
        QStringLiteral("FROM KOLVA_MAT.CONDICOES_COMPRA C"),
        QStringLiteral("WHERE C.CODIGO_EMPRESA = :EMPRESA"),
        QStringLiteral("  AND EXISTS (SELECT 1 FROM KOLVA_MAT.ALCADA A WHERE A.CODIGO_EMPRESA = :EMPRESA AND A.IMPRIME = 1)"),
        QStringLiteral("ORDER BY C.CODIGO_CONDICAO"),
    };
}

// An order without an observation gives no row instead of a row with null, so an empty result
// means there is nothing to print.
QStringList observacao()
{
    return {
        QStringLiteral("SELECT OBSERVACAO"),
        QStringLiteral("FROM KOLVA_MAT.ORDEM_COMPRA"),
        QStringLiteral("WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO AND OBSERVACAO IS NOT NULL"),
    };
}

} // namespace kolva::purchasing::sql

/*
 * Lists the boxes still open for an order and ticks them by production line. preparaEtiquetasOrdem
 * writes the statement and ends in gravaSomenteEmCache, which empties the update statements and
 * attaches them to the query. After that the caller sets the order parameter and opens the query,
 * and marcaLinhaProducao can walk the rows. The column SELECIONADO ties the two halves together:
 * the statement supplies it as a constant 0, and the marks then change it only in the cached rows.
 */
#include "exportorders/items/EtiquetasOrdem.h"

#include "platform/db/UpdateSql.h"

namespace kolva::exportorders {

namespace {

// The columns every select gives, after TIPO and ID_ORDEM_VENDA: the lot's
// product, box, weights and the gross weight (the tare weighed with the box,
// or the product's own box weight when none was weighed).
const char *const kColunasLote =
    "  P.CODIGO_PRODUTO, P.DESCRICAO AS DESCRICAO_PRODUTO, P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO AS PRODUTO,\n"
    "  LE.ID_LOTE_ENTRADA, LE.DATA_PRODUCAO, LE.NUMERO_CAIXA, LE.DATA_ETIQUETA, LE.USUARIO_CRIACAO,\n"
    "  LE.QUANTIDADE AS PECAS, LE.PESO AS PESO_LIQUIDO,\n"
    "  CASE WHEN COALESCE(LE.TARA_TOTAL, 0) = 0\n"
    "       THEN KOLVA_VEN_PESO_BRUTO_PRODUTO(LE.SEQUENCIAL_PRODUTO, LE.PESO, LE.QUANTIDADE)\n"
    "       ELSE COALESCE(LE.PESO, 0) + COALESCE(LE.TARA_TOTAL, 0) END AS PESO_BRUTO\n";

// UNION ALL matches columns by position, so the four columns here must keep the number and order
// of the literals the fourth select writes in their place. The trailing comma is needed because
// the lot's columns follow directly.
const char *const kColunasLinha =
    "  L.CODIGO_EMPRESA, L.ID_LINHA_PRODUCAO, L.DESCRICAO AS DESCRICAO_LINHA_PRODUCAO,\n"
    "  L.ID_LINHA_PRODUCAO || ' - ' || L.DESCRICAO AS LINHA_PRODUCAO,\n";

// Shared by the four selects so that they agree on what is still open. A null EXPEDIDO or
// CANCELADO does not equal 0 in SQL, so such a box is left out.
const char *const kAindaNaOrdem = "LE.ID_ITEM_PEDIDO_LOTE IS NULL AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0";

} // namespace

// The same parameter name stands in all four selects. Any column added to one of them must be
// added to the others at the same position.
void preparaEtiquetasOrdem(db::Query &q, db::UpdateSql &semGravacao)
{
    // The + operator binds tighter than <<, so each concatenation below enters the statement as a
    // single piece.
    const QString lote = QLatin1String(kColunasLote);
    const QString linha = QLatin1String(kColunasLinha);
    const QString ainda = QLatin1String(kAindaNaOrdem);
    // The four ways a box belongs to the order are disjoint (the lot's own
    // order wins over the schedule's, and a lot has a line or not), so the
    // selects are joined without the sort a duplicate-removing UNION costs.
    q.sql().clear();
    // Every row starts unticked because SELECIONADO is the constant 0 of the outer select. The
    // final sort is on the text of LINHA_PRODUCAO, so line '10 - ...' comes before line '2 - ...';
    // rows of one line still stay together.
    q.sql() << QStringLiteral("--PROG #7313")
            << QStringLiteral("SELECT E.*, 0 AS SELECIONADO FROM (")
            // 1. the order on the production-schedule item
            << QStringLiteral("SELECT 'ITEM' AS TIPO, I.ID_ORDEM_VENDA,\n") + linha + lote
            << QStringLiteral("FROM KOLVA_PCP.LOTE_ENTRADA LE\n"
                              "JOIN KOLVA_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = LE.ID_ITEM_TABELA_PCP\n"
                              "JOIN KOLVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP\n"
                              "JOIN KOLVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = LE.ID_LINHA_PRODUCAO\n"
                              "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO\n"
                              "WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND T.ID_ORDEM_VENDA IS NULL\n"
                              "  AND LE.ID_ORDEM_VENDA IS NULL AND ")
                   + ainda
            << QStringLiteral("UNION ALL")
            // 2. the order on the production schedule
            << QStringLiteral("SELECT 'OP' AS TIPO, T.ID_ORDEM_VENDA,\n") + linha + lote
            << QStringLiteral("FROM KOLVA_PCP.LOTE_ENTRADA LE\n"
                              "JOIN KOLVA_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = LE.ID_ITEM_TABELA_PCP\n"
                              "JOIN KOLVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP\n"
                              "JOIN KOLVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = LE.ID_LINHA_PRODUCAO\n"
                              "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO\n"
                              "WHERE T.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND I.ID_ORDEM_VENDA IS NULL\n"
                              "  AND LE.ID_ORDEM_VENDA IS NULL AND ")
                   + ainda
            << QStringLiteral("UNION ALL")
            // 3. the order on the lot, with a production line
            << QStringLiteral("SELECT 'OP' AS TIPO, LE.ID_ORDEM_VENDA,\n") + linha + lote
            << QStringLiteral("FROM KOLVA_PCP.LOTE_ENTRADA LE\n"
                              "JOIN KOLVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = LE.ID_LINHA_PRODUCAO\n"
                              "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO\n"
                              "WHERE LE.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND ")
                   + ainda
            << QStringLiteral("UNION ALL")
            // 4. the order on the lot, without a production line: the storage's company
            << QStringLiteral("SELECT 'OP' AS TIPO, LE.ID_ORDEM_VENDA, A.CODIGO_EMPRESA, 0 AS ID_LINHA_PRODUCAO,\n"
                              "  'SEM LINHA PRODUCAO' AS DESCRICAO_LINHA_PRODUCAO,\n"
                              "  '0 - SEM LINHA PRODUCAO' AS LINHA_PRODUCAO,\n")
                   + lote
            << QStringLiteral("FROM KOLVA_PCP.LOTE_ENTRADA LE\n"
                              "LEFT JOIN KOLVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO\n"
                              "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO\n"
                              "WHERE LE.ID_LINHA_PRODUCAO IS NULL AND LE.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND ")
                   + ainda
            << QStringLiteral(") E")
            << QStringLiteral("ORDER BY LINHA_PRODUCAO, DATA_PRODUCAO");
    // SELECIONADO belongs to no table, so a posted mark has to end in the cache.
    gravaSomenteEmCache(q, semGravacao);
}

// Whatever statements the update object held are discarded. The query receives its address, so the
// object must stay alive for as long as the query uses it.
void gravaSomenteEmCache(db::Query &q, db::UpdateSql &semGravacao)
{
    semGravacao.insertSql().clear();
    semGravacao.modifySql().clear();
    semGravacao.deleteSql().clear();
    q.setUpdateObject(&semGravacao);
    q.setCachedUpdates(true);
}

void marcaLinhaProducao(db::DataSet &q, Marcacao acao)
{
    if (!q.active() || q.isEmpty())
        return;
    // A tick still being edited is posted first, so that the walk starts from it. This comes
    // before the controls are disabled, so a failing post leaves them as they were.
    if (q.state() != db::DataSetState::Browse)
        q.post();
    // Copied before the walk, because the field shows whichever row is current. Boxes without a
    // production line carry the number 0 and are therefore marked together as one group.
    const double linha = q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    const db::Bookmark volta = q.bookmark();
    q.disableControls();
    try {
        // Looked up once for the whole walk; the same field objects give the values of each row as
        // the cursor moves.
        db::Field &linhaDaEtiqueta = q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO"));
        db::Field &selecionado = q.fieldByName(QStringLiteral("SELECIONADO"));
        for (q.first(); !q.eof(); q.next()) {
            if (linhaDaEtiqueta.asFloat() != linha)
                continue;
            const int antes = selecionado.asInteger();
            // When inverting, only 1 counts as ticked: 1 becomes 0, and any other value becomes 1.
            const int depois = acao == Marcacao::Marcar      ? 1
                               : acao == Marcacao::Desmarcar ? 0
                                                             : (antes == 1 ? 0 : 1);
            // A null mark is written even when the numbers agree, so that it ends as a real 0 or
            // 1.
            if (depois == antes && !selecionado.isNull())
                continue; // nothing to change: no cached row for it
            q.edit();
            selecionado.setAsInteger(depois);
            q.post();
        }
        // If the bookmark no longer names a row, the cursor stays where the walk ended.
        if (q.bookmarkValid(volta))
            q.gotoBookmark(volta);
    } catch (...) {
        // Without this a failure in the walk would leave the controls frozen. The rows already
        // marked keep their new marks, and the cursor is not taken back to the starting row.
        q.enableControls();
        throw;
    }
    q.enableControls();
}

} // namespace kolva::exportorders

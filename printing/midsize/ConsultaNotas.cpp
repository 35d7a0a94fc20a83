/*
 * Builds the SQL text of two report queries as lists of lines and puts a statement into the form's
 * report query. Both statements share an inner query that joins and groups invoices, items and
 * certificate parts, and an outer one that folds minimum and maximum pairs and adds totals over
 * the whole result. The variants differ in the columns and grouping they pass in. Their rows
 * depend on the orders stored under key 0 of KOLVA.CLAUSULA_IN, so ListaPedidosSelecionados has to
 * fill that list before SubstituiSqlRelatorio opens the query.
 */
#include "printing/midsize/ConsultaNotas.h"

#include "core/Kolva.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace kolva::printing::medio {

namespace {

// "x || ' - ' || y" as the enterprise database gives it: a null piece counts
// as empty text.
QString junta(const char *a, const char *separador, const char *b)
{
    // The separator is pasted between quotes as it stands, so it must not contain an apostrophe.
    // With a null first piece the separator remains: a null address and number 12 give " 12".
    return QStringLiteral("COALESCE(%1, '') || '%2' || COALESCE(%3, '')")
        .arg(QLatin1String(a), QLatin1String(separador), QLatin1String(b));
}

// "first value when both are equal (nulls equal), else 'DIVERSOS'".
QString dobra(const char *ini, const char *fim, const char *nome)
{
    // The two columns are the MIN and MAX of one value within a group, so they are equal exactly
    // when the group holds a single distinct value. MIN and MAX skip nulls, so both are null only
    // if the group has no value at all. The trailing comma means another column must follow.
    return QStringLiteral("       CASE WHEN TMP.%1 = TMP.%2 OR (TMP.%1 IS NULL AND TMP.%2 IS NULL) THEN TMP.%1 "
                          "ELSE 'DIVERSOS' END %3,")
        .arg(QLatin1String(ini), QLatin1String(fim), QLatin1String(nome));
}

// The inner grouped query; `colunasNota` are its invoice columns, `sif` its
// inspection number, `extras` and `grupoExtra` what a variant adds.
QStringList interna(const QStringList &colunasNota, const QString &sif, const QStringList &extras,
                    const QString &grupoNota, const QString &grupoExtra)
{
    // The lines form one SELECT list, so each inserted column must end in a comma. A plain column
    // added through `colunasNota` or `extras` must also appear in `grupoNota` or `grupoExtra`, or
    // the database rejects the grouping. `sif` has to be one of the SIF columns already in the
    // GROUP BY.
    QStringList s = {
        QStringLiteral("SELECT CASE WHEN C.DESCRICAO IS NULL THEN COALESCE(PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO) "
                       "ELSE C.DESCRICAO END DESCRICAO,"),
        QStringLiteral("       PROD.NATUREZA_VOLUME NATUREZA_VOLUME,"),
        QStringLiteral("       %1 PONTO_EMBARQUE,").arg(junta("EMPRESA.DESCRICAO_CIDADE", " - ", "EMPRESA.UF")),
        QStringLiteral("       EMPRESA.DESCRICAO_CIDADE CIDADE,"),
        QStringLiteral("       %1 ENDERECO_ORIGEM,").arg(junta("EMPRESA.ENDERECO", " ", "EMPRESA.NUMERO")),
        QStringLiteral("       EMPRESA.RAZAO_SOCIAL REMETENTE,"),
        QStringLiteral("       MAX(COALESCE(NOTA.MARCA, ' ')) MARCA,"),
        QStringLiteral("       MIN(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_INI,"),
        QStringLiteral("       MAX(CLIENTE.RAZAO_SOCIAL) CONSIGNATARIO_FIM,"),
        QStringLiteral("       EMPRESA.ESTABELECIMENTO_ORIGEM ESTABELECIMENTO_ORIGEM,"),
        QStringLiteral("       EMPRESA.RAZAO_SOCIAL EMBARCADOR,"),
        QStringLiteral("       SUBSTR(COALESCE(KOLVA_FRO_DESCRICAO_EQUIPAMENTO(ROMANEIO.CODIGO_VEICULO), ''), 1, 100)"
                       " || ' PLACA: ' || COALESCE(ROMANEIO.PLACA_VEICULO, '') MEIO_TRANSPORTE,"),
        QStringLiteral("       ROMANEIO.PLACA_VEICULO PLACA_VEICULO,"),
        QStringLiteral("       MIN(%1) DESTINO_INI,").arg(junta("CLIENTE.CIDADE", " - ", "CLIENTE.UF")),
        QStringLiteral("       MAX(%1) DESTINO_FIM,").arg(junta("CLIENTE.CIDADE", " - ", "CLIENTE.UF")),
        QStringLiteral("       MIN(%1) ENDERECO_DESTINO_INI,").arg(junta("CLIENTE.ENDERECO", " ", "CLIENTE.NUMERO")),
        QStringLiteral("       MAX(%1) ENDERECO_DESTINO_FIM,").arg(junta("CLIENTE.ENDERECO", " ", "CLIENTE.NUMERO")),
        // HH24:MI of the departure: the time part of its ISO text.
        QStringLiteral("       SUBSTR(CAST(ROMANEIO.DATA_SAIDA AS VARCHAR(30)), 12, 5) HORA_LACRE,"),
        QStringLiteral("       ROMANEIO.NUMERO_LACRE NUMERO_LACRE,"),
    };
    s << colunasNota;
    // A certificate part scales the sums: 10 sold units with C.QUANTIDADE 3 give 30, and a weight
    // of 200 with C.PERCENTUAL 25 gives 50. A missing or zero factor leaves the sum as it is,
    // which covers products without a composition.
    s << QStringLiteral("       CASE WHEN COALESCE(C.QUANTIDADE, 0) = 0 THEN SUM(ITEM.QUANTIDADE) "
                        "ELSE SUM(ITEM.QUANTIDADE) * C.QUANTIDADE END QUANTIDADE,")
      << QStringLiteral("       CASE WHEN SUM(ITEM.PESO) = 0 THEN 0 WHEN COALESCE(C.PERCENTUAL, 0) = 0 THEN SUM(ITEM.PESO) "
                        "ELSE SUM(ITEM.PESO) * C.PERCENTUAL / 100 END PESO,")
      << QStringLiteral("       NOTA.DATA_EMISSAO DATA_EMISSAO,")
      << QStringLiteral("       %1 SIF,").arg(sif)
      << QStringLiteral("       PROD.CODIGO_PRODUTO CODIGO_PRODUTO,");
    s << extras;
    // The last column carries no comma because FROM follows. The inner joins drop invoices without
    // a matching client, company, load or order, and the order must belong to the same load as the
    // invoice. The composition is a LEFT JOIN, so a product without certificate parts still gives
    // a row, with nulls in C. An empty list under key 0 gives no rows.
    s << QStringLiteral("       PED.SEQUENCIAL_PEDIDO SEQUENCIAL_PEDIDO")
      << QStringLiteral("  FROM KOLVA_MAT.NOTA_SAIDA NOTA")
      << QStringLiteral("  JOIN KOLVA_FIN.CLIENTE CLIENTE ON NOTA.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE")
      << QStringLiteral("  JOIN KOLVA_FIS.EMPRESA EMPRESA ON NOTA.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA")
      << QStringLiteral("  JOIN KOLVA_VEN.ROMANEIO ROMANEIO ON NOTA.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO")
      << QStringLiteral("  JOIN KOLVA_VEN.ITEM_SAIDA_PRODUTO ITEM ON NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA")
      << QStringLiteral("  JOIN KOLVA_VEN.PRODUTO PROD ON ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO")
      << QStringLiteral("  JOIN KOLVA_VEN.PEDIDO PED ON NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO")
      << QStringLiteral("                           AND PED.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO")
      << QStringLiteral("  LEFT JOIN KOLVA_VEN.COMPOSICAO_CERTIFICADO C ON ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO")
      << QStringLiteral(" WHERE PED.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)")
      << QStringLiteral("   AND (NOTA.SITUACAO = 'G' OR NOTA.SITUACAO = 'I')")
      << QStringLiteral(" GROUP BY PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO, PROD.NATUREZA_VOLUME, PROD.CODIGO_PRODUTO,%1")
             .arg(grupoExtra)
      << QStringLiteral("          EMPRESA.DESCRICAO_CIDADE, EMPRESA.UF, EMPRESA.ENDERECO, EMPRESA.NUMERO,")
      << QStringLiteral("          EMPRESA.RAZAO_SOCIAL, EMPRESA.ESTABELECIMENTO_ORIGEM, EMPRESA.SIF,")
      << QStringLiteral("          ROMANEIO.NUMERO_LACRE, ROMANEIO.DATA_SAIDA, ROMANEIO.CODIGO_VEICULO, ROMANEIO.PLACA_VEICULO,")
      << QStringLiteral("          NOTA.DATA_EMISSAO,%1 PED.SEQUENCIAL_PEDIDO,").arg(grupoNota)
      << QStringLiteral("          PROD.SIF, C.QUANTIDADE, C.PERCENTUAL, C.DESCRICAO");
    return s;
}

// Wraps the inner query so that its aggregates can be compared and summed by window functions.
// `colunas` goes between fixed columns, so its last line must end in a comma.
QStringList externa(const QStringList &colunas, const QStringList &interna, const QString &ordem)
{
    QStringList s = {
        QStringLiteral("SELECT TMP.*,"),
        dobra("CONSIGNATARIO_INI", "CONSIGNATARIO_FIM", "CONSIGNATARIO"),
        dobra("DESTINO_INI", "DESTINO_FIM", "DESTINO"),
        dobra("ENDERECO_DESTINO_INI", "ENDERECO_DESTINO_FIM", "ENDERECO_DESTINO"),
    };
    s << colunas;
    // QUANTIDADE_TOTAL counts the result rows and does not add up QUANTIDADE. Both window values
    // repeat on each row, so they can be read from whichever row is current.
    s << QStringLiteral("       COUNT(*) OVER () QUANTIDADE_TOTAL,")
      << QStringLiteral("       SUM(TMP.PESO) OVER () PESO_TOTAL")
      << QStringLiteral("  FROM (");
    // Here `interna` is the parameter with the finished lines, which hides the function of the
    // same name.
    s << interna;
    s << QStringLiteral("       ) TMP") << QStringLiteral(" ORDER BY %1").arg(ordem);
    return s;
}

} // namespace

QStringList SqlProdutosPedidos()
{
    // NOTAS is worked out over the whole result, so all rows carry the same text: lowest invoice
    // 101 and highest 105 give "101 a 105", while a single invoice gives "101".
    return externa(
        {
            QStringLiteral("       MIN(TMP.NOTA_MENOR) OVER () NOTA_INI,"),
            QStringLiteral("       MAX(TMP.NOTA_MAIOR) OVER () NOTA_FIM,"),
            QStringLiteral("       CASE WHEN MIN(TMP.NOTA_MENOR) OVER () = MAX(TMP.NOTA_MAIOR) OVER ()"),
            QStringLiteral("            THEN CAST(MIN(TMP.NOTA_MENOR) OVER () AS VARCHAR(20))"),
            QStringLiteral("            ELSE CAST(MIN(TMP.NOTA_MENOR) OVER () AS VARCHAR(20)) || ' a ' ||"),
            QStringLiteral("                 CAST(MAX(TMP.NOTA_MAIOR) OVER () AS VARCHAR(20)) END NOTAS,"),
        },
        interna({QStringLiteral("       MIN(NOTA.NOTA_SAIDA) NOTA_MENOR,"), QStringLiteral("       MAX(NOTA.NOTA_SAIDA) NOTA_MAIOR,")},
                QStringLiteral("EMPRESA.SIF"), {QStringLiteral("       PROD.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO,")},
                QString(), QStringLiteral(" PROD.SEQUENCIAL_PRODUTO,")),
        QStringLiteral("CODIGO_PRODUTO"));
}

QStringList SqlItensNotas(bool comObservacao)
{
    // The observation column and its GROUP BY entry depend on the same flag and must change
    // together. QTDE_ITEM_NOTA counts result rows, so a product split into three certificate parts
    // adds three. Sorting by NOTAS first keeps an invoice's rows together, which the page flow's
    // invoice break needs.
    return externa(comObservacao ? QStringList{QStringLiteral("       COUNT(1) OVER (PARTITION BY TMP.NOTAS) QTDE_ITEM_NOTA,")}
                                 : QStringList{},
                   interna({QStringLiteral("       NOTA.NOTA_SAIDA NOTAS,")}, QStringLiteral("PROD.SIF"),
                           comObservacao ? QStringList{QStringLiteral("       PED.OBSERVACAO_CERTIFICADO OBSERVACAO_CERTIFICADO,")}
                                         : QStringList{},
                           comObservacao ? QStringLiteral(" NOTA.NOTA_SAIDA, PED.OBSERVACAO_CERTIFICADO,")
                                         : QStringLiteral(" NOTA.NOTA_SAIDA,"),
                           QString()),
                   QStringLiteral("NOTAS, CODIGO_PRODUTO"));
}

void SubstituiSqlRelatorio(TF_CertificadoInspecao &form, const QStringList &sql)
{
    // The check comes before any change, so a dataset of another type raises the error with its
    // state untouched.
    auto *q = dynamic_cast<db::Query *>(&form.Q_Relatorio());
    if (!q)
        throw std::logic_error("Q_Relatorio do formulário não é uma consulta do banco de dados.");
    // The dataset is closed while its text is replaced; the open at the end runs the new statement
    // and reads the order list as it is then.
    q->close();
    q->sql().clear();
    for (const QString &linha : sql)
        q->sql() << linha;
    q->open();
}

void ListaPedidosSelecionados(TF_CertificadoInspecao &form)
{
    db::DataSet &pedidos = form.Q_Pedidos();
    // Cleared before anything is added, so orders of an earlier selection do not enter this
    // report.
    core::ApagaClausulaIn(0);
    const QList<int> linhas = form.DBGrid2().SelectedRows();
    // With no row numbers and a count of 0 nothing is inserted, and the report queries then return
    // no rows.
    if (linhas.isEmpty()) {
        // A host that gives only the count: the current order, as many times.
        for (int i = 0; i < form.DBGrid2().SelectedRowsCount(); ++i)
            core::InsereClausulaIn(0, pedidos.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asFloat());
        return;
    }
    // Reading each selected order moves the dataset's cursor, so the position is saved first. The
    // branch above does not move it and needs no bookmark.
    const db::Bookmark posicao = pedidos.bookmark();
    for (int linha : linhas) {
        pedidos.setRecNo(linha);
        core::InsereClausulaIn(0, pedidos.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asFloat());
    }
    // The bookmark is tested first because going to one that no longer matches a row would fail.
    if (pedidos.bookmarkValid(posicao))
        pedidos.gotoBookmark(posicao);
}

} // namespace kolva::printing::medio

/*
 * Builds the in-memory print form that the layouts read, for one load and some or all of its
 * orders. It checks the load and the orders, lists the selected ones under key 0 of
 * KOLVA.CLAUSULA_IN, and then opens the report and inspection queries, which find their orders
 * through those rows; this sequence has to be kept. The opened queries are moved into the form,
 * and the grid selection, the observation text and the counter are set to agree with the same
 * selection.
 */
#include "hostapp/HostPrintForm.h"

#include "platform/db/Query.h"
#include "platform/db/ReusedResultQuery.h"
#include "platform/db/Session.h"

#include <set>
#include <stdexcept>

namespace kolva::hostapp {

namespace {

[[noreturn]] void badArgs(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// The query is returned unopened, so the caller can bind its parameters before open().
std::unique_ptr<db::Query> query(const std::shared_ptr<db::Session> &session, const QStringList &lines)
{
    auto q = std::make_unique<db::Query>();
    q->setSession(session);
    for (const QString &line : lines)
        q->sql() << line;
    return q;
}

// The report rows of the layouts that print the host's rows: one row per item of the outgoing
// notes of the orders under key 0 that belong to the load.
QStringList relatorioSql()
{
    // The join to CARGA_PEDIDO with :CARGA drops orders of other loads, while the LEFT JOIN keeps
    // an order without a matching client, its CONSIGNATARIO null. The subquery N is an aggregate
    // without GROUP BY and so yields exactly one row: the CROSS JOIN repeats NOTAS on each item
    // without adding or losing any. Notes 101, 102 and 105 give "101 a 105"; a single note 101
    // gives "101".
    return {
        QStringLiteral("SELECT PROD.DESCRICAO, ITEM.PESO, ITEM.QUANTIDADE, PROD.NATUREZA_VOLUME,"),
        QStringLiteral("       CLI.RAZAO_SOCIAL CONSIGNATARIO,"),
        QStringLiteral("       CP.CIDADE_DESTINO || ' - ' || CP.UF_DESTINO DESTINO,"),
        QStringLiteral("       N.NOTAS,"),
        QStringLiteral("       E.DESCRICAO_CIDADE || ' - ' || E.UF PONTO_EMBARQUE,"),
        QStringLiteral("       C.MARCA, C.ESTABELECIMENTO_ORIGEM, E.SIF, E.SIF SIF_EMPRESA,"),
        QStringLiteral("       C.PLACA_VEICULO, C.NUMERO_LACRE, C.HORA_LACRE, C.MEIO_TRANSPORTE,"),
        QStringLiteral("       E.RAZAO_SOCIAL REMETENTE, E.RAZAO_SOCIAL EMBARCADOR, E.DESCRICAO_CIDADE CIDADE,"),
        QStringLiteral("       NOTA.DATA_EMISSAO, ITEM.PRODUCAO_VALIDADE PRODUCAO_VALIDADE_PRODUTO,"),
        QStringLiteral("       P.SEQUENCIAL_PEDIDO, PROD.SEQUENCIAL_PRODUTO, CP.OBSERVACAO_CERTIFICADO,"),
        // The stand-in keeps no trailer plate: PLACAS is the vehicle's.
        QStringLiteral("       C.PLACA_VEICULO PLACAS, P.CODIGO_EMPRESA, E.NOME_FANTASIA,"),
        // The volumes and their package, as the guides that print the package name read them.
        QStringLiteral("       ITEM.QUANTIDADE NUMERO_VOLUMES, PROD.EMBALAGEM"),
        QStringLiteral("  FROM KOLVA_MAT.NOTA_SAIDA NOTA"),
        QStringLiteral("  JOIN KOLVA_VEN.ITEM_SAIDA_PRODUTO ITEM ON ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("  JOIN KOLVA_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NOTA.SEQUENCIAL_PEDIDO"),
        QStringLiteral("  JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("  JOIN KOLVA_VEN.CARGA_PEDIDO CP ON CP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CP.ID_CARGA = :CARGA"),
        QStringLiteral("  JOIN KOLVA_VEN.CARGA C ON C.ID_CARGA = CP.ID_CARGA"),
        QStringLiteral("  LEFT JOIN KOLVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE"),
        QStringLiteral(" CROSS JOIN (SELECT CASE WHEN MIN(N2.NOTA_SAIDA) = MAX(N2.NOTA_SAIDA)"),
        QStringLiteral("                         THEN CAST(MIN(N2.NOTA_SAIDA) AS VARCHAR(20))"),
        QStringLiteral("                         ELSE CAST(MIN(N2.NOTA_SAIDA) AS VARCHAR(20)) || ' a ' ||"),
        QStringLiteral("                              CAST(MAX(N2.NOTA_SAIDA) AS VARCHAR(20)) END NOTAS"),
        QStringLiteral("               FROM KOLVA_MAT.NOTA_SAIDA N2"),
        QStringLiteral("              WHERE N2.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)) N"),
        QStringLiteral(" WHERE NOTA.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)"),
        QStringLiteral(" ORDER BY NOTA.NOTA_SAIDA, ITEM.SEQUENCIAL_ITEM_SAIDA"),
    };
}

} // namespace

// An empty orders list means all orders of the load. An unknown load or an order outside it throws
// std::invalid_argument, and both checks come before the first write, so a refused call leaves
// CLAUSULA_IN as it was.
std::unique_ptr<printing::CertificadoInspecaoMemoria>
buildHostPrintForm(const std::shared_ptr<db::Session> &session, qint64 load, const QList<qint64> &orders)
{
    // The load and its company.
    db::Params loadParam;
    loadParam.add(QStringLiteral("CARGA")).setAsInteger(load);
    const QVariant empresa = session->scalar(
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.CARGA WHERE ID_CARGA = :CARGA"), loadParam);
    // The company is also the key of the two queries below, so nothing can be built without it.
    if (empresa.isNull())
        badArgs(QStringLiteral("Carga %1 não encontrada.").arg(load));

    auto form = std::make_unique<printing::CertificadoInspecaoMemoria>();
    form->RDprint1().setTamanhoQteColunas(HostPrintColumns);
    form->RDprint2().setTamanhoQteColunas(HostPrintColumns);

    auto empresaQuery = query(session, {QStringLiteral("SELECT CODIGO_EMPRESA, DESCRICAO_CIDADE || ' - ' || UF CIDADE,"),
                                        QStringLiteral("       RAZAO_SOCIAL NOME_EMPRESA"),
                                        QStringLiteral("  FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA")});
    empresaQuery->paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa.toLongLong());
    empresaQuery->open();

    // The company's print switches.
    auto verifica = query(session, {QStringLiteral("SELECT COALESCE(IMPRIME_DADOS_CERTIFICADO, 0) IMPRIME_DADOS_CERTIFICADO,"),
                                    QStringLiteral("       COALESCE(SOMA_FRETE_NOTA, 0) SOMA_FRETE_NOTA"),
                                    QStringLiteral("  FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA")});
    // A switch that is null in the table reads as 0 through the COALESCE.
    verifica->paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa.toLongLong());
    verifica->open();

    auto pedidos = query(session, {QStringLiteral("SELECT SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO"),
                                   QStringLiteral("  FROM KOLVA_VEN.CARGA_PEDIDO WHERE ID_CARGA = :CARGA"),
                                   QStringLiteral(" ORDER BY SEQUENCIAL_PEDIDO")});
    pedidos->paramByName(QStringLiteral("CARGA")).setAsInteger(load);
    pedidos->open();
    // The set serves the membership test below and supplies the default selection, sorted and
    // without duplicates.
    std::set<qint64> ofLoad;
    for (pedidos->first(); !pedidos->eof(); pedidos->next())
        ofLoad.insert(pedidos->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger());
    QList<qint64> selected = orders;
    // Filled from the set, the selection starts with the lowest order number; otherwise it keeps
    // the caller's order. This matters because the first entry decides the observation and the
    // current record.
    if (selected.isEmpty())
        selected = QList<qint64>(ofLoad.begin(), ofLoad.end());
    for (qint64 order : selected)
        if (!ofLoad.count(order))
            badArgs(QStringLiteral("O pedido %1 não pertence à carga %2.").arg(order).arg(load));

    // The selected orders under key 0, as the host lists them before a print.
    session->execute(QStringLiteral("DELETE FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0"), {});
    for (qint64 order : selected) {
        db::Params linha;
        // A double holds whole numbers exactly up to 2^53, so order numbers within that range are
        // unchanged by the conversion.
        linha.add(QStringLiteral("NUMERO")).setValue(double(order));
        session->execute(QStringLiteral("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :NUMERO)"), linha);
    }

    // The order observation shown in DBMemo1 is that of the first selected
    // order. A load without orders lists nothing; the layout then finds no
    // product and says so.
    if (!selected.isEmpty()) {
        // The scan above left the cursor past the last record, so it must be placed on the order
        // before the field is read.
        pedidos->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), QVariant(double(selected.first())));
        form->DBMemo1().setText(pedidos->fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).asString());
    }

    // Opened only after the key 0 rows are in place, because its SQL reads them when it runs.
    auto relatorio = query(session, relatorioSql());
    relatorio->paramByName(QStringLiteral("CARGA")).setAsInteger(load);
    relatorio->open();

    // The layouts reopen the inspection numbers on every page; each reopen
    // scans the load's lots, so an unchanged database gives back the rows
    // of the previous run instead.
    auto sif = std::make_unique<db::ReusedResultQuery>(session);
    // DISTINCT gives one row per inspection number however many lots share it. No load parameter
    // is needed: the listed orders were already checked against the load.
    sif->sql() << QStringLiteral("SELECT DISTINCT LE.CODIGO_SIF SIF")
               << QStringLiteral("  FROM KOLVA_VEN.ITEM_PEDIDO IP")
               << QStringLiteral("  JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO")
               << QStringLiteral("  JOIN KOLVA_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE")
               << QStringLiteral(" WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)")
               << QStringLiteral(" ORDER BY 1");
    sif->open();

    // These moves leave the local pointers empty, so the code below reaches the orders through
    // form->Q_Pedidos().
    form->setQ_Empresa(std::move(empresaQuery));
    form->setQ_Pedidos(std::move(pedidos));
    form->setQ_Relatorio(std::move(relatorio));
    form->setQ_SIF(std::move(sif));
    form->setQ_Verifica_Imprime_Dados(std::move(verifica));
    form->NumeroDocumentoLote = 1;
    // The grid's selected rows: the record numbers of the selected orders.
    QList<int> selectedRows;
    // Record numbers start at 1 and follow the query's ascending order: with orders 501, 502 and
    // 503 in the load and 503 and 501 selected, selectedRows becomes 1, 3.
    for (int recNo = 1; recNo <= form->Q_Pedidos().recordCount(); ++recNo) {
        form->Q_Pedidos().setRecNo(recNo);
        if (selected.contains(form->Q_Pedidos().fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger()))
            selectedRows << recNo;
    }
    // The loop above moved the cursor through the records; this puts it back on the order whose
    // observation DBMemo1 shows.
    if (!selected.isEmpty())
        form->Q_Pedidos().locate(QStringLiteral("SEQUENCIAL_PEDIDO"), QVariant(double(selected.first())));
    form->DBGrid2().setSelectedRows(selectedRows);
    // Counts the selected orders, not those of the load: 2 in the example above, and 0 for a load
    // without orders.
    form->ContadorDiversos = int(selected.size());
    return form;
}

} // namespace kolva::hostapp

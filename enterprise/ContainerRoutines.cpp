// The container package: release of a container for shipping or invoicing
// and its undo, copies of a container, and the freight apportionment.
#include "enterprise/ContainerRoutines.h"
#include "enterprise/RoutineArgs.h"
#include "enterprise/TableRows.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"

#include <QHash>
#include <cmath>

namespace kolva::enterprise {

namespace {

// Used for the registered names and for the names shown in error messages, so both change
// together.
const QString kPacote = QStringLiteral("KOLVA_VEN.PKG_CONTAINER.");

// Binds by position, not by name: the values must stand in the order in which the placeholders
// appear in the SQL. Surplus values are ignored, and a placeholder without a value stays unset.
void executa(db::Session &s, const QString &sql, const QVariantList &valores)
{
    db::Params p;
    p.parse(sql);
    for (int i = 0; i < p.count() && i < valores.size(); ++i)
        p[i].setValue(valores.at(i));
    s.execute(sql, p);
}

// The container's row, locked until the transaction ends: a release and
// its undo decide by what they read, so another workstation's release of the
// same container waits here and then reads what this one wrote. (An update
// that changes nothing takes the row lock on every engine.) Refuses an
// unknown container.
QVariantMap container(db::Session &s, const QString &rotina, const QVariant &id)
{
    // The lock has to come before the read, or the row could change between the two. A null key
    // skips both and ends in the same error as an unknown one.
    if (!isNull(id))
        executa(s, QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET ID_CONTAINER = ID_CONTAINER WHERE ID_CONTAINER = :C"), {id});
    const auto rows = isNull(id) ? std::vector<QVariantMap>()
                                 : linhas(s, QStringLiteral("KOLVA_VEN.CONTAINER"), QStringLiteral("ID_CONTAINER"), id,
                                          QStringLiteral("ID_CONTAINER"));
    if (rows.empty())
        throw db::DbError(QStringLiteral("%1: container %2 não encontrado.").arg(rotina, id.toString()));
    return rows.front();
}

// The container's name for messages: its number, or its key when it has no number.
QString numero(const QVariantMap &c)
{
    const QString n = c.value(QStringLiteral("NUMERO_CONTAINER")).toString();
    return n.isEmpty() ? c.value(QStringLiteral("ID_CONTAINER")).toString() : n;
}

// Turns a container into a sales order. After the checks it writes one order, one item per
// product, and then the new keys back into the container and its lines; desfazer finds its way
// back by the order key. The arguments are the invoice, the container, and 1 for shipping or
// another value for invoicing.
QVariant liberar(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("LIBERAR_EXPEDICAO_FATURAMENTO");
    expectArgs(rotina, args, 3);
    const QVariant idInvoice = args.at(0), idContainer = args.at(1);
    const bool expedicao = args.at(2).toInt() == 1;
    // The block may run more than once, so it reads the container and its products inside and
    // changes no variable outside itself.
    s.atomicallyRetrying([&] {
        const QVariantMap c = container(s, rotina, idContainer);
        // Compared as text, so that keys delivered in different numeric types still match.
        if (c.value(QStringLiteral("ID_INVOICE")).toString() != idInvoice.toString())
            throw db::DbError(QStringLiteral("O container %1 não pertence à invoice %2.").arg(numero(c), idInvoice.toString()));
        // A filled order key is what marks a container as released. Since the row is already
        // locked, a second release arriving at the same time sees it here and makes no second
        // order.
        if (!isNull(c.value(QStringLiteral("SEQUENCIAL_PEDIDO"))))
            throw db::DbError(QStringLiteral("O container %1 já está liberado (pedido %2).")
                                  .arg(numero(c), c.value(QStringLiteral("SEQUENCIAL_PEDIDO")).toString()));
        // Only the first letter counts, in either case. L passes for shipping, T for invoicing and
        // A for both; an empty type passes for neither.
        const QString tipo = c.value(QStringLiteral("TIPO_ESTUFAGEM")).toString().left(1).toUpper();
        if (expedicao && tipo != QLatin1String("L") && tipo != QLatin1String("A"))
            throw db::DbError(QStringLiteral("O container %1 não tem estufagem local: libere-o para o faturamento.").arg(numero(c)));
        if (!expedicao && tipo != QLatin1String("T") && tipo != QLatin1String("A"))
            throw db::DbError(QStringLiteral("O container %1 não tem estufagem em armazém: libere-o para a expedição.").arg(numero(c)));
        // Lines of the same product are added up: two lines of 10 and 5 become one order item of
        // 15.
        const auto produtos = consulta(s, QStringLiteral("SELECT SEQUENCIAL_PRODUTO, SUM(QUANTIDADE) AS QUANTIDADE "
                                                         "FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :C "
                                                         "GROUP BY SEQUENCIAL_PRODUTO ORDER BY SEQUENCIAL_PRODUTO"),
                                       idContainer);
        if (produtos.empty())
            throw db::DbError(QStringLiteral("O container %1 não possui produtos para liberar.").arg(numero(c)));

        // Drawn before the insert, because the items and the links written back below need the
        // same key.
        const QVariant pedido = proxima(s, "KOLVA_VEN.SQ_PEDIDO");
        // The company is the invoice's billing company when it has one, else that of the sales
        // order, which also supplies the customer.
        executa(s, QStringLiteral("INSERT INTO KOLVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                                  "DATA_PEDIDO, SITUACAO) "
                                  "SELECT :P, COALESCE(I.CODIGO_EMPRESA_FATURAMENTO, O.CODIGO_EMPRESA), O.CODIGO_CLIENTE, "
                                  ":D, 'A' FROM KOLVA_VEN.INVOICE I "
                                  "JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA WHERE I.ID_INVOICE = :I"),
                {pedido, s.serverNow().date(), idInvoice});
        for (const QVariantMap &p : produtos) {
            const QVariant item = proxima(s, "KOLVA_VEN.SQ_ITEM_PEDIDO");
            const QVariant produto = p.value(QStringLiteral("SEQUENCIAL_PRODUTO"));
            executa(s, QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                                      "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (:I, :P, :PR, :Q)"),
                    {item, pedido, produto, p.value(QStringLiteral("QUANTIDADE"))});
            // Matches by product and not by line, in step with the grouping above: lines that were
            // added up share one item key.
            executa(s, QStringLiteral("UPDATE KOLVA_VEN.CONTAINER_PRODUTO SET SEQUENCIAL_PEDIDO = :P, "
                                      "SEQUENCIAL_ITEM_PEDIDO = :I WHERE ID_CONTAINER = :C AND SEQUENCIAL_PRODUTO = :PR"),
                    {pedido, item, idContainer, produto});
        }
        // Sets the mark that the check at the top of liberar and the one in desfazer look at, in
        // the same unit of work as the order itself.
        executa(s, QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = :P, DATA_LIBERACAO_EXPEDICAO = :D, "
                                  "USUARIO_LIBERACAO_EXPEDICAO = :U WHERE ID_CONTAINER = :C"),
                {pedido, s.serverNow().date(), s.user(), idContainer});
    });
    return {};
}

// Takes back what liberar wrote, unless the order has already been used. Both refusals come before
// the first change, and the container's lock keeps another release or undo of it waiting
// meanwhile.
QVariant desfazer(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("DESFAZER_LIBERAR_EXPED_FAT");
    expectArgs(rotina, args, 1);
    const QVariant idContainer = args.at(0);
    s.atomicallyRetrying([&] {
        const QVariantMap c = container(s, rotina, idContainer);
        // Kept in a variable because the updates below clear the column, while the deletes still
        // need the key.
        const QVariant pedido = c.value(QStringLiteral("SEQUENCIAL_PEDIDO"));
        if (isNull(pedido))
            throw db::DbError(QStringLiteral("O container %1 não está liberado.").arg(numero(c)));
        // A single lot row on one of the order's items is enough to refuse.
        if (firstValue(s, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_PEDIDO_LOTE L JOIN KOLVA_VEN.ITEM_PEDIDO I "
                                         "ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = :P"),
                       {pedido}).toInt() > 0)
            throw db::DbError(QStringLiteral("A expedição do container %1 já foi iniciada: a liberação não pode ser desfeita.")
                                  .arg(numero(c)));
        // Only notes with SITUACAO 'C' are disregarded. The COALESCE makes a note without a status
        // count as well, since comparing NULL with 'C' would leave it out.
        if (firstValue(s, QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P "
                                         "AND COALESCE(SITUACAO, ' ') <> 'C'"),
                       {pedido}).toInt() > 0)
            throw db::DbError(QStringLiteral("O container %1 já possui nota fiscal de venda: a liberação não pode ser desfeita.")
                                  .arg(numero(c)));
        // The links go first, so that neither the lines nor the container point to an order that
        // is being deleted.
        executa(s, QStringLiteral("UPDATE KOLVA_VEN.CONTAINER_PRODUTO SET SEQUENCIAL_PEDIDO = NULL, "
                                  "SEQUENCIAL_ITEM_PEDIDO = NULL WHERE ID_CONTAINER = :C"),
                {idContainer});
        // SITUACAO is emptied as well, although liberar does not write it.
        executa(s, QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET SEQUENCIAL_PEDIDO = NULL, DATA_LIBERACAO_EXPEDICAO = NULL, "
                                  "USUARIO_LIBERACAO_EXPEDICAO = NULL, SITUACAO = NULL WHERE ID_CONTAINER = :C"),
                {idContainer});
        // Items before their order, as they refer to it.
        executa(s, QStringLiteral("DELETE FROM KOLVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"), {pedido});
        executa(s, QStringLiteral("DELETE FROM KOLVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P"), {pedido});
    });
    return {};
}

// Copies a container with its product lines, criteria and CONTAINER_SHIPING rows into a given
// invoice, as many times as asked. The source rows are read once and then written again for each
// copy under new keys. All copies are made in one block.
QVariant copiar(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("COPIAR");
    expectArgs(rotina, args, 3);
    const QVariant origem = args.at(0), destino = args.at(1);
    bool ok = false;
    const int quantidade = args.at(2).toInt(&ok);
    // Refuses text that is not a whole number, as well as 0 and negative counts, before the
    // database is touched.
    if (!ok || quantidade < 1)
        throw db::DbError(QStringLiteral("%1: quantidade de cópias inválida: %2").arg(rotina, args.at(2).toString()));
    s.atomicallyRetrying([&] {
        // Called for the lock and the existence check; the row itself is not needed.
        container(s, rotina, origem);
        // The target may be the source's own invoice or another one, but it has to exist.
        if (isNull(destino) || firstValue(s, QStringLiteral("SELECT 1 FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = :I"),
                                          {destino}).isNull())
            throw db::DbError(QStringLiteral("%1: invoice %2 não encontrada.").arg(rotina, destino.toString()));
        // The order matters beyond appearance: the first line of a product becomes the one that
        // criteria without a line key are tied to.
        const auto produtos = linhas(s, QStringLiteral("KOLVA_VEN.CONTAINER_PRODUTO"), QStringLiteral("ID_CONTAINER"), origem,
                                     QStringLiteral("SEQUENCIA_EMBARQUE, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO"));
        const auto criterios = linhas(s, QStringLiteral("KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER"),
                                      QStringLiteral("ID_CONTAINER"), origem, QStringLiteral("ID_CRITERIO_EXP_CONTAINER"));
        const auto marcas = linhas(s, QStringLiteral("KOLVA_VEN.CONTAINER_SHIPING"), QStringLiteral("ID_CONTAINER"), origem,
                                   QStringLiteral("ID_CONTAINER_SHIPING"));
        for (int i = 0; i < quantidade; ++i) {
            const QVariant novo = proxima(s, "KOLVA_VEN.SQ_CONTAINER");
            // Holds the columns in which the copy differs from its source. The emptied ones belong
            // to the source's release, payments and departure; with no order key, the copy counts
            // as not released and can go through liberar itself.
            QVariantMap limpos{{QStringLiteral("ID_CONTAINER"), novo}, {QStringLiteral("ID_INVOICE"), destino}};
            for (const char *c : {"SEQUENCIAL_PEDIDO", "DATA_LIBERACAO_EXPEDICAO", "USUARIO_LIBERACAO_EXPEDICAO", "SITUACAO",
                                  "TITULO_PAGAR_FRETE", "SEQUENCIAL_TITULO_ADIANTAMENTO", "SEQUENCIAL_NOTA_REMESSA",
                                  "DATA_SAIDA_ARMAZEM"})
                limpos.insert(QLatin1String(c), QVariant());
            copiaLinha(s, QStringLiteral("KOLVA_VEN.CONTAINER"), QStringLiteral("ID_CONTAINER"), origem, limpos);
            // Lines under new keys, not stuffed; a criterion follows its line
            // (by key, or by company and product for an older line without one).
            QHash<QString, QVariant> chaveNova;
            // The loop variable is a copy, so the rows read from the source stay unchanged for the
            // next round.
            for (QVariantMap linha : produtos) {
                const QVariant chave = proxima(s, "KOLVA_VEN.SQ_CONTAINER_PRODUTO");
                const QVariant antiga = linha.value(QStringLiteral("ID_CONTAINER_PRODUTO"));
                // Company 1 and product 250 give "1/250". The slash keeps such entries apart from
                // plain numeric line keys in the same table.
                const QString porProduto = linha.value(QStringLiteral("CODIGO_EMPRESA")).toString() + QLatin1Char('/')
                                           + linha.value(QStringLiteral("SEQUENCIAL_PRODUTO")).toString();
                if (!isNull(antiga))
                    chaveNova.insert(antiga.toString(), chave);
                if (!chaveNova.contains(porProduto))
                    chaveNova.insert(porProduto, chave);
                linha.insert(QStringLiteral("ID_CONTAINER_PRODUTO"), chave);
                linha.insert(QStringLiteral("ID_CONTAINER"), novo);
                // The order links and the shipped amounts are emptied, while QUANTIDADE is carried
                // over.
                for (const char *c : {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "QUANTIDADE_EXPEDIDO", "PESO_EXPEDIDO",
                                      "PESO_BRUTO_EXPEDIDO"})
                    linha.insert(QLatin1String(c), QVariant());
                insereLinha(s, QStringLiteral("KOLVA_VEN.CONTAINER_PRODUTO"), linha);
            }
            for (QVariantMap criterio : criterios) {
                const QVariant antiga = criterio.value(QStringLiteral("ID_CONTAINER_PRODUTO"));
                const QString porProduto = criterio.value(QStringLiteral("CODIGO_EMPRESA")).toString() + QLatin1Char('/')
                                           + criterio.value(QStringLiteral("SEQUENCIAL_PRODUTO")).toString();
                criterio.insert(QStringLiteral("ID_CRITERIO_EXP_CONTAINER"), proxima(s, "KOLVA_VEN.SQ_CRITERIO_EXP_CONTAINER"));
                criterio.insert(QStringLiteral("ID_CONTAINER"), novo);
                criterio.insert(QStringLiteral("ID_CONTAINER_PRODUTO"),
                                chaveNova.value(isNull(antiga) ? porProduto : antiga.toString(), chaveNova.value(porProduto)));
                insereLinha(s, QStringLiteral("KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER"), criterio);
            }
            // Only the row's own key and the container change here; the other columns are taken
            // over as read.
            for (QVariantMap marca : marcas) {
                marca.insert(QStringLiteral("ID_CONTAINER_SHIPING"), proxima(s, "KOLVA_VEN.SQ_CONTAINER_SHIPING"));
                marca.insert(QStringLiteral("ID_CONTAINER"), novo);
                insereLinha(s, QStringLiteral("KOLVA_VEN.CONTAINER_SHIPING"), marca);
            }
        }
    });
    return {};
}

// Divides the container's freight by its total amount and stores the result on its lines. What is
// stored is a rate per unit, the same on each line, and not the line's share. The container is the
// second argument.
QVariant rateioFrete(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("RATEIO_VALOR_FRETE_MARITIMO");
    expectArgs(rotina, args, 3);
    const QVariant idContainer = args.at(1);
    s.atomicallyRetrying([&] {
        const QVariantMap c = container(s, rotina, idContainer);
        const double frete = c.value(QStringLiteral("FRETE_COMPANHIA")).toDouble();
        // The amount of a line: shipped weight when TIPO_UNIDADE is 'P', otherwise shipped
        // quantity. Before shipping these are empty, so QUANTIDADE stands in, and 0 when that is
        // empty too.
        const QString base = QStringLiteral(
            "COALESCE(CASE WHEN TIPO_UNIDADE = 'P' THEN PESO_EXPEDIDO ELSE QUANTIDADE_EXPEDIDO END, QUANTIDADE, 0)");
        const double total =
            firstValue(s, QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :C")
                              .arg(base),
                       {idContainer})
                .toDouble();
        // Rounded to six decimals: a freight of 1000 over a total of 3 gives 333.333333. A total
        // of 0 or less gives a rate of 0, which also avoids the division by zero.
        const double porUnidade = total > 0 ? std::round(frete / total * 1e6) / 1e6 : 0.0;
        // Overwrites the earlier rate, so the routine can be run again after the amounts or the
        // freight change.
        executa(s, QStringLiteral("UPDATE KOLVA_VEN.CONTAINER_PRODUTO SET VALOR_FRETE = :F WHERE ID_CONTAINER = :C"),
                {porUnidade, idContainer});
    });
    return {};
}

} // namespace

// Makes the four handlers callable by name. Each name is spelled out here and again inside its
// handler for the error texts, so a renaming has to touch both places.
void registerContainerRoutines(db::RoutineRegistry &r)
{
    r.addRoutine(kPacote + QStringLiteral("LIBERAR_EXPEDICAO_FATURAMENTO"), liberar);
    r.addRoutine(kPacote + QStringLiteral("DESFAZER_LIBERAR_EXPED_FAT"), desfazer);
    r.addRoutine(kPacote + QStringLiteral("COPIAR"), copiar);
    r.addRoutine(kPacote + QStringLiteral("RATEIO_VALOR_FRETE_MARITIMO"), rateioFrete);
}

} // namespace kolva::enterprise

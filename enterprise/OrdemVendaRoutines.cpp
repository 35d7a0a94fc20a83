// The export order package: preparing and making copies of an order, moving
// it to another company, and copying chosen items into an order.
#include "enterprise/OrdemVendaRoutines.h"
#include "enterprise/RoutineArgs.h"
#include "enterprise/TableRows.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>

namespace kolva::enterprise {

namespace {

// Shared by the registration and the error messages, so a message names the routine as it is
// called.
const QString kPacote = QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.");

QVariant umValor(db::Session &s, const QString &sql, const QVariant &valor)
{
    return firstValue(s, sql, {valor});
}

// Throws, with the calling routine's name in the message, unless the id is given and an order with
// it exists. The callers run it inside their transaction, ahead of their writes.
void exigeOrdem(db::Session &s, const QString &rotina, const QVariant &id)
{
    // SELECT 1 makes existence readable as a value: a found order yields 1, none yields null. A
    // null id is refused without a query.
    if (isNull(id) || umValor(s, QStringLiteral("SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :ID"), id).isNull())
        throw db::DbError(QStringLiteral("%1: ordem de venda %2 não encontrada.").arg(rotina, id.toString()));
}

// The prepared copy rows of the origin, replaced by `quantidade` rows that
// carry the origin's description and references.
QVariant criarTabelaTmpCopia(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("CRIAR_TABELA_TMP_COPIA");
    expectArgs(rotina, args, 2);
    const QVariant origem = args.at(0);
    // A null or non-numeric count converts to 0 and is refused by the range check below.
    const int quantidade = args.at(1).toInt();
    // Checked before the transaction starts, so a bad count leaves the rows prepared earlier in
    // place.
    if (quantidade < 1 || quantidade > 999)
        throw db::DbError(QStringLiteral("%1: quantidade de cópias inválida: %2").arg(rotina, args.at(1).toString()));
    s.atomicallyRetrying([&] {
        exigeOrdem(s, rotina, origem);
        db::Params p;
        p.add(QStringLiteral("ORIGEM")).setValue(origem);
        // Preparing again replaces instead of adding: a call for 3 copies followed by one for 2
        // leaves 2 rows.
        s.execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_COPIA WHERE ID_ORDEM_VENDA_ORIGEM = :ORIGEM"), p);
        for (int i = 0; i < quantidade; ++i) {
            db::Params q;
            q.add(QStringLiteral("ID")).setValue(proxima(s, "KOLVA_VEN.SQ_ORDEM_VENDA_COPIA"));
            q.add(QStringLiteral("ORIGEM")).setValue(origem);
            // The rows start out identical apart from their key. COPIAR_MOVER_ORDEM_VENDA reads
            // the texts as they stand when it runs, so a row changed in between names its new
            // order differently.
            s.execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_COPIA (ID_ORDEM_VENDA_COPIA, ID_ORDEM_VENDA_ORIGEM, "
                                     "DESCRICAO, NUMERO_REFERENCIA_FRIGORIFICO, NUMERO_REFERENCIA_CLIENTE) "
                                     "SELECT :ID, ID_ORDEM_VENDA, DESCRICAO, NUMERO_REFERENCIA_FRIGORIFICO, "
                                     "NUMERO_REFERENCIA_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :ORIGEM"),
                      q);
        }
    });
    return {};
}

// Copies the items of one order into another; returns old key -> new key.
QHash<QString, QVariant> copiaItens(db::Session &s, const QVariantList &itens, const QVariant &destino)
{
    // Keyed by the id's text so that a caller can look an item up from a field's string value.
    // Items 10 and 11 copied as 57 and 58 give "10" -> 57 and "11" -> 58.
    QHash<QString, QVariant> novos;
    for (const QVariant &item : itens) {
        const QVariant novo = proxima(s, "KOLVA_VEN.SQ_ORDEM_VENDA_ITEM");
        // Only the key and the owning order are replaced; the other columns come from the source
        // item.
        copiaLinha(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA_ITEM"), QStringLiteral("ID_ORDEM_VENDA_ITEM"), item,
                   {{QStringLiteral("ID_ORDEM_VENDA_ITEM"), novo}, {QStringLiteral("ID_ORDEM_VENDA"), destino}});
        novos.insert(item.toString(), novo);
    }
    return novos;
}

// One new order from the origin, named by a prepared copy row.
void fazCopia(db::Session &s, const QVariant &origem, db::Query &copia)
{
    // Drawn first because the items, child rows and counter-marks copied below all store it as
    // their order.
    const QVariant nova = proxima(s, "KOLVA_VEN.SQ_ORDEM_VENDA");
    // Reads the row the cursor stands on, so the caller must have positioned `copia` and must not
    // advance it during this call.
    auto texto = [&copia](const char *c) { return copia.fieldByName(QLatin1String(c)).value(); };
    // Columns not listed here keep the origin's values, the company among them. A column that must
    // not pass to the copy has to be listed with its own value or a null.
    copiaLinha(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA"), QStringLiteral("ID_ORDEM_VENDA"), origem,
               {{QStringLiteral("ID_ORDEM_VENDA"), nova},
                {QStringLiteral("DESCRICAO"), texto("DESCRICAO")},
                {QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), texto("NUMERO_REFERENCIA_FRIGORIFICO")},
                {QStringLiteral("NUMERO_REFERENCIA_CLIENTE"), texto("NUMERO_REFERENCIA_CLIENTE")},
                {QStringLiteral("DATA_CRIACAO"), s.serverNow().date()},
                {QStringLiteral("USUARIO_CRIACAO"), s.user()},
                // A proforma serves one order; the copy ships on its own.
                {QStringLiteral("ID_PROFORMA"), QVariant()},
                {QStringLiteral("USUARIO_CONCLUSAO_EXPEDICAO"), QVariant()},
                {QStringLiteral("DATA_CONCLUSAO_EXPEDICAO"), QVariant()},
                {QStringLiteral("SITUACAO_CONCLUSAO_EXPEDICAO"), QVariant()}});
    const QString ordem = QStringLiteral("ID_ORDEM_VENDA");
    // The old-to-new item map must exist before the counter-marks are copied, since their shares
    // point to items.
    const auto itens = copiaItens(s, chaves(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA_ITEM"),
                                            QStringLiteral("ID_ORDEM_VENDA_ITEM"), ordem, origem),
                                  nova);
    // The producing companies and the production distribution, under new keys.
    struct Filha {
        const char *tabela, *chave, *sequencia;
    };
    // Both tables hang directly from the order, so one loop serves them: a new key, the new order,
    // the rest unchanged.
    for (const Filha &f : {Filha{"KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO", "ID_ORDEM_VENDA_LINHA_PRODUCAO",
                                 "KOLVA_VEN.SQ_ORDEM_VENDA_LINHA_PRODUCAO"},
                           Filha{"KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO", "ID_ITEM_DISTRIBUICAO_PRODUCAO",
                                 "KOLVA_VEN.SQ_ITEM_DISTRIBUICAO_PRODUCAO"}}) {
        const QString tabela = QLatin1String(f.tabela), chave = QLatin1String(f.chave);
        for (const QVariant &linha : chaves(s, tabela, chave, ordem, origem))
            copiaLinha(s, tabela, chave, linha, {{chave, proxima(s, f.sequencia)}, {ordem, nova}});
    }
    // Counter-marks stay out of the loop above because they have rows of their own, which need the
    // new mark's key as well as the new items' keys.
    for (const QVariant &marca : chaves(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA"),
                                        QStringLiteral("ID_ORDEM_VENDA_CONTRA_MARCA"), ordem, origem)) {
        const QVariant novaMarca = proxima(s, "KOLVA_VEN.SQ_ORDEM_VENDA_CONTRA_MARCA");
        copiaLinha(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA"), QStringLiteral("ID_ORDEM_VENDA_CONTRA_MARCA"),
                   marca, {{QStringLiteral("ID_ORDEM_VENDA_CONTRA_MARCA"), novaMarca}, {ordem, nova}});
        db::Query q;
        q.setSession(semDono(s));
        // Reads the shares of the old mark only, so the rows inserted below under the new mark
        // cannot turn up in this result.
        q.sql() << QStringLiteral("SELECT ID_OV_CONTRA_MARCA_ITEM, ID_ORDEM_VENDA_ITEM FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM "
                                  "WHERE ID_ORDEM_VENDA_CONTRA_MARCA = :M ORDER BY ID_OV_CONTRA_MARCA_ITEM");
        q.paramByName(QStringLiteral("M")).setValue(marca);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // An item absent from the map comes back as an invalid value, which the null test
            // catches.
            const QVariant item = itens.value(q.fieldByName(QStringLiteral("ID_ORDEM_VENDA_ITEM")).asString());
            if (item.isNull())
                continue; // a share of an item the order no longer has
            // Both references are rewritten: if mark 3 became 8 and item 10 became 57, the share
            // of item 10 in mark 3 becomes a share of item 57 in mark 8. Keeping either old key
            // would tie the copy to the origin.
            copiaLinha(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM"), QStringLiteral("ID_OV_CONTRA_MARCA_ITEM"),
                       q.fieldByName(QStringLiteral("ID_OV_CONTRA_MARCA_ITEM")).value(),
                       {{QStringLiteral("ID_OV_CONTRA_MARCA_ITEM"), proxima(s, "KOLVA_VEN.SQ_OV_CONTRA_MARCA_ITEM")},
                        {QStringLiteral("ID_ORDEM_VENDA_CONTRA_MARCA"), novaMarca},
                        {QStringLiteral("ID_ORDEM_VENDA_ITEM"), item}});
        }
    }
}

// Turns each prepared row of the origin into a new order, then removes those rows. It relies on
// the caller for the transaction and for checking that the origin exists.
void copiaOrdem(db::Session &s, const QString &rotina, const QVariant &origem)
{
    db::Query copias;
    copias.setSession(semDono(s));
    // Sorted by key, so the new orders are created in the order in which the rows were prepared.
    copias.sql() << QStringLiteral("SELECT DESCRICAO, NUMERO_REFERENCIA_FRIGORIFICO, NUMERO_REFERENCIA_CLIENTE "
                                   "FROM KOLVA_VEN.ORDEM_VENDA_COPIA WHERE ID_ORDEM_VENDA_ORIGEM = :ORIGEM "
                                   "ORDER BY ID_ORDEM_VENDA_COPIA");
    copias.paramByName(QStringLiteral("ORIGEM")).setValue(origem);
    copias.open();
    // Copying without preparation is an error, not a silent success with no orders.
    if (copias.isEmpty())
        throw db::DbError(QStringLiteral("%1: nenhuma cópia preparada para a ordem de venda %2.").arg(rotina, origem.toString()));
    for (copias.first(); !copias.eof(); copias.next())
        fazCopia(s, origem, copias);
    copias.close();
    db::Params p;
    p.add(QStringLiteral("ORIGEM")).setValue(origem);
    // Using up the rows means a second call without new preparation stops at the empty check
    // instead of making the same copies again.
    s.execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_COPIA WHERE ID_ORDEM_VENDA_ORIGEM = :ORIGEM"), p);
}

// Makes its three checks before the single update; any of them ends the move with an error. The
// caller has already checked that the order exists.
void moveOrdem(db::Session &s, const QString &rotina, const QVariant &origem, const QVariant &empresa)
{
    if (isNull(empresa)
        || umValor(s, QStringLiteral("SELECT 1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :E"), empresa).isNull())
        throw db::DbError(QStringLiteral("%1: a empresa destino %2 não possui parâmetros de exportação.")
                              .arg(rotina, empresa.toString()));
    // Moving to the company the order already has is reported as an error and not treated as done.
    if (umValor(s, QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :ID"), origem).toInt()
        == empresa.toInt())
        throw db::DbError(QStringLiteral("%1: a ordem de venda %2 já pertence à empresa %3.")
                              .arg(rotina, origem.toString(), empresa.toString()));
    // One row from either table is enough to block the move, so the query only asks whether any
    // exists.
    const QVariant producao = umValor(
        s, QStringLiteral("SELECT 1 FROM KOLVA_PCP.ITEM_TABELA_PCP WHERE ID_ORDEM_VENDA = :ID UNION ALL "
                          "SELECT 1 FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = :ID"),
        origem);
    if (!producao.isNull())
        throw db::DbError(QStringLiteral("%1: a ordem de venda %2 possui produção vinculada.").arg(rotina, origem.toString()));
    db::Params p;
    p.add(QStringLiteral("E")).setValue(empresa);
    p.add(QStringLiteral("ID")).setValue(origem);
    // Only the company on the order's own row changes; the id stays, so rows that refer to the
    // order still find it.
    s.execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_EMPRESA = :E WHERE ID_ORDEM_VENDA = :ID"), p);
}

QVariant copiarMoverOrdemVenda(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("COPIAR_MOVER_ORDEM_VENDA");
    expectArgs(rotina, args, 3);
    const QVariant origem = args.at(0);
    const int operacao = args.at(1).toInt();
    // A null operation would convert to 0 and pass for a copy, hence the separate null test.
    if (isNull(args.at(1)) || (operacao != 0 && operacao != 1))
        throw db::DbError(QStringLiteral("%1: operação inválida: %2 (0 copia, 1 move)").arg(rotina, args.at(1).toString()));
    // Checks and writes form one unit: if the third of five copies fails, the first two are undone
    // and all five prepared rows remain.
    s.atomicallyRetrying([&] {
        exigeOrdem(s, rotina, origem);
        // The destination company is read only for a move; a copy ignores the third argument,
        // though the call must still pass it.
        if (operacao == 0)
            copiaOrdem(s, rotina, origem);
        else
            moveOrdem(s, rotina, origem, args.at(2));
    });
    return {};
}

QVariant copiarItensOrdemVenda(db::Session &s, const QVariantList &args)
{
    const QString rotina = kPacote + QStringLiteral("COPIAR_ITENS_ORDEM_VENDA");
    expectArgs(rotina, args, 1);
    const QVariant destino = args.at(0);
    s.atomicallyRetrying([&] {
        exigeOrdem(s, rotina, destino);
        db::Query lista;
        lista.setSession(semDono(s));
        // The join drops listed ids that match no item. The items may belong to different orders,
        // the destination included, and an empty list copies nothing without an error.
        lista.sql() << QStringLiteral("SELECT I.ID_ORDEM_VENDA_ITEM FROM KOLVA.CLAUSULA_IN C "
                                      "JOIN KOLVA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA_ITEM = C.NUMERO "
                                      "WHERE C.CHAVE = 1 ORDER BY I.ID_ORDEM_VENDA_ITEM");
        lista.open();
        QVariantList itens;
        QSet<QString> vistos; // an id listed twice is copied once
        for (lista.first(); !lista.eof(); lista.next()) {
            const QVariant id = lista.field(0).value();
            // The join returns one row per listed occurrence, so 10, 10, 12 arrives as three rows
            // and leaves two items.
            if (!vistos.contains(id.toString())) {
                vistos.insert(id.toString());
                itens << id;
            }
        }
        lista.close();
        // The ids were gathered and the query closed before the first insert. The returned key map
        // is not needed, as only the items are copied. The list in KOLVA.CLAUSULA_IN is left in
        // place, so a repeated call copies its items again.
        copiaItens(s, itens, destino);
    });
    return {};
}

} // namespace

// Adds these as callable routines only, with no addFunction: they write rows and return no value.
// Each name must match the one its function builds for its messages.
void registerOrdemVendaRoutines(db::RoutineRegistry &r)
{
    r.addRoutine(kPacote + QStringLiteral("CRIAR_TABELA_TMP_COPIA"), criarTabelaTmpCopia);
    r.addRoutine(kPacote + QStringLiteral("COPIAR_MOVER_ORDEM_VENDA"), copiarMoverOrdemVenda);
    r.addRoutine(kPacote + QStringLiteral("COPIAR_ITENS_ORDEM_VENDA"), copiarItensOrdemVenda);
}

} // namespace kolva::enterprise

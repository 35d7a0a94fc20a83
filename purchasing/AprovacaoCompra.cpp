/*
 * Decides whether a user may approve a purchase order, and writes the approval or takes it back.
 * alcadaAprovacao judges only the figures handed to it, so it can serve both an order held by a
 * screen and one that pedidoGravado reads from the tables. aprovaOrdemCompra depends on its order
 * of steps: lock the order, refuse it if approved, lock its items, work the total out again, test
 * the limit and only then write. Both public blocks run through blocoComCommit, so the items and
 * the order change together.
 */
#include "purchasing/AprovacaoCompra.h"

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "purchasing/CalculoTotais.h"

namespace kolva::purchasing {

namespace {

// Values are matched to the statement by name. The map iterates in alphabetical order (EMPRESA,
// FAMILIA, GRUPO), which need not be the order in the SQL, so binding by position here would mix
// them up.
db::Params parametros(const QString &sql, const QVariantMap &valores)
{
    db::Params params;
    params.parse(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        params.byName(it.key()).setValue(it.value());
    return params;
}

QVariant consulta(db::Session &s, const QString &sql, const QVariantMap &valores)
{
    return s.scalar(sql, parametros(sql, valores));
}

void executa(db::Session &s, const QString &sql, const QVariantMap &valores)
{
    s.execute(sql, parametros(sql, valores));
}

// One block with its own COMMIT: its statements as one unit, then the
// session's open transaction (if any) committed with them.
void blocoComCommit(db::Session &s, const std::function<void()> &corpo)
{
    // An exception that leaves this call also skips the commit below; the refusals in
    // aprovaOrdemCompra rely on that.
    s.atomically(corpo);
    if (s.inTransaction())
        s.commit();
}

// One row of a statement with the order's key as its only parameter.
struct Linha {
    // The row is read straight from this statement, so it has to live as long as the values are
    // wanted. Columns count from 0.
    std::unique_ptr<db::backend::Statement> st;
    bool existe = false;
    // A null column reads as 0, so an order without freight, discount or surcharge simply adds
    // nothing to the sum.
    double numero(int c) const { return st->columnKind(c) == db::backend::ValueKind::Null ? 0 : st->columnDouble(c); }
    QVariant valor(int c) const
    {
        // Unlike numero, this keeps null apart from a value, and hands back anything else as text.
        return st->columnKind(c) == db::backend::ValueKind::Null ? QVariant() : QVariant(st->columnText(c));
    }
};

Linha linha(db::Session &s, const QString &sql, double sequencial)
{
    // Steps once, so only the first row is ever seen. When existe is false there is no row to
    // read, and the callers test it before asking for columns that may be absent.
    Linha l{s.prepare(sql)};
    l.st->bindDouble(0, sequencial);
    l.existe = l.st->step();
    return l;
}

// The order as stored, as the editor reads it for the approval: its
// company, its first item's family and group, and its total worked out as
// the editor's item list works it out (the items with their IPI and ST, the
// freight, the commercial discount and surcharge); an order without items
// keeps its stored total.
PedidoAprovacao pedidoGravado(db::Session &s, double sequencial, const QString &usuario)
{
    PedidoAprovacao p;
    p.usuario = usuario;
    const Linha ordem = linha(
        s,
        QStringLiteral("SELECT CODIGO_EMPRESA, VALOR_TOTAL, FRETE, DESCONTO, TIPO_DESCONTO, DESCONTO2, ACRESCIMOS, "
                       "TIPO_ACRESCIMO FROM KOLVA_MAT.ORDEM_COMPRA WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
        sequencial);
    if (!ordem.existe)
        return p;
    p.empresa = int(ordem.numero(0));
    p.valorTotal = ordem.numero(1);
    // Items carry the order's year and number, not its sequential key, hence the join through
    // ORDEM_COMPRA. Both queries below share this text, so the first item and the sums come from
    // the same set of items.
    const QString doPedido = QStringLiteral(
        "FROM KOLVA_MAT.ITEM_COMPRA I JOIN KOLVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
        "JOIN KOLVA_MAT.ORDEM_COMPRA O ON O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA "
        "AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQ");
    // The lowest ID_ITEM_COMPRA counts as the first item; the families and groups of the other
    // items play no part in the limit.
    const Linha primeiro = linha(s, QStringLiteral("SELECT M.CODIGO_FAMILIA, M.CODIGO_GRUPO ") + doPedido + QStringLiteral(" ORDER BY I.ID_ITEM_COMPRA LIMIT 1"),
                                 sequencial);
    // Family and group stay null here. A comparison with null matches nothing, so alcadaAprovacao
    // finds no special limit for such an order and goes on to the company's.
    if (!primeiro.existe)
        return p;
    p.familia = primeiro.valor(0);
    p.grupo = primeiro.valor(1);
    // A sum without GROUP BY gives one row even over no items, so existe needs no test here.
    const Linha somas = linha(s,
                              QStringLiteral("SELECT COALESCE(SUM(COALESCE(I.VALOR_TOTAL, 0)), 0), "
                                             "COALESCE(SUM(COALESCE(I.VALOR_IPI, 0)), 0), "
                                             "COALESCE(SUM(COALESCE(I.VALOR_ICMS_ST, 0)), 0) ")
                                  + doPedido,
                              sequencial);
    const double subtotal = somas.numero(0), ipi = somas.numero(1), st = somas.numero(2);
    // The discount and surcharge are taken over items plus IPI and ST, without the freight. With
    // items 1000, IPI 50, ST 30, freight 20, a 10 "P" discount and a surcharge of 5 by value, the
    // base is 1080, the discount 108 and the total 1000 + 20 - 108 + 5 + 50 + 30 = 997.
    const DescontoAcrescimo da = calculaDescontoAcrescimo(subtotal + ipi + st, ordem.numero(3),
                                                          ordem.valor(4).toString(), ordem.numero(5), ordem.numero(6),
                                                          ordem.valor(7).toString());
    p.valorTotal = arredondaCentavos(subtotal + ordem.numero(2) - da.valorDesconto + da.valorAcrescimo + ipi + st);
    return p;
}

} // namespace

// Tries the limits from the narrowest to the widest and returns the first that holds. A special
// limit set for the family, group and company takes the place of the company limit even when it
// does not cover this user or total: the next thing tried is then the workflow.
OrigemAlcada alcadaAprovacao(db::Session &s, const PedidoAprovacao &p)
{
    // The limit covers the total when it is at least the total in cents.
    const double total = arredondaCentavos(p.valorTotal) - 0.005;
    // MIN gives one row even when nothing matches, with null in it. Where several special limits
    // match, only the one with the lowest key is considered.
    const QVariant especial = consulta(
        s,
        QStringLiteral("SELECT MIN(SEQUENCIAL_ALCADA_ESPECIAL) FROM KOLVA_MAT.ALCADA_ESPECIAL "
                       "WHERE CODIGO_FAMILIA = :FAMILIA AND CODIGO_GRUPO = :GRUPO AND CODIGO_EMPRESA = :EMPRESA"),
        {{QStringLiteral("FAMILIA"), p.familia}, {QStringLiteral("GRUPO"), p.grupo}, {QStringLiteral("EMPRESA"), p.empresa}});
    if (!especial.isNull() && especial.toLongLong() != 0) {
        // The half cent taken off total absorbs binary noise in the comparison: a total of 500.00
        // is compared as 499.995, so a limit of 500.00 covers it and one of 499.99 does not.
        const QVariant n = consulta(
            s,
            QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ALCADA_ESPECIAL A "
                           "JOIN KOLVA_MAT.USUARIO_ALCADA_ESPECIAL U ON U.SEQUENCIAL_ALCADA_ESPECIAL = A.SEQUENCIAL_ALCADA_ESPECIAL "
                           "WHERE A.SEQUENCIAL_ALCADA_ESPECIAL = :SEQ AND U.CODIGO_USUARIO = :USUARIO "
                           "AND A.VALOR_LIMITE >= :TOTAL"),
            {{QStringLiteral("SEQ"), especial}, {QStringLiteral("USUARIO"), p.usuario}, {QStringLiteral("TOTAL"), total}});
        if (n.toInt() > 0)
            return OrigemAlcada::Especial;
    } else {
        const QVariant n = consulta(
            s,
            QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ALCADA A "
                           "JOIN KOLVA_MAT.USUARIO_ALCADA U ON U.SEQUENCIAL_ALCADA = A.SEQUENCIAL_ALCADA "
                           "WHERE A.CODIGO_EMPRESA = :EMPRESA AND U.CODIGO_USUARIO = :USUARIO AND A.VALOR_LIMITE >= :TOTAL"),
            {{QStringLiteral("EMPRESA"), p.empresa}, {QStringLiteral("USUARIO"), p.usuario}, {QStringLiteral("TOTAL"), total}});
        if (n.toInt() > 0)
            return OrigemAlcada::Empresa;
    }
    // No amount is compared here: an active approval step is enough whatever the order's total.
    const QVariant membro = consulta(
        s,
        QStringLiteral("SELECT COUNT(*) FROM KOLVA_GER.WORKFLOW_ITEM I "
                       "JOIN KOLVA_GER.WORKFLOW W ON W.ID_WORKFLOW = I.ID_WORKFLOW "
                       "WHERE I.OPERACAO = 'A' AND I.ATIVO = 1 AND I.USERNAME = :USUARIO AND W.ID_TABELA_BASE = 2"),
        {{QStringLiteral("USUARIO"), p.usuario}});
    return membro.toInt() > 0 ? OrigemAlcada::Workflow : OrigemAlcada::Nenhuma;
}

void aprovaOrdemCompra(db::Session &s, double sequencial, const QString &usuario)
{
    // Taken once from the server, so the items and the order carry the same moment whatever the
    // workstation's clock says. It is read before any wait for the lock.
    const QDateTime agora = s.serverNow();
    blocoComCommit(s, [&] {
        // The order's row is locked before the approval is decided: another
        // workstation approving the same order waits here, then finds it
        // approved. (An update that changes nothing takes the row lock on
        // every engine.)
        const QVariantMap seq{{QStringLiteral("SEQ"), sequencial}};
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET SEQUENCIAL_ORDEM_COMPRA = SEQUENCIAL_ORDEM_COMPRA "
                               "WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
                seq);
        // A null APROVADO, as reabreOrdemCompra leaves it, turns into an empty string and so
        // passes as not approved.
        if (consulta(s, QStringLiteral("SELECT APROVADO FROM KOLVA_MAT.ORDEM_COMPRA WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
                     seq)
                .toString()
            == QLatin1String("S"))
            throw db::DbError(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Ordem de Compra já foi aprovada. "
                                             "Por favor verifique."));
        // The limit is checked again against the order as stored: another
        // workstation may have changed its items since the screen read them.
        // Its items are locked first, so that a change under way ends before
        // they are read.
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET ID_ITEM_COMPRA = ID_ITEM_COMPRA "
                               "WHERE EXISTS (SELECT 1 FROM KOLVA_MAT.ORDEM_COMPRA O "
                               "WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQ AND O.ANO_ORDEM_COMPRA = ITEM_COMPRA.ANO_ORDEM_COMPRA "
                               "AND O.NUMERO_ORDEM_COMPRA = ITEM_COMPRA.NUMERO_ORDEM_COMPRA)"),
                seq);
        // The order is read back only now, with both locks held, so the total judged is the total
        // being approved. A refusal throws before any approval column is written.
        if (alcadaAprovacao(s, pedidoGravado(s, sequencial, usuario)) == OrigemAlcada::Nenhuma)
            throw db::DbError(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O valor gravado da Ordem de Compra ultrapassa a "
                                             "alçada de aprovação do usuário. Por favor verifique."));
        // A null QUANTIDADE does not equal 0, so it falls to the ELSE and gets 1.
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET APROVADO = CASE WHEN QUANTIDADE = 0 THEN 0 ELSE 1 END, "
                               "USUARIO = :USUARIO, DATA_APROVADO = :AGORA "
                               "WHERE EXISTS (SELECT 1 FROM KOLVA_MAT.ORDEM_COMPRA O "
                               "WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQ AND O.ANO_ORDEM_COMPRA = ITEM_COMPRA.ANO_ORDEM_COMPRA "
                               "AND O.NUMERO_ORDEM_COMPRA = ITEM_COMPRA.NUMERO_ORDEM_COMPRA)"),
                {{QStringLiteral("USUARIO"), usuario}, {QStringLiteral("AGORA"), agora}, {QStringLiteral("SEQ"), sequencial}});
        // This 'S' is what the test above looks for when a second workstation gets the lock.
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = :AGORA, ENVIADA = 1, "
                               "DATA_ENVIO = :AGORA WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
                {{QStringLiteral("AGORA"), agora}, {QStringLiteral("SEQ"), sequencial}});
    });
}

// Puts back to null what the approval wrote, whether or not the order was approved at the time.
// Items return to null rather than 0, because 0 is the mark approval gives to an item of quantity
// zero.
void reabreOrdemCompra(db::Session &s, double sequencial)
{
    blocoComCommit(s, [&] {
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL "
                               "WHERE EXISTS (SELECT 1 FROM KOLVA_MAT.ORDEM_COMPRA O "
                               "WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQ AND O.ANO_ORDEM_COMPRA = ITEM_COMPRA.ANO_ORDEM_COMPRA "
                               "AND O.NUMERO_ORDEM_COMPRA = ITEM_COMPRA.NUMERO_ORDEM_COMPRA)"),
                {{QStringLiteral("SEQ"), sequencial}});
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0, "
                               "DATA_ENVIO = NULL WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
                {{QStringLiteral("SEQ"), sequencial}});
    });
}

} // namespace kolva::purchasing

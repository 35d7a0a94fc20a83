/*
 * Computes an order's forecast and received amounts from the database and lays them out as one row
 * of a memory table. calculaResumoFinanceiro reads the items, the payment form's percentage, the
 * linked payments and the bank movements; the remaining totals are derived by the struct's own
 * methods. A table must go through preparaResumoFinanceiro before preencheResumoFinanceiro, which
 * finds its fields by name.
 */
#include "exportorders/finance/ResumoFinanceiro.h"

#include "exportorders/finance/Financas.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

namespace kolva::exportorders {

namespace {

using rtl::Currency;

// Goes through whole cents, then scales to Currency's raw unit, so no binary fraction enters the
// sum.
Currency dinheiro(const QVariant &v)
{
    return Currency::fromRaw(centavos(v) * (Currency::Scale / 100));
}

// The sum of the first column over the rows, each taken in cents.
Currency soma(db::Session &s, const QString &sql, const QVariant &ordem)
{
    db::Query q;
    // The session is borrowed: the empty deleter keeps the shared_ptr from destroying it, so it
    // must outlive the query.
    q.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
    q.sql() << sql;
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(ordem);
    q.open();
    Currency total;
    // Rounding happens per row, before adding: two rows of 0.005 give 0.01 + 0.01 = 0.02, not
    // 0.01. A null value adds nothing.
    for (q.first(); !q.eof(); q.next())
        total += dinheiro(q.field(0).value());
    return total;
}

// The order here must match the array `valores` in preencheResumoFinanceiro, which is paired with
// it by index.
const char *const kColunas[] = {"VALOR_ESTIMADO_PREVISTO", "VALOR_ADTO_PREVISTO", "VALOR_SALDO_PREVISTO", "VALOR_ADTO_RECEBIDO",
                                "VALOR_SLD_RECEBIDO",      "VALOR_SALDO_RECEBIDO", "VALOR_MOV_DEBITO",    "VALOR_MOV_CREDITO",
                                "VALOR_TOTAL_LIQUIDO",     "VALOR_TOTAL_LIQUIDO_OP"};

} // namespace

ResumoFinanceiro calculaResumoFinanceiro(db::Session &s, const QVariant &idOrdem)
{
    ResumoFinanceiro r;
    db::Query itens;
    itens.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
    itens.sql() << QStringLiteral("SELECT QUANTIDADE, VALOR_UNITARIO FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA");
    itens.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem);
    itens.open();
    for (itens.first(); !itens.eof(); itens.next())
        r.estimadoPrevisto += Currency::fromDouble(produtoDecimal(itens.field(0).value(), itens.field(1).value()));
    // Item products are added unrounded to cents and only the total is rounded, so small fractions
    // of several items can still make up a cent.
    r.estimadoPrevisto = r.estimadoPrevisto.rounded(2);
    db::Params p;
    p.add(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem);
    const QVariant percentual = s.scalar(QStringLiteral("SELECT F.PERCENTUAL_ADIANTAMENTO FROM KOLVA_VEN.ORDEM_VENDA O "
                                                        "JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO F "
                                                        "ON F.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO "
                                                        "WHERE O.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
                                         p);
    // Multiplying before dividing keeps the digits: 1,234.50 at 30 gives 37,035 and then 370.35. A
    // null percentage counts as 0, which leaves the whole estimate as forecast balance.
    r.adtoPrevisto = (r.estimadoPrevisto * Currency::fromDouble(percentual.isNull() ? 0.0 : percentual.toDouble())
                      / Currency::fromInt(100))
                         .rounded(2);
    // Links without a type count as advances; a link of a type other than 'A' or 'S' enters
    // neither sum.
    r.adtoRecebido = soma(s,
                          QStringLiteral("SELECT VALOR_VINCULADO FROM KOLVA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA "
                                         "AND (TIPO = 'A' OR TIPO IS NULL)"),
                          idOrdem);
    r.saldoRecebidoOp = soma(s,
                             QStringLiteral("SELECT VALOR_VINCULADO FROM KOLVA_FIN.ORDEM_PAGAMENTO_ITEM "
                                            "WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND TIPO = 'S'"),
                             idOrdem);
    // The text ends at an open comparison that each call below completes with its literal. The
    // inner joins drop movements whose history code or movement kind is not found.
    const QString movimentos = QStringLiteral(
        "SELECT M.VALOR FROM KOLVA_FIN.ORDEM_PAGAMENTO_MOVIMENTO M "
        "JOIN KOLVA_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO = M.CODIGO_HISTORICO_BANCARIO "
        "JOIN KOLVA_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO "
        "WHERE M.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND E.TIPO = ");
    r.movDebito = soma(s, movimentos + QStringLiteral("'D'"), idOrdem);
    r.movCredito = soma(s, movimentos + QStringLiteral("'C'"), idOrdem);
    return r;
}

void preparaResumoFinanceiro(db::MemTable &t)
{
    for (const char *c : kColunas)
        t.addField(QLatin1String(c), db::FieldType::Float).setDisplayFormat(QStringLiteral(",0.00 "));
}

void preencheResumoFinanceiro(db::MemTable &t, const ResumoFinanceiro &r)
{
    // Reopened before the append so that a refill leaves one row.
    t.close();
    t.open();
    t.append();
    // With an estimate of 10,000, received 3,000 as advance and 2,000 as balance, and a debit of
    // 50: saldoRecebido is 5,000, totalLiquido 9,950 (counts the estimate as fully paid) and
    // totalLiquidoOp 4,950 (counts what came in). The loop runs over kColunas, so this array needs
    // at least as many entries.
    const Currency valores[] = {r.estimadoPrevisto, r.adtoPrevisto,    r.saldoPrevisto(), r.adtoRecebido,   r.saldoRecebidoOp,
                                r.saldoRecebido(),  r.movDebito,       r.movCredito,      r.totalLiquido(), r.totalLiquidoOp()};
    for (size_t i = 0; i < std::size(kColunas); ++i)
        t.fieldByName(QLatin1String(kColunas[i])).setAsFloat(valores[i].toDouble());
    t.post();
}

} // namespace kolva::exportorders

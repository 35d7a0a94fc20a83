/*
 * Computes money figures on demand from the stored rows: what an exchange contract or an invoice
 * still has to bind, an invoice's value, a receipt at its rate, what is paid and open on a payable
 * title, and an invoice's share of an incoming note's costs. Every statement is a SELECT, so
 * nothing is written or kept between calls. Each registered function checks its argument count,
 * turns ids into integers, adds up in fixed-point Currency and converts to a double only on
 * return. The invoice balances share one calculation, which starts from the invoice's value. A
 * null result means that the record asked about was not found or has no value to work on, which
 * differs from a balance of 0.
 */
#include "enterprise/FinanceiroRoutines.h"
#include "enterprise/RoutineArgs.h"

#include "platform/rtl/Currency.h"

#include <QDate>
#include <optional>
#include "platform/db/Backend.h"

namespace kolva::enterprise {

namespace {

using rtl::Currency;

// Shared by the registration and the argument checks, so that both use the same routine name.
const QString kMovimento = QStringLiteral("KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.");

// Null counts as zero, so a caller that must tell the two apart has to test for null first.
Currency dinheiro(const QVariant &v)
{
    return isNull(v) ? Currency() : Currency::fromDouble(v.toDouble());
}

// Goes through whole cents, so digits past the second decimal do not reach the caller: 12.34 is
// 1234 cents and returns as 12.34.
QVariant centavos(Currency c)
{
    return double(c.cents()) / 100.0;
}

// The sum of one column over the rows of a statement, in fixed point.
Currency soma(db::Session &s, const QString &sql, const QVariantList &valores)
{
    db::Params params;
    params.parse(sql);
    // Values go by position to the parameters as parse lists them, not by name, so a caller's list
    // has to follow the order in which the names appear in its SQL.
    for (int i = 0; i < params.count() && i < valores.size(); ++i)
        params[i].setValue(valores.at(i));
    auto st = s.prepare(sql);
    params.bindAll(*st);
    Currency total;
    // Each row becomes fixed point before it is added, so binary fractions do not pile up as they
    // could in an SQL SUM over doubles. Null values are skipped, and no rows give 0.
    while (st->step())
        if (!(st->columnKind(0) == db::backend::ValueKind::Null))
            total += Currency::fromDouble(st->columnDouble(0));
    return total;
}

// A null id becomes 0 instead of staying null. This matters in the "<> :M" filters: comparing with
// null would match no row and empty the sum, while 0 leaves out only a movement whose id is 0.
qint64 inteiro(const QVariant &v)
{
    return isNull(v) ? 0 : qint64(v.toDouble());
}

// The invoice's value in the order's currency, as the invoice editor shows
// it: over its containers' product lines, the line's quantity (the shipped
// weight cut to two decimals for weight lines, the shipped units for the
// others, the ordered quantity when nothing was shipped) times its value,
// rounded to cents per line; 0 without lines. Null for an unknown invoice.
std::optional<Currency> valorInvoice(db::Session &s, const QVariant &idInvoice)
{
    // Checked apart from the lines, because an invoice without lines also yields no rows below but
    // must give 0, not null.
    if (isNull(firstValue(s, QStringLiteral("SELECT 1 FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = :ID"), {inteiro(idInvoice)})))
        return std::nullopt;
    db::Params p;
    p.add(QStringLiteral("ID")).setValue(inteiro(idInvoice));
    auto st = s.prepare(QStringLiteral(
        "SELECT CP.VALOR, CASE WHEN CP.TIPO_UNIDADE = 'P' THEN CP.PESO_EXPEDIDO ELSE CP.QUANTIDADE_EXPEDIDO END, "
        "CP.QUANTIDADE, CASE WHEN CP.TIPO_UNIDADE = 'P' THEN 1 ELSE 0 END "
        "FROM KOLVA_VEN.CONTAINER_PRODUTO CP JOIN KOLVA_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER "
        "WHERE C.ID_INVOICE = :ID"));
    p.bindAll(*st);
    // Keeps null apart from zero: only a null shipped quantity falls back to the ordered one,
    // while a stored 0 makes the line worth 0.
    auto coluna = [&](int c) {
        return st->columnKind(c) == db::backend::ValueKind::Null ? std::optional<Currency>()
                                                                 : std::optional<Currency>(Currency::fromDouble(st->columnDouble(c)));
    };
    Currency total;
    while (st->step()) {
        const Currency valor = coluna(0).value_or(Currency());
        std::optional<Currency> quantidade = coluna(1);
        // Integer division on ten-thousandths drops the last two digits without rounding: 12.3456
        // is raw 123456, which becomes 123400, or 12.34. The ordered quantity used as a fallback
        // is not cut.
        if (quantidade && st->columnInteger(3) == 1)
            quantidade = Currency::fromRaw(quantidade->raw() / 100 * 100); // weight cut to two decimals
        // Rounding per line can differ from rounding the total: two lines of 0.333 x 1 give 0.33 +
        // 0.33 = 0.66, not 0.67.
        total += (valor * quantidade.value_or(coluna(2).value_or(Currency()))).rounded(2);
    }
    return total;
}

// What the invoice still has to bind, the invoice editor's "Saldo a Aplicar"
// leaving out one movement: with V the invoice's value, A its advances, B its
// applications and P its commission percentage (0 when it is "Sem
// Comissão"), (V - A) - (V - A) x P / 100 - B, rounded to cents at the end.
// Only movements dated on or before `ate` count when it is given. Null for
// an unknown invoice.
std::optional<Currency> saldoAVincular(db::Session &s, const QVariant &idInvoice, const QVariant &idMovimento,
                                       std::optional<QDate> ate)
{
    const auto valor = valorInvoice(s, idInvoice);
    if (!valor)
        return std::nullopt;
    const Currency percentual = dinheiro(firstValue(
        s,
        QStringLiteral("SELECT CASE WHEN TIPO_COMISSAO = 'S' THEN 0 ELSE COALESCE(PERCENTUAL_COMISSAO, 0) END "
                       "FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = :I"),
        {inteiro(idInvoice)}));
    // The limit is compared with "<" against the next day, so movements with a time of day on
    // `ate` itself still count: for 10 March the test is before 11 March. Null switches the filter
    // off.
    const QVariant diaSeguinte = ate ? QVariant(ate->addDays(1)) : QVariant();
    // 1 sums the advances and 0 the applications; a movement with a null ADIANTAMENTO is an
    // application. The creation date stands in for a missing movement date.
    auto vinculado = [&](int adiantamento) {
        return soma(s,
                    QStringLiteral("SELECT VALOR FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_INVOICE = :I "
                                   "AND ID_MOVIMENTO_CONTRATO_CAMBIO <> :M AND COALESCE(ADIANTAMENTO, 0) = :A "
                                   "AND (:DIA_SEGUINTE IS NULL OR COALESCE(DATA_MOVIMENTO, DATA_CRIACAO) < :DIA_SEGUINTE)"),
                    {inteiro(idInvoice), inteiro(idMovimento), adiantamento, diaSeguinte});
    };
    const Currency liquido = *valor - vinculado(1);
    // L - L x P / 100 - B exactly, in ten-billionths (the raw values are in
    // ten-thousandths), rounded to cents once, half away from zero.
    const __int128 exato = __int128(liquido.raw()) * 1000000 - __int128(liquido.raw()) * percentual.raw()
                           - __int128(vinculado(0).raw()) * 1000000;
    // Half a cent in ten-billionths, with the sign of the amount. The 128-bit type is needed
    // because the scaling by 1000000 alone would overflow 64 bits above about 922 million.
    const __int128 meio = exato < 0 ? -50000000 : 50000000;
    // With V = 1000, A = 200, P = 2.5 and B = 300, `exato` is 4800000000000, the division gives
    // 48000 cents and the result is 480.00 (800 - 20 - 300).
    return Currency::fromRaw(int64_t((exato + meio) / 100000000) * 100);
}

QVariant valorInvoiceSql(db::Session &s, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), args, 1);
    const auto v = valorInvoice(s, args.at(0));
    return v ? centavos(v->rounded(2)) : QVariant();
}

// Takes the movement first and the contract second. The movement named is left out of the sum, so
// its stored value does not count against the balance.
QVariant saldoContrato(db::Session &s, const QVariantList &args)
{
    expectArgs(kMovimento + QStringLiteral("RETORNA_SALDO_CONTRATO"), args, 2);
    // COALESCE turns a contract's missing value into 0, so null here can only mean that there is
    // no such contract.
    const QVariant valor = firstValue(
        s, QStringLiteral("SELECT COALESCE(VALOR, 0) FROM KOLVA_FIN.CONTRATO_CAMBIO WHERE ID_CONTRATO_CAMBIO = :C"),
        {inteiro(args.at(1))});
    if (isNull(valor))
        return {};
    // A movement counts by its contract-currency value when that is above zero, otherwise by
    // VALOR. For a contract of 1000, a movement of 500 with 450 in contract currency and one of
    // 300 without it leave 1000 - 450 - 300 = 250.
    const Currency vinculado = soma(
        s,
        QStringLiteral("SELECT CASE WHEN COALESCE(VALOR_MOEDA_CONTRATO, 0) > 0 THEN VALOR_MOEDA_CONTRATO ELSE VALOR END "
                       "FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_CONTRATO_CAMBIO = :C "
                       "AND ID_MOVIMENTO_CONTRATO_CAMBIO <> :M"),
        {inteiro(args.at(1)), inteiro(args.at(0))});
    return centavos(dinheiro(valor) - vinculado);
}

// Arguments are movement, invoice and limit date; a null date counts the movements of all dates.
QVariant saldoInvoiceFinanceiro(db::Session &s, const QVariantList &args)
{
    const QString nome = kMovimento + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC");
    expectArgs(nome, args, 3);
    const auto saldo = saldoAVincular(s, args.at(1), args.at(0),
                                      isNull(args.at(2)) ? std::nullopt : std::optional<QDate>(dateArg(nome, args.at(2))));
    return saldo ? centavos(*saldo) : QVariant();
}

// Same balance without a date limit, but here the invoice comes first and the movement second, the
// reverse of saldoInvoiceFinanceiro.
QVariant saldoAplicacao(db::Session &s, const QVariantList &args)
{
    expectArgs(kMovimento + QStringLiteral("RETORNA_SALDO_APLICACAO"), args, 2);
    const auto saldo = saldoAVincular(s, args.at(0), args.at(1), std::nullopt);
    return saldo ? centavos(*saldo) : QVariant();
}

QVariant valorRecebimentoMoeda(db::Session &s, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_FIN.PKG_RECEBIMENTO_FATURA.VALOR_RECEBIMENTO_MOEDA"), args, 1);
    if (isNull(args.at(0)))
        return {};
    db::Params p;
    p.add(QStringLiteral("R")).setValue(inteiro(args.at(0)));
    auto st = s.prepare(QStringLiteral("SELECT VALOR, TAXA FROM KOLVA_FIN.RECEBIMENTO_FATURA WHERE ID_RECEBIMENTO_FATURA = :R"));
    p.bindAll(*st);
    if (!st->step() || (st->columnKind(0) == db::backend::ValueKind::Null))
        return {};
    // A receipt without a rate is taken at 1, so its value returns unconverted; 150.25 at 5.1234
    // returns 769.79.
    const Currency taxa = (st->columnKind(1) == db::backend::ValueKind::Null) ? Currency::fromInt(1) : Currency::fromDouble(st->columnDouble(1));
    return centavos((Currency::fromDouble(st->columnDouble(0)) * taxa).rounded(2));
}

Currency valorPago(db::Session &s, const QVariant &titulo)
{
    return soma(s, QStringLiteral("SELECT VALOR_LIQUIDO FROM KOLVA_FIN.TRANSACAO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T"),
                {inteiro(titulo)});
}

// Only a null title gives null; a title without transactions, or an unknown one, gives 0.
QVariant valorPagoSql(db::Session &s, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO"), args, 1);
    return isNull(args.at(0)) ? QVariant() : centavos(valorPago(s, args.at(0)));
}

QVariant valorAberto(db::Session &s, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO"), args, 1);
    if (isNull(args.at(0)))
        return {};
    db::Params p;
    p.add(QStringLiteral("T")).setValue(inteiro(args.at(0)));
    // The rate is 1 for a title without an index or in the national currency; otherwise SQL calls
    // KOLVA_FIN_VALOR_INDICE for the server's current date, so that function must be registered
    // too and the open value can change from day to day.
    auto st = s.prepare(QStringLiteral(
        "SELECT T.VALOR, CASE WHEN T.CODIGO_INDICE IS NULL OR T.CODIGO_INDICE = (SELECT MOEDA_NACIONAL FROM KOLVA.CONFIG_KOLVA LIMIT 1) "
        "THEN 1 ELSE KOLVA_FIN_VALOR_INDICE(T.CODIGO_INDICE, :HOJE) END "
        "FROM KOLVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO = :T"));
    p.add(QStringLiteral("HOJE")).setValue(s.serverNow().date());
    p.bindAll(*st);
    if (!st->step())
        return {};
    const Currency taxa = (st->columnKind(1) == db::backend::ValueKind::Null) ? Currency() : Currency::fromDouble(st->columnDouble(1));
    const Currency nacional = (Currency::fromDouble(st->columnDouble(0)) * taxa).rounded(2);
    // Payments are subtracted as stored, with no conversion: a title of 100.00 at 5.20 with 120.00
    // paid has 520.00 - 120.00 = 400.00 open.
    return centavos(nacional - valorPago(s, args.at(0)));
}

// Takes the invoice, the ledger account and the incoming note, and returns null when the note is
// not linked to that invoice. The note's costs on the account are split evenly over its linked
// invoices, whatever their values.
QVariant rateioDespesas(db::Session &s, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE"), args, 3);
    const QVariant invoice = inteiro(args.at(0)), conta = inteiro(args.at(1)), nota = inteiro(args.at(2));
    if (isNull(firstValue(s,
                          QStringLiteral("SELECT 1 FROM KOLVA_MAT.NOTA_ENTRADA_INVOICE WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                                         "AND ID_INVOICE = :I"),
                          {nota, invoice})))
        return {};
    const qint64 invoices = firstValue(s,
                                       QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.NOTA_ENTRADA_INVOICE "
                                                      "WHERE SEQUENCIAL_NOTA_ENTRADA = :N"),
                                       {nota})
                                .toLongLong();
    const Currency custo = soma(s,
                                QStringLiteral("SELECT VALOR FROM KOLVA_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                                               "AND CODIGO_CONTA_CONTABIL = :C"),
                                {nota, conta});
    // A cost of 100.00 over 3 invoices is raw 1000000 / 3 = 333333, or 33.3333, and returns 33.33
    // for each.
    return centavos(Currency::fromRaw(custo.raw() / std::max<qint64>(1, invoices)).rounded(2));
}

} // namespace

// The argument count given with each name equals the one its function passes to expectArgs; change
// both together.
void registerFinanceiroRoutines(db::RoutineRegistry &r)
{
    auto both = [&r](const QString &name, int argCount, const db::Routine &fn) { addFunctionRoutine(r, name, argCount, fn); };
    both(kMovimento + QStringLiteral("RETORNA_SALDO_CONTRATO"), 2, saldoContrato);
    both(kMovimento + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC"), 3, saldoInvoiceFinanceiro);
    both(kMovimento + QStringLiteral("RETORNA_SALDO_APLICACAO"), 2, saldoAplicacao);
    both(QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), 1, valorInvoiceSql);
    both(QStringLiteral("KOLVA_FIN.PKG_RECEBIMENTO_FATURA.VALOR_RECEBIMENTO_MOEDA"), 1, valorRecebimentoMoeda);
    both(QStringLiteral("KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO"), 1, valorPagoSql);
    both(QStringLiteral("KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO"), 1, valorAberto);
    both(QStringLiteral("KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE"), 3, rateioDespesas);
}

} // namespace kolva::enterprise

// Routines of the enterprise database that the purchase screens and the
// export order's checks call: the server's date, due-date extension past
// holidays and weekends, the payment-condition text of a purchase order, the
// tax-number format and the pre-payment check of an export order.
#include "enterprise/PurchaseRoutines.h"
#include "enterprise/RoutineArgs.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QLocale>

namespace kolva::enterprise {

namespace {

// The server's date, without the time.
QVariant dataServidor(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.DATA_SERVIDOR"), args, 0);
    return session.serverNow().date();
}

// The first day on or after the date that is neither a Saturday, a Sunday nor
// a holiday of the company (KOLVA_FIN.FERIADO; a row without a company holds
// for all of them).
QVariant vencimentoProrrogado(db::Session &session, const QVariantList &args)
{
    const QString name = QStringLiteral("KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO");
    expectArgs(name, args, 2);
    if (isNull(args.at(1)))
        return {};
    QDate day = dateArg(name, args.at(1));
    for (int guard = 0; guard < 366; ++guard, day = day.addDays(1)) {
        if (day.dayOfWeek() >= 6)
            continue;
        const QVariant feriado = firstValue(session,
                                          QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIN.FERIADO WHERE DATA = :DATA "
                                                         "AND (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :EMPRESA)"),
                                          {day, args.at(0)});
        if (feriado.toInt() == 0)
            return day;
    }
    throw db::DbError(name + QStringLiteral(": nenhum dia útil em um ano a partir de ") + dateArg(name, args.at(1)).toString(Qt::ISODate));
}

// "<condition> - dd/mm/yyyy: 1.234,56; dd/mm/yyyy: ..." of a purchase order's
// instalments, by due date.
QVariant condicaoPagamento(db::Session &session, const QVariantList &args)
{
    const QString name = QStringLiteral("KOLVA_MAT.F_CONDICAO_PAGAMENTO");
    expectArgs(name, args, 2);
    const QString descricao = firstValue(session,
                                       QStringLiteral("SELECT C.DESCRICAO FROM KOLVA_MAT.ORDEM_COMPRA O "
                                                      "JOIN KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA C "
                                                      "ON C.ID_CONDICAO_PAGAMENTO_COMPRA = O.ID_CONDICAO_PAGAMENTO_COMPRA "
                                                      "WHERE O.ANO_ORDEM_COMPRA = :ANO AND O.NUMERO_ORDEM_COMPRA = :NUMERO"),
                                       {args.at(0), args.at(1)})
                                  .toString();
    db::Query q;
    q.setSession(std::shared_ptr<db::Session>(&session, [](db::Session *) {})); // the caller owns it
    q.sql() << QStringLiteral("SELECT DATA_VENCIMENTO, VALOR_PARCELA FROM KOLVA_MAT.PAGAMENTO_ORDEM")
            << QStringLiteral("WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO")
            << QStringLiteral("ORDER BY DATA_VENCIMENTO, ID_PAGAMENTO_ORDEM");
    q.paramByName(QStringLiteral("ANO")).setValue(args.at(0));
    q.paramByName(QStringLiteral("NUMERO")).setValue(args.at(1));
    q.open();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QStringList parcelas;
    for (q.first(); !q.eof(); q.next())
        parcelas << dateArg(name, q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).value()).toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(": ")
                        + br.toString(q.fieldByName(QStringLiteral("VALOR_PARCELA")).asFloat(), 'f', 2);
    QString texto = descricao;
    if (!parcelas.isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" - ")) + parcelas.join(QStringLiteral("; "));
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// 14 digits as "99.999.999/9999-99", 11 as "999.999.999-99"; anything else as given.
QVariant formataCnpj(db::Session &, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.FORMATA_CNPJ"), args, 1);
    if (isNull(args.at(0)))
        return {};
    const QString text = args.at(0).toString().trimmed();
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    if (digits.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
    if (digits.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
    return text;
}

// 1 when the export order's company checks pre-payment before invoicing
// (its export parameter), else 0.
QVariant validaPrePagtoFaturamento(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO"), args, 1);
    const QVariant v = firstValue(session,
                                QStringLiteral("SELECT P.VALIDA_PRE_PAGTO_FATURAMENTO FROM KOLVA_VEN.ORDEM_VENDA O "
                                               "JOIN KOLVA_VEN.PARAMETRO_EXPORTACAO P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA "
                                               "WHERE O.ID_ORDEM_VENDA = :ID"),
                                {args.at(0)});
    return v.toInt() == 1 ? 1 : 0;
}

// 1 when the ledger account has child accounts (it only sums them), else 0.
QVariant possuiFilhos(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), args, 1);
    if (isNull(args.at(0)))
        return 0;
    const QVariant n = firstValue(session,
                                QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.CONTA_CONTABIL "
                                               "WHERE CODIGO_CONTA_PAI = :CONTA"),
                                {args.at(0)});
    return n.toInt() > 0 ? 1 : 0;
}

void incluiDistribuicao(db::Session &session, const QString &name, const QVariantList &args)
{
    const QString trava = QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET ID_ITEM_COMPRA = ID_ITEM_COMPRA "
                                         "WHERE ID_ITEM_COMPRA = :ITEM");
    db::Params t;
    t.parse(trava);
    t[0].setValue(args.at(1));
    session.execute(trava, t);
    const QVariant total = firstValue(session,
                                    QStringLiteral("SELECT VALOR_TOTAL FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = :ITEM"),
                                    {args.at(1)});
    if (!total.isValid())
        throw db::DbError(name + QStringLiteral(": item de compra %1 não existe").arg(args.at(1).toString()));
    db::Query linhas;
    linhas.setSession(std::shared_ptr<db::Session>(&session, [](db::Session *) {})); // the caller owns it
    linhas.sql() << QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL FROM KOLVA_GER.TABELA_RATEIO_ITEM")
                 << QStringLiteral("WHERE ID_TABELA_RATEIO = :TABELA ORDER BY ID_TABELA_RATEIO_ITEM");
    linhas.paramByName(QStringLiteral("TABELA")).setValue(args.at(0));
    linhas.open();
    if (linhas.isEmpty())
        throw db::DbError(name + QStringLiteral(": a tabela de rateio %1 não tem itens").arg(args.at(0).toString()));
    const rtl::Currency valorTotal = rtl::Currency::fromDouble(total.toDouble()).rounded(2);
    const QString apaga = QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ITEM");
    db::Params p;
    p.parse(apaga);
    p[0].setValue(args.at(1));
    session.execute(apaga, p);
    const QString insere = QStringLiteral(
        "INSERT INTO KOLVA_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) "
        "VALUES (:ID, :ITEM, :EMPENHO, :OBJETO, :VALOR)");
    const int n = linhas.recordCount();
    rtl::Currency dado;
    int i = 0;
    for (linhas.first(); !linhas.eof(); linhas.next(), ++i) {
        rtl::Currency valor;
        if (i == n - 1)
            valor = valorTotal - dado;
        else
            valor = rtl::Currency::fromDouble(valorTotal.toDouble() * linhas.fieldByName(QStringLiteral("PERCENTUAL")).asFloat()
                                              / 100.0)
                        .rounded(2);
        dado = dado + valor;
        db::Params v;
        v.parse(insere);
        v.byName(QStringLiteral("ID")).setValue(qlonglong(session.nextValue(QStringLiteral("KOLVA_MAT.SQ_ITEM_COMPRA_CUSTO"))));
        v.byName(QStringLiteral("ITEM")).setValue(args.at(1));
        v.byName(QStringLiteral("EMPENHO")).setValue(linhas.fieldByName(QStringLiteral("CODIGO_EMPENHO")).value());
        v.byName(QStringLiteral("OBJETO")).setValue(linhas.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value());
        v.byName(QStringLiteral("VALOR")).setValue(valor.toDouble());
        session.execute(insere, v);
    }
}

// Replaces the purchase item's cost rows by one per line of the distribution
// table: the item's total x the line's percentage / 100, rounded to the cent
// (half away from zero); the last line takes what the others left, so the
// rows always add up to the item's total.
QVariant incluirDistribuicaoCompra(db::Session &session, const QVariantList &args)
{
    const QString name = QStringLiteral("KOLVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA");
    expectArgs(name, args, 2);
    if (isNull(args.at(0)) || isNull(args.at(1)))
        throw db::DbError(name + QStringLiteral(": tabela e item são obrigatórios"));
    // One unit with the item's row locked first: two workstations writing
    // the item's distribution at once take turns, and the second replaces
    // the first's lines instead of adding its own to them.
    session.atomicallyRetrying([&] { incluiDistribuicao(session, name, args); });
    return {};
}

} // namespace

void registerPurchaseRoutines(db::RoutineRegistry &r)
{
    auto both = [&r](const QString &name, int argCount, const db::Routine &fn) { addFunctionRoutine(r, name, argCount, fn); };
    both(QStringLiteral("KOLVA.DATA_SERVIDOR"), 0, dataServidor);
    both(QStringLiteral("KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO"), 2, vencimentoProrrogado);
    both(QStringLiteral("KOLVA_MAT.F_CONDICAO_PAGAMENTO"), 2, condicaoPagamento);
    both(QStringLiteral("KOLVA.FORMATA_CNPJ"), 1, formataCnpj);
    both(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO"), 1, validaPrePagtoFaturamento);
    both(QStringLiteral("KOLVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), 1, possuiFilhos);
    r.addRoutine(QStringLiteral("KOLVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA"), incluirDistribuicaoCompra);
}

} // namespace kolva::enterprise

// Routines of the enterprise database that the purchase screens and the
// export order's checks call: the server's date, due-date extension past
// holidays and weekends, the payment-condition text of a purchase order, the
// tax-number format and the pre-payment check of an export order.
#include "enterprise/PurchaseRoutines.h"
#include "enterprise/RoutineArgs.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"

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

} // namespace

void registerPurchaseRoutines(db::RoutineRegistry &r)
{
    auto both = [&r](const QString &name, int argCount, db::Routine fn) {
        r.addRoutine(name, fn);
        r.addFunction(name, argCount, fn);
    };
    both(QStringLiteral("KOLVA.DATA_SERVIDOR"), 0, dataServidor);
    both(QStringLiteral("KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO"), 2, vencimentoProrrogado);
    both(QStringLiteral("KOLVA_MAT.F_CONDICAO_PAGAMENTO"), 2, condicaoPagamento);
    both(QStringLiteral("KOLVA.FORMATA_CNPJ"), 1, formataCnpj);
    both(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO"), 1, validaPrePagtoFaturamento);
}

} // namespace kolva::enterprise

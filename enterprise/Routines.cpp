// The package routines of the enterprise database, run on the caller's session.
#include "enterprise/Enterprise.h"
#include "enterprise/ContainerRoutines.h"
#include "enterprise/FinanceiroRoutines.h"
#include "enterprise/ProductionRoutines.h"
#include "enterprise/OrdemVendaRoutines.h"
#include "enterprise/PurchaseRoutines.h"
#include "enterprise/RoutineArgs.h"

#include "platform/db/DbError.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <mutex>

namespace kolva::enterprise {

namespace {

// The session's right of one kind; null when the user has no row.
QVariant right(db::Session &session, const char *column)
{
    return firstValue(session,
                      QStringLiteral("SELECT %1 FROM KOLVA.USUARIO_DIREITO WHERE USUARIO = :USUARIO")
                          .arg(QLatin1String(column)),
                      {session.user()});
}

QVariant getEmpresa(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA"), args, 0);
    return session.value(QLatin1String(kEmpresaKey));
}

QVariant setEmpresa(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), args, 1);
    const QVariant v = args.at(0);
    if (isNull(v)) {
        session.setValue(QLatin1String(kEmpresaKey), QVariant());
        return {};
    }
    bool ok = false;
    const double code = v.toDouble(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA: código de empresa inválido: %1")
                              .arg(v.toString()));
    session.setValue(QLatin1String(kEmpresaKey), qlonglong(code));
    return {};
}

QVariant setNlsParameters(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.SET_NLS_PARAMETERS"), args, 0);
    session.setValue(QLatin1String(kNlsDateFormatKey), QStringLiteral("DD/MM/YYYY"));
    session.setValue(QLatin1String(kNlsNumericCharactersKey), QStringLiteral(",."));
    session.setValue(QLatin1String(kNlsLanguageKey), QStringLiteral("BRAZILIAN PORTUGUESE"));
    session.setValue(QLatin1String(kNlsTerritoryKey), QStringLiteral("BRAZIL"));
    return {};
}

QVariant mensagemErro(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.PKG_ERRO.MENSAGEM_ERRO"), args, 1);
    if (isNull(args.at(0)))
        return {};
    const QString texto = args.at(0).toString();
    // The longest registered text found in the message picks the translation.
    auto st = session.prepare(QStringLiteral(
        "SELECT TEXTO_ERRO, MENSAGEM FROM KOLVA.TRADUCAO_ERRO ORDER BY LENGTH(TEXTO_ERRO) DESC, TEXTO_ERRO"));
    while (st->step()) {
        const QString chave = st->columnText(0);
        if (!chave.isEmpty() && texto.contains(chave))
            return st->columnText(1);
    }
    return texto;
}

QVariant permissaoEmpresa(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.PERMISSAO_EMPRESA"), args, 1);
    if (isNull(args.at(0)))
        return 0;
    const QVariant found = firstValue(
        session,
        QStringLiteral("SELECT 1 FROM KOLVA.USUARIO_EMPRESA WHERE USUARIO = :USUARIO AND CODIGO_EMPRESA = :EMPRESA"),
        {session.user(), args.at(0).toLongLong()});
    return found.isNull() ? 0 : 1;
}

QVariant valorIndice(db::Session &session, const QVariantList &args)
{
    const QString nome = QStringLiteral("KOLVA_FIN.VALOR_INDICE");
    expectArgs(nome, args, 2);
    if (isNull(args.at(0)) || isNull(args.at(1)))
        return {};
    // A quotation counts by its day, also when it was written with a time:
    // everything before the start of the next day.
    return firstValue(session,
                      QStringLiteral("SELECT VALOR FROM KOLVA_FIN.COTACAO_INDICE "
                                     "WHERE CODIGO_INDICE = :INDICE AND DATA_COTACAO < :DIA_SEGUINTE "
                                     "ORDER BY DATA_COTACAO DESC LIMIT 1"),
                      {args.at(0).toLongLong(), dateArg(nome, args.at(1)).addDays(1)});
}

// The first column of every row of a statement with one key parameter,
// joined by ", "; null when there is no row.
QVariant joinedColumn(db::Session &session, const QString &sql, const QVariant &key)
{
    db::Params params;
    params.parse(sql);
    params[0].setValue(key.toLongLong());
    // Called for every row of a list: prepared once per session.
    db::backend::Statement &st = session.cachedStatement(sql);
    params.bindAll(st);
    QStringList values;
    while (st.step())
        values << st.columnText(0);
    if (values.isEmpty())
        return {};
    return values.join(QStringLiteral(", "));
}

QVariant notasPedido(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.NOTAS_PEDIDO"), args, 1);
    if (isNull(args.at(0)))
        return {};
    return joinedColumn(session,
                        QStringLiteral("SELECT NOTA_SAIDA FROM KOLVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :PEDIDO "
                                       "ORDER BY NOTA_SAIDA, SEQUENCIAL_NOTA_SAIDA"),
                        args.at(0));
}

// The descriptions of the products on an export order's items, joined by
// commas and cut to 500 characters.
QVariant produtosOrdemVenda(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.PRODUTOS_ORDEM_VENDA"), args, 1);
    if (isNull(args.at(0)))
        return {};
    const QVariant produtos = joinedColumn(
        session,
        QStringLiteral("SELECT P.DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P "
                       "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.ID_ORDEM_VENDA = :ORDEM "
                       "ORDER BY I.ID_ORDEM_VENDA_ITEM"),
        args.at(0));
    return produtos.isNull() ? produtos : QVariant(produtos.toString().left(500));
}

// The company's billing date; null when none is stored.
QVariant dataFaturamento(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO"), args, 1);
    if (isNull(args.at(0)))
        return {};
    const QVariant data = firstValue(
        session, QStringLiteral("SELECT DATA_FATURAMENTO FROM KOLVA_VEN.PARAMETRO_FATURAMENTO WHERE CODIGO_EMPRESA = :EMPRESA"),
        {args.at(0).toLongLong()});
    if (isNull(data))
        return {};
    return dateArg(QStringLiteral("KOLVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO"), data);
}

// The description of a vehicle or other equipment; null when unknown.
QVariant descricaoEquipamento(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_FRO.DESCRICAO_EQUIPAMENTO"), args, 1);
    if (isNull(args.at(0)))
        return {};
    return firstValue(session,
                      QStringLiteral("SELECT DESCRICAO FROM KOLVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :CODIGO"),
                      {args.at(0).toLongLong()});
}

// SET ROLE role IDENTIFIED BY password: the role's password is checked against
// the SHA-256 digest kept in KOLVA.PAPEL (a role without a row needs none).
// The password itself is never stored nor repeated in a message.
QVariant setRole(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA.SET_ROLE"), args, 2);
    const QString role = args.at(0).toString().trimmed().toUpper();
    const QVariant digest = firstValue(session,
        QStringLiteral("SELECT SENHA_SHA256 FROM KOLVA.PAPEL WHERE PAPEL = :PAPEL"), {role});
    if (!isNull(digest)) {
        const QString given = QString::fromLatin1(
            QCryptographicHash::hash(args.at(1).toString().toUtf8(), QCryptographicHash::Sha256).toHex());
        if (given.compare(digest.toString(), Qt::CaseInsensitive) != 0)
            throw db::DbError(QStringLiteral("ORA-01979: senha ausente ou inválida para a função '%1'").arg(role));
    }
    session.setValue(QStringLiteral("KOLVA.ROLE"), role);
    return {};
}

} // namespace

void registerRoutines()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::RoutineRegistry &r = db::RoutineRegistry::global();
        // Procedures: called only.
        r.addRoutine(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), setEmpresa);
        r.addRoutine(QStringLiteral("KOLVA.SET_NLS_PARAMETERS"), setNlsParameters);
        r.addRoutine(QStringLiteral("KOLVA.SET_ROLE"), setRole);
        // The accounting package: the stand-in has no online accounting, so its
        // check leaves nothing pending to record or to reset; the error form's
        // calls succeed and it reads KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO as it is.
        r.addRoutine(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
                     [](db::Session &, const QVariantList &) { return QVariant(); });
        r.addRoutine(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
                     [](db::Session &, const QVariantList &) { return QVariant(); });

        // Functions: called, and usable inside SQL.
        auto both = [&r](const QString &name, int argCount, const db::Routine &fn) { addFunctionRoutine(r, name, argCount, fn); };
        both(QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA"), 0, getEmpresa);
        both(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_INSERT"), 0, [](db::Session &s, const QVariantList &a) {
            expectArgs(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_INSERT"), a, 0);
            return right(s, "NO_INSERT");
        });
        both(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_UPDATE"), 0, [](db::Session &s, const QVariantList &a) {
            expectArgs(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_UPDATE"), a, 0);
            return right(s, "NO_UPDATE");
        });
        both(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_DELETE"), 0, [](db::Session &s, const QVariantList &a) {
            expectArgs(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_DELETE"), a, 0);
            return right(s, "NO_DELETE");
        });
        both(QStringLiteral("KOLVA.PKG_ERRO.MENSAGEM_ERRO"), 1, mensagemErro);
        both(QStringLiteral("KOLVA.PERMISSAO_EMPRESA"), 1, permissaoEmpresa);
        both(QStringLiteral("KOLVA_FIN.VALOR_INDICE"), 2, valorIndice);
        both(QStringLiteral("KOLVA_VEN.NOTAS_PEDIDO"), 1, notasPedido);
        both(QStringLiteral("KOLVA_VEN.PRODUTOS_ORDEM_VENDA"), 1, produtosOrdemVenda);
        both(QStringLiteral("KOLVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO"), 1, dataFaturamento);
        both(QStringLiteral("KOLVA_FRO.DESCRICAO_EQUIPAMENTO"), 1, descricaoEquipamento);
        registerPurchaseRoutines(r);
        registerProductionRoutines(r);
        registerOrdemVendaRoutines(r);
        registerContainerRoutines(r);
        registerFinanceiroRoutines(r);
    });
}

} // namespace kolva::enterprise

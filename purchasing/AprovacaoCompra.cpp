#include "purchasing/AprovacaoCompra.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "purchasing/CalculoTotais.h"

namespace kolva::purchasing {

namespace {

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
    s.atomically(corpo);
    if (s.inTransaction())
        s.commit();
}

} // namespace

OrigemAlcada alcadaAprovacao(db::Session &s, const PedidoAprovacao &p)
{
    // The limit covers the total when it is at least the total in cents.
    const double total = arredondaCentavos(p.valorTotal) - 0.005;
    const QVariant especial = consulta(
        s,
        QStringLiteral("SELECT MIN(SEQUENCIAL_ALCADA_ESPECIAL) FROM KOLVA_MAT.ALCADA_ESPECIAL "
                       "WHERE CODIGO_FAMILIA = :FAMILIA AND CODIGO_GRUPO = :GRUPO AND CODIGO_EMPRESA = :EMPRESA"),
        {{QStringLiteral("FAMILIA"), p.familia}, {QStringLiteral("GRUPO"), p.grupo}, {QStringLiteral("EMPRESA"), p.empresa}});
    if (!especial.isNull() && especial.toLongLong() != 0) {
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
        if (consulta(s, QStringLiteral("SELECT APROVADO FROM KOLVA_MAT.ORDEM_COMPRA WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
                     seq)
                .toString()
            == QLatin1String("S"))
            throw db::DbError(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Ordem de Compra já foi aprovada. "
                                             "Por favor verifique."));
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET APROVADO = CASE WHEN QUANTIDADE = 0 THEN 0 ELSE 1 END, "
                               "USUARIO = :USUARIO, DATA_APROVADO = :AGORA "
                               "WHERE EXISTS (SELECT 1 FROM KOLVA_MAT.ORDEM_COMPRA O "
                               "WHERE O.SEQUENCIAL_ORDEM_COMPRA = :SEQ AND O.ANO_ORDEM_COMPRA = ITEM_COMPRA.ANO_ORDEM_COMPRA "
                               "AND O.NUMERO_ORDEM_COMPRA = ITEM_COMPRA.NUMERO_ORDEM_COMPRA)"),
                {{QStringLiteral("USUARIO"), usuario}, {QStringLiteral("AGORA"), agora}, {QStringLiteral("SEQ"), sequencial}});
        executa(s,
                QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = :AGORA, ENVIADA = 1, "
                               "DATA_ENVIO = :AGORA WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQ"),
                {{QStringLiteral("AGORA"), agora}, {QStringLiteral("SEQ"), sequencial}});
    });
}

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

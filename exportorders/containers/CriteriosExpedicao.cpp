/*
 * Fills in, checks, copies and removes the expedition criteria of container lines, and tells
 * whether a line has any. A criterion being entered gets its key and its line from novoCriterio
 * and then has to pass antesDeGravarCriterio, which throws to stop the post. Copies bypass the
 * dataset: copiaCriterio and removeCopiaCriterio write to the table through the session and only
 * read the criterion they are given.
 */
#include "exportorders/containers/CriteriosExpedicao.h"

#include "core/Kolva.h"
#include "exportorders/editor/ParametrosSql.h"
#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

namespace kolva::exportorders {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

db::Field &f(db::DataSet &d, const char *nome)
{
    return d.fieldByName(QLatin1String(nome));
}

// A number as the general format writes it ("1200", "12,5").
QString geral(double v)
{
    // Fifteen significant digits drop the binary noise of a sum: 0.1 + 0.2 shows as "0,3", not as
    // "0,30000000000000004".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

void novoCriterio(db::DataSet &c, db::Session &s, const LinhaCriterio &linha)
{
    // The key is taken here and not at the post, because antesDeGravarCriterio uses it to leave
    // this row out of the sum of the others.
    f(c, "ID_CRITERIO_EXP_CONTAINER").setAsFloat(core::ProximoSequencial(s, QStringLiteral("KOLVA_VEN.SQ_CRITERIO_EXP_CONTAINER")));
    f(c, "ID_CONTAINER_PRODUTO").setValue(linha.idContainerProduto);
    f(c, "ID_CONTAINER").setValue(linha.idContainer);
    f(c, "CODIGO_EMPRESA").setValue(linha.codigoEmpresa);
    f(c, "SEQUENCIAL_PRODUTO").setValue(linha.sequencialProduto);
    f(c, "USUARIO_CRIACAO").setAsString(core::BuscaUsuarioBanco(s));
}

void antesDeGravarCriterio(db::DataSet &c, db::Session &s, const LinhaCriterio &linha)
{
    if (f(c, "DATA_INICIAL").isNull() || f(c, "DATA_FINAL").isNull() || f(c, "QUANTIDADE").asFloat() <= 0) {
        ui::showWarning(QStringLiteral("Informe todos os dados para poder gravar o registro !"), kAdvertencia);
        throw rtl::SilentAbort();
    }
    // Equal dates pass, so a criterion may cover a single day.
    if (f(c, "DATA_INICIAL").asDate() > f(c, "DATA_FINAL").asDate()) {
        ui::showError(QStringLiteral("A Data Final deverá ser maior que a Data Inicial! "));
        throw rtl::SilentAbort();
    }
    // The row being posted is left out by its key, as the table may still hold its old quantity.
    // On a line of 100 with 60 in the other criteria, changing this one from 30 to 40 gives 100
    // and passes; 41 gives 101 and is refused.
    const double outros =
        valorSql(s,
                 QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER "
                                "WHERE ID_CONTAINER_PRODUTO = :1 AND ID_CRITERIO_EXP_CONTAINER <> :2"),
                 {linha.idContainerProduto, f(c, "ID_CRITERIO_EXP_CONTAINER").value()})
            .toDouble();
    const double soma = outros + f(c, "QUANTIDADE").asFloat();
    // The margin absorbs rounding: 0.1 + 0.2 in doubles is a little above 0.3 and would otherwise
    // be refused on a line of 0.3.
    if (soma > linha.quantidade + 1e-9) {
        ui::showWarning(QStringLiteral("A Soma das Quantidades informada nos critérios(%1) ultrapassou a quantidade do item "
                                       "do container(%2)!")
                            .arg(geral(soma), geral(linha.quantidade)),
                        kAdvertencia);
        throw rtl::SilentAbort();
    }
}

void copiaCriterio(db::Session &s, db::DataSet &criterio, const LinhaCriterio &alvo)
{
    const QString sql = QStringLiteral(
        "INSERT INTO KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER, "
        "CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, DATA_INICIAL, DATA_FINAL, QUANTIDADE, USUARIO_CRIACAO) "
        "VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)");
    // The values stand in the order of :1 to :9. The copy has a key of its own and the line
    // columns of `alvo`; only the dates and the quantity come from `criterio`.
    s.execute(sql, parametrosSql(sql, {qint64(s.nextValue(QStringLiteral("KOLVA_VEN.SQ_CRITERIO_EXP_CONTAINER"))),
                                       alvo.idContainerProduto, alvo.idContainer, alvo.codigoEmpresa, alvo.sequencialProduto,
                                       f(criterio, "DATA_INICIAL").value(), f(criterio, "DATA_FINAL").value(),
                                       f(criterio, "QUANTIDADE").value(), core::BuscaUsuarioBanco(s)}));
}

void removeCopiaCriterio(db::Session &s, db::DataSet &criterio, const LinhaCriterio &alvo)
{
    const QString sql = QStringLiteral(
        "DELETE FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = :1 AND ID_CONTAINER = :2 "
        "AND CODIGO_EMPRESA = :3 AND SEQUENCIAL_PRODUTO = :4 AND DATA_INICIAL = :5 AND DATA_FINAL = :6 AND QUANTIDADE = :7");
    // A copy keeps no reference to its source, so it is found by its values: each row of the
    // target line with the same dates and quantity is deleted. The criterion must still hold the
    // values it was copied with, or no row matches.
    s.execute(sql, parametrosSql(sql, {alvo.idContainerProduto, alvo.idContainer, alvo.codigoEmpresa, alvo.sequencialProduto,
                                       f(criterio, "DATA_INICIAL").value(), f(criterio, "DATA_FINAL").value(),
                                       f(criterio, "QUANTIDADE").value()}));
}

QString criteriosDaLinha(db::Session &s, const QVariant &idContainerProduto)
{
    // One row is enough to answer, hence LIMIT 1; a null result means that the line has no row.
    return valorSql(s, QStringLiteral("SELECT 1 FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = :1 LIMIT 1"),
                    {idContainerProduto})
                   .isNull()
               ? QStringLiteral("Não")
               : QStringLiteral("Sim");
}

} // namespace kolva::exportorders

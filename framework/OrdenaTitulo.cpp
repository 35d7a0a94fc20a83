/*
 * Finds the query and the field behind a grid column, and rewrites the end of that query's SQL so
 * it is sorted by a field. The lookups answer nullptr or an empty name instead of failing, so a
 * caller must test both before ordering.
 */
#include "framework/OrdenaTitulo.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/WaitCursor.h"

namespace kolva::framework {

namespace {

const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

QString quotedIdentifier(const QString &name)
{
    QString escaped = name;
    // A quote inside the name is doubled, so A"B becomes "A""B" and stays one identifier.
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace

void OrdenaPorCampo(db::Query &query, const QString &campo, MarcadorWhere marcador, const QString &direcao)
{
    ui::WaitCursor cursor;
    db::SqlLines &sql = query.sql();
    const bool temWhere = sql.contains(kWhere);
    const int at = sql.lastIndexContaining(kOrderBy);
    if (at > 0)
        sql.truncate(at);
    // Goes in ahead of the ordering, so a condition block can later take its place before ORDER
    // BY.
    if ((marcador == MarcadorWhere::SemOrderBy && at < 0) || (marcador == MarcadorWhere::Ausente && !temWhere))
        sql.add(kWhere);
    sql.add(kOrderBy);
    QString orderBy = QStringLiteral("ORDER BY ") + quotedIdentifier(campo);
    if (!direcao.isEmpty())
        orderBy += u' ' + direcao;
    sql.add(orderBy);
    query.open();
}

db::Query *queryDaGrade(const ui::DbGrid *grid)
{
    if (!grid || !grid->dataModel() || !grid->dataModel()->dataSource())
        return nullptr;
    // The cast gives nullptr for a data set of another kind.
    return dynamic_cast<db::Query *>(grid->dataModel()->dataSource()->dataSet());
}

QString campoDaColuna(const ui::DbGrid *grid, int column)
{
    if (!grid || !grid->dataModel())
        return QString();
    const auto &columns = grid->dataModel()->columns();
    if (column < 0 || column >= int(columns.size()))
        return QString();
    return columns[size_t(column)].fieldName;
}

} // namespace kolva::framework

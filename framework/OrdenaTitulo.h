#pragma once
#include <QString>

namespace kolva::db { class Query; }
namespace kolva::ui { class DbGrid; }

namespace kolva::framework {

// How a title click treats a statement that has no ORDER BY marker yet.
enum class MarcadorWhere {
    // Adds "/* Clausula WHERE */" whenever the ORDER BY marker is missing
    // (the record editor and consultation forms).
    SemOrderBy,
    // Adds it only when the statement has no WHERE marker anywhere (the lists).
    Ausente,
};

// Orders a query by one of its fields: everything from the last
// "/* Clausula ORDER BY */" line on (unless that is the first line) is
// replaced by the marker and "ORDER BY "<campo>"" plus the direction when
// given, and the query is reopened. Parameter values are kept. The hourglass
// cursor shows while it runs.
void OrdenaPorCampo(db::Query &query, const QString &campo, MarcadorWhere marcador,
                    const QString &direcao = QString());

// The query shown by a grid (nullptr when the grid shows no query).
db::Query *queryDaGrade(const ui::DbGrid *grid);
// The field of a grid's column, by logical column index ("" when none).
QString campoDaColuna(const ui::DbGrid *grid, int column);

} // namespace kolva::framework

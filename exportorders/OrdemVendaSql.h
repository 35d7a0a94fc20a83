#pragma once
// The SQL of the export order list: the order record with its derived
// columns, the companies the user may see, and the update object's texts.
#include <QStringList>

namespace kolva::db { class Query; class UpdateSql; }

namespace kolva::exportorders {

// The columns of KOLVA_VEN.ORDEM_VENDA the list writes.
const QStringList &colunasGravadasOrdemVenda();

// Sets the list query's SQL (an outer SELECT * around the filtered, newest-
// first inner select, ending with the two marker lines) and its parameters
// codigo_empresa, CHAVE, CATEGORIA, DATA_INI, DATA_FIM and Situacao.
void preparaConsultaOrdens(db::Query &query);

// Insert, modify and delete of the order row, by the old key.
void preparaAtualizacaoOrdens(db::UpdateSql &update);

// The companies the user may see, with the text the company selector shows.
void preparaConsultaEmpresas(db::Query &query);

} // namespace kolva::exportorders

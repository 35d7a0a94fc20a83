#pragma once
// The SQL of the export order list: the order record with its derived
// columns, how the record is written, and the companies the user may see.
#include <QStringList>

namespace kolva::db { class Query; }

namespace kolva::exportorders {

// The columns of KOLVA_VEN.ORDEM_VENDA the screens edit (the list reads them).
const QStringList &colunasGravadasOrdemVenda();

// Sets the list query's SQL (an outer SELECT * around the filtered, newest-
// first inner select, ending with the two marker lines) and its parameters
// codigo_empresa, CHAVE, CATEGORIA, DATA_INI, DATA_FIM and Situacao.
void preparaConsultaOrdens(db::Query &query);

// The order row is written by statements generated from its table.
void preparaGravacaoOrdens(db::Query &query);

// The companies the user may see, with the text the company selector shows.
void preparaConsultaEmpresas(db::Query &query);

} // namespace kolva::exportorders

#pragma once
// The produced box labels of an export order (the order editor's Q_EtqOv):
// one row per produced box (KOLVA_PCP.LOTE_ENTRADA) that belongs to the order
// and is neither shipped, cancelled nor served to an order-lot item, with the
// column SELECIONADO (0/1) the person ticks. Marks live only in the dataset's
// cache: its update object holds no statements, so nothing is ever written,
// and reopening the dataset clears every mark.
//
//   db::Query etq; db::UpdateSql upd;
//   preparaEtiquetasOrdem(etq, upd);
//   etq.paramByName("ID_ORDEM_VENDA").setValue(idOrdem);
//   etq.open();                      // by production line, then production date
//   marcaLinhaProducao(etq, Marcacao::Inverter); // the current row's line
#include "platform/db/Query.h"

namespace kolva::db { class UpdateSql; }

namespace kolva::exportorders {

// Sets the statement, the cached updates and the empty update object.
void preparaEtiquetasOrdem(db::Query &etiquetas, db::UpdateSql &semGravacao);

// Cached updates through an update object without statements: posts stay
// in the dataset and nothing reaches the database.
void gravaSomenteEmCache(db::Query &q, db::UpdateSql &semGravacao);

enum class Marcacao { Marcar, Desmarcar, Inverter };

// Ticks, unticks or inverts SELECIONADO on every row of the current row's
// production line (ID_LINHA_PRODUCAO, compared as numbers); rows of other
// lines keep their marks. The current row stays current; the controls are
// updated once at the end. An empty or closed dataset is left alone.
void marcaLinhaProducao(db::DataSet &etiquetas, Marcacao acao);

} // namespace kolva::exportorders

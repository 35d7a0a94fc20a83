#pragma once
// The export order package of the enterprise database (registered by
// registerRoutines); each call runs in one transaction (a savepoint inside an
// open one), so a failure leaves nothing half done:
//   KOLVA_VEN.PKG_ORDEM_VENDA.CRIAR_TABELA_TMP_COPIA(id_ordem_venda_origem, p_qntd_copias)
//       replaces the origin's prepared copy rows (KOLVA_VEN.ORDEM_VENDA_COPIA)
//       by p_qntd_copias rows named after the origin
//   KOLVA_VEN.PKG_ORDEM_VENDA.COPIAR_MOVER_ORDEM_VENDA(id_ordem_venda_origem, p_copiar_mover,
//                                                      p_codigo_empresa_destino)
//       0: one new order per prepared copy row, with the row's texts, its items,
//          producing companies, production distribution and counter-marks
//          (new keys from the sequences; no proforma, invoices or shipping
//          close); the copy rows are removed
//       1: the order moves to the destination company, which must be another
//          company with export parameters; refused while the order has production
//   KOLVA_VEN.PKG_ORDEM_VENDA.COPIAR_ITENS_ORDEM_VENDA(p_id_ordem_venda_destino)
//       copies into the order the items whose ids stand in KOLVA.CLAUSULA_IN under key 1
#include "platform/db/Session.h"

namespace kolva::enterprise {

void registerOrdemVendaRoutines(db::RoutineRegistry &registry);

} // namespace kolva::enterprise

#pragma once
// The container package of the enterprise database (registered by
// registerRoutines); each call runs in one transaction (a savepoint inside an
// open one) and refuses with a message, leaving nothing half done:
//   KOLVA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO(id_invoice, id_container, p_expedicao)
//       releases the container: 1 for shipping (local or mixed stuffing), 0 for
//       invoicing (warehouse or mixed); creates its shipment order
//       (KOLVA_VEN.PEDIDO, one ITEM_PEDIDO per product of its lines), links
//       the lines to it and stores it with the release date and user in the
//       container. Refused for an unknown container, another invoice's, one
//       already released, a stuffing type the release does not serve, or one
//       without lines.
//   KOLVA_VEN.PKG_CONTAINER.DESFAZER_LIBERAR_EXPED_FAT(id_container)
//       removes the shipment order and its items and clears the links; refused
//       when the container is not released, loading has started (lots on the
//       order's items) or the order has a sales note that is not cancelled.
//   KOLVA_VEN.PKG_CONTAINER.COPIAR(id_container, id_invoice_destino, quantidade)
//       `quantidade` (at least 1) copies of the container in the destination
//       invoice, each unreleased and unstuffed, with its lines, their criteria
//       and its shipping marks under new keys (certificates and the indirect
//       export's notes are the container's own and are not copied).
//   KOLVA_VEN.PKG_CONTAINER.RATEIO_VALOR_FRETE_MARITIMO(codigo_empresa, id_container, id_container_produto)
//       spreads the container's carrier freight (FRETE_COMPANHIA) over its
//       lines in proportion to their quantity (stuffed net weight for weight
//       lines, stuffed units otherwise, the ordered quantity while not
//       stuffed): each line's VALOR_FRETE is the freight per unit. A line id
//       other than 0 names the line that changed; all lines are recomputed.
#include "platform/db/Session.h"

namespace kolva::enterprise {

void registerContainerRoutines(db::RoutineRegistry &registry);

} // namespace kolva::enterprise

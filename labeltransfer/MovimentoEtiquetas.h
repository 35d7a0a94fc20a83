#pragma once
// The writes of the reading screen: a box or a whole pallet moved from the
// origin export order to the destination, at once.
#include <QString>

namespace kolva::db { class Session; }

namespace kolva::labeltransfer {

// Moves the boxes of that number that belong to the origin order and are not
// yet tied to an order-lot item (two boxes sharing a number both move).
// Returns the number of boxes moved.
int moveCaixa(db::Session &sessao, const QString &numeroCaixa, double origem, double destino);

// Moves the pallet and every box on it, in one transaction (the open one
// when there is one): a failure rolls back and leaves nothing half moved.
void movePallet(db::Session &sessao, qint64 idPallet, double destino);

} // namespace kolva::labeltransfer

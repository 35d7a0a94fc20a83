#pragma once
// Approval of a direct purchase order: whether the database user may approve
// it at once (a special limit of the first item's family and group, else a
// company limit, covering the total; else an active approving member of a
// purchase-order workflow), and the two database blocks that approve and
// reopen an order. Each block runs as one unit and ends with a COMMIT: it
// commits whatever the session had open, as the enterprise database's blocks do.
#include <QString>
#include <QVariant>

namespace kolva::db { class Session; }

namespace kolva::purchasing {

struct PedidoAprovacao {
    int empresa = 0;
    QVariant familia; // of the item the editor's item list stands on (its first)
    QVariant grupo;
    double valorTotal = 0;
    QString usuario;
};

// Where the approval came from (only the existence of a row counts).
enum class OrigemAlcada { Nenhuma, Especial, Empresa, Workflow };

OrigemAlcada alcadaAprovacao(db::Session &session, const PedidoAprovacao &pedido);
inline bool VerificaAlcadaAprovacao(db::Session &session, const PedidoAprovacao &pedido)
{
    return alcadaAprovacao(session, pedido) != OrigemAlcada::Nenhuma;
}

// Items of quantity 0 get APROVADO 0, the others 1, with the user and now;
// the order APROVADO "S", sent, with now; then COMMIT. An order already
// approved (by another workstation meanwhile) is refused with a message and
// left as that approval wrote it; so is an order whose stored total (its
// items as stored, with the stored freight, discount and surcharge) is past
// the user's limit, though the total on the screen was within it.
void aprovaOrdemCompra(db::Session &session, double sequencialOrdemCompra, const QString &usuario);
// Clears the approval of the order and of its items and the sent mark; COMMIT.
void reabreOrdemCompra(db::Session &session, double sequencialOrdemCompra);

} // namespace kolva::purchasing

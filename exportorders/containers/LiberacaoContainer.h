#pragma once
// Release of a container for shipping or invoicing, and its undo, through
// KOLVA_VEN.PKG_CONTAINER: the two buttons' state for a container, and the
// two actions with their questions, messages and error boxes.
#include <QString>
#include <QVariant>
#include <functional>

namespace kolva::db { class Query; class Session; }

namespace kolva::exportorders {

// The two buttons for one container (setaBotaoLiberarExpedicao).
struct EstadoLiberacao {
    bool expedicao = false, faturamento = false; // enabled
    bool desfazer = false;                       // released: both offer the undo
    QString dicaExpedicao, dicaFaturamento;
};
EstadoLiberacao estadoLiberacao(bool containersAbertos, const QVariant &tipoEstufagem, const QVariant &iniciouExpedicao,
                                const QVariant &numeroNota, const QVariant &sequencialPedido);

// What the actions need of the order editor.
struct ContextoLiberacao {
    std::function<db::Session &()> sessao;
    std::function<db::Query &()> containers;       // Q_Container (its current row)
    std::function<db::Query &()> invoices;         // Q_Invoice (the current invoice)
    std::function<bool()> ordemEmEdicao;           // the order row in edit (not insert)
    std::function<void()> gravaOrdem;              // Grava and back into edit
    std::function<void()> reabreContainers;        // close and reopen Q_Container for the order
    std::function<void()> aplicaEstado;            // the container after-scroll (buttons and row state)
    std::function<void()> habilitaMoeda = [] {};   // the order's currency lock
    std::function<void(const EstadoLiberacao &)> mostraEstado = [](const EstadoLiberacao &) {};
};

// b_LiberarExpedicaoClick: reads the container afresh; a container gone or
// not releasable does nothing. Failures of the routines show their own box.
void liberaExpedicao(const ContextoLiberacao &ctx);
// b_LiberarFaturamentoClick: from the loaded row; a missing port of origin
// warns by transport mode before any database call. Failures propagate.
void liberaFaturamento(const ContextoLiberacao &ctx);

} // namespace kolva::exportorders

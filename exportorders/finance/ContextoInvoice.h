#pragma once
// What the invoice's finance tabs (contract advances and applications,
// history, expenses) need of the invoice editor that hosts them: the
// invoice row, its order, and three of the editor's operations. A test fills
// it without the editor.
#include "exportorders/editor/ContextoOrdemVenda.h"

#include <QVariant>
#include <functional>

class QWidget;

namespace kolva::db { class Query; }

namespace kolva::exportorders {

struct ContextoInvoice {
    db::Query *invoice = nullptr;      // the invoice row (the invoice editor's MainTable)
    ContextoOrdemVenda *ordem = nullptr; // the invoice's order (its MainTable row)
    QWidget *dono = nullptr;           // owner of the dialogs opened for one action
    // Saves the invoice being edited or inserted and puts it back into edit.
    std::function<void()> gravaInvoice;
    // Recomputes the invoice's totals after a movement was written.
    std::function<void()> atualizaTotais;
    // The invoice's balance still to apply (valor_saldo of its totals).
    std::function<double()> saldoInvoice;

    QVariant idInvoice() const;
    QVariant ordemCampo(const char *coluna) const;
    // A column of the export parameters of the order's company (0 when unset).
    int parametro(const char *coluna) const;
    // The order's company uses the OSGT integration and does not let its
    // invoices be edited here.
    bool osgtBloqueiaInvoice() const;
    // Reads the invoice's status (ID_SITUACAO_INVOICE and its description)
    // back from the database into the invoice row, putting it into edit;
    // nothing while the invoice has no status or is not saved yet.
    void carregaSituacaoInvoice() const;
};

} // namespace kolva::exportorders

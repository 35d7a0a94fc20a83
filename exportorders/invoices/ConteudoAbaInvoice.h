#pragma once
// The contents of a tab of the invoice editor built by another part of the
// screen (the exchange-contract advances, the history, the expenses): the
// editor tells it which invoice is open, when its tab is shown and when the
// editor closes, and reads the advance and application sums for its totals.
#include <QVariant>

namespace kolva::exportorders {

class ConteudoAbaInvoice {
public:
    virtual ~ConteudoAbaInvoice() = default;
    // The editor was shown on an invoice (its row in insert or edit): open
    // the tab's data for it (null for an invoice not saved yet).
    virtual void abreInvoice(const QVariant &idInvoice) = 0;
    // The tab became the current one.
    virtual void abaAtivada() {}
    // The editor closes.
    virtual void fechaInvoice() {}
    // The footer sums of the advances and of the applications ("Valor"),
    // 0 when none: the totals panel reads them.
    virtual double somaAdiantamentos() const { return 0; }
    virtual double somaAplicacoes() const { return 0; }
};

} // namespace kolva::exportorders

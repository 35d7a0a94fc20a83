#pragma once
// The total of a purchase item and the check of its cost distribution.
#include <QString>
#include <optional>

namespace kolva::purchasing {

struct ValoresItem {
    double quantidade = 0, valorUnitario = 0;
    double ipi = 0;          // as typed
    QString tipoIpi;         // "P" percentage, otherwise a value
    double acrescimo = 0, desconto = 0;
};

struct TotalItem {
    double valorIpi = 0, percentualIpi = 0, valorTotal = 0;
};

// Every rounding is the item dialog's arithmetic rule (arredondaAritmetico):
// subtotal = quantity x unit value; IPI "P": value = IPI x subtotal / 100,
// percent = IPI; "$": value = IPI, percent = IPI / subtotal x 100 (0 on a
// subtotal of 0); total = subtotal + surcharge - discount (IPI and ST go to
// the order's total, not the item's).
TotalItem calculaTotalItem(const ValoresItem &v);

// The message refusing a distribution that differs from the item's total,
// compared in cents; nothing when they agree.
std::optional<QString> divergenciaDistribuicao(double valorTotalItem, double somaDistribuida);

// A cost row's change (its value less the value it had; 0 for a new row)
// against what is left to distribute, both in whole cents with halves to the
// even cent: true when the change exceeds it.
bool ultrapassaADistribuir(double aDistribuir, double valor, double valorAntigo);

} // namespace kolva::purchasing

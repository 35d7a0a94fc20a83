#pragma once
// The discount and surcharge of a purchase order over its items' total V
// (items' value plus IPI and ST):
//   D2 > 0 and D > 0: the payment-term discount D2 applies on what remains
//     after the commercial discount D (percent "P" or value "V"):
//     P = (base * D2 / 100 + first part) * 100 / V
//   D2 > 0, D <= 0:   P = D2
//   D2 <= 0:          P = D ("P"), or D * 100 / V ("V")
// The discount value is V * P / 100 and the surcharge V * A / 100 ("P") or A,
// both rounded half away from zero to cents. Items totalling 0 give a 0 %
// discount (no division by zero).
#include "purchasing/Arredondamento.h"

#include <QString>

namespace kolva::purchasing {

struct DescontoAcrescimo {
    double percentualDesconto = 0;
    double valorDesconto = 0;
    double valorAcrescimo = 0;
};

DescontoAcrescimo calculaDescontoAcrescimo(double totalItens, double desconto, const QString &tipoDesconto,
                                           double descontoPrazo, double acrescimos, const QString &tipoAcrescimo);

} // namespace kolva::purchasing

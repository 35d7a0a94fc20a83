/*
 * Reduces the commercial discount, the payment-term discount and the surcharge to one percentage
 * and two amounts, keeping nothing between calls.
 */
#include "purchasing/CalculoTotais.h"

namespace kolva::purchasing {

DescontoAcrescimo calculaDescontoAcrescimo(double V, double D, const QString &tipoDesconto, double D2, double A,
                                           const QString &tipoAcrescimo)
{
    const bool percentual = tipoDesconto == QLatin1String("P");
    DescontoAcrescimo r;
    if (V != 0) {
        if (D2 > 0 && D > 0) {
            // With V 1000, D 10 "P" and D2 5, the first part is 100, the base 900 and the
            // percentage (45 + 100) * 100 / 1000 = 14.5.
            const double primeiraParte = percentual ? V * D / 100 : D;
            const double base = V - primeiraParte;
            r.percentualDesconto = (base * D2 / 100 + primeiraParte) * 100 / V;
        } else if (D2 > 0) {
            r.percentualDesconto = D2;
        } else {
            r.percentualDesconto = percentual ? D : D * 100 / V;
        }
    }
    r.valorDesconto = arredondaCentavos(V * r.percentualDesconto / 100);
    // A surcharge given by value passes through as it stands.
    r.valorAcrescimo = tipoAcrescimo == QLatin1String("P") ? arredondaCentavos(V * A / 100) : A;
    return r;
}

} // namespace kolva::purchasing

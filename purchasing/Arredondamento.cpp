#include "purchasing/Arredondamento.h"

#include "platform/rtl/Currency.h"

#include <cmath>

namespace kolva::purchasing {

double arredondaCentavos(double valor)
{
    return rtl::Currency::fromDouble(valor).rounded(2).toDouble();
}

double arredondaAritmetico(double valor)
{
    const double meio = valor < 0 ? -0.5 : 0.5;
    return std::trunc(valor / 0.01 + meio) * 0.01;
}

double arredondaCentavosPar(double valor)
{
    // Four decimals are exact in Currency; the two below the cent decide.
    const int64_t raw = rtl::Currency::fromDouble(valor).raw();
    int64_t centavos = raw / 100;
    const int64_t resto = raw % 100; // same sign as raw
    const int64_t absResto = resto < 0 ? -resto : resto;
    const int64_t passo = raw < 0 ? -1 : 1;
    if (absResto > 50 || (absResto == 50 && centavos % 2 != 0))
        centavos += passo;
    return rtl::Currency::fromRaw(centavos * 100).toDouble();
}

} // namespace kolva::purchasing

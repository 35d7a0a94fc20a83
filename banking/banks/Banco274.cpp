#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"

namespace kolva::banking::banks {

// Bank 274 has no rule of its own: it follows every rule it shares with banks 133 and 457.
std::unique_ptr<TslClasseBanco> criarBanco274() { return std::make_unique<BancoCarteiraNosso11>(QStringLiteral("274")); }

} // namespace kolva::banking::banks

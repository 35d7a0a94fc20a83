#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"

namespace kolva::banking::banks {

// Bank 133 has no rule of its own: it follows every rule it shares with banks 274 and 457.
std::unique_ptr<TslClasseBanco> criarBanco133() { return std::make_unique<BancoCarteiraNosso11>(QStringLiteral("133")); }

} // namespace kolva::banking::banks

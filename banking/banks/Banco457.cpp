#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"

namespace kolva::banking::banks {

// Bank 457 has no rule of its own: it follows every rule it shares with banks 133 and 274.
std::unique_ptr<TslClasseBanco> criarBanco457() { return std::make_unique<BancoCarteiraNosso11>(QStringLiteral("457")); }

} // namespace kolva::banking::banks

#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

// The check digit and free field of banks 133, 274 and 457, with slip texts of its own.
class TslBanco329 final : public BancoCarteiraNosso11 {
public:
    TslBanco329() : BancoCarteiraNosso11(QStringLiteral("329")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        cedenteWNosso11(t, CalcularDigitoNossoNumero(t), x);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco329() { return std::make_unique<TslBanco329>(); }

} // namespace kolva::banking::banks

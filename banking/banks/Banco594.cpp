/*
 * Combines BancoAgenciaCarteiraConvenio's check digit and free field with the slip texts of
 * cedenteWNosso11, which bank 329 also uses; the digit is worked out here and passed along.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco594 final : public BancoAgenciaCarteiraConvenio {
public:
    TslBanco594() : BancoAgenciaCarteiraConvenio(QStringLiteral("594")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        cedenteWNosso11(t, CalcularDigitoNossoNumero(t), x);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco594() { return std::make_unique<TslBanco594>(); }

} // namespace kolva::banking::banks

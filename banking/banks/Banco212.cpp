/*
 * Sets up bank 212 on top of BancoAgenciaCarteiraConvenio, whose check digit and free field it
 * keeps; its one override works out the digit and passes it to agencia5Cedente8 for the slip
 * texts.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco212 final : public BancoAgenciaCarteiraConvenio {
public:
    TslBanco212() : BancoAgenciaCarteiraConvenio(QStringLiteral("212")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        agencia5Cedente8(t, CalcularDigitoNossoNumero(t), x);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco212() { return std::make_unique<TslBanco212>(); }

} // namespace kolva::banking::banks

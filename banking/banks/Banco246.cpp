/*
 * Sets up bank 246, which differs from BancoAgenciaCarteiraConvenio in its slip texts alone:
 * textosProprios hands the slip and its check digit to agencia5Cedente8, and the rest is
 * inherited.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco246 final : public BancoAgenciaCarteiraConvenio {
public:
    TslBanco246() : BancoAgenciaCarteiraConvenio(QStringLiteral("246")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        agencia5Cedente8(t, CalcularDigitoNossoNumero(t), x);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco246() { return std::make_unique<TslBanco246>(); }

} // namespace kolva::banking::banks

/*
 * Sets bank 637's slip texts; the check digit and the free field are those of
 * BancoAgenciaCarteiraConvenio.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco637 final : public BancoAgenciaCarteiraConvenio {
public:
    TslBanco637() : BancoAgenciaCarteiraConvenio(QStringLiteral("637")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        const QString dv = CalcularDigitoNossoNumero(t);
        // The issuer code has no fixed width here: larguraCedente picks it from the code itself.
        // Its digit follows without a separator and adds nothing when empty.
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('/')
                                 + Z(c.CodigoCedente, larguraCedente(c.CodigoCedente)) + c.DigitoCodigoCedente;
        x.nossoNumero = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + Z(t.Carteira, 3) + QLatin1Char('/')
                        + PrimeirosZ(t.NossoNumero, 10) + QLatin1Char('-') + dv;
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco637() { return std::make_unique<TslBanco637>(); }

} // namespace kolva::banking::banks

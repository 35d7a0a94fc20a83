/*
 * Sets bank 604's slip texts over the check digit and free field inherited from
 * BancoAgenciaCarteiraConvenio. Both texts open with the same five positions.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco604 final : public BancoAgenciaCarteiraConvenio {
public:
    TslBanco604() : BancoAgenciaCarteiraConvenio(QStringLiteral("604")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        const QString dv = CalcularDigitoNossoNumero(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + Z(a.DigitoAgencia, 1) + QLatin1Char('/') + Z(c.CodigoCedente, 8)
                                 + Z(c.DigitoCodigoCedente, 1);
        // Agency 1234 with digit 5, wallet 101 and number 1234567890 give 12345/101/1234567890-
        // followed by the check digit.
        x.nossoNumero = Z(a.CodigoAgencia, 4) + Z(a.DigitoAgencia, 1) + QLatin1Char('/') + Z(t.Carteira, 3)
                        + QLatin1Char('/') + Z(t.NossoNumero, 10) + QLatin1Char('-') + dv;
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco604() { return std::make_unique<TslBanco604>(); }

} // namespace kolva::banking::banks

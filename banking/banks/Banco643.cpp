/*
 * Sets bank 643's slip texts on top of the check digit and free field inherited from
 * BancoAgenciaCarteiraConvenio.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco643 final : public BancoAgenciaCarteiraConvenio {
public:
    TslBanco643() : BancoAgenciaCarteiraConvenio(QStringLiteral("643")) {}

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        const QString dv = CalcularDigitoNossoNumero(t);
        // The issuer code is printed without its digit. Agency 1234 and code 1234567 give
        // 1234/1234567.
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + Z(c.CodigoCedente, 7);
        // The digit follows the slip number directly, without a hyphen.
        x.nossoNumero = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + Z(t.Carteira, 3) + QLatin1Char('/')
                        + Z(t.NossoNumero, 10) + dv;
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco643() { return std::make_unique<TslBanco643>(); }

} // namespace kolva::banking::banks

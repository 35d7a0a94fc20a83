#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco212 final : public BancoTabelado {
public:
    TslBanco212() : BancoTabelado(QStringLiteral("212")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoAgenciaCarteiraNosso10(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreAgenciaCarteiraConvenio(t); }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        const QString dv = CalcularDigitoNossoNumero(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 5) + QLatin1Char('/') + Z(c.CodigoCedente, 8) + c.DigitoCodigoCedente;
        x.nossoNumero = Z(a.CodigoAgencia, 4) + Z(a.DigitoAgencia, 1) + QLatin1Char('/') + Z(t.Carteira, 3)
                        + QLatin1Char('/') + Z(t.NossoNumero, 10) + QLatin1Char('-') + dv;
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco212() { return std::make_unique<TslBanco212>(); }

} // namespace kolva::banking::banks

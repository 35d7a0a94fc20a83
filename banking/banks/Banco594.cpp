#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco594 final : public BancoTabelado {
public:
    TslBanco594() : BancoTabelado(QStringLiteral("594")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoAgenciaCarteiraNosso10(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreAgenciaCarteiraConvenio(t); }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/')
                                 + Z(c.CodigoCedente, larguraCedente(c.CodigoCedente)) + QLatin1Char('-')
                                 + c.DigitoCodigoCedente;
        x.nossoNumero = PrimeirosZ(t.NossoNumero, 11) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco594() { return std::make_unique<TslBanco594>(); }

} // namespace kolva::banking::banks

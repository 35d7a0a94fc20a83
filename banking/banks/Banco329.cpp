#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco329 final : public BancoTabelado {
public:
    TslBanco329() : BancoTabelado(QStringLiteral("329")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoCarteiraNosso11(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreAgenciaCarteiraNossoConta(t); }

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

std::unique_ptr<TslClasseBanco> criarBanco329() { return std::make_unique<TslBanco329>(); }

} // namespace kolva::banking::banks

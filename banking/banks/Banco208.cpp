#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco208 final : public BancoTabelado {
public:
    TslBanco208() : BancoTabelado(QStringLiteral("208")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoBradesco(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreBradesco(t); }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        agenciaCarteiraNosso11(t, CalcularDigitoNossoNumero(t), x);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco208() { return std::make_unique<TslBanco208>(); }

} // namespace kolva::banking::banks

#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco457 final : public BancoTabelado {
public:
    TslBanco457() : BancoTabelado(QStringLiteral("457")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoCarteiraNosso11(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreAgenciaCarteiraNossoConta(t); }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        agenciaCarteiraNosso11(t, CalcularDigitoNossoNumero(t), x);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco457() { return std::make_unique<TslBanco457>(); }

} // namespace kolva::banking::banks

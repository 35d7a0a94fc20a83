#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

// The slip texts of banks 133, 274 and 457; the check digit and the free field
// follow the correspondent bank, as Bradesco's do.
class TslBanco208 final : public BancoCarteiraNosso11 {
public:
    TslBanco208() : BancoCarteiraNosso11(QStringLiteral("208")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoBradesco(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreBradesco(t); }
    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &t) const override { return posicaoBradesco(t); }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco208() { return std::make_unique<TslBanco208>(); }

} // namespace kolva::banking::banks

/*
 * Builds bank 336's free field from the issuer code, the slip number and the wallet, and prints
 * the check digit on the slip only.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco336 final : public BancoTabelado {
public:
    TslBanco336() : BancoTabelado(QStringLiteral("336")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        // The digit covers 3 + 10 = 13 positions, the same wallet and number text that the slip
        // prints before it.
        return regraP(Z(t.Carteira, 3) + Z(t.NossoNumero, 10));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 12 + 10 + 2 + 1 = 25 positions. The wallet has two here, not three, and any nonzero
        // print type ends the field in 4.
        return Z(cedente(t).CodigoCedente, 12) + Z(t.NossoNumero, 10) + Z(t.Carteira, 2)
               + (t.TipoImpressaoBoleto != 0 ? QStringLiteral("4") : QStringLiteral("3"));
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {10}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        x.agenciaCodigoCedente = agenciaDigitoCedenteW(t);
        x.nossoNumero = Z(t.Carteira, 3) + Z(t.NossoNumero, 10) + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco336() { return std::make_unique<TslBanco336>(); }

} // namespace kolva::banking::banks

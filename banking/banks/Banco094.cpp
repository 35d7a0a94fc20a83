/*
 * Gives bank 094 its check digit, free field and printed texts, with the slip number at ten
 * positions. The check digit is printed but is not part of the free field.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco094 final : public BancoTabelado {
public:
    TslBanco094() : BancoTabelado(QStringLiteral("094")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        // The portfolio code goes in front, so the same slip number can have another digit under
        // another Carteira.
        return regraP(Z(t.Carteira, 2) + Z(t.NossoNumero, 10));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 12 + 10 + 2 + 1 = 25 positions.
        return Z(cedente(t).CodigoCedente, 12) + Z(t.NossoNumero, 10) + Z(t.Carteira, 2) + QStringLiteral("3");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {10}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        x.agenciaCodigoCedente = agenciaDigitoCedenteW(t);
        x.nossoNumero = PrimeirosZ(t.NossoNumero, 10) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco094() { return std::make_unique<TslBanco094>(); }

} // namespace kolva::banking::banks

/*
 * Builds bank 275's free field and slip texts from the agency, the account and the slip number.
 * The check digit comes from the shared digitoNosso15AgenciaConta and is printed on the slip, but
 * it has no place in the free field.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco275 final : public BancoTabelado {
public:
    TslBanco275() : BancoTabelado(QStringLiteral("275")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoNosso15AgenciaConta(t); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        // 4 + 7 + 1 + 13 = 25 positions, the length a free field must have. The slip text shows
        // the number at 15 instead.
        return Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 7) + Z(a.DigitoConta, 1) + Z(t.NossoNumero, 13);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {13}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &a = conta(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + Z(a.NumeroConta, 7) + QLatin1Char('-')
                                 + a.DigitoConta;
        x.nossoNumero = Z(t.NossoNumero, 15) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco275() { return std::make_unique<TslBanco275>(); }

} // namespace kolva::banking::banks

/*
 * Builds bank 356's free field and slip texts from the agency, the account and the slip number,
 * each with a regraM10 digit over all three. The slip number's own check digit comes from
 * digitoNosso15AgenciaConta and appears in neither.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco356 final : public BancoTabelado {
public:
    TslBanco356() : BancoTabelado(QStringLiteral("356")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoNosso15AgenciaConta(t); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        const QString agenciaConta = Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 7);
        // 11 + 1 + 13 = 25 positions. The digit weighs the number before the agency and account,
        // although the field places it last.
        return agenciaConta + regraM10(Z(t.NossoNumero, 13) + agenciaConta) + Z(t.NossoNumero, 13);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {13}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &a = conta(t);
        const QString agenciaConta = Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 7);
        // The printed digit covers the number at 7 positions, the width shown on the slip, not the
        // 13 of the bar code.
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + Z(a.NumeroConta, 7) + QLatin1Char('-')
                                 + regraM10(Z(t.NossoNumero, 7) + agenciaConta);
        x.nossoNumero = Z(t.NossoNumero, 7);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco356() { return std::make_unique<TslBanco356>(); }

} // namespace kolva::banking::banks

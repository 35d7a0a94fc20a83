/*
 * Builds bank 341's free field around two regraM10 digits: one for the slip number, one for agency
 * and account. The slip texts repeat the first digit but show the issuer code and its own digit in
 * place of the account.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco341 final : public BancoTabelado {
public:
    TslBanco341() : BancoTabelado(QStringLiteral("341")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        // Agency and account count towards the digit (4 + 5 + 3 + 8 = 20 positions), so the same
        // slip number gets its digit per account.
        return regraM10(Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 5) + Z(t.Carteira, 3) + Z(t.NossoNumero, 8));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        const QString agenciaConta = Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 5);
        // 3 + 8 + 1 + 9 + 1 + 3 = 25 positions; each regraM10 result must fill exactly one.
        return Z(t.Carteira, 3) + Z(t.NossoNumero, 8) + CalcularDigitoNossoNumero(t) + agenciaConta
               + regraM10(agenciaConta) + QStringLiteral("000");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {8}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/') + Z(c.CodigoCedente, 5)
                                 + QLatin1Char('-') + c.DigitoCodigoCedente;
        x.nossoNumero = Z(t.Carteira, 3) + QLatin1Char('/') + Z(t.NossoNumero, 8) + QLatin1Char('-')
                        + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco341() { return std::make_unique<TslBanco341>(); }

} // namespace kolva::banking::banks

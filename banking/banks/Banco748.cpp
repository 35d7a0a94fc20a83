/*
 * Builds bank 748's check digit, free field and slip texts. The agency, post and issuer text goes
 * into both the number's check digit and the free field, which then closes with a digit over
 * itself.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco748 final : public BancoTabelado {
public:
    TslBanco748() : BancoTabelado(QStringLiteral("748")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        return regraM11(agenciaPostoCedente(t) + Z(t.NossoNumero, 8));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const QString tipo = t.CobrancaRegistrada == 1 ? QStringLiteral("1") : QStringLiteral("3");
        // The digit is joined to the number before the width is set, so the two stay adjacent.
        // This part has 1 + 1 + 9 + 11 + 2 = 24 positions.
        const QString b = tipo + Z(t.Carteira, 1) + Z(t.NossoNumero + CalcularDigitoNossoNumero(t), 9)
                          + agenciaPostoCedente(t) + QStringLiteral("10");
        // The closing digit is the 25th position and covers the 24 before it, so it must be added
        // last.
        return b + regraM11(b);
    }

    // The number and its check digit share nine positions.
    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {8}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &a = conta(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('.') + a.PostoAgencia + QLatin1Char('.')
                                 + Z(cedente(t).CodigoCedente, 5);
        // Number 24200001 is printed as 24/200001- and its digit.
        x.nossoNumero = PrimeirosZ(t.NossoNumero, 2) + QLatin1Char('/') + Z(t.NossoNumero.mid(2, 6), 6)
                        + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }

private:
    // Agency:4 + post:2 + issuer code:5, the account number standing in for an issuer code of zeros.
    static QString agenciaPostoCedente(const TslTitulo &t)
    {
        const auto &a = conta(t);
        QString cod = Z(cedente(t).CodigoCedente, 5);
        if (cod == QLatin1String("00000"))
            cod = Z(a.NumeroConta, 5);
        return Z(a.CodigoAgencia, 4) + Z(a.PostoAgencia, 2) + cod;
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco748() { return std::make_unique<TslBanco748>(); }

} // namespace kolva::banking::banks

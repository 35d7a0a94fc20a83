/*
 * Gives bank 104 its check digit, free field and printed texts from a 17-position slip number. The
 * free field scatters that number and closes with a digit of its own, computed over the field and
 * not over the slip number alone.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco104 final : public BancoTabelado {
public:
    TslBanco104() : BancoTabelado(QStringLiteral("104")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(Z(t.NossoNumero, 17)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &c = cedente(t);
        const QString n = Z(t.NossoNumero, 17);
        // Seven positions either way: the whole code, or six and its digit.
        const QString cod = c.Cedente7posicoes ? Z(c.CodigoCedente, 7)
                                               : Z(c.CodigoCedente, 6) + Z(c.DigitoCodigoCedente, 1);
        // The slip number is spread over the field: positions 3-5, 1, 6-8, 2, 9-17.
        const QString b = cod + n.mid(2, 3) + n.mid(0, 1) + n.mid(5, 3) + n.mid(1, 1) + n.mid(8, 9);
        // A slip number 12345678901234567 enters b as 345, 1, 678, 2 and 901234567. With the
        // issuer's 7 positions b has 24, and the digit over all of them is the 25th.
        return b + regraM11(b);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {17}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/')
                                 + Z(c.CodigoCedente, c.Cedente7posicoes ? 7 : 6) + QLatin1Char('-')
                                 + c.DigitoCodigoCedente;
        x.nossoNumero = Z(t.NossoNumero, 17) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco104() { return std::make_unique<TslBanco104>(); }

} // namespace kolva::banking::banks

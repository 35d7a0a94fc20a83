/*
 * Gives bank 004 its check digit, barcode free field and printed texts, all from the slip number
 * at seven positions. The free field and the printed number take the digit from the same method,
 * so a change to its rule reaches both.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco004 final : public BancoTabelado {
public:
    TslBanco004() : BancoTabelado(QStringLiteral("004")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(Z(t.NossoNumero, 7)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        // 4 + 7 + 1 + 7 + 1 + 2 + 3 = 25 positions. The slip number starts at the 13th and its
        // check digit follows it, so a new width here shifts everything after it.
        return Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 7) + Z(a.DigitoConta, 1) + Z(t.NossoNumero, 7)
               + Z(CalcularDigitoNossoNumero(t), 1) + Z(t.Carteira, 2) + QStringLiteral("000");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {7}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('-') + a.DigitoAgencia + QLatin1Char('/')
                                 + Z(c.CodigoCedente, 7) + QLatin1Char('-') + c.DigitoCodigoCedente;
        x.nossoNumero = Z(t.NossoNumero, 7) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco004() { return std::make_unique<TslBanco004>(); }

} // namespace kolva::banking::banks

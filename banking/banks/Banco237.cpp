/*
 * Gives bank 237 its check digit, bar code free field and slip texts. The digit, the free field
 * and the number's position in it come from the shared digitoBradesco, campoLivreBradesco and
 * posicaoBradesco, so a change to those helpers reaches other banks too. The slip texts are built
 * here from the same digit.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco237 final : public BancoTabelado {
public:
    TslBanco237() : BancoTabelado(QStringLiteral("237")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoBradesco(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreBradesco(t); }
    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &t) const override { return posicaoBradesco(t); }

protected:
    // Three cases by correspondent bank and the account's standard slip-number rule.
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &a = conta(t);
        const QString dv = CalcularDigitoNossoNumero(t);
        x.agenciaCodigoCedente = agenciaDigitoCedenteW(t);
        // Both conditions are needed: an account without a correspondent but with another rule
        // number falls to the last branch. The 4 and 7 positions split the 11 that branch prints
        // in one piece.
        if (a.BancoCorrespondente.isEmpty() && a.NossoNumeroRegraPadrao == 1) {
            x.nossoNumero = Z(t.Carteira, 3) + QLatin1Char('/') + PrimeirosZ(t.NossoNumero, 4) + QLatin1Char('/')
                            + Z(t.NossoNumero, 7) + QLatin1Char('-') + dv;
            x.carteira = Z(t.Carteira, 3);
            usoU7(a.UsoBanco, x.usoBanco);
        } else if (a.BancoCorrespondente == QLatin1String("422")) {
            // Two digits end this number: regraALT over the slip number as stored, not widened to
            // 8, then the bank's own digit after the hyphen.
            x.nossoNumero = Z(t.Carteira, 2) + QLatin1Char('/') + anoCorrente2() + Z(t.NossoNumero, 8)
                            + regraALT(t.NossoNumero) + QLatin1Char('-') + dv;
            x.carteira = Z(t.Carteira, 2);
            const QString uso = aparado(a.UsoBanco);
            x.usoBanco = uso.isEmpty() ? QStringLiteral("CIP130") : uso;
        } else {
            x.nossoNumero = Z(t.Carteira, 2) + QLatin1Char('/') + Z(t.NossoNumero, 11) + QLatin1Char('-') + dv;
            x.carteira = Z(t.Carteira, 2);
            x.usoBanco = a.UsoBanco;
        }
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco237() { return std::make_unique<TslBanco237>(); }

} // namespace kolva::banking::banks

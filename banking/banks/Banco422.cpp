/*
 * Builds bank 422's free field and slip texts, with a regraALT check digit over eight positions of
 * the slip number. The bar code identifies the payee by account number, the slip by issuer code;
 * both use the issuer code's digit.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco422 final : public BancoTabelado {
public:
    TslBanco422() : BancoTabelado(QStringLiteral("422")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraALT(Z(t.NossoNumero, 8)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        // 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25 positions. Both digits are held to one position so that
        // the parts after them stay in place.
        return QStringLiteral("7") + Z(a.CodigoAgencia, 5) + Z(a.NumeroConta, 8) + Z(cedente(t).DigitoCodigoCedente, 1)
               + Z(t.NossoNumero, 8) + Z(CalcularDigitoNossoNumero(t), 1) + QStringLiteral("2");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {8}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 5) + QLatin1Char('/') + Z(c.CodigoCedente, 8)
                                 + QLatin1Char('-') + Z(c.DigitoCodigoCedente, 1);
        x.nossoNumero = Z(t.NossoNumero, 8) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco422() { return std::make_unique<TslBanco422>(); }

} // namespace kolva::banking::banks

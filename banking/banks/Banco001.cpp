/*
 * Gives bank 001 its slip-number check digit, its 25-position barcode free field and its printed
 * texts. The length of the agreement code decides whether the slip number is 17 or 11 positions
 * wide, and the digit, the free field and the printed number all follow that choice.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco001 final : public BancoTabelado {
public:
    TslBanco001() : BancoTabelado(QStringLiteral("001")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(numero(t)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // Both layouts fill 25 positions: 6 + 17 + 2 for a seven-position agreement, with no
        // agency or issuer code, else 11 + 4 + 8 + 2.
        if (convenio7(t))
            return QStringLiteral("000000") + Z(t.NossoNumero, 17) + Z(t.Carteira, 2);
        return Z(t.NossoNumero, 11) + Z(conta(t).CodigoAgencia, 4) + Z(cedente(t).CodigoCedente, 8)
               + Z(t.Carteira, 2);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &t) const override
    {
        // Has to stay equal to the width the free field gives the slip number.
        return {convenio7(t) ? 17 : 11};
    }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('-') + a.DigitoAgencia + QLatin1Char('/')
                                 + Z(c.CodigoCedente, 8) + QLatin1Char('-') + c.DigitoCodigoCedente;
        x.nossoNumero = numero(t);
        // Only the printed text depends on this setting.
        if (a.ImprimirDigitoBoleto == 1)
            x.nossoNumero += QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }

private:
    // Agreements of seven positions carry a 17-digit slip number.
    static bool convenio7(const TslTitulo &t) { return cedente(t).CodigoConvenio.size() == 7; }
    static QString numero(const TslTitulo &t) { return convenio7(t) ? Z(t.NossoNumero, 17) : Z(t.NossoNumero, 11); }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco001() { return std::make_unique<TslBanco001>(); }

} // namespace kolva::banking::banks

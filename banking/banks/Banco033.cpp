/*
 * Gives bank 033 its check digit, free field and printed texts. A slip number of up to seven
 * characters is handled at width 7 and a longer one at width 12; the test is on the stored text,
 * so leading zeros count towards its length.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco033 final : public BancoTabelado {
public:
    TslBanco033() : BancoTabelado(QStringLiteral("033")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(numero(t)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // The slip number fills 12 positions either way, for 1 + 7 + 12 + 1 + 1 + 3 = 25 in all.
        // The total relies on the check digit being one character.
        const QString s = t.NossoNumero.size() > 7 ? Z(t.NossoNumero, 12)
                                                   : QStringLiteral("00000") + Z(t.NossoNumero, 7);
        return QStringLiteral("9") + Z(cedente(t).CodigoCedente, 7) + s + CalcularDigitoNossoNumero(t)
               + QStringLiteral("0") + Z(t.Carteira, 3);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &t) const override
    {
        return {t.NossoNumero.size() > 7 ? 12 : 7};
    }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const QString &cod = cedente(t).CodigoCedente;
        // A longer issuer code widens only this printed text; the free field keeps it at 7.
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/') + Z(cod, cod.size() > 7 ? 9 : 7);
        x.nossoNumero = numero(t) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }

private:
    static QString numero(const TslTitulo &t)
    {
        return t.NossoNumero.size() > 7 ? Z(t.NossoNumero, 12) : Z(t.NossoNumero, 7);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco033() { return std::make_unique<TslBanco033>(); }

} // namespace kolva::banking::banks

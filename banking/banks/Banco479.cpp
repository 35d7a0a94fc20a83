/*
 * Builds bank 479's free field and slip texts from the issuer code and the slip number. The check
 * digit covers the number at 8 positions, while the bar code and the slip carry it at 14.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco479 final : public BancoTabelado {
public:
    TslBanco479() : BancoTabelado(QStringLiteral("479")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(Z(t.NossoNumero, 8)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 9 + 14 + 1 + 1 = 25 positions, provided regraM11 returns a single character.
        return Z(cedente(t).CodigoCedente, 9) + Z(t.NossoNumero, 14) + CalcularDigitoNossoNumero(t) + QStringLiteral("8");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {14}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        // Both codes are printed as stored, with no fixed width.
        x.agenciaCodigoCedente = conta(t).CodigoAgencia + QLatin1Char('/') + cedente(t).CodigoCedente;
        x.nossoNumero = DireitaBrancos(t.NossoNumero, 14) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco479() { return std::make_unique<TslBanco479>(); }

} // namespace kolva::banking::banks

/*
 * Builds bank 653's free field from the slip number and the company code between two fixed runs of
 * digits. The slip prints the issuer code instead of the company code, and neither text carries
 * the slip number's check digit.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco653 final : public BancoTabelado {
public:
    TslBanco653() : BancoTabelado(QStringLiteral("653")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM10(Z(t.NossoNumero, 8)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 5 + 8 + 8 + 4 = 25 positions.
        return QStringLiteral("30000") + Z(t.NossoNumero, 8) + Z(cedente(t).CodigoEmpresaBanco, 8)
               + QStringLiteral("0000");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {8}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/') + Z(c.CodigoCedente, 9)
                                 + QLatin1Char('-') + c.DigitoCodigoCedente;
        x.nossoNumero = Z(t.NossoNumero, 8);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco653() { return std::make_unique<TslBanco653>(); }

} // namespace kolva::banking::banks

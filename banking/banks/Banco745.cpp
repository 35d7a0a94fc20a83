/*
 * Builds bank 745's free field and slip texts, both identifying the payee by the agreement code
 * from convenio.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco745 final : public BancoTabelado {
public:
    TslBanco745() : BancoTabelado(QStringLiteral("745")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(Z(t.NossoNumero, 11)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 1 + 3 + 9 + 11 + 1 = 25 positions. The number has 11 here and in its check digit, but 10
        // on the slip.
        return QStringLiteral("3") + Z(t.Carteira, 3) + convenio(t) + Z(t.NossoNumero, 11) + CalcularDigitoNossoNumero(t);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {11}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/') + convenio(t);
        x.nossoNumero = Z(t.NossoNumero, 10) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }

private:
    // Runs aparado before setting the width, so what it removes does not take up any of the nine
    // positions.
    static QString convenio(const TslTitulo &t) { return Z(aparado(cedente(t).CodigoConvenio), 9); }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco745() { return std::make_unique<TslBanco745>(); }

} // namespace kolva::banking::banks

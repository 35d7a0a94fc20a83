/*
 * Builds bank 453's check digit and free field from the agency, the contract and the slip number.
 * The slip shows the account type, number and digit instead, so changing the contract changes the
 * printed check digit but not the printed account.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco453 final : public BancoTabelado {
public:
    TslBanco453() : BancoTabelado(QStringLiteral("453")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        // Weighs 4 + 10 + 7 = 21 positions, in this order.
        return regraW1973(Z(a.CodigoAgencia, 4) + contrato(t) + Z(t.NossoNumero, 7));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 1 + 3 + 10 + 7 + 1 + 3 = 25 positions. The agency has three here but four in the check
        // digit, so the digit cannot be recomputed from this field's agency part alone.
        return QStringLiteral("0") + Z(conta(t).CodigoAgencia, 3) + contrato(t) + Z(t.NossoNumero, 7)
               + Z(CalcularDigitoNossoNumero(t), 1) + QStringLiteral("000");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {7}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &a = conta(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char(' ') + Z(a.TipoConta, 2) + QLatin1Char('.')
                                 + Z(a.NumeroConta, 7) + QLatin1Char('-') + a.DigitoConta;
        x.nossoNumero = Z(t.NossoNumero, 7) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }

private:
    // Contract type:2 + contract number:7 + contract digit:1.
    static QString contrato(const TslTitulo &t)
    {
        const auto &a = conta(t);
        return Z(a.TipoContrato, 2) + Z(a.NumeroContrato, 7) + Z(a.DigitoContrato, 1);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco453() { return std::make_unique<TslBanco453>(); }

} // namespace kolva::banking::banks

/*
 * Builds bank 347's free field and slip texts around a digit that ties the slip number to the
 * agency and issuer. That digit, from digitoAgenciaCedente, is separate from the slip number's own
 * check digit, which neither text includes.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco347 final : public BancoTabelado {
public:
    TslBanco347() : BancoTabelado(QStringLiteral("347")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        return regraM11(Z(t.Carteira, 2) + Z(t.NossoNumero, 6));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        // 11 + 1 + 13 = 25 positions.
        return agenciaCedente(t) + digitoAgenciaCedente(t) + Z(t.NossoNumero, 13);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {13}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('.') + Z(cedente(t).CodigoCedente, 7)
                                 + QLatin1Char('.') + digitoAgenciaCedente(t);
        x.nossoNumero = Z(t.NossoNumero, 13);
    }

private:
    static QString agenciaCedente(const TslTitulo &t)
    {
        return Z(conta(t).CodigoAgencia, 4) + Z(cedente(t).CodigoCedente, 7);
    }
    // Weighs the number first and the agency and issuer last (13 + 11 = 24 positions), the reverse
    // of their order in the free field. Bar code and slip both call this, so their digits agree.
    static QString digitoAgenciaCedente(const TslTitulo &t) { return regraM10(Z(t.NossoNumero, 13) + agenciaCedente(t)); }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco347() { return std::make_unique<TslBanco347>(); }

} // namespace kolva::banking::banks

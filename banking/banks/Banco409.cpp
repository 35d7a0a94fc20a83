/*
 * Builds bank 409's free field and slip texts, both ending in a chain of two regraM11 digits. The
 * first covers the slip number, and the second covers the number together with the first, so the
 * first must be worked out before it.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco409 final : public BancoTabelado {
public:
    TslBanco409() : BancoTabelado(QStringLiteral("409")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return regraM11(Z(t.NossoNumero, 10)); }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        const QString d1 = CalcularDigitoNossoNumero(t);
        // 2 + 6 + 4 + 1 + 10 + 1 + 1 = 25 positions. A due date of 5 March 2024 goes in as 240305.
        return QStringLiteral("04") + t.DataVencimento.data().toString(QStringLiteral("yyMMdd")) + Z(a.CodigoAgencia, 4)
               + Z(a.DigitoAgencia, 1) + Z(t.NossoNumero, 10) + d1 + segundoDigito(t, d1);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {10}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        const auto &a = conta(t);
        const QString d1 = CalcularDigitoNossoNumero(t);
        x.agenciaCodigoCedente = DireitaBrancos(a.CodigoAgencia, 4) + QLatin1Char('-') + Z(a.DigitoAgencia, 1)
                                 + QLatin1Char('/') + Z(c.CodigoCedente, 6) + QLatin1Char('-')
                                 + Z(c.DigitoCodigoCedente, 1);
        x.nossoNumero = QStringLiteral("1/") + Z(t.NossoNumero, 10) + d1 + QLatin1Char('/') + segundoDigito(t, d1);
    }

private:
    static QString segundoDigito(const TslTitulo &t, const QString &d1)
    {
        // The leading 1 is part of the weighed text and matches the 1/ printed before the number
        // on the slip. The free field carries the second digit without that 1.
        return regraM11(QStringLiteral("1") + Z(t.NossoNumero, 10) + d1);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco409() { return std::make_unique<TslBanco409>(); }

} // namespace kolva::banking::banks

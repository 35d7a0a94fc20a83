/*
 * Applies bank 399's two sets of rules, chosen by the slip's registered flag, and converts a date
 * to the day-and-year form. The check digit, the free field and the number's position branch on
 * the same test and must stay in step. In the registered free field the account and its digit
 * share seven positions, split according to the correspondent bank.
 */
#include "banking/banks/Banco399.h"
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {
namespace {

class TslBanco399 final : public BancoTabelado {
public:
    TslBanco399() : BancoTabelado(QStringLiteral("399")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        if (t.CobrancaRegistrada != 0)
            return regraM11B7(Z(t.NossoNumero, 10));
        return regraM11(t.NossoNumero);
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        if (t.CobrancaRegistrada != 0) {
            const QString n = Z(t.NossoNumero, 10);
            QString r;
            // For correspondent 637, a one-character digit leaves six positions for the account; a
            // two-character digit leaves five. Both give 7, so the field adds up to 10 + 1 + 4 + 7
            // + 3 = 25.
            if (a.BancoCorrespondente == QLatin1String("637"))
                r = a.DigitoConta.size() == 1 ? Z(a.NumeroConta, 6) + a.DigitoConta : Z(a.NumeroConta, 5) + a.DigitoConta;
            else
                r = Z(a.NumeroConta, 5) + Z(a.DigitoConta, 2);
            return n + regraM11B7(n) + Z(a.CodigoAgencia, 4) + r + QStringLiteral("001");
        }
        // Unregistered: the slip number without its last three characters.
        const QString m = t.NossoNumero.size() > 3 ? t.NossoNumero.left(t.NossoNumero.size() - 3) : QString();
        // 7 + 13 + 4 + 1 = 25 positions. A number of three characters or fewer leaves nothing to
        // place in the 13.
        return Z(cedente(t).CodigoCedente, 7) + Z(m, 13) + Z(t.DataJuliana, 4) + QStringLiteral("2");
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &t) const override
    {
        if (t.CobrancaRegistrada != 0)
            return {10};
        // The 3 matches the three characters GetCampoLivreCodigoBarra drops from the end of the
        // number.
        return {13, 3};
    }

protected:
    // The kind text is emptied by the table in every case; the other texts change
    // only for registered collection.
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        if (t.CobrancaRegistrada != 1)
            return;
        const auto &a = conta(t);
        QString r;
        if (a.BancoCorrespondente == QLatin1String("637") && a.DigitoConta.size() == 1)
            r = Z(a.NumeroConta, 6) + QLatin1Char('-') + a.DigitoConta;
        else
            r = Z(a.NumeroConta, 5) + QLatin1Char('-') + Z(a.DigitoConta, 2);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + r;
        x.nossoNumero = Z(t.NossoNumero, 10) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
        x.usoBanco = aparado(a.UsoBanco);
    }
};

} // namespace

int DataJuliano(const QDate &DT)
{
    if (!DT.isValid())
        return 0;
    // 5 March 2023 is day 64, so this gives 64 * 10 + 3 = 643; leading zeros of the day are not
    // kept.
    return DT.dayOfYear() * 10 + DT.year() % 10;
}

std::unique_ptr<TslClasseBanco> criarBanco399() { return std::make_unique<TslBanco399>(); }

} // namespace kolva::banking::banks

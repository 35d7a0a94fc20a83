/*
 * Builds the slip texts of bank 021 and the two digits that close its ASBACE key. The free field
 * is the key plus that pair, which is separate from the two digits printed after the slip number.
 */
#include "banking/banks/Banco021.h"
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"
#include "banking/Formatacao.h"

namespace kolva::banking::banks {
namespace {

class TslBanco021 final : public BancoTabelado {
public:
    TslBanco021() : BancoTabelado(QStringLiteral("021")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        const QString n = Z(t.NossoNumero, 8);
        // The second digit also covers d1, so d1 must come first.
        const QString d1 = regraM11(n);
        return d1 + regraM11B10(n + d1);
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &a = conta(t);
        // Joined before the cut: an account number of 11 characters leaves no room for its digit.
        const QString contaDigito = (a.NumeroConta + a.DigitoConta).left(11);
        const QString chave = Z(t.NossoNumero, 8) + Z(contaDigito, 11) + QStringLiteral("4") + QStringLiteral("021");
        return chave + CalcularDigitosAsbace(chave);
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {8}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &c = cedente(t);
        x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/') + Z(c.CodigoCedente, 11)
                                 + QLatin1Char('-') + c.DigitoCodigoCedente;
        x.nossoNumero = Z(t.NossoNumero, 8) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }
};

} // namespace

int CalcularPrimeiroDigitoAsbace(const QString &chave) { return Modulo10(chave).toInt(); }

int CalcularSegundoDigitoAsbace(const QString &chave, int &primeiroDigito)
{
    // The first digit weighs 2, so its ten values give ten different remainders:
    // at most one step on is ever needed; the bound only guards the loop.
    for (int passo = 0; passo < 10; ++passo) {
        const int r = Modulo11(chave + QString::number(primeiroDigito), 7, true).toInt();
        // Remainders 2 to 10 give digits 9 to 1, and 0 gives 0; 1 would give 10, which is not one
        // digit. Moving a first digit of 4 to 5 adds 2 to the sum, so the remainder becomes 3 and
        // the digit 8.
        if (r != 1)
            return r == 0 ? 0 : 11 - r;
        primeiroDigito = (primeiroDigito + 1) % 10;
    }
    return 0;
}

QString CalcularDigitosAsbace(const QString &chave)
{
    int d1 = CalcularPrimeiroDigitoAsbace(chave);
    // May change d1, so d1 is turned into text only after this call.
    const int d2 = CalcularSegundoDigitoAsbace(chave, d1);
    return QString::number(d1) + QString::number(d2);
}

std::unique_ptr<TslClasseBanco> criarBanco021() { return std::make_unique<TslBanco021>(); }

} // namespace kolva::banking::banks

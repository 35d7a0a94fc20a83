/*
 * Builds bank 756's free field and slip texts, with a check digit weighted in this class instead
 * of by a shared rule. The client code takes two forms: nine positions plus its digit for the
 * check digit, and the six of cliente for the bar code and the slip.
 */
#include "banking/banks/Bancos.h"
#include "banking/banks/Familias.h"
#include "banking/banks/RegrasComuns.h"
#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"

namespace kolva::banking::banks {
namespace {

class TslBanco756 final : public BancoTabelado {
public:
    TslBanco756() : BancoTabelado(QStringLiteral("756")) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        const auto &c = cedente(t);
        return Modulo11Pesos3197(Z(conta(t).CodigoAgencia, 4), Z(c.CodigoCedente, 9) + Z(c.DigitoCodigoCedente, 1),
                                 Z(t.NossoNumero, 7));
    }

    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &c = cedente(t);
        // 1 + 4 + 2 + 6 + 1 + 7 + 1 + 3 = 25 positions. The wallet goes in twice, at one and at
        // two positions, and the instalment closes the field.
        return Z(t.Carteira, 1) + Z(conta(t).CodigoAgencia, 4) + Z(t.Carteira, 2) + cliente(t)
               + Z(c.DigitoCodigoCedente, 1) + Z(t.NossoNumero, 7) + Z(CalcularDigitoNossoNumero(t), 1)
               + FormatarCampo(t.Parcela, 3, true, QLatin1Char('0'));
    }

    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {7}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        const auto &a = conta(t);
        x.agenciaCodigoCedente = Z(a.CodigoAgencia, 4) + QLatin1Char('/') + cliente(t) + cedente(t).DigitoCodigoCedente;
        x.nossoNumero = Z(t.NossoNumero, 7);
        if (a.ImprimirDigitoBoleto == 1)
            x.nossoNumero += QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    }

private:
    // The client code without its leading zeros, then six digits.
    static QString cliente(const TslTitulo &t) { return Z(RemoverZerosEsquerda(cedente(t).CodigoCedente), 6); }

    // Agency:4 + client code:10 + slip number:7, weighted from the left by 3, 1, 9, 7, ...
    static QString Modulo11Pesos3197(const QString &agencia, const QString &cliente, const QString &nossoNumero)
    {
        static const int pesos[] = {3, 1, 9, 7};
        const QString d = Z(agencia, 4) + Z(cliente, 10) + Z(nossoNumero, 7);
        int soma = 0;
        for (qsizetype i = 0; i < d.size(); ++i)
            {
            // A letter or blank would otherwise be weighted by its character code and yield a
            // plausible but false digit.
            if (d[i] < QLatin1Char('0') || d[i] > QLatin1Char('9'))
                throw ErroConversao(QString(d[i]));
            soma += (d[i].unicode() - '0') * pesos[i % 4];
        }
        const int r = soma % 11;
        // Agency 0001, client 0000000012 and number 0000003 sum to 7 + 3 + 2 + 9 = 21, remainder
        // 10, digit 1. Remainders 0 and 1 would give 11 and 10, which do not fit one position, so
        // they become 0.
        return QString::number(r <= 1 ? 0 : 11 - r);
    }
};

} // namespace

std::unique_ptr<TslClasseBanco> criarBanco756() { return std::make_unique<TslBanco756>(); }

} // namespace kolva::banking::banks

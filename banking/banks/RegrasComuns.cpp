/*
 * Wraps the general formatting and modulo routines in short names with each bank rule's parameters
 * fixed, so that the bank classes state only which rule they use. Apart from anoCorrente2, which
 * reads the clock, results depend only on the arguments.
 */
#include "banking/banks/RegrasComuns.h"

#include "banking/Formatacao.h"
#include "platform/rtl/Clock.h"

namespace kolva::banking::banks {

QString Z(const QString &valor, int n) { return FormatarCampo(valor, n, false, QLatin1Char('0')); }
QString EsquerdaBrancos(const QString &valor, int n) { return FormatarCampo(valor, n, true, QLatin1Char(' ')); }
QString DireitaBrancos(const QString &valor, int n) { return FormatarCampo(valor, n, false, QLatin1Char(' ')); }
QString PrimeirosZ(const QString &valor, int n) { return Z(valor.left(n), n); }

int larguraCedente(const QString &codigoCedente) { return std::max<int>(7, int(codigoCedente.size())); }

QString aparado(const QString &valor)
{
    // Everything up to code 32 counts as blank, tabs included; an all-blank value leaves ini equal
    // to fim and gives an empty text.
    qsizetype ini = 0, fim = valor.size();
    while (ini < fim && valor[ini].unicode() <= ' ') ++ini;
    while (fim > ini && valor[fim - 1].unicode() <= ' ') --fim;
    return valor.mid(ini, fim - ini);
}

QString regraM11(const QString &d) { return Modulo11(d, 9, false); }
QString regraM11B7(const QString &d) { return Modulo11(d, 7, false); }
QString regraM11B10(const QString &d) { return Modulo11(d, 10, false); }
QString regraM10(const QString &d) { return Modulo10(d); }

QString regraP(const QString &d)
{
    // Remainders 2 to 10 give 9 to 1, for example 3 gives 8. Remainder 1 would give the two-digit
    // 10, hence the letter.
    const int r = Modulo11(d, 7, true).toInt();
    if (r == 1) return QStringLiteral("P");
    if (r == 0) return QStringLiteral("0");
    return QString::number(11 - r);
}

QString regraALT(const QString &d) { return Modulo11Alternativo(d, 9, false); }

QString regraW1973(const QString &d)
{
    const int s = Modulo10Pesos1973(d).toInt();
    // A sum digit of 7 gives 3; 0 is kept apart because 10 - 0 would not be a single digit.
    return QString::number(s == 0 ? 0 : 10 - s);
}

void usoU7(const QString &usoBanco, QString &AUsoBanco)
{
    if (!aparado(usoBanco).isEmpty())
        AUsoBanco = Z(usoBanco, 7);
}

QString anoCorrente2()
{
    // Padding keeps two places, so 2007 gives "07".
    return QString::number(kolva::rtl::Clock::today().year() % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace kolva::banking::banks

/*
 * Builds the check digits, barcode free fields and slip texts that several banks have in common.
 * Each function joins fixed-width pieces of the slip, its issuer and the issuer's account, and the
 * digit functions pass the joined text to a rule from RegrasComuns. The widths are part of the
 * layout: changing one shifts every later piece.
 */
#include "banking/banks/Familias.h"

#include "banking/banks/RegrasComuns.h"

namespace kolva::banking::banks {

QString digitoCarteiraNosso11(const TslTitulo &t)
{
    return regraP(Z(t.Carteira, 2) + Z(t.NossoNumero, 11));
}

// The pieces add up to 4 + 2 + 11 + 7 + 1 = 25 characters, the fixed length of a barcode free
// field.
QString campoLivreAgenciaCarteiraNossoConta(const TslTitulo &t)
{
    const auto &a = conta(t);
    return Z(a.CodigoAgencia, 4) + Z(t.Carteira, 2) + Z(t.NossoNumero, 11) + Z(a.NumeroConta, 7) + QStringLiteral("0");
}

QString digitoAgenciaCarteiraNosso10(const TslTitulo &t)
{
    return regraM10(Z(conta(t).CodigoAgencia, 4) + Z(t.Carteira, 3) + Z(t.NossoNumero, 10));
}

// Again 25 characters: 4 + 3 + 7 + 10, plus the check digit, which is computed without the
// agreement number.
QString campoLivreAgenciaCarteiraConvenio(const TslTitulo &t)
{
    return Z(conta(t).CodigoAgencia, 4) + Z(t.Carteira, 3) + Z(cedente(t).CodigoConvenio, 7) + Z(t.NossoNumero, 10)
           + digitoAgenciaCarteiraNosso10(t);
}

QString digitoNosso15AgenciaConta(const TslTitulo &t)
{
    const auto &a = conta(t);
    return regraM10(Z(t.NossoNumero, 15) + Z(a.CodigoAgencia, 4) + Z(a.NumeroConta, 7));
}

// Each branch hands regraP 13 digits: 2 + 2 + 9 for 320, 2 + 2 + 8 + 1 for 422 and 2 + 11
// otherwise.
QString digitoBradesco(const TslTitulo &t)
{
    const auto &a = conta(t);
    QString d;
    if (a.BancoCorrespondente == QLatin1String("320")) {
        d = Z(t.Carteira, 2) + Z(a.CodigoAgenciaCorrespondente, 2) + Z(t.NossoNumero, 9);
    } else if (a.BancoCorrespondente == QLatin1String("422")) {
        const QString n8 = Z(t.NossoNumero, 8);
        // The year, the eight digits and their own ALT digit together fill the 11 places of an
        // ordinary slip number; campoLivreBradesco must build the same sequence for digit and
        // barcode to agree.
        d = Z(t.Carteira, 2) + anoCorrente2() + n8 + regraALT(n8);
    } else {
        d = Z(t.Carteira, 2) + Z(t.NossoNumero, 11);
    }
    return regraP(d);
}

QString campoLivreBradesco(const TslTitulo &t)
{
    const auto &a = conta(t);
    const QString &corr = a.BancoCorrespondente;
    // These correspondents take the issuer code in the seven places where the general layout has
    // the account number.
    if (corr == QLatin1String("229") || corr == QLatin1String("707"))
        return Z(a.CodigoAgencia, 4) + Z(t.Carteira, 2) + Z(t.NossoNumero, 11) + Z(cedente(t).CodigoCedente, 7)
               + QStringLiteral("0");
    if (corr == QLatin1String("422")) {
        const QString n8 = Z(t.NossoNumero, 8);
        return Z(a.CodigoAgencia, 4) + Z(t.Carteira, 2) + anoCorrente2() + n8 + regraALT(n8) + Z(a.NumeroConta, 7)
               + QStringLiteral("0");
    }
    // Correspondent 320 also ends here, as it differs only in the check digit.
    return campoLivreAgenciaCarteiraNossoConta(t);
}

// Must follow the slip-number width used in campoLivreBradesco: 8 for correspondent 422, 11
// otherwise.
NossoNumeroNoCampoLivre posicaoBradesco(const TslTitulo &t)
{
    return {conta(t).BancoCorrespondente == QLatin1String("422") ? 8 : 11};
}

// The issuer code is padded to at least 7 but never cut: "123" becomes "0000123", and a
// nine-character code stays whole.
QString agenciaDigitoCedenteW(const TslTitulo &t)
{
    const auto &c = cedente(t);
    const auto &a = conta(t);
    return Z(a.CodigoAgencia, 4) + QLatin1Char('-') + a.DigitoAgencia + QLatin1Char('/')
           + Z(c.CodigoCedente, larguraCedente(c.CodigoCedente)) + QLatin1Char('-') + c.DigitoCodigoCedente;
}

// The caller passes dv in, so a subclass that overrides the digit rule can share these texts.
void agenciaCarteiraNosso11(const TslTitulo &t, const QString &dv, TextosBoleto &x)
{
    x.agenciaCodigoCedente = agenciaDigitoCedenteW(t);
    x.nossoNumero = Z(t.Carteira, 2) + QLatin1Char('/') + Z(t.NossoNumero, 11) + QLatin1Char('-') + dv;
}

void agencia5Cedente8(const TslTitulo &t, const QString &dv, TextosBoleto &x)
{
    const auto &c = cedente(t);
    const auto &a = conta(t);
    x.agenciaCodigoCedente = Z(a.CodigoAgencia, 5) + QLatin1Char('/') + Z(c.CodigoCedente, 8) + c.DigitoCodigoCedente;
    x.nossoNumero = Z(a.CodigoAgencia, 4) + Z(a.DigitoAgencia, 1) + QLatin1Char('/') + Z(t.Carteira, 3)
                    + QLatin1Char('/') + Z(t.NossoNumero, 10) + QLatin1Char('-') + dv;
}

void cedenteWNosso11(const TslTitulo &t, const QString &dv, TextosBoleto &x)
{
    const auto &c = cedente(t);
    x.agenciaCodigoCedente = Z(conta(t).CodigoAgencia, 4) + QLatin1Char('/')
                             + Z(c.CodigoCedente, larguraCedente(c.CodigoCedente)) + QLatin1Char('-')
                             + c.DigitoCodigoCedente;
    // Keeps the leading characters: of a 13-character number the last two are dropped, where Z
    // would drop the first two.
    x.nossoNumero = PrimeirosZ(t.NossoNumero, 11) + QLatin1Char('-') + dv;
}

} // namespace kolva::banking::banks

#pragma once
// Pieces shared by the bank classes: fixed-width fields, the check-digit rules
// the banks name, and the bank-use text forms of the printed slip.
#include "banking/BankRegistry.h"
#include "banking/Titulo.h"

#include <QString>

namespace kolva::banking::banks {

// Value right-aligned in n characters, zero-filled (cut at the left when longer).
QString Z(const QString &valor, int n);
// Value left-aligned in n characters, blank-filled.
QString EsquerdaBrancos(const QString &valor, int n);
// Value right-aligned in n characters, blank-filled.
QString DireitaBrancos(const QString &valor, int n);
// The first n characters of the value, then made n digits.
QString PrimeirosZ(const QString &valor, int n);
// Width of the issuer code on the slip: at least 7, more when the code is longer.
int larguraCedente(const QString &codigoCedente);
// Leading and trailing blanks and control characters removed.
QString aparado(const QString &valor);

// Check-digit rules over a text of digits.
QString regraM11(const QString &digitos);    // modulo 11, base 9, 0 for remainders 0 and 1
QString regraM11B7(const QString &digitos);  // the same with base 7
QString regraM11B10(const QString &digitos); // the same with base 10
QString regraP(const QString &digitos);      // base 7: remainder 1 gives "P", 0 gives "0"
QString regraALT(const QString &digitos);    // base 9: remainder 0 gives 1, remainder 1 gives 0
QString regraW1973(const QString &digitos);  // weights 0,1,9,7,3,...: complement of the sum mod 10
QString regraM10(const QString &digitos);

// Bank-use text forms.
// U7: the value in 7 digits when it holds something besides blanks; otherwise unchanged default.
void usoU7(const QString &usoBanco, QString &AUsoBanco);

// Last two digits of the current year (workstation clock).
QString anoCorrente2();

} // namespace kolva::banking::banks

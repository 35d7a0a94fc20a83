#pragma once
// The two check digits of BANESTES' ASBACE key (23 digits).
#include <QString>

namespace kolva::banking::banks {

// Modulo 10 of the key.
int CalcularPrimeiroDigitoAsbace(const QString &chave);
// Modulo 11 (base 7) of the key followed by the first digit; a remainder of 1
// moves the first digit on by one (9 becomes 0) and the digit is computed again.
int CalcularSegundoDigitoAsbace(const QString &chave, int &primeiroDigito);
// Both digits, the first as possibly moved on: always two characters.
QString CalcularDigitosAsbace(const QString &chave);

} // namespace kolva::banking::banks

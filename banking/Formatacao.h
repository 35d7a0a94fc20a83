#pragma once
#include "banking/DataHora.h"

#include <QString>
#include <QStringView>

namespace kolva::banking {

// Fixed-width field: upper case, trimmed, accents folded, cut or filled to
// exactly `largura` characters. Right-aligned fields keep the last characters
// of a longer text. A fill that is not a digit or an ASCII letter becomes a
// blank. Never fails.
QString FormatarCampo(const QString &texto, int largura, bool alinhadoEsquerda, QChar preenchimento);
// The same written into exactly `largura` characters at `destino` (no
// allocation: fixed-width records are built in place).
void FormatarCampoEm(QChar *destino, QStringView texto, int largura, bool alinhadoEsquerda, QChar preenchimento);

// Lays `valor` into an edit mask "pattern;keep-literals;blank" ("!" fills from
// the right, "0"/"#" take one character, "\" escapes a literal). Never fails.
QString FormatarComMascara(const QString &mascara, const QString &valor);

// Due-date factor of the barcode in decimal, without leading zeros: days since
// 07/10/1997 before 22/02/2025; from 22/02/2025 on it runs 1000..9999 and
// starts again at 1000 after every 9999. An unset date (0) gives "0".
QString CalcularFatorVencimento(const DataHora &data);

// Check digits. Every character must be an ASCII digit; anything else raises
// ErroConversao.
QString Modulo10(const QString &digitos);
QString Modulo11(const QString &digitos, int base, bool resto);
QString Modulo11Base9(const QString &digitos);
QString Modulo11Alternativo(const QString &digitos, int base, bool resto);
// Weights 0,1,9,7,3,1,9,7,3... from the left; at most 21 digits.
QString Modulo10Pesos1973(const QString &digitos);

// The text from its first "-" or digit 1..9 on; empty when there is none.
QString RemoverZerosEsquerda(const QString &texto);

} // namespace kolva::banking

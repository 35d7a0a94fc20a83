#pragma once
// Rules that several banks share, each written once.
#include "banking/banks/BancoTabelado.h"

namespace kolva::banking::banks {

inline const TslCedente &cedente(const TslTitulo &t) { return t.Cedente; }
inline const TslContaBancaria &conta(const TslTitulo &t) { return t.Cedente.ContaBancaria; }

// Banks 133, 274, 329, 457: rule P over portfolio:2 + slip number:11.
QString digitoCarteiraNosso11(const TslTitulo &t);
// Banks 133, 274, 329, 457 (and 208/237 without a special correspondent):
// agency:4 + portfolio:2 + slip number:11 + account:7 + "0".
QString campoLivreAgenciaCarteiraNossoConta(const TslTitulo &t);

// Banks 212, 224, 246, 594, 604, 637, 643, 707: M10 over agency:4 + portfolio:3 + slip number:10.
QString digitoAgenciaCarteiraNosso10(const TslTitulo &t);
// Same banks: agency:4 + portfolio:3 + agreement:7 + slip number:10 + that digit.
QString campoLivreAgenciaCarteiraConvenio(const TslTitulo &t);

// Banks 275 and 356: M10 over slip number:15 + agency:4 + account:7.
QString digitoNosso15AgenciaConta(const TslTitulo &t);

// Banks 208 and 237: check digit and free field by correspondent bank.
QString digitoBradesco(const TslTitulo &t);
QString campoLivreBradesco(const TslTitulo &t);

// Agency text agency:4 + "-" + agency digit + "/" + issuer code:W + "-" + issuer digit
// (banks 094, 133, 208, 237, 274, 336, 457).
QString agenciaDigitoCedenteW(const TslTitulo &t);

// Banks 133, 208, 274, 457: agency text above; slip number portfolio:2 + "/" + slip number:11 + "-" + DV.
void agenciaCarteiraNosso11(const TslTitulo &t, const QString &dv, TextosBoleto &x);

} // namespace kolva::banking::banks

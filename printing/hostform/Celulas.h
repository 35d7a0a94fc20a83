#pragma once
// Cells every guide and certificate print shares, the host form's own print
// blocks among them: the font flags, number cells and the date line.
#include "platform/print/PrintTypes.h"

#include <QDate>
#include <QString>

namespace kolva::printing {

// Font flags the layouts pass.
inline constexpr uint16_t FlagsCorpo = print::FontFlag::Pitch17; // body text
inline constexpr uint16_t FlagsData = print::FontFlag::Pitch10;  // date line

// A number formatted with a FormatFloat pattern (pt-BR separators) and
// right-aligned to a width with blanks in front; never cut.
QString CelulaNumero(double valor, const QString &padrao, int largura);
// The usual pairs: weight ",0.000" in 15, quantity ",0.00" in 9.
QString CelulaPeso(double valor);
QString CelulaQuantidade(double valor);

// The three cells of a date line: day "DD", the month's name and the year
// "YY" (or "YYYY").
struct PartesData {
    QString dia;
    QString mes;
    QString ano;
};
PartesData PartesDaData(const QDate &data, bool anoQuatroDigitos = false);

} // namespace kolva::printing

#pragma once
// What a person types into a data-aware edit or a grid cell, written into
// its field: a number or a date read the way a Brazilian clerk types it
// ("5.000" is five thousand, "5.000,5" five thousand and a half, a date
// "15/03/2026"), a refusal naming the field; any other field takes the text
// as it is. Every edit and grid cell writes through here.
//
//   escreveDigitado(field, QStringLiteral("5.000"), QStringLiteral("Quantidade"));   // 5000
//   escreveDigitado(field, QStringLiteral("5.5"), QStringLiteral("Quantidade"));     // ConvertError
#include <QString>

namespace kolva::db { class Field; }

namespace kolva::ui {

// `nome` is how the person knows the field (a column's caption); empty:
// the field's label. An empty text clears the field.
void escreveDigitado(db::Field &field, const QString &text, const QString &nome = QString());

} // namespace kolva::ui

/*
 * Converts typed text to a value that suits the field's data type, then stores it. Conversion
 * comes before the store, so text that is refused with an exception leaves the field unchanged.
 */
#include "platform/ui/ValorDigitado.h"

#include "platform/db/Field.h"
#include "platform/rtl/Parse.h"

#include <cmath>

namespace kolva::ui {

void escreveDigitado(db::Field &field, const QString &text, const QString &nome)
{
    // Text made only of spaces counts as empty, for text fields too.
    if (text.trimmed().isEmpty()) {
        field.clear();
        return;
    }
    const QString campo = nome.isEmpty() ? field.displayLabel() : nome;
    switch (field.dataType()) {
    case db::FieldType::Int8:
    case db::FieldType::Int16:
    case db::FieldType::Int32:
    case db::FieldType::Int64: {
        // Whole numbers go through the same parser as decimals, so thousands separators work
        // alike: "5.000" gives 5000 and passes, while "5,5" gives 5.5, differs from its floor 5
        // and is refused.
        const double v = rtl::StrToFloatDigitado(text, campo);
        if (v != std::floor(v))
            throw rtl::ConvertError(QStringLiteral("Campo \"%1\": '%2' não é um valor inteiro válido").arg(campo, text.trimmed()));
        field.setValue(qlonglong(v));
        return;
    }
    case db::FieldType::Float:
    case db::FieldType::Currency:
        field.setValue(rtl::StrToFloatDigitado(text, campo));
        return;
    case db::FieldType::Date:
        field.setValue(rtl::StrToDateDigitada(text, campo));
        return;
    case db::FieldType::DateTime:
    case db::FieldType::TimeStamp: {
        QDateTime v;
        // This parser is not given the field's name, so the error that names the field is built
        // here.
        if (!rtl::TryStrToDateTime(text.trimmed(), v))
            throw rtl::ConvertError(QStringLiteral("Campo \"%1\": '%2' não é uma data válida").arg(campo, text.trimmed()));
        field.setValue(v);
        return;
    }
    default:
        // Passed on untrimmed, so leading and trailing spaces typed by the person reach the field.
        field.setAsString(text);
    }
}

} // namespace kolva::ui

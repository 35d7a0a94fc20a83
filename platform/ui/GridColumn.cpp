/*
 * Turns field values into cell text and typed input back into field values, following the settings
 * of a GridColumn. columnsOf derives default columns from a data set, cellDisplayText serves the
 * display side and writeCell the input side. writeCell finishes conversion, mask and validation
 * before it touches the record, so input rejected there leaves the record's state and field as
 * they were.
 */
#include "platform/ui/GridColumn.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/EditMask.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/ValorDigitado.h"

#include <stdexcept>

namespace kolva::ui {

bool isNumberValue(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        // The id of a registered type is not a compile-time constant, so it cannot be a case
        // label. Text that looks like a number, such as "12", is not a number here.
        return v.userType() == qMetaTypeId<rtl::Currency>();
    }
}

// Captions stay empty, which stands for the field's label. Types other than numbers and dates keep
// the struct's defaults: left-aligned, with the Text editor.
std::vector<GridColumn> columnsOf(const db::DataSet &dataSet)
{
    std::vector<GridColumn> columns;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const db::Field &f = dataSet.field(i);
        GridColumn c;
        c.fieldName = f.fieldName();
        const db::FieldType t = f.dataType();
        if (db::isIntegerType(t) || t == db::FieldType::Float || t == db::FieldType::Currency) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.editor = GridColumn::Editor::Number;
        } else if (t == db::FieldType::Date || t == db::FieldType::DateTime) {
            c.editor = GridColumn::Editor::Date;
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

// The first rule that applies decides: null gives empty text, then come the lookup table, the list
// source, the number format, the field's text and the plain value. A key missing from the lookup
// table shows as empty, not as the raw key.
QString cellDisplayText(const GridColumn &col, const QVariant &value, const db::Field *field,
                        const std::function<QString()> &fieldText)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (!col.lookup.isEmpty())
        return col.lookup.value(value.toString(), QString());
    if (col.editor == GridColumn::Editor::Lookup && col.listSource && col.listSource->active()) {
        db::Field *key = col.listSource->findField(col.listKeyField);
        db::Field *text = col.listSource->findField(col.listField);
        if (key && text) {
            // Keys are compared as text, so an integer 7 matches a key stored as "7". The first
            // matching row wins, and the rows are scanned anew on each call. A closed list source
            // skips this and falls through to the format.
            const QString wanted = value.toString();
            for (int r = 0; r < col.listSource->recordCount(); ++r)
                if (col.listSource->valueAt(r, key->index()).toString() == wanted)
                    return col.listSource->valueAt(r, text->index()).toString();
        }
        return QString();
    }
    QString format = col.displayFormat;
    if (format.isEmpty() && field)
        format = field->displayFormat();
    // Currency has its own overload, so it is not passed through a double on the way.
    if (!format.isEmpty() && isNumberValue(value))
        return value.userType() == qMetaTypeId<rtl::Currency>()
                   ? rtl::FormatFloat(format, value.value<rtl::Currency>())
                   : rtl::FormatFloat(format, value.toDouble());
    if (fieldText)
        return fieldText();
    return value.toString();
}

void writeCell(db::DataSet &ds, const GridColumn &col, const QVariant &value, int role)
{
    db::Field &field = ds.fieldByName(col.fieldName);
    QVariant typed = value;
    if (col.checkBox && role == Qt::CheckStateRole) {
        // Only Qt::Checked gives valueChecked; a partially checked state gives valueUnchecked. The
        // result is a string, so it is written by the same path as typed text.
        typed = value.toInt() == Qt::Checked ? col.valueChecked : col.valueUnchecked;
    } else if (role != Qt::EditRole) {
        return;
    } else if (typed.typeId() == QMetaType::QString) {
        QString text = typed.toString();
        // Upper case comes before the mask, so that the mask checks and stores the final letters.
        if (col.upperCase)
            text = text.toUpper();
        const QString mask = col.editMask.isEmpty() ? field.editMask() : col.editMask;
        if (!mask.isEmpty()) {
            const rtl::EditMask editMask(mask);
            // Blank text skips the validity check, so a masked cell can be emptied, but it still
            // goes through storedValue.
            if (!text.trimmed().isEmpty() && !editMask.isValid(text))
                throw std::runtime_error("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações.");
            text = editMask.storedValue(text);
        }
        typed = text;
    }
    if (col.validate)
        col.validate(typed);
    // A record already in edit or insert is left in that state; edit() is called just for a
    // browsing one.
    if (ds.state() == db::DataSetState::Browse)
        ds.edit();
    if (typed.typeId() == QMetaType::QString)
        escreveDigitado(field, typed.toString(), col.caption);
    else
        field.setValue(typed);
    if (col.postAtOnce)
        ds.post();
}

} // namespace kolva::ui

#pragma once
#include "platform/db/Types.h"
#include "platform/rtl/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace kolva::db {

class DataSet;

enum class FieldKind {
    Data,       // a column of the dataset's data; written by updates
    Calculated, // set in the calc-fields event; never written
    ClientOnly, // kept with the row on the client; never written
};

// Which generated statements a field takes part in (the second line's
// update flavour).
struct ProviderFlags {
    bool inUpdate = true; // written by INSERT and UPDATE
    bool inWhere = true;  // compared in WHERE when there is no key
    bool inKey = false;   // part of the key: compared in WHERE with its old value
};

// One field of a dataset: reads and writes the current record.
class Field {
public:
    Field(DataSet &dataSet, int index, const QString &name, FieldType type, int size, FieldKind kind);

    DataSet &dataSet() const { return *m_dataSet; }
    int index() const { return m_index; }
    QString fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    FieldKind kind() const { return m_kind; }
    bool isBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString &mask) { m_editMask = mask; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    ProviderFlags &providerFlags() { return m_flags; }
    const ProviderFlags &providerFlags() const { return m_flags; }

    // ---- the current record's value
    bool isNull() const;
    QVariant value() const;
    // Converts to the field's type; an invalid variant clears the field.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

    // Text as the module shows it: dates "dd/MM/yyyy", numbers with a
    // decimal comma; empty for null.
    QString asString() const;
    // Accepts that text, ISO dates and numbers with a dot; empty text is null.
    void setAsString(const QString &text);
    double asFloat() const;
    void setAsFloat(double v) { setValue(v); }
    qint64 asInteger() const;
    void setAsInteger(qint64 v) { setValue(qlonglong(v)); }
    rtl::Currency asCurrency() const;
    void setAsCurrency(rtl::Currency v) { setValue(QVariant::fromValue(v)); }
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    QDate asDate() const;
    void setAsDate(const QDate &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    bool asBoolean() const;
    void setAsBoolean(bool v) { setValue(v); }
    QByteArray asBlob() const;
    void setAsBlob(const QByteArray &v) { setValue(v); }
    // A blob or memo read from a file, or written to one (replaced whole).
    // Both throw DbError with the file's name when it cannot be read or
    // written; an empty file clears the field, a null field writes an empty file.
    void loadFromFile(const QString &path);
    void saveToFile(const QString &path) const;

    // The value as read from the database (null for a new record).
    QVariant oldValue() const;
    // The value the record holds now.
    QVariant newValue() const { return value(); }
    // Set when a blob or memo field was written during the current edit.
    bool modified() const;

    // Runs before a new value is taken (it is already in the field; raising
    // puts the former value back), and after it was taken.
    std::function<void(Field &)> onValidate;
    std::function<void(Field &)> onChange;

    // Storage form of a value for a field type (null stays invalid).
    static QVariant coerce(FieldType type, const QVariant &value);

private:
    friend class DataSet;
    DataSet *m_dataSet;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    FieldKind m_kind;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editMask;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_declared = false; // defined by code, kept across opens
    ProviderFlags m_flags;
    // The last short text read from the store; its buffer is decoded into
    // again once the caller has let go of it (a walk over many records then
    // allocates no string per read).
    mutable QString m_lastText;
};

} // namespace kolva::db

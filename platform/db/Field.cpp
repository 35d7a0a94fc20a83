/*
 * Converts between the values a dataset holds and the types callers ask for. A field stores no
 * value of its own: reads go to the dataset by the field's index, first as a raw stored cell and,
 * where that doesn't fit, as a variant; writes go through setValue to the dataset. Text follows
 * Brazilian habits, with a decimal comma and day before month, and the parsers at the top and the
 * formatters after them serve both coerce and the typed readers. Text that can't be parsed ends in
 * a DbError.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/StoredText.h"
#include "platform/rtl/OutputFile.h"

#include <QFile>

#include <cmath>

namespace kolva::db {
namespace {

// Texts up to this many bytes reuse the field's last text buffer; longer
// ones (memos) are not kept after the read.
constexpr qsizetype ReusedTextBytes = 1024;

bool isCurrency(const QVariant &v) { return v.metaType() == QMetaType::fromType<rtl::Currency>(); }

// A comma decides how points are read. With one, points are thousands separators: "1.234,56"
// becomes "1234.56". Without one, the point is the decimal sign, so "1234.56" gives the same
// number. Blank text throws, so callers that accept blanks must test for them first.
double parseNumber(const QString &text)
{
    QString t = text.trimmed();
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    return d;
}

qint64 parseInteger(const QString &text)
{
    bool ok = false;
    // Tried before the double, which can't hold every integer above 2^53 exactly. Only text such
    // as "12,00" takes the detour below and gives 12, while "2,5" throws.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok)
        return v;
    const double d = parseNumber(text);
    if (d != std::floor(d))
        throw DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return qint64(d);
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    static const char *formats[] = {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy",
                                    "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss",
                                    "yyyy-MM-dd hh:mm", "yyyy-MM-dd", "d/M/yyyy"};
    // The first format that fits wins, so day-first forms go before year-first ones. The last one
    // takes days and months without a leading zero, as in "5/3/2024".
    for (const char *f : formats) {
        const QString format = QString::fromLatin1(f);
        if (!format.contains(QStringLiteral("hh"))) {
            const QDate d = QDate::fromString(t, format);
            // A date alone becomes the first moment of that day in local time, which startOfDay
            // also finds on days when the clock change skips midnight.
            if (d.isValid())
                return d.startOfDay();
        } else {
            const QDateTime dt = QDateTime::fromString(t, format);
            if (dt.isValid())
                return dt;
        }
    }
    throw DbError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

// A number as the general format writes it with 15 digits, with a decimal
// comma. Whole numbers of up to 15 digits are written as integers by that
// format: written directly (the general one costs some thousands of
// instructions a number, and a grid page shows dozens).
QString floatText(double d)
{
    // The bound keeps the cast to qint64 in range and sends infinities to the general format; NaN
    // fails the first test. Negative zero is left out because the cast would lose its sign. So
    // 1500.0 gives "1500", and 1234.5 goes on to become "1234,5".
    if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d)))
        return QString::number(qint64(d));
    QString s = QString::number(d, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

// A date as dd/MM/yyyy; years of four digits written directly.
QString dateText(QDate date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Only years 1 to 9999 fit the four digit places below.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // For 2024 the year digits are 2024/1000 = 2, 20 % 10 = 0, 202 % 10 = 2 and 2024 % 10 = 4.
    const char16_t text[10] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/',
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'/',
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    // The array has no terminator, so the length is passed; QString copies the characters before
    // the array goes away.
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

} // namespace

Field::Field(DataSet &dataSet, int index, const QString &name, FieldType type, int size, FieldKind kind)
    : m_dataSet(&dataSet), m_index(index), m_name(name), m_type(type), m_size(size), m_kind(kind)
{
}

// Brings a variant to the form that the field type uses. Null and invalid input both come out as
// an invalid variant. Blank text also means null for numbers and dates, but stays text for String
// and Memo, and turns into false for Boolean.
QVariant Field::coerce(FieldType type, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.typeId();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        if (id == QMetaType::QString)
            return v;
        // Doubles, dates and currency need their own formatting: QVariant's toString would write
        // 2.5 with a point and dates in ISO order.
        if (id == QMetaType::Double)
            return floatText(v.toDouble());
        if (id == QMetaType::QDate)
            return dateText(v.toDate());
        if (isCurrency(v))
            return floatText(v.value<rtl::Currency>().toDouble());
        return v.toString();
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        if (id == QMetaType::QString)
            return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(qlonglong(parseInteger(v.toString())));
        // Numbers are rounded, halves away from zero: 2.5 gives 3 and -2.5 gives -3. Text is
        // stricter, as "2,5" throws in parseInteger.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return qlonglong(std::llround(v.toDouble()));
        if (isCurrency(v))
            return qlonglong(std::llround(v.value<rtl::Currency>().toDouble()));
        return qlonglong(v.toLongLong());
    case FieldType::Float:
        if (id == QMetaType::QString)
            return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(parseNumber(v.toString()));
        if (isCurrency(v))
            return v.value<rtl::Currency>().toDouble();
        return v.toDouble();
    case FieldType::Currency:
        if (isCurrency(v))
            return v;
        if (id == QMetaType::QString)
            return v.toString().trimmed().isEmpty()
                       ? QVariant()
                       : QVariant::fromValue(rtl::Currency::fromDouble(parseNumber(v.toString())));
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant::fromValue(rtl::Currency::fromDouble(v.toDouble()));
        // What is left is read as a whole number, without passing through a double.
        return QVariant::fromValue(rtl::Currency::fromInt(v.toLongLong()));
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return v;
        // The time of day is dropped here.
        if (id == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (id == QMetaType::QString)
            return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(parseDateTime(v.toString()).date());
        // Other types, plain numbers included, are refused and not taken as a count of days.
        throw DbError(QStringLiteral("Valor inválido para campo data: ") + v.toString());
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        if (id == QMetaType::QDateTime)
            return v;
        if (id == QMetaType::QDate)
            return v.toDate().startOfDay();
        if (id == QMetaType::QString)
            return v.toString().trimmed().isEmpty() ? QVariant() : QVariant(parseDateTime(v.toString()));
        throw DbError(QStringLiteral("Valor inválido para campo data/hora: ") + v.toString());
    case FieldType::Boolean:
        if (id == QMetaType::QString) {
            const QString t = v.toString().trimmed().toUpper();
            // Any other text, blank included, is false and raises no error.
            return t == QStringLiteral("TRUE") || t == QStringLiteral("T") || t == QStringLiteral("S")
                   || t == QStringLiteral("SIM") || t == QStringLiteral("1");
        }
        return v.toBool();
    case FieldType::Blob:
        // Text goes in as UTF-8, the encoding asString uses to read a Blob back.
        if (id == QMetaType::QString)
            return v.toString().toUtf8();
        return v.toByteArray();
    case FieldType::Unknown:
        return v;
    }
    return v;
}

// The typed readers below answer straight from a stored cell where the
// result is plain (same value as through the variant); the rest go through
// the variant.

bool Field::isNull() const
{
    // A Boxed cell doesn't tell by its kind whether it is null, so its variant has to be asked.
    if (const StoredCell *c = m_dataSet->storedCell(m_index); c && c->kind != StoredCell::Boxed)
        return c->kind == StoredCell::Null;
    const QVariant &v = m_dataSet->readValue(m_index);
    return !v.isValid() || v.isNull();
}

QVariant Field::value() const { return m_dataSet->readValue(m_index); }

void Field::setValue(const QVariant &value) { m_dataSet->writeValue(*this, value); }

QString Field::asString() const
{
    // Each shortcut needs the cell's kind and the field's type to agree. An Integer cell in a
    // Float field, for example, falls through to the variant, where the field's type picks the
    // format.
    if (const StoredCell *c = m_dataSet->storedCell(m_index)) {
        if (c->kind == StoredCell::Null)
            return QString();
        if (c->kind == StoredCell::Text && isTextType(m_type)) {
            if (c->size > ReusedTextBytes)
                return storedText(c->data, c->size);
            // Writes the member buffer even though the method is const; the next short text read
            // from this field replaces its content.
            decodeStoredText(c->data, c->size, m_lastText);
            return m_lastText;
        }
        if (c->kind == StoredCell::Integer && isIntegerType(m_type))
            return QString::number(c->integer);
        if (c->kind == StoredCell::Real && m_type == FieldType::Float)
            return floatText(c->real);
        // Date cells carry a Julian day number.
        if (c->kind == StoredCell::Date && m_type == FieldType::Date)
            return dateText(QDate::fromJulianDay(c->integer));
    }
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return QString();
    switch (m_type) {
    case FieldType::Float:
        return floatText(v.toDouble());
    case FieldType::Currency:
        return floatText(isCurrency(v) ? v.value<rtl::Currency>().toDouble() : v.toDouble());
    case FieldType::Date:
        return dateText(v.toDate());
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        const QDateTime dt = v.toDateTime();
        // Midnight counts as "no time given": 5 March 2024 at 00:00 shows as "05/03/2024", at
        // 14:30 as "05/03/2024 14:30:00".
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        // Reached when a field of another type holds a double, which still gets the decimal comma.
        if (v.typeId() == QMetaType::Double)
            return floatText(v.toDouble());
        return v.toString();
    }
}

void Field::setAsString(const QString &text)
{
    // Only truly empty text clears the field. Blanks go on to setValue as they are.
    if (text.isEmpty()) {
        clear();
        return;
    }
    setValue(text);
}

// Null reads as 0, so a caller that must tell the two apart asks isNull first. Text is parsed and
// throws when it isn't a number.
double Field::asFloat() const
{
    if (const StoredCell *c = m_dataSet->storedCell(m_index)) {
        if (c->kind == StoredCell::Null)
            return 0.0;
        if (c->kind == StoredCell::Real && m_type == FieldType::Float)
            return c->real;
        if (c->kind == StoredCell::Integer && isIntegerType(m_type))
            return double(c->integer);
    }
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (isCurrency(v))
        return v.value<rtl::Currency>().toDouble();
    if (v.typeId() == QMetaType::QString)
        return parseNumber(v.toString());
    return v.toDouble();
}

qint64 Field::asInteger() const
{
    if (const StoredCell *c = m_dataSet->storedCell(m_index)) {
        if (c->kind == StoredCell::Null)
            return 0;
        if (c->kind == StoredCell::Integer && isIntegerType(m_type))
            return c->integer;
        // Rounds as coerce does, so 2.5 reads as 3; text with a fraction throws instead.
        if (c->kind == StoredCell::Real && m_type == FieldType::Float)
            return std::llround(c->real);
    }
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    if (isCurrency(v))
        return std::llround(v.value<rtl::Currency>().toDouble());
    if (v.typeId() == QMetaType::QString)
        return parseInteger(v.toString());
    return v.toLongLong();
}

rtl::Currency Field::asCurrency() const
{
    if (const StoredCell *c = m_dataSet->storedCell(m_index)) {
        if (c->kind == StoredCell::Null)
            return rtl::Currency();
        // Currency cells can be stored as reals; this turns them back into the fixed type.
        if (c->kind == StoredCell::Real && m_type == FieldType::Currency)
            return rtl::Currency::fromDouble(c->real);
        if (c->kind == StoredCell::Integer && isIntegerType(m_type))
            return rtl::Currency::fromInt(c->integer);
    }
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return rtl::Currency();
    if (isCurrency(v))
        return v.value<rtl::Currency>();
    // Integers convert directly, since a double would lose digits of very large ones.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return rtl::Currency::fromInt(v.toLongLong());
    // asFloat reads the value again and does the parsing of text, with its errors.
    return rtl::Currency::fromDouble(asFloat());
}

QDateTime Field::asDateTime() const
{
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString)
        return parseDateTime(v.toString());
    // Numbers and other types have no reading as a date, so they fail here, while null has already
    // returned an invalid date-time.
    throw DbError(QStringLiteral("Campo '%1' não é uma data").arg(m_name));
}

QDate Field::asDate() const
{
    if (const StoredCell *c = m_dataSet->storedCell(m_index)) {
        if (c->kind == StoredCell::Null)
            return QDate();
        // Looks at the cell's kind alone, whatever the field's type, because the day number is the
        // whole answer.
        if (c->kind == StoredCell::Date)
            return QDate::fromJulianDay(c->integer);
    }
    const QVariant &v = m_dataSet->readValue(m_index);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate(); // no detour through a local date-time (time zone lookups)
    // Null ends here too: asDateTime returns an invalid date-time, whose date is invalid as well.
    return asDateTime().date();
}

bool Field::asBoolean() const
{
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return false;
    // Goes through coerce so that stored text such as "S" or "SIM" reads by the same rules.
    return coerce(FieldType::Boolean, v).toBool();
}

void Field::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after a failure, so the error is checked before anything
    // reaches the field and a partly read file is not stored.
    if (file.error() != QFileDevice::NoError)
        throw DbError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    // An empty file sets null. Otherwise text fields get the bytes decoded as UTF-8, and other
    // types go through setValue with the raw bytes.
    if (bytes.isEmpty())
        setValue(QVariant());
    else if (m_type == FieldType::Memo || m_type == FieldType::String)
        setValue(QString::fromUtf8(bytes));
    else
        setValue(bytes);
}

void Field::saveToFile(const QString &path) const
{
    try {
        // The view points into the temporary from asBlob, which lives until this call ends. A null
        // field gives empty content.
        rtl::writeOutputFile(path, QByteArrayView(asBlob()));
    } catch (const rtl::OutputFileError &e) {
        // Turned into a DbError so that callers handle one error family for loading and saving;
        // only the message is carried over.
        throw DbError(e.message());
    }
}

// Text comes back as UTF-8, so what loadFromFile decoded into a text field is encoded the same way
// on saving.
QByteArray Field::asBlob() const
{
    const QVariant &v = m_dataSet->readValue(m_index);
    if (!v.isValid() || v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

// The dataset, not the field, keeps the earlier value and the modified mark, both found by index.
QVariant Field::oldValue() const { return m_dataSet->originalValue(m_index); }

bool Field::modified() const { return m_dataSet->fieldModified(m_index); }

} // namespace kolva::db

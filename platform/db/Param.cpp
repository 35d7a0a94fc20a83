/*
 * Holds named, typed values for SQL parameters and hands them to a backend statement.
 * Params::parse takes the names from the SQL text through parseNames and carries over matching
 * entries; setters then fill in the values, and bindAll walks the statement's own parameters,
 * looks each up by name and lets Param::bindTo pick the bind call from type and value. Lookups go
 * through find, which ignores letter case.
 */
#include "platform/db/Param.h"

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"

namespace kolva::db {

void Param::setValue(const QVariant &value)
{
    // Null drops the value but leaves m_type alone, so an earlier type stays.
    if (!value.isValid() || value.isNull()) {
        m_value = QVariant();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: m_type = FieldType::String; break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        m_type = FieldType::Int64;
        m_value = value.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        m_type = FieldType::Float;
        m_value = value.toDouble();
        return;
    case QMetaType::QDate: m_type = FieldType::Date; break;
    case QMetaType::QDateTime: m_type = FieldType::DateTime; break;
    case QMetaType::QByteArray: m_type = FieldType::Blob; break;
    case QMetaType::Bool: m_type = FieldType::Boolean; break;
    default:
        if (value.canConvert<rtl::Currency>() && value.metaType() == QMetaType::fromType<rtl::Currency>())
            m_type = FieldType::Currency;
        else
            m_type = FieldType::String;
    }
    m_value = value;
}

double Param::asFloat() const
{
    if (m_value.metaType() == QMetaType::fromType<rtl::Currency>())
        return m_value.value<rtl::Currency>().toDouble();
    return m_value.toDouble();
}

void Param::bindTo(backend::Statement &st, int index) const
{
    // Null is handled first, whatever the type, so the conversions below see only real values.
    if (isNull()) {
        st.bindNull(index);
        return;
    }
    switch (m_type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::Boolean:
        st.bindInteger(index, m_value.toLongLong());
        return;
    case FieldType::Float:
    case FieldType::Currency:
        st.bindDouble(index, asFloat());
        return;
    case FieldType::Date:
        // setDataType can leave a QDateTime under a Date type; only its day is bound.
        st.bindDate(index, m_value.typeId() == QMetaType::QDateTime ? m_value.toDateTime().date() : m_value.toDate());
        return;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        st.bindDateTime(index, m_value.typeId() == QMetaType::QDate ? m_value.toDate().startOfDay() : m_value.toDateTime());
        return;
    case FieldType::Blob:
        st.bindBlob(index, m_value.toByteArray());
        return;
    default:
        // For text and unlisted types the stored value decides, so a QDate under String is still
        // bound as a date.
        if (m_value.typeId() == QMetaType::QDate) {
            st.bindDate(index, m_value.toDate());
        } else if (m_value.typeId() == QMetaType::QDateTime) {
            st.bindDateTime(index, m_value.toDateTime());
        } else if (m_value.typeId() == QMetaType::QByteArray) {
            st.bindBlob(index, m_value.toByteArray());
        } else {
            st.bindText(index, m_value.toString());
        }
    }
}

Param *Params::find(const QString &name)
{
    for (auto &p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param *Params::find(const QString &name) const
{
    return const_cast<Params *>(this)->find(name);
}

Param &Params::byName(const QString &name)
{
    if (Param *p = find(name))
        return *p;
    throw DbError(QStringLiteral("Parâmetro não encontrado: ") + name);
}

Param &Params::add(const QString &name)
{
    if (Param *p = find(name))
        return *p;
    // The returned reference points into the vector, so it holds only until a later add or parse
    // moves the items.
    m_items.emplace_back(name);
    return m_items.back();
}

QStringList Params::parseNames(const QString &sql)
{
    // One pass over the text; :ID, ':X' and :id together give just ID, as the quoted one is
    // skipped and the last differs only in case.
    QStringList names;
    const qsizetype n = sql.size();
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote is part of the literal: 'a'':b' is passed over whole.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at n, so i ends past the text and the loop stops.
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u':') {
            // Steps over both characters, so the second colon of a :: cast cannot start a name.
            if (i + 1 < n && (sql[i + 1] == u':' || sql[i + 1] == u'=')) { i += 2; continue; }
            qsizetype j = i + 1;
            while (j < n && identChar(sql[j])) ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                bool seen = false;
                for (const QString &s : names)
                    if (s.compare(name, Qt::CaseInsensitive) == 0) { seen = true; break; }
                if (!seen)
                    names << name;
            }
            // A lone colon leaves j at i + 1, so the scan still advances.
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

void Params::parse(const QString &sql)
{
    // Built apart because find still reads the old m_items; names no longer in the text are
    // dropped.
    std::vector<Param> fresh;
    for (const QString &name : parseNames(sql)) {
        if (const Param *old = find(name)) {
            Param kept = *old;
            fresh.push_back(kept);
        } else {
            fresh.emplace_back(name);
        }
    }
    m_items = std::move(fresh);
}

void Params::bindAll(backend::Statement &st) const
{
    // Driven by the statement, so surplus entries in the list are ignored, while a found but null
    // one binds as null.
    const int count = st.parameterCount();
    for (int i = 0; i < count; ++i) {
        const QString name = st.parameterName(i);
        const Param *p = find(name);
        if (!p)
            throw DbError(QStringLiteral("Sem valor para o parâmetro ") + name, st.sql());
        p->bindTo(st, i);
    }
}

} // namespace kolva::db

#pragma once
#include "platform/db/Types.h"
#include "platform/rtl/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

Q_DECLARE_METATYPE(kolva::rtl::Currency)

namespace kolva::db {

namespace backend { class Statement; }

// A typed statement parameter. Values are always bound, never pasted into SQL.
class Param {
public:
    Param() = default;
    explicit Param(const QString &name) : m_name(name) {}
    Param(const QString &name, const QVariant &value) : m_name(name) { setValue(value); }

    QString name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }

    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    void clear() { m_value = QVariant(); }
    QVariant value() const { return m_value; }
    // Takes the type from the value (QString, integers, double, Currency,
    // QDate, QDateTime, QByteArray, bool); an invalid value is null.
    void setValue(const QVariant &value);

    void setAsString(const QString &v) { m_type = FieldType::String; m_value = v; }
    void setAsInteger(qint64 v) { m_type = FieldType::Int64; m_value = qlonglong(v); }
    void setAsFloat(double v) { m_type = FieldType::Float; m_value = v; }
    void setAsCurrency(rtl::Currency v) { m_type = FieldType::Currency; m_value = QVariant::fromValue(v); }
    void setAsDate(const QDate &v) { m_type = FieldType::Date; m_value = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsDateTime(const QDateTime &v) { m_type = FieldType::DateTime; m_value = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsBlob(const QByteArray &v) { m_type = FieldType::Blob; m_value = v; }
    void setAsBoolean(bool v) { m_type = FieldType::Boolean; m_value = v; }
    // Null of a given type.
    void setNull(FieldType type = FieldType::Unknown) { m_type = type; m_value = QVariant(); }

    QString asString() const { return isNull() ? QString() : m_value.toString(); }
    qint64 asInteger() const { return m_value.toLongLong(); }
    double asFloat() const;
    QDateTime asDateTime() const { return m_value.toDateTime(); }

    // Binds the value to parameter `index` of a statement by its type.
    void bindTo(backend::Statement &statement, int index) const;

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

// The parameters of one SQL text, in order of first appearance; names are
// matched without regard to letter case.
class Params {
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Param &operator[](int i) { return m_items.at(size_t(i)); }
    const Param &operator[](int i) const { return m_items.at(size_t(i)); }

    Param *find(const QString &name);
    const Param *find(const QString &name) const;
    // Throws DbError when there is no parameter of that name.
    Param &byName(const QString &name);
    Param &add(const QString &name);
    void clear() { m_items.clear(); }

    // Rebuilds the list from a SQL text, keeping the values of the names that
    // stay.
    void parse(const QString &sql);
    // The parameter names of a SQL text (":name" outside strings and comments),
    // each once, in order of first appearance.
    static QStringList parseNames(const QString &sql);

    // Binds every parameter of the statement from this list; a statement
    // parameter without a value here raises DbError.
    void bindAll(backend::Statement &statement) const;

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Param> m_items;
};

} // namespace kolva::db

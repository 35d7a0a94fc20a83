/*
 * Connects a control to a dataset field known by its name. The field is looked up again at each
 * call and no pointer to it is kept, so the link follows a dataset that is closed, reopened or
 * replaced. Reads give empty results when there is no field, while writes first bring the record
 * into edit through edit() and throw DbError when they can't. The source's signals are passed on
 * as the link's own.
 */
#include "platform/ui/DataFieldLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/ValorDigitado.h"

namespace kolva::ui {

DataFieldLink::DataFieldLink(db::DataSource *source, const QString &fieldName, QObject *parent)
    : FieldLink(parent), m_source(source), m_fieldName(fieldName)
{
    // A link without a source stays usable: field() gives nullptr and the reads come back empty.
    if (!source)
        return;
    connect(source, &db::DataSource::dataSetChanged, this, &FieldLink::dataChanged);
    connect(source, &db::DataSource::dataSetScrolled, this, &FieldLink::dataChanged);
    // A null field stands for the whole record and is passed on; a change to a field of another
    // name is dropped.
    connect(source, &db::DataSource::recordChanged, this, [this](db::Field *f) {
        if (!f || f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0)
            emit dataChanged();
    });
    connect(source, &db::DataSource::stateChanged, this, &FieldLink::stateChanged);
    connect(source, &db::DataSource::updateRecord, this, &FieldLink::updateRecord);
}

db::Field *DataFieldLink::field() const
{
    // m_source is a QPointer, so it turns null when the source is destroyed before the link.
    if (!m_source || !m_source->dataSet() || !m_source->dataSet()->active())
        return nullptr;
    return m_source->dataSet()->findField(m_fieldName);
}

bool DataFieldLink::isActive() const
{
    return field() != nullptr;
}

bool DataFieldLink::isNull() const
{
    db::Field *f = field();
    return !f || f->isNull();
}

QVariant DataFieldLink::value() const
{
    db::Field *f = field();
    return f ? f->value() : QVariant();
}

QString DataFieldLink::text() const
{
    db::Field *f = field();
    return f ? f->asString() : QString();
}

QString DataFieldLink::displayFormat() const
{
    db::Field *f = field();
    return f ? f->displayFormat() : QString();
}

QString DataFieldLink::editMask() const
{
    db::Field *f = field();
    return f ? f->editMask() : QString();
}

bool DataFieldLink::isNumeric() const
{
    db::Field *f = field();
    if (!f)
        return false;
    const db::FieldType t = f->dataType();
    if (t == db::FieldType::Unknown) // an expression column with no value read yet: what it holds now
        return isNumberValue(f->value());
    return db::isIntegerType(t) || t == db::FieldType::Float || t == db::FieldType::Currency;
}

bool DataFieldLink::canModify() const
{
    // A record already in edit needs no autoEdit; in any other state autoEdit must be on, since
    // edit() refuses without it. Finding the field has already shown m_source to be non-null.
    db::Field *f = field();
    return f && !f->readOnly() && f->dataSet().canModify()
        && (editing() || m_source->autoEdit());
}

bool DataFieldLink::editing() const
{
    if (!m_source)
        return false;
    const db::DataSetState s = m_source->state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool DataFieldLink::edit()
{
    if (editing())
        return true;
    db::Field *f = field();
    if (!f || !m_source->autoEdit())
        return false;
    f->dataSet().edit();
    // The state is asked again, so a dataset that did not enter edit gives false.
    return editing();
}

void DataFieldLink::setText(const QString &text)
{
    db::Field *f = field();
    // Tested before edit(), which also fails for a missing field, so that the error names the
    // field and does not blame the record's state.
    if (!f)
        throw db::DbError(QStringLiteral("Campo %1 não encontrado").arg(m_fieldName));
    if (!edit())
        throw db::DbError(QStringLiteral("O registro não está em edição"));
    escreveDigitado(*f, text);
}

void DataFieldLink::setValue(const QVariant &value)
{
    db::Field *f = field();
    if (!f)
        throw db::DbError(QStringLiteral("Campo %1 não encontrado").arg(m_fieldName));
    if (!edit())
        throw db::DbError(QStringLiteral("O registro não está em edição"));
    f->setValue(value);
}

} // namespace kolva::ui

/*
 * Adapts a dataset it does not own to the report engine, so the dataset has to outlive it; a
 * closed dataset counts as being at its end, and moving it does nothing.
 */
#include "framework/report/QueryDataset.h"

#include "platform/db/DataSet.h"

#include <stdexcept>

namespace kolva::framework {

void QueryDataset::first()
{
    if (m_dataSet->active())
        m_dataSet->first();
}

void QueryDataset::next()
{
    if (m_dataSet->active())
        m_dataSet->next();
}

bool QueryDataset::eof() const
{
    return !m_dataSet->active() || m_dataSet->eof();
}

QStringList QueryDataset::fieldNames() const
{
    return m_dataSet->fieldNames();
}

bool QueryDataset::hasField(const QString &field) const
{
    return m_dataSet->findField(field) != nullptr;
}

QVariant QueryDataset::value(const QString &field) const
{
    const db::Field *f = m_dataSet->findField(field);
    // Tested before the dataset's state, so a misspelt field raises even when there is no record
    // to read.
    if (!f)
        throw std::invalid_argument("Campo inexistente: " + field.toStdString());
    if (!m_dataSet->active() || m_dataSet->isEmpty() || f->isNull())
        return QVariant();
    if (f->dataType() == db::FieldType::Currency)
        return f->asFloat();
    return f->value();
}

QString QueryDataset::displayLabel(const QString &field) const
{
    const db::Field *f = m_dataSet->findField(field);
    return f ? f->displayLabel() : field;
}

} // namespace kolva::framework

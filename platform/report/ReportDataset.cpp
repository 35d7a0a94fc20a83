/*
 * Gives datasets their default field lookup and labels, and implements one held in memory that is
 * walked forward row by row. Upper-cased names map to columns in m_index, which the constructor
 * fills before it appends rows; value() and the label methods reach it through indexOf(). The
 * cursor is m_current together with m_eof, and first() sets both from the rows present.
 */
#include "platform/report/ReportDataset.h"

#include <stdexcept>

namespace kolva::report {

bool ReportDataset::hasField(const QString &field) const
{
    for (const QString &name : fieldNames())
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ReportDataset::displayLabel(const QString &field) const
{
    return field;
}

MemoryDataset::MemoryDataset(const QStringList &fields, const QList<QVariantList> &rows)
    : m_fields(fields)
{
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields[i].toUpper(), i);
    for (const auto &row : rows)
        append(row);
    first();
}

void MemoryDataset::append(const QVariantList &row)
{
    if (row.size() != m_fields.size())
        throw std::invalid_argument("Row has " + std::to_string(row.size()) + " values for "
                                    + std::to_string(m_fields.size()) + " fields");
    m_rows.append(row);
    // The first row into an empty dataset has to clear m_eof; later rows leave the cursor where it
    // is.
    if (m_rows.size() == 1)
        first();
}

void MemoryDataset::clear()
{
    m_rows.clear();
    first();
}

void MemoryDataset::first()
{
    m_current = 0;
    m_eof = m_rows.isEmpty();
}

void MemoryDataset::next()
{
    if (m_eof)
        return;
    // With three rows, the third call leaves m_current at 2 and sets m_eof, so value() still reads
    // the last record.
    if (m_current + 1 < m_rows.size())
        ++m_current;
    else
        m_eof = true; // the last row stays current
}

int MemoryDataset::indexOf(const QString &field) const
{
    const auto it = m_index.constFind(field.toUpper());
    if (it == m_index.constEnd())
        throw std::invalid_argument(("Campo " + field + " não encontrado").toStdString());
    return *it;
}

bool MemoryDataset::hasField(const QString &field) const
{
    return m_index.contains(field.toUpper());
}

QVariant MemoryDataset::value(const QString &field) const
{
    // Looked up before the empty check, so an unknown field throws even when there are no rows.
    const int column = indexOf(field);
    if (m_rows.isEmpty())
        return QVariant();
    return m_rows[m_current][column];
}

void MemoryDataset::setDisplayLabel(const QString &field, const QString &label)
{
    m_labels.insert(m_fields[indexOf(field)].toUpper(), label);
}

QString MemoryDataset::displayLabel(const QString &field) const
{
    const QString name = m_fields[indexOf(field)];
    return m_labels.value(name.toUpper(), name);
}

} // namespace kolva::report

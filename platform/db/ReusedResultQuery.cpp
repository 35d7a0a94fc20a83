/*
 * Opens a data set from rows kept in memory. Each open computes a key from the connection's data
 * stamp, the statement text and the parameters; when it matches the stored key the kept rows are
 * used, otherwise the inner query runs and refills them.
 */
#include "platform/db/ReusedResultQuery.h"

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"

namespace kolva::db {

ReusedResultQuery::ReusedResultQuery(std::shared_ptr<Session> session)
{
    m_query.setSession(std::move(session));
}

QByteArray ReusedResultQuery::currentKey()
{
    const QByteArray stamp = m_query.session()->connection().dataStamp();
    // Without a stamp nothing shows whether the data changed, so the empty key makes loadData run
    // the statement.
    if (stamp.isEmpty())
        return {};
    // With stamp S, text T and a null parameter P of type number 3, the key is S, T and P=3:<null>
    // on three lines.
    QByteArray key = stamp + '\n' + m_query.sql().text().toUtf8();
    for (const Param &p : m_query.params())
        key += '\n' + p.name().toUtf8() + '=' + QByteArray::number(int(p.dataType())) + ':'
               + (p.value().isNull() ? QByteArray("<null>") : p.value().toString().toUtf8());
    return key;
}

void ReusedResultQuery::loadData()
{
    const QByteArray key = currentKey();
    if (key.isEmpty() || key != m_key) {
        // Cleared before the run, so an exception midway leaves no key and the next open reads
        // again.
        m_key.clear();
        m_columns.clear();
        m_rows.clear();
        m_query.close();
        m_query.open();
        ++m_runs;
        for (int f = 0; f < m_query.fieldCount(); ++f) {
            const Field &field = m_query.field(f);
            m_columns.push_back({field.fieldName(), field.dataType(), field.size()});
        }
        for (int r = 0; r < m_query.recordCount(); ++r) {
            Values values;
            values.reserve(qsizetype(m_columns.size()));
            for (int f = 0; f < int(m_columns.size()); ++f)
                values.push_back(m_query.valueAt(r, f));
            m_rows.push_back(std::move(values));
        }
        m_query.close();
        // Reading may itself move nothing; the key is taken again so that a
        // statement that writes (which it should not) is never reused.
        if (currentKey() == key)
            m_key = key;
    }
    beginLoad();
    for (const Column &c : m_columns)
        dataField(c.name, c.type, c.size);
    // Rows are handed over as copies; m_rows must stay whole for the next open.
    for (const Values &values : m_rows)
        addRow(Values(values));
    endLoad();
}

void ReusedResultQuery::writeRow(const Row &, UpdateStatus)
{
    throw DbError(QStringLiteral("Este conjunto de dados é somente leitura"));
}

} // namespace kolva::db

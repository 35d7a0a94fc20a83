/*
 * Keeps a source's dataset pointer and that dataset's list of sources in step: the source leaves
 * the old list before it joins the new one.
 */
#include "platform/db/DataSource.h"

namespace kolva::db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent) { setDataSet(dataSet); }

DataSource::~DataSource() { setDataSet(nullptr); }

void DataSource::setDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet) {
        auto &list = m_dataSet->m_sources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->m_sources.push_back(this);
    // Sent last, when pointer and lists already agree; a detach to nullptr sends it too.
    emit dataSetChanged();
}

} // namespace kolva::db

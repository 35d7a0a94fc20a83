/*
 * Keeps a detail query on the master's current record. Three DataSource signals and the
 * constructor lead to refresh, which pairs parameters with master fields by name and reopens the
 * detail only if it is closed or a value differs.
 */
#include "platform/db/MasterLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace kolva::db {

MasterLink::MasterLink(Query &detail, DataSource *master) : m_detail(detail), m_master(master)
{
    connect(master, &DataSource::dataSetChanged, this, &MasterLink::refresh);
    connect(master, &DataSource::dataSetScrolled, this, &MasterLink::refresh);
    connect(master, &DataSource::stateChanged, this, &MasterLink::refresh);
    refresh();
}

void MasterLink::refresh()
{
    // Setting parameters and reopening must not nest, so a signal arriving meanwhile is dropped
    // here.
    if (m_applying)
        return;
    DataSet *ds = m_master ? m_master->dataSet() : nullptr;
    if (!ds || !ds->active()) {
        m_applied.clear();
        m_detail.close();
        return;
    }
    // One value per parameter that names a master field.
    QVariantList values;
    std::vector<std::pair<Param *, Field *>> bound;
    for (int i = 0; i < m_detail.params().count(); ++i) {
        Param &p = m_detail.params()[i];
        if (Field *f = ds->findField(p.name())) {
            bound.emplace_back(&p, f);
            values << f->value();
        }
    }
    // An empty list from no matching names equals a cleared m_applied, so an already open detail
    // stays as it is.
    if (m_detail.active() && values == m_applied)
        return;
    m_applying = true;
    try {
        for (auto &[param, field] : bound) {
            if (field->isNull())
                param->setNull(field->dataType());
            else
                param->setValue(field->value());
        }
        m_applied = values;
        m_detail.close();
        m_detail.open();
    } catch (...) {
        m_applying = false;
        throw;
    }
    m_applying = false;
}

} // namespace kolva::db

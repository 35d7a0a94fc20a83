#pragma once
// Master/detail by data source: the detail query's parameters named like the
// master's fields take the values of the master's current record, and the
// detail reopens whenever they change.
//
//   Query invoices(db), containers(db);
//   DataSource dsInvoice(&invoices);
//   containers.sql() << "SELECT * FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = :ID_INVOICE";
//   containers.setMasterSource(&dsInvoice);   // Query owns the link
//   invoices.open();                            // containers opens with it
//   invoices.next();                            // and follows each scroll
//
// While the master is closed the detail is closed; while the master inserts
// a record the parameters read the new record's values (usually null: an
// empty detail).
#include "platform/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace kolva::db {

class Query;

class MasterLink : public QObject {
    Q_OBJECT
public:
    MasterLink(Query &detail, DataSource *master);
    DataSource *master() const { return m_master; }
    // Fills the parameters and reopens the detail when they changed.
    void refresh();

private:
    Query &m_detail;
    QPointer<DataSource> m_master;
    QVariantList m_applied;
    bool m_applying = false;
};

} // namespace kolva::db

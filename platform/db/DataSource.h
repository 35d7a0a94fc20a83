#pragma once
#include "platform/db/DataSet.h"

#include <QObject>

namespace kolva::db {

// Links controls to a dataset: tells them when the state, the current record,
// a field or the whole data changes. Silent while the dataset's controls are
// disabled; re-enabling them sends one dataSetChanged.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet);
    DataSetState state() const { return m_dataSet ? m_dataSet->state() : DataSetState::Inactive; }
    // Whether bound editors may put the dataset into edit when the user types.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

signals:
    void stateChanged();
    // The data as a whole: opened, closed, refreshed, filtered, records added
    // or removed.
    void dataSetChanged();
    // Another record became current.
    void dataSetScrolled();
    // A field of the current record changed (nullptr: the whole record).
    void recordChanged(kolva::db::Field *field);
    // Before a post: editors hand their pending text to their fields.
    void updateRecord();
    // More records of an open dataset were read (on demand): they follow the
    // ones shown before; nothing else changed.
    void recordsFetched();

private:
    friend class DataSet;
    void detachFromDataSet() { m_dataSet = nullptr; }
    DataSet *m_dataSet = nullptr;
    bool m_autoEdit = true;
};

} // namespace kolva::db

#pragma once
#include "platform/report/ReportDataset.h"

namespace kolva::db { class DataSet; }

namespace kolva::framework {

// Lets the report engine run through a query (or any dataset of the data
// layer): it moves the dataset itself and reads the current record's
// values. Money comes out as a double, dates as QDate/QDateTime.
class QueryDataset : public report::ReportDataset {
public:
    explicit QueryDataset(db::DataSet &dataSet) : m_dataSet(&dataSet) {}

    db::DataSet &dataSet() const { return *m_dataSet; }

    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;
    QString displayLabel(const QString &field) const override;

private:
    db::DataSet *m_dataSet;
};

} // namespace kolva::framework

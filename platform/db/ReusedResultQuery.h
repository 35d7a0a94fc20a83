#pragma once
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace kolva::db {

// A read-only query that a caller closes and opens again and again (a print
// footer reopened on every page): when neither the statement, its parameter
// values nor the database have changed since the last run, opening gives back
// the rows of that run without running the statement again.
// Only for statements whose result depends on the stored data alone: no
// clock, no sequence, no random value.
class ReusedResultQuery : public DataSet {
public:
    explicit ReusedResultQuery(std::shared_ptr<Session> session);

    SqlLines &sql() { return m_query.sql(); }
    Param &paramByName(const QString &name) { return m_query.paramByName(name); }
    // How many opens ran the statement (the others reused its rows).
    int runs() const { return m_runs; }

    bool canModify() const override { return false; }

protected:
    void loadData() override;
    void writeRow(const Row &, UpdateStatus) override;

private:
    QByteArray currentKey();

    Query m_query;
    QByteArray m_key;
    struct Column {
        QString name;
        FieldType type;
        int size;
    };
    std::vector<Column> m_columns;
    std::vector<Values> m_rows;
    int m_runs = 0;
};

} // namespace kolva::db

#pragma once
#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/SqlLines.h"

namespace kolva::db {

class Session;

// Writes one cached or posted record to the database.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // kind is Inserted, Modified or Deleted. A modify or delete that touches
    // no row raises DbError: the record was changed or removed by someone else.
    virtual void write(Session &session, const DataSet &dataSet, const DataSet::Row &row, UpdateStatus kind) = 0;
};

// The host line's update object: insert, modify and delete texts whose
// parameters are the record's fields (":COL" the new value, ":OLD_COL" the
// value as read). A text that is empty or only a comment writes nothing.
class UpdateSql : public RowWriter {
public:
    SqlLines &insertSql() { return m_insert; }
    SqlLines &modifySql() { return m_modify; }
    SqlLines &deleteSql() { return m_delete; }

    void write(Session &session, const DataSet &dataSet, const DataSet::Row &row, UpdateStatus kind) override;
    // Rows written by the last statement run.
    int64_t rowsAffected() const { return m_rowsAffected; }

    // True for a text with nothing but blanks and comments.
    static bool isNoOp(const QString &sql);

private:
    SqlLines m_insert, m_modify, m_delete;
    int64_t m_rowsAffected = 0;
};

// A statement made by the second line's update flavour.
struct GeneratedStatement {
    QString sql; // empty: nothing to write
    Params params;
};

// Statements generated from an update table name and the fields' provider
// flags. Only fields that are columns of the table are written. INSERT takes
// the fields in update that hold a value; UPDATE writes only the changed
// ones; WHERE compares the key fields (given, else flagged, else the table's
// primary key, else the fields flagged "in where") with their old values.
class FieldFlagsWriter : public RowWriter {
public:
    explicit FieldFlagsWriter(QString tableName, QStringList keyFields = {})
        : m_table(std::move(tableName)), m_keyFields(std::move(keyFields)) {}
    QString tableName() const { return m_table; }

    GeneratedStatement generate(Session &session, const DataSet &dataSet, const DataSet::Row &row,
                                UpdateStatus kind) const;
    void write(Session &session, const DataSet &dataSet, const DataSet::Row &row, UpdateStatus kind) override;

private:
    QString m_table;
    QStringList m_keyFields;
};

// Fails with a clear message when a modify or delete wrote no row.
void checkRowsAffected(int64_t rows, UpdateStatus kind, const QString &sql);

} // namespace kolva::db

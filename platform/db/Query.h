#pragma once
// A dataset over a SQL statement.
//
//   Database db("Data_Base");                 // attached or opened elsewhere
//   Query q(db);
//   q.sql() << "SELECT ID_ORDEM_VENDA, CODIGO_EMPRESA, DATA_EMISSAO"
//           << "FROM KOLVA_VEN.ORDEM_VENDA"
//           << "WHERE CODIGO_EMPRESA = :empresa"
//           << "/* Clausula WHERE */"
//           << "/* Clausula ORDER BY */";
//   q.paramByName("empresa").setAsInteger(1);
//   q.setUpdateTableName("KOLVA_VEN.ORDEM_VENDA"); // statements generated on
//   q.setKeyFields({"ID_ORDEM_VENDA"});            // either line (or a
//   q.setCachedUpdates(true);                      // hand-written UpdateSql)
//   q.open();
//   for (q.first(); !q.eof(); q.next()) { ... q.fieldByName("DATA_EMISSAO").asDateTime() ... }
//   q.edit(); q.fieldByName("DATA_EMISSAO").setAsDate(QDate(2024, 5, 1)); q.post();
//   session.startTransaction(); q.applyUpdates(); session.commit(); q.commitUpdates();
//
// Writing: a hand-written UpdateSql (setUpdateObject) or statements
// generated from updateTableName(), the key fields and the fields' provider
// flags (only changed columns, old key values in WHERE, only columns of that
// table). The table is always named: a query without one refuses to write.
// On the second line (a Connection) the query writes each posted record at
// once and maps column types with TypeMap::Narrowed.
//
// Master/detail: setMasterSource(&masterSource) fills the parameters by name
// from the master's current record and reopens the query when it changes.
//
// Rows on demand (a long list): q.setRowsetSize(100) before open. Open reads
// the first 100 rows and keeps the statement; the grid reads more as it
// scrolls, and whatever needs every row (recordCount, last, locate, a filter,
// an insert or delete, any write) reads the rest first, so results are those
// of a full read.
// An unfinished statement holds a read lock that keeps every other
// connection from committing, so the rest is also read in idle time (a block
// per event-loop pass) and, before any write or transaction start of this
// process, on every connection (PendingReads).
#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/SqlLines.h"

#include <memory>

namespace kolva::db {

class Session;
class SessionSource;
class Database;
class Connection;
class UpdateSql;
class FieldFlagsWriter;
class DataSource;
class MasterLink;

class Query : public DataSet {
public:
    Query();
    explicit Query(Database &database);
    explicit Query(Connection &connection);
    ~Query() override;

    // ---- where it runs
    void setDatabase(Database &database);
    // The database found by name (any letter case) when the query runs.
    void setDatabaseName(const QString &name);
    void setConnection(Connection &connection);
    void setSession(std::shared_ptr<Session> session);
    // Either of the above, whichever the line is.
    void setLine(SessionSource &line);
    // The session the query runs on; throws DbError when there is none.
    std::shared_ptr<Session> session() const;

    // ---- statement
    SqlLines &sql() { return m_sql; }
    const SqlLines &sql() const { return m_sql; }
    Params &params() { return m_params; }
    Param &paramByName(const QString &name) { return m_params.byName(name); }
    // Checks the statement against the database.
    void prepare();
    void unprepare() { m_prepared = false; }
    bool prepared() const { return m_prepared; }
    // Runs a statement that returns no rows; returns the rows it wrote.
    int64_t execSQL();
    int64_t rowsAffected() const { return m_rowsAffected; }

    // ---- updates
    // The host line's update object (not owned).
    void setUpdateObject(UpdateSql *updateObject) { m_updateObject = updateObject; }
    UpdateSql *updateObject() const { return m_updateObject; }
    // The table generated statements write ("SCHEMA.TABLE"); naming it
    // turns generation on, on either line.
    QString updateTableName() const { return m_updateTable; }
    void setUpdateTableName(const QString &table);
    // The fields that find the record in WHERE (their old values); empty:
    // the fields flagged inKey, else the table's primary key.
    QStringList keyFields() const { return m_keyFields; }
    void setKeyFields(const QStringList &fields) { m_keyFields = fields; }
    bool generatesUpdates() const { return m_generateUpdates; }
    void setGeneratesUpdates(bool on) { m_generateUpdates = on; }

    // ---- master/detail
    // Parameters named like the master's fields take their values from its
    // current record; the query reopens when they change (the master scrolls,
    // reopens or posts a new key). nullptr unlinks.
    void setMasterSource(DataSource *master);
    DataSource *masterSource() const;

    // A read-only query runs plain queries only: a statement that could
    // write (UPDATE, DELETE, DDL, ...) is refused before it runs, on open
    // and on execSQL alike. For SQL that comes from stored data.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    TypeMap typeMap() const { return m_typeMap; }
    void setTypeMap(TypeMap map) { m_typeMap = map; }

    // Rows read on demand: open reads the first `rows` rows and the rest
    // come as needed (see above). 0, the default: every row at open. Takes
    // effect at the next open.
    void setRowsetSize(int rows) { m_rowsetSize = rows < 0 ? 0 : rows; }
    int rowsetSize() const { return m_rowsetSize; }

    bool canModify() const override;

protected:
    void loadData() override;
    bool loadMore(int maxRows) override;
    void closeData() override;
    void writeRow(const Row &row, UpdateStatus kind) override;
    void runAtomically(const std::function<void()> &fn) override;

private:
    void sqlChanged();
    // The statement of a load and what reading its rows needs.
    struct Reader;
    // Reads up to maxRows rows; false when the statement has no more.
    bool readRows(Reader &reader, int maxRows);
    // Types the expression columns from the values seen so far and converts
    // the rows loaded from fromRow on (all of them when a type changed).
    void settleTypes(Reader &reader, size_t fromRow);
    void readInIdleTime();
    void releaseReader();

    SqlLines m_sql;
    Params m_params;
    bool m_prepared = false;
    int64_t m_rowsAffected = 0;
    SessionSource *m_source = nullptr;
    QString m_databaseName;
    std::shared_ptr<Session> m_session;
    UpdateSql *m_updateObject = nullptr;
    QString m_updateTable;
    QStringList m_keyFields;
    std::unique_ptr<MasterLink> m_masterLink;
    bool m_generateUpdates = false;
    bool m_readOnly = false;
    TypeMap m_typeMap = TypeMap::Classic;
    int m_rowsetSize = 0;
    std::unique_ptr<Reader> m_reader; // an unfinished load (rows on demand)
};

} // namespace kolva::db

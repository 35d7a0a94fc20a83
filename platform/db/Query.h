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
//   UpdateSql upd;                             // host line: cached updates
//   upd.modifySql().setText("UPDATE KOLVA_VEN.ORDEM_VENDA SET DATA_EMISSAO = :DATA_EMISSAO"
//                           " WHERE ID_ORDEM_VENDA = :OLD_ID_ORDEM_VENDA");
//   q.setUpdateObject(&upd);
//   q.setCachedUpdates(true);
//   q.open();
//   for (q.first(); !q.eof(); q.next()) { ... q.fieldByName("DATA_EMISSAO").asDateTime() ... }
//   q.edit(); q.fieldByName("DATA_EMISSAO").setAsDate(QDate(2024, 5, 1)); q.post();
//   session.startTransaction(); q.applyUpdates(); session.commit(); q.commitUpdates();
//
// On the second line (a Connection) the query writes each posted record at
// once with statements generated from updateTableName() and the fields'
// provider flags, and maps column types with TypeMap::Narrowed.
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
    // The second line's update table; when empty, the first table the SQL
    // reads from.
    QString updateTableName() const { return m_updateTable; }
    void setUpdateTableName(const QString &table);
    bool generatesUpdates() const { return m_generateUpdates; }
    void setGeneratesUpdates(bool on) { m_generateUpdates = on; }

    TypeMap typeMap() const { return m_typeMap; }
    void setTypeMap(TypeMap map) { m_typeMap = map; }

    bool canModify() const override;

protected:
    void loadData() override;
    void writeRow(const Row &row, UpdateStatus kind) override;
    void runAtomically(const std::function<void()> &fn) override;

private:
    void sqlChanged();
    QString effectiveUpdateTable() const;

    SqlLines m_sql;
    Params m_params;
    bool m_prepared = false;
    int64_t m_rowsAffected = 0;
    SessionSource *m_source = nullptr;
    QString m_databaseName;
    std::shared_ptr<Session> m_session;
    UpdateSql *m_updateObject = nullptr;
    QString m_updateTable;
    bool m_generateUpdates = false;
    TypeMap m_typeMap = TypeMap::Classic;
};

} // namespace kolva::db

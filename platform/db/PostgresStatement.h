#pragma once
// The PostgreSQL engine's statements (internal to the engine).
#include "platform/db/Backend.h"
#include "platform/db/PostgresLink.h"
#include "platform/db/PostgresSql.h"

#include <memory>
#include <vector>

namespace kolva::db::backend::pg {

class PgStatement final : public Statement {
public:
    PgStatement(std::shared_ptr<Link> link, QString sql, NumberedSql numbered);
    ~PgStatement() override;

    QString sql() const override { return m_sql; }
    int parameterCount() const override { return int(m_names.size()); }
    QString parameterName(int index) const override { return m_names.value(index); }
    bool isReadOnly() const override { return m_readOnly; }

    void bindNull(int index) override;
    void bindInteger(int index, int64_t value) override;
    void bindDouble(int index, double value) override;
    void bindText(int index, const QString &value) override;
    void bindBlob(int index, const QByteArray &value) override;
    void bindDate(int index, const QDate &value) override;
    void bindDateTime(int index, const QDateTime &value) override;

    bool step() override;
    void reset() override;
    int64_t rowsAffected() const override { return m_changes; }

    int columnCount() const override;
    QString columnName(int column) const override;
    QString columnDeclaredType(int column) const override;
    ValueKind columnKind(int column) const override;
    int64_t columnInteger(int column) const override;
    double columnDouble(int column) const override;
    QString columnText(int column) const override;
    QByteArray columnBlob(int column) const override;
    QDate columnDate(int column) const override;
    QDateTime columnDateTime(int column) const override;
    void rowValues(RawValue *out) const override;
    QDate rawDate(const RawValue &value) const override;
    QDateTime rawDateTime(const RawValue &value) const override;

private:
    enum class ParamKind { Null, Integer, Double, Text, Blob, Date };
    struct Param {
        ParamKind kind = ParamKind::Null;
        QByteArray value;
    };
    enum class ColumnClass { Integer, Numeric, Float, Bool, Bytea, DateTime, Text };
    struct Column {
        QString name;
        QString declaredType;
        ColumnClass cls = ColumnClass::Text;
    };

    void prepare(const std::vector<Oid> &types);
    // Prepares a statement whose parameters the server could not type by
    // where they stand ("SELECT :a * :b") with the types of the bound values.
    void ensurePrepared() const;
    bool typesFitValues(std::vector<Oid> &types) const;
    void execute();
    RawValue value(int column) const;
    Param &param(int index);

    std::shared_ptr<Link> m_link;
    QString m_sql;
    QString m_serverSql;
    QStringList m_names;
    bool m_readOnly = false;
    QByteArray m_name; // empty while the statement waits for its values' types
    std::shared_ptr<Prepared> m_prepared;
    bool m_changesSchema = false;
    std::vector<Oid> m_paramTypes; // as the server took them
    std::vector<Param> m_params;
    std::vector<Column> m_columns;
    Result m_result;
    int m_rows = 0;
    int m_row = -1;
    int64_t m_changes = 0;
    mutable std::vector<QByteArray> m_bytes; // decoded bytea of the current row, per column
};

} // namespace kolva::db::backend::pg

#pragma once
// The PostgreSQL engine's statements (internal to the engine).
#include "platform/db/Backend.h"
#include "platform/db/PostgresLink.h"
#include "platform/db/PostgresSql.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace kolva::db::backend::pg {

// A statement. Its rows come at once, or, when the caller reads a few at a
// time (expectRows) a query's rows come a block at a time through a cursor
// (see Link).
class PgStatement final : public Statement, private CursorReader {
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
    void expectRows(int rows) override { m_expect = rows > 0 ? rows : 0; }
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
    // The bound values as libpq takes them.
    struct Values {
        std::vector<const char *> values;
        std::vector<int> lengths, formats;
    };
    Values values() const;
    void execute();
    // Declares the cursor and reads its first block.
    void openCursor(const Values &bound);
    // The next block of rows as the current one: read ahead, else fetched
    // from the cursor; false when there is none.
    bool nextBlock();
    // Fetches a block from the cursor (0: every row left), ending the
    // cursor when it has no more.
    Result fetchBlock(int rows);
    void readRest() override;
    // Ends the cursor (closing it on the server when `close`).
    void endCursor(bool close);
    void endCursorQuietly();
    void setBlock(Result block);
    // Done: the next step runs the statement again.
    void finish();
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
    bool m_declarable = false; // a query a cursor can read
    int m_expect = 0;          // rows the caller reads next; 0: all
    bool m_running = false;    // run, and its rows not all stepped through
    QByteArray m_cursor;       // the open cursor's name
    std::deque<Result> m_ahead; // blocks read ahead of the caller
    std::optional<DbError> m_cursorError; // a failure met while reading ahead
    Result m_result;           // the current block
    int m_rows = 0;
    int m_row = -1;
    int64_t m_changes = 0;
    mutable std::vector<QByteArray> m_bytes; // decoded bytea of the current row, per column
};

} // namespace kolva::db::backend::pg

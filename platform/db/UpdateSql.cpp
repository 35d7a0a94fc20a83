/*
 * Writes one changed record to the database, either through hand-written statements or through
 * statements generated from field flags. The first writer binds the record's new and old values to
 * the parameter names found in its text. The second builds the column lists and the WHERE clause
 * itself, numbering parameters as it goes. Both run the result through the session and treat a
 * modify or delete that reached no row as a conflict with another user.
 */
#include "platform/db/UpdateSql.h"

#include "platform/db/DbError.h"
#include "platform/db/Session.h"

#include <QRegularExpression>
#include <QSet>

namespace kolva::db {
namespace {

// An inserted record has no old values, so they come back null. A record without a saved original
// uses its current values as the old ones, and an index outside the row gives null rather than
// failing.
QVariant rowValue(const DataSet::Row &row, int field, bool old)
{
    if (old) {
        if (row.status == UpdateStatus::Inserted)
            return QVariant();
        const Values &source = row.original.empty() ? row.values : row.original;
        return field >= 0 && field < source.size() ? source.at(field) : QVariant();
    }
    return field >= 0 && field < row.values.size() ? row.values.at(field) : QVariant();
}

void setParam(Param &p, const Field &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        // A null still carries the field's type, which it could not show by itself.
        p.setNull(field.dataType());
        return;
    }
    p.setValue(value);
    p.setDataType(field.dataType());
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Two nulls are equal, but null and 0 differ, so setting or clearing a field counts as a change.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b);
    return a == b;
}

// Each part is quoted alone: quoting KOLVA_VEN.PEDIDO whole would name one table with a dot in it.
QString quoteQualified(Session &session, const QString &name)
{
    QStringList parts = name.trimmed().split(u'.');
    for (QString &p : parts)
        p = session.connection().quoteIdentifier(p.trimmed());
    return parts.join(u'.');
}

} // namespace

void checkRowsAffected(int64_t rows, UpdateStatus kind, const QString &sql)
{
    // Only zero rows is an error; an insert is not checked.
    if (rows == 0 && (kind == UpdateStatus::Modified || kind == UpdateStatus::Deleted))
        throw DbError(QStringLiteral("Registro não encontrado: foi alterado ou excluído por outro usuário"), sql);
}

bool UpdateSql::isNoOp(const QString &sql)
{
    QString s = sql;
    static const QRegularExpression block(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression line(QStringLiteral("--[^\n]*"));
    s.remove(block);
    s.remove(line);
    return s.trimmed().isEmpty();
}

void UpdateSql::write(Session &session, const DataSet &dataSet, const DataSet::Row &row, UpdateStatus kind)
{
    // Any kind other than Inserted or Modified picks the delete text, so callers must pass one of
    // the three kinds.
    const SqlLines &lines = kind == UpdateStatus::Inserted ? m_insert
                            : kind == UpdateStatus::Modified ? m_modify
                                                             : m_delete;
    const QString sql = lines.text();
    // Reset before the early return, so a skipped statement does not report the previous record's
    // count.
    m_rowsAffected = 0;
    if (isNoOp(sql))
        return;
    Params params;
    for (const QString &name : Params::parseNames(sql)) {
        Param &p = params.add(name);
        const bool old = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        // OLD_ID looks up field ID and binds its value as read; ID binds the new value. An unknown
        // name throws before anything is sent.
        const Field *field = dataSet.findField(old ? name.mid(4) : name);
        if (!field)
            throw DbError(QStringLiteral("Parâmetro sem campo correspondente: ") + name, sql);
        setParam(p, *field, rowValue(row, field->index(), old));
    }
    m_rowsAffected = session.execute(sql, params);
    checkRowsAffected(m_rowsAffected, kind, sql);
}

// With ID 7 as key and NAME changed from A to B, the result is UPDATE ... SET NAME = :P1 WHERE ID
// = :P2, with P1 holding B and P2 holding 7.
GeneratedStatement FieldFlagsWriter::generate(Session &session, const DataSet &dataSet, const DataSet::Row &row,
                                              UpdateStatus kind) const
{
    if (m_table.trimmed().isEmpty())
        throw DbError(QStringLiteral("Dataset sem tabela de atualização"));
    GeneratedStatement out;
    auto &conn = session.connection();
    int counter = 0;
    // Adds the value and returns its placeholder in one step, so the text and the parameter list
    // cannot drift apart.
    auto addParam = [&](const Field &f, const QVariant &value) {
        const QString name = QStringLiteral("P%1").arg(++counter);
        setParam(out.params.add(name), f, value);
        return u':' + name;
    };
    // Columns of other tables (joined descriptions, sums) are never written.
    QSet<QString> tableColumns;
    for (const QString &c : conn.columnNames(m_table))
        tableColumns.insert(c.toUpper());
    if (tableColumns.isEmpty())
        throw DbError(QStringLiteral("Tabela de atualização não encontrada: ") + m_table);
    auto inTable = [&](const Field &f) { return tableColumns.contains(f.fieldName().toUpper()); };
    std::vector<const Field *> writable;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field &f = dataSet.field(i);
        if (f.kind() == FieldKind::Data && f.providerFlags().inUpdate && !f.readOnly() && inTable(f))
            writable.push_back(&f);
    }
    // Each source of keys is tried only while the previous ones gave none. A given key name that
    // is not in the dataset throws instead of falling through to the next source.
    auto whereClause = [&]() {
        std::vector<const Field *> keys;
        for (const QString &name : m_keyFields) {
            const Field *f = dataSet.findField(name);
            if (!f)
                throw DbError(QStringLiteral("Campo chave inexistente: ") + name);
            keys.push_back(f);
        }
        // Every field flagged as key: a composite key needs all its parts.
        if (keys.empty()) {
            for (int i = 0; i < dataSet.fieldCount(); ++i) {
                const Field &f = dataSet.field(i);
                if (f.kind() == FieldKind::Data && f.providerFlags().inKey)
                    keys.push_back(&f);
            }
        }
        if (keys.empty()) {
            for (const QString &col : conn.primaryKey(m_table))
                if (const Field *f = dataSet.findField(col); f && f->kind() == FieldKind::Data)
                    keys.push_back(f);
        }
        // Last resort: the record is found by comparing its ordinary fields, without blobs and
        // without columns of other tables.
        if (keys.empty()) {
            for (int i = 0; i < dataSet.fieldCount(); ++i) {
                const Field &f = dataSet.field(i);
                if (f.kind() == FieldKind::Data && f.providerFlags().inWhere && !f.isBlob() && inTable(f))
                    keys.push_back(&f);
            }
        }
        if (keys.empty())
            throw DbError(QStringLiteral("Sem campos para localizar o registro em ") + m_table);
        QStringList terms;
        for (const Field *f : keys) {
            // The old value finds the row even when the key itself was edited: from 7 to 8, SET
            // writes 8 while WHERE looks for 7. A null needs IS NULL because "= NULL" matches no
            // row in SQL.
            const QVariant old = rowValue(row, f->index(), true);
            const QString col = conn.quoteIdentifier(f->fieldName());
            terms << (isNull(old) ? col + QStringLiteral(" IS NULL") : col + QStringLiteral(" = ") + addParam(*f, old));
        }
        return terms.join(QStringLiteral(" AND "));
    };
    const QString table = quoteQualified(session, m_table);
    if (kind == UpdateStatus::Inserted) {
        QStringList cols, values;
        for (const Field *f : writable) {
            const QVariant v = rowValue(row, f->index(), false);
            // Leaving a null column out lets the database apply its default. If nothing is left,
            // DEFAULT VALUES is used, as an empty column list is not valid SQL.
            if (isNull(v))
                continue;
            cols << conn.quoteIdentifier(f->fieldName());
            values << addParam(*f, v);
        }
        out.sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    } else if (kind == UpdateStatus::Modified) {
        QStringList sets;
        for (const Field *f : writable) {
            const QVariant v = rowValue(row, f->index(), false);
            if (sameValue(v, rowValue(row, f->index(), true)))
                continue;
            sets << conn.quoteIdentifier(f->fieldName()) + QStringLiteral(" = ") + addParam(*f, v);
        }
        if (sets.isEmpty())
            return out; // nothing changed
        // Built after the unchanged check, so a record with no changes needs no key, and after
        // SET, so the parameter numbers follow the text.
        const QString where = whereClause();
        out.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where);
    } else if (kind == UpdateStatus::Deleted) {
        out.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, whereClause());
    }
    return out;
}

void FieldFlagsWriter::write(Session &session, const DataSet &dataSet, const DataSet::Row &row, UpdateStatus kind)
{
    const GeneratedStatement st = generate(session, dataSet, row, kind);
    // Returning here keeps an unchanged record from being taken for a row lost to another user.
    if (st.sql.isEmpty())
        return;
    checkRowsAffected(session.execute(st.sql, st.params), kind, st.sql);
}

} // namespace kolva::db

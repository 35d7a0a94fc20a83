#pragma once
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace kolva::report {

// What the report engine needs from a dataset: forward navigation and the
// current row's values by field name. Field names compare case-insensitively.
// As with a classic dataset, the last row stays current at end of data.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString &field) const;
    // Value of the field in the current row; a null QVariant for a null
    // value or when there is no current row. Throws std::invalid_argument
    // for a field the dataset does not have.
    virtual QVariant value(const QString &field) const = 0;
    // The field's title for people; the field name unless set otherwise.
    virtual QString displayLabel(const QString &field) const;
};

// A dataset held in memory: fixed field names and rows of values.
class MemoryDataset : public ReportDataset {
public:
    explicit MemoryDataset(const QStringList &fields, const QList<QVariantList> &rows = {});

    void append(const QVariantList &row);
    void clear();
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    void setDisplayLabel(const QString &field, const QString &label);

    void first() override;
    void next() override;
    bool eof() const override { return m_eof; }
    QStringList fieldNames() const override { return m_fields; }
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;
    QString displayLabel(const QString &field) const override;

private:
    int indexOf(const QString &field) const;

    QStringList m_fields;
    QHash<QString, int> m_index; // upper-case name -> column
    QHash<QString, QString> m_labels;
    QList<QVariantList> m_rows;
    int m_current = 0;
    bool m_eof = true;
};

} // namespace kolva::report

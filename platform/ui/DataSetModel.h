#pragma once
#include "platform/db/DataSource.h"
#include "platform/ui/GridColumn.h"
#include "platform/rtl/Currency.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <vector>

namespace kolva::db {
class DataSource;
class DataSet;
}

namespace kolva::ui {

// A table model over a data source's dataset. Records are read when a cell is
// drawn (nothing is copied), so opening, scrolling and posting cost what the
// visible rows and the changed row cost. It follows the current record, the
// edited field and the state; writing a cell makes its row current, puts the
// dataset into edit and sets the field.
//
// A dataset that reads its records on demand shows the records read so far;
// the view asks for more as it scrolls (canFetchMore/fetchMore) and records
// read meanwhile (idle time, a search) are added below. A grid with footers
// reads every record first: its totals are of the whole data.
//
// Display values written by the screen into a row (totals recalculated into
// the grid) are kept per record key, across reloads, until cleared:
//   model->setKeyFieldName("ID_INVOICE");
//   model->setDisplayValue(row, "VALOR_MOEDA_VENDA", 1234.5);
//   model->displayValue(row, "VALOR_MOEDA_VENDA");   // 1234.5, also after a reopen
class DataSetModel : public QAbstractTableModel, public GridColumnSource {
    Q_OBJECT
public:
    explicit DataSetModel(db::DataSource *source, QObject *parent = nullptr);

    void setColumns(const std::vector<GridColumn> &columns);
    const std::vector<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int index) const { return m_columns.at(size_t(index)); }
    const GridColumn *columnAt(const QModelIndex &index) const override;
    bool makeCurrent(const QModelIndex &index) override { return moveTo(index.row()); }
    // The column of a field (-1 when none shows it).
    int columnOf(const QString &fieldName) const;
    db::DataSource *dataSource() const { return m_source; }

    // ---- changes at run time, without resetting the model
    void setColumnCaption(int column, const QString &caption);
    void setColumnReadOnly(int column, bool readOnly);
    void setColumnFormat(int column, const QString &displayFormat);
    void setColumnColor(int column, const QColor &color);
    // Visibility is the view's (DbGrid::setColumnVisible); kept here for it.
    void setColumnVisible(int column, bool visible);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Grid-wide read-only switch (the classic grid's ReadOnly).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The footer text of a column ("" without a footer) and its value as a
    // number (Sum, Min, Max as double; Count as int; null without one).
    QString footerText(int column) const;
    QVariant footerValue(int column) const;
    // The row of the dataset's current record (-1 when none).
    int currentRow() const;
    // Makes a row the dataset's current record; false when it cannot move.
    bool moveTo(int row);
    // Reads the records again.
    void reload();
    // A last row with this text ("Clique aqui para incluir um novo registro"):
    // typing in one of its cells appends a record with that value. Empty: none.
    void setNewItemRow(const QString &text);
    bool isNewItemRow(int row) const;

    // ---- values of a row
    // The value the row shows for a field: a display value, else the record's.
    QVariant displayValue(int row, const QString &fieldName) const;
    void setKeyFieldName(const QString &fieldName) { m_keyField = fieldName; }
    QString keyFieldName() const { return m_keyField; }
    // Needs the key field; throws std::runtime_error without one.
    void setDisplayValue(int row, const QString &fieldName, const QVariant &value);
    void clearDisplayValues();

signals:
    void currentRowChanged(int row);
    void footerChanged();

private:
    db::DataSet *dataSet() const;
    bool hasNewItemRow() const;
    int firstShownColumn() const;
    // The dataset record a row shows; -1 for the record being inserted.
    int recordOfRow(int row) const;
    bool isCurrentEditRow(int row) const;
    QVariant fieldValue(int row, int field) const;
    QString fieldText(int row, int field) const;
    QVariant cellValue(int row, int column) const;
    QString rowKey(int row) const;
    const QVariant *overrideFor(int row, const QString &fieldName) const;
    void resolveFields();
    void rowChanged(int row);
    void onStateChanged();
    void onDataSetChanged();
    // Footers are summed when read (or drawn), not on every change.
    void invalidateFooters();
    void computeFooters() const;
    // The value a footer reads from a row, and its part of a sum.
    QVariant footerSource(int row, int column) const;
    rtl::Currency sumPart(int row, int column) const;
    void setSumFooter(int column, rtl::Currency sum) const;
    // Moves the sums by the difference of the rows changed since they were
    // made; false when they must be made again (a minimum or maximum shown).
    bool applyChangedRows() const;
    QString cellText(int row, int column) const;
    // A role's value of a cell shown (`newItem`: on the new-item row).
    QVariant cellData(const QModelIndex &index, int role, bool newItem) const;
    int expectedRowCount() const;
    bool hasFooters() const;
    void onRecordsFetched();

    QPointer<db::DataSource> m_source;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndex; // per column; -1 when the dataset lacks it
    int m_rowCount = 0;
    mutable QVector<QString> m_footers;
    mutable QVector<QVariant> m_footerValues;
    mutable bool m_footersDirty = true;
    mutable std::vector<int> m_changedRows;                 // rows changed since the footers were made
    mutable std::vector<std::vector<rtl::Currency>> m_sumParts; // per Sum column: each row's part
    mutable std::vector<rtl::Currency> m_sums;
    int m_editRow = -1;   // row of the record being edited or inserted
    bool m_inserting = false;
    bool m_settled = false; // a post just settled the edited row: the next data change is the same
    bool m_readOnly = false;
    bool m_reloading = false;
    QString m_keyField;
    QString m_newItemText;
    QHash<QString, QHash<QString, QVariant>> m_overrides; // record key -> FIELD -> value
};

} // namespace kolva::ui

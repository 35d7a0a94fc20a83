#pragma once
#include "platform/db/DataSource.h"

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

// One grid column over a field.
struct GridColumn {
    enum class Footer { None, Sum, Count };

    QString fieldName;
    QString caption;       // empty: the field's display label
    QString displayFormat; // FormatFloat pattern for numbers; empty: the field's own
    bool readOnly = false;
    // A check-box cell: checked when the value is valueChecked.
    bool checkBox = false;
    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");
    // A lookup cell: shows the text of the key held by the field.
    QHash<QString, QString> lookup;
    Footer footer = Footer::None;
    QString footerFormat;  // FormatFloat pattern; for Count the classic "Total:,0" style
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A table model over a data source's dataset. It keeps a copy of the records
// (read once when the data changes, with the dataset's controls disabled and
// its position restored) and follows the current record, the edited field and
// the state. Writing a cell makes its row current, puts the dataset into edit
// and sets the field.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(db::DataSource *source, QObject *parent = nullptr);

    void setColumns(const std::vector<GridColumn> &columns);
    const std::vector<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int index) const { return m_columns.at(size_t(index)); }
    db::DataSource *dataSource() const { return m_source; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Grid-wide read-only switch (the classic grid's ReadOnly).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The footer text of a column ("" without a footer).
    QString footerText(int column) const;
    // The row of the dataset's current record (-1 when none).
    int currentRow() const;
    // Makes a row the dataset's current record; false when it cannot move.
    bool moveTo(int row);
    // Reads the records again.
    void reload();

signals:
    void currentRowChanged(int row);
    void footerChanged();

private:
    struct Cell {
        QVariant value;
        QString text;
    };
    using Record = QVector<Cell>;

    db::DataSet *dataSet() const;
    Record readCurrent() const;
    void updateCurrent();
    void onStateChanged();
    void computeFooters();
    QString cellText(int column, const Cell &cell) const;

    QPointer<db::DataSource> m_source;
    std::vector<GridColumn> m_columns;
    std::vector<Record> m_rows;
    QVector<QString> m_footers;
    int m_editRow = -1;   // snapshot row of the record being edited or inserted
    bool m_inserting = false;
    bool m_loading = false;
    bool m_readOnly = false;
};

} // namespace kolva::ui

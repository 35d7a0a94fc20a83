#pragma once
// The tree model of LevelGrid: group rows, the records of up to three levels,
// a caption row heading each detail list, the detail list's new-item row and
// its footer row. Rebuilt when a level's rows change (open, post, delete); a
// changed field only repaints its own row.
#include "platform/ui/GridColumn.h"

#include <QAbstractItemModel>
#include <QHash>

namespace kolva::db {
class DataSet;
class DataSource;
}

namespace kolva::ui {

// Where a group's footer row is: inside the group (seen when it is open),
// or right under the group row, seen whether the group is open or not.
enum class GroupFooters { WhenOpen, Always };

struct GridLevel {
    db::DataSource *source = nullptr;
    std::vector<GridColumn> columns;
    QString keyField;     // the record's key (children, display values, focus kept across rebuilds)
    QString masterField;  // levels 1 and 2: the field holding the master's key
    QString parentField;  // in the master's dataset; empty: the master's keyField
    // Detail levels: a row under each detail list where typing appends a
    // record to that master ("Clique aqui para incluir um novo registro").
    QString newItemRow;
    bool readOnly = false;
};

class LevelGridModel : public QAbstractItemModel, public GridColumnSource {
    Q_OBJECT
public:
    struct Node {
        enum Kind { Record, Group, Caption, NewItem, Footer } kind = Record;
        int level = 0;
        int record = -1;       // Record: index among the level's records; group Footer: the group's node
        int parent = -1;       // node index; -1 at the top
        int row = 0;           // position under its parent
        QVariantList group;    // Group: the grouping values, outermost first
        std::vector<int> children;
    };

    explicit LevelGridModel(QObject *parent = nullptr);

    void setLevels(const std::vector<GridLevel> &levels);
    const std::vector<GridLevel> &levels() const { return m_levels; }
    GridLevel &levelAt(int level) { return m_levels.at(size_t(level)); }
    // Groups the top level by any number of fields, outermost first.
    void setGroupBy(const QStringList &fields, const QStringList &captions);
    const QStringList &groupBy() const { return m_groupBy; }
    // Summaries of each group (the column's footer kind and format): after
    // the caption on the group row, and in a footer row closing the group.
    void setGroupSummaries(const QStringList &inGroupRow, const QStringList &inGroupFooter,
                           GroupFooters shown = GroupFooters::WhenOpen);
    void rebuild();

    const Node *nodeOf(const QModelIndex &index) const;
    int nodeIndexOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(int node, int column = 0) const;
    QModelIndex indexOfRecord(int level, int record, int column = 0) const;
    // The new-item row under a master record's index (invalid when none).
    QModelIndex newItemIndex(const QModelIndex &master, int column = 0) const;
    int recordOfKey(int level, const QVariant &key) const;
    QVariant keyOf(int level, int record) const;
    // Index of a field among a level's columns, and the view column it shows in.
    int columnOf(int level, const QString &fieldName) const;
    int viewColumnOf(int level, const QString &fieldName) const;
    const GridColumn *columnAt(const QModelIndex &index) const override;
    bool makeCurrent(const QModelIndex &index) override;
    db::DataSet *dataSetOf(int level) const;
    // View columns hidden (top level's columns not visible).
    bool isViewColumnHidden(int column) const;

    // Summaries (Sum, Count, Min, Max of the column's footer kind) as numbers.
    QVariant footerValue(const QString &fieldName) const;
    QString footerText(const QString &fieldName) const;
    QVariant groupFooterValue(const QVariantList &group, const QString &fieldName) const;
    // The footer of a detail list: the records of `level` under the master with that key.
    QVariant detailFooterValue(int level, const QVariant &masterKey, const QString &fieldName) const;

    void setDisplayValue(int level, const QVariant &key, const QString &fieldName, const QVariant &value);
    QVariant displayValue(int level, const QVariant &key, const QString &fieldName) const;
    void clearDisplayValues();
    // The value a record shows for a field (display value first, then what
    // is being typed when it is the record in edit, then the stored value).
    QVariant recordValue(int level, int record, const QString &fieldName) const;

    // Captions, formats, read-only or visibility of a level changed.
    void columnsChanged();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void footersChanged();
    // Emitted after a rebuild, so the view can restore what was open.
    void rebuilt();

private:
    void connectLevel(int level);
    void recordChanged(int level);
    const GridColumn *levelColumn(int level, int viewColumn) const;
    QString cellText(int level, int record, const GridColumn &col) const;
    // The field's own text of a record's value (a display value as it is).
    QString fieldText(int level, int record, const QString &fieldName) const;
    const QVariant *overrideOf(int level, int record, const QString &fieldName) const;
    QString summaryText(const GridColumn &col, const QVariant &value) const;
    void addRecord(int parentNode, int level, int record);
    void collectRecords(int nodeIndex, int level, std::vector<int> &records) const;
    QVariant summary(int node, int level, const GridColumn &col) const;
    int newItemNodeOfCurrentMaster(int level) const;
    // The master chain of a node made current, outermost first.
    bool makeChainCurrent(int node);
    void updateColumnCount();
    // The text of a group row: caption, value and the group row's summaries.
    QString groupCaption(int node) const;
    void addGroupFooters();
    void summariesChanged();

    std::vector<GridLevel> m_levels;
    QStringList m_groupBy, m_groupCaptions;
    QStringList m_groupRowSummaries, m_groupFooterSummaries;
    GroupFooters m_groupFootersShown = GroupFooters::WhenOpen;
    mutable QHash<int, QString> m_groupCaptionCache; // by node, until the sums change
    std::vector<Node> m_nodes;
    std::vector<int> m_top;
    // Per level: children records by master key text.
    std::vector<QHash<QString, std::vector<int>>> m_childrenByKey;
    std::vector<QHash<int, int>> m_nodeOfRecord; // per level: record -> node
    QHash<QString, QHash<QString, QVariant>> m_overrides; // "level|key" -> FIELD -> value
    std::vector<QMetaObject::Connection> m_connections;
    int m_columnCount = 0;
};

} // namespace kolva::ui

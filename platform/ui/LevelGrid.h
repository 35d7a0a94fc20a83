#pragma once
// A master/detail grid of up to three levels over separate datasets linked by
// key fields (invoice, container, container line), with grouping of the top
// level on any number of fields, group summaries and group footer rows and grid footers read as numbers,
// column bands over the top level, new-item rows in the detail lists and
// display values kept per record key.
//
//   LevelGrid grid(parent);
//   grid.setLevels({
//       {.source = &ws.source("Q_Invoice"), .columns = invoiceColumns, .keyField = "ID_INVOICE"},
//       {.source = &ws.source("Q_Container"), .columns = containerColumns,
//        .keyField = "ID_CONTAINER", .masterField = "ID_INVOICE",
//        .newItemRow = "Clique aqui para incluir um novo registro"},
//       {.source = &ws.source("Q_ContainerProduto"), .columns = lineColumns,
//        .keyField = "ID_CONTAINER_PRODUTO", .masterField = "ID_CONTAINER"},
//   });
//   // add/modify/delete act on the focused level:
//   if (grid.focusedLevel() == 0) NovoRegistro(invoiceEditor, Q_Invoice); else ...
//   double total = grid.footerValue("VALOR_MOEDA_VENDA").toDouble();
//   grid.setDisplayValue(0, idInvoice, "VALOR_MOEDA_VENDA", 1500.0); // kept across reloads
//
// Every level's dataset holds the rows of all its masters (the order's
// containers, the order's lines); a row's children are the next level's
// records whose masterField equals the row's keyField (or parentField).
// Focusing a row makes its record current in its dataset and its masters'
// records current in theirs; leaving a row posts its pending edit. Right
// expands the focused row with all its children, Left collapses it with all
// its children; the mouse opens and closes rows by their arrow. A detail
// level shows its visible columns over the top level's shown columns, under
// a caption row of its own.
#include "platform/ui/GridBand.h"
#include "platform/ui/LevelGridModel.h"

#include <QSet>
#include <QTreeView>
#include <QWidget>

namespace kolva::db { class DataSet; }

class QMouseEvent;

namespace kolva::ui {

class LevelGridStrip;

class LevelGrid : public QWidget {
    Q_OBJECT
public:
    explicit LevelGrid(QWidget *parent = nullptr);
    ~LevelGrid() override;

    void setLevels(const std::vector<GridLevel> &levels);
    int levelCount() const;
    const GridLevel &level(int index) const;
    // Groups the top level by fields, outermost first, as deep as asked
    // (they need not be columns). A group row reads "Caption: value".
    void setGroupBy(const QStringList &fields, const QStringList &captions = {});
    // The summaries each group shows, by top-level field (the column's footer
    // kind and format): after the caption on the group row ("... (Etiquetas
    // -> 12)"), and under their columns in a footer row closing the group,
    // seen when the group is open (or always, right under the group row).
    // None unless asked.
    void setGroupSummaries(const QStringList &inGroupRow, const QStringList &inGroupFooter = {},
                           GroupFooters shown = GroupFooters::WhenOpen);
    void setBands(const std::vector<GridBand> &bands);
    const std::vector<GridBand> &bands() const { return m_bands; }
    // The caption of the band over a top-level field ("" when none).
    QString bandOf(const QString &fieldName) const;

    QTreeView *view() const { return m_view; }
    LevelGridModel *model() const { return m_model; }

    // ---- focus
    // The level of the focused row (-1 for a group row or nothing; a
    // detail list's new-item row counts as its level).
    int focusedLevel() const;
    // The focused level's dataset, current on the focused row.
    db::DataSet *focusedDataSet() const;
    // The key of the focused record (null for a group or new-item row).
    QVariant focusedKey() const;
    // Focuses the row of a record (expanding its masters); false when absent.
    bool focusRecord(int level, const QVariant &key);
    void expandAll();
    void collapseAll();

    // ---- footers of the top level: numbers, and the text shown
    QVariant footerValue(const QString &fieldName) const;
    QString footerText(const QString &fieldName) const;
    // The footer of one group: values of the grouping fields, outermost first.
    QVariant groupFooterValue(const QVariantList &group, const QString &fieldName) const;
    // The footer of the detail list of one master.
    QVariant detailFooterValue(int level, const QVariant &masterKey, const QString &fieldName) const;

    // ---- display values kept per record key until cleared
    void setDisplayValue(int level, const QVariant &key, const QString &fieldName, const QVariant &value);
    QVariant displayValue(int level, const QVariant &key, const QString &fieldName) const;
    void clearDisplayValues();

    // ---- columns at run time, without losing the rows or the focus
    void setColumnCaption(int level, const QString &fieldName, const QString &caption);
    void setColumnVisible(int level, const QString &fieldName, bool visible);
    void setColumnReadOnly(int level, const QString &fieldName, bool readOnly);
    void setColumnFormat(int level, const QString &fieldName, const QString &format);
    void setColumnColor(int level, const QString &fieldName, const QColor &color);
    void setColumnWidth(const QString &fieldName, int width); // top level

signals:
    void focusedLevelChanged(int level);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followCurrent(const QModelIndex &current, const QModelIndex &previous);
    // A press on a tick box: its row becomes current before the box is ticked.
    bool pressOnTickBox(QMouseEvent *event);
    void applyColumnVisibility();
    void fitFirstColumn();
    // "level|key" of a record row, "g|values" of a group row, "n|level|key"
    // of a new-item row (the master's key).
    QString nodeKey(const QModelIndex &index) const;
    QModelIndex indexOfKey(const QString &key) const;
    GridColumn *findColumn(int level, const QString &fieldName);

    QTreeView *m_view;
    LevelGridModel *m_model;
    LevelGridStrip *m_bandStrip;
    LevelGridStrip *m_footerStrip;
    std::vector<GridBand> m_bands;
    bool m_following = false;
    QSet<QString> m_openKeys;
    QString m_focusKey;
    int m_focusColumn = 0;
    // The row of a pressed tick box could not become current: its release
    // must not tick the box.
    bool m_tickRefused = false;
};

} // namespace kolva::ui

#pragma once
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridBand.h"
#include "platform/ui/GridBandHeader.h"

#include <QTableView>

#include <utility>
#include <vector>

namespace kolva::db { class DataSource; }

namespace kolva::ui {

class GridFooter;

// A grid over a dataset. The selected column is the current index's column
// (the classic SelectedIndex); a click on a column title emits titleClicked.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    // Data: the classic data grid. Library: the grid-library style grid,
    // which some forms treat differently on Enter.
    enum class Kind { Data, Library };

    explicit DbGrid(QWidget *parent = nullptr, Kind kind = Kind::Data);

    Kind gridKind() const { return m_kind; }
    void setGridKind(Kind kind) { m_kind = kind; }

    // Visible columns, counted from the left; the selected column is an index
    // into them.
    int visibleColumnCount() const;
    int selectedIndex() const;
    void setSelectedIndex(int visibleIndex);
    // Logical model column of a visible index (-1 when out of range).
    int logicalColumn(int visibleIndex) const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Shows a data source's dataset in the given columns; the grid's current
    // row follows the dataset's current record and moves it.
    DataSetModel *setDataSource(db::DataSource *source, const std::vector<GridColumn> &columns);
    DataSetModel *dataModel() const { return m_dataModel; }
    // The field of the selected column ("" without a data model).
    QString selectedFieldName() const;
    // Shows or hides a column at run time (the rows stay as they are); the
    // other columns of its band fill the band's width.
    void setColumnVisible(int column, bool visible);
    // Bands: a row of captions over groups of adjacent columns, set after
    // the data source and the columns' widths (see GridBandHeader).
    void setBands(const std::vector<GridBand> &bands);
    GridBandHeader *bandHeader() const { return m_bandHeader; }
    // Sizes the visible columns to their titles and the rows shown; when
    // together they need more than the grid's width, the widest are
    // narrowed alike so that every column shows within it.
    void fitColumnsToContents();
    // The width the grid would need to show every visible column at the
    // width its title and the rows shown ask, with its frame, row titles
    // and vertical scroll bar.
    int widthForContents() const;
    // Widens the grid's window by what the columns lack to show what they
    // hold, as far as the screen has room (a maximised window stays as it
    // is), then fits the columns to the grid.
    void fitWindowToContents();
    // Footer row (shown when a column has a footer): its text and value.
    QString footerText(int column) const;
    QVariant footerValue(int column) const;
    bool footerVisible() const;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;

signals:
    // A click on the title of the column at the given logical index.
    void titleClicked(int column);

private:
    Kind m_kind;
    bool m_readOnly = false;
    int m_selected = 0; // kept while the grid has no rows
    DataSetModel *m_dataModel = nullptr;
    GridFooter *m_footer = nullptr;
    GridBandHeader *m_bandHeader = nullptr;
    bool m_following = false;
    bool m_placingFooter = false;
    void updateFooter();
    // The visible columns and the width each one's title and rows shown ask.
    std::vector<std::pair<int, int>> contentWidths() const;
    QAbstractItemView::EditTriggers m_editTriggers;
};

} // namespace kolva::ui

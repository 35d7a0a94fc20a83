#pragma once
#include <QTableView>

namespace kolva::ui {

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

signals:
    // A click on the title of the column at the given logical index.
    void titleClicked(int column);

private:
    Kind m_kind;
    bool m_readOnly = false;
    int m_selected = 0; // kept while the grid has no rows
    QAbstractItemView::EditTriggers m_editTriggers;
};

} // namespace kolva::ui

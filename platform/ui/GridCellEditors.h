#pragma once
// The cell editors of the data grids, chosen by the column's editor kind
// (GridColumn::Editor). A value the column's validation or the field
// refuses is not taken: its message is shown and the cell opens again in
// edit with the typed text, as the classic grid keeps the cell in edit.
#include "platform/ui/GridColumn.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace kolva::ui {

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellDelegate(QAbstractItemView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // Draws a row caption (GridSpanTextRole) across the row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QAbstractItemView *m_view;
    // The cell whose typed text was refused, and that text.
    mutable QPersistentModelIndex m_refused;
    mutable QString m_refusedText;
};

// Runs the search button of a cell (F3 in the grid): the cell's record
// becomes current, then the column's onButton runs. False when the cell has
// no button or the record could not be made current.
bool runCellButton(QAbstractItemModel *model, const QModelIndex &index);

} // namespace kolva::ui

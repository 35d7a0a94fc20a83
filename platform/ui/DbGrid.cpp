#include "platform/ui/DbGrid.h"

#include "platform/ui/Guard.h"

#include <QHeaderView>

namespace kolva::ui {

DbGrid::DbGrid(QWidget *parent, Kind kind) : QTableView(parent), m_kind(kind)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_editTriggers = editTriggers();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        guard([&] { emit titleClicked(logical); });
    });
}

int DbGrid::visibleColumnCount() const
{
    if (!model())
        return 0;
    int n = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            ++n;
    return n;
}

int DbGrid::logicalColumn(int visibleIndex) const
{
    if (!model() || visibleIndex < 0)
        return -1;
    int n = 0;
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (isColumnHidden(logical))
            continue;
        if (n == visibleIndex)
            return logical;
        ++n;
    }
    return -1;
}

int DbGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_selected;
    int n = 0;
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (isColumnHidden(logical))
            continue;
        if (logical == current.column())
            return n;
        ++n;
    }
    return 0;
}

void DbGrid::setSelectedIndex(int visibleIndex)
{
    const int logical = logicalColumn(visibleIndex);
    if (logical < 0 || !model())
        return;
    m_selected = visibleIndex;
    if (model()->rowCount() == 0)
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    setCurrentIndex(model()->index(row, logical));
}

void DbGrid::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : m_editTriggers);
}

} // namespace kolva::ui

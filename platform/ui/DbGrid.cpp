/*
 * Shows a dataset as a table and keeps the view's current row and the dataset's current record in
 * step in both directions. setDataSource builds the model, applies the columns and connects the
 * signals. From then on a row reported by the model moves the current cell, and a cell the person
 * moves to goes through currentChanged to the model. m_following marks moves that come from the
 * dataset so they are not sent back to it, and m_selected remembers the chosen visible column
 * while there is no current cell. The grid lines and the footer row are painted here rather than
 * by the table view, so changes to widths, scrolling or geometry end in updateFooter.
 */
#include "platform/ui/DbGrid.h"

#include "platform/ui/GridCellEditors.h"
#include "platform/ui/GridLines.h"
#include "platform/ui/GridScrollBar.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenPlacement.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <numeric>

namespace kolva::ui {

// The footer row under the cells, its texts aligned to the columns.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DbGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("Footer"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().buttonText().color());
        DataSetModel *model = m_grid->dataModel();
        if (!model)
            return;
        QHeaderView *header = m_grid->horizontalHeader();
        const int offset = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (m_grid->isColumnHidden(c) || model->column(c).footer == GridColumn::Footer::None)
                continue;
            // The section position already has the horizontal scroll taken off, so the text moves
            // with its column. The visible row header's width is added because sections are
            // measured from where the cells start.
            const QRect cell(offset + header->sectionViewportPosition(c) + m_grid->frameWidth(), 0,
                             header->sectionSize(c), height());
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                       model->footerText(c));
        }
    }

private:
    DbGrid *m_grid;
};

DbGrid::DbGrid(QWidget *parent, Kind kind) : QTableView(parent), m_kind(kind)
{
    // The application's style, less the empty row panels asked per cell.
    if (QStyle *gridStyle = GridStyle::forApplication())
        setStyle(gridStyle);
    // The band header goes in before anything is set on or connected to horizontalHeader(), which
    // returns the new header from here on.
    m_bandHeader = new GridBandHeader(this);
    setHorizontalHeader(m_bandHeader);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    setItemDelegate(new GridCellDelegate(this));
    // The grid lines are drawn here (paintEvent), the same lines at less cost.
    setGridStyle(Qt::NoPen);
    // Scroll bars that keep their grooves' pictures. The view's own
    // connections to its first bars go with them: made again.
    auto *vertical = new GridScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(vertical);
    connect(vertical, &QScrollBar::actionTriggered, this, &DbGrid::verticalScrollbarAction);
    connect(vertical, &QScrollBar::valueChanged, this, &DbGrid::verticalScrollbarValueChanged);
    auto *horizontal = new GridScrollBar(Qt::Horizontal, this);
    setHorizontalScrollBar(horizontal);
    connect(horizontal, &QScrollBar::actionTriggered, this, &DbGrid::horizontalScrollbarAction);
    connect(horizontal, &QScrollBar::valueChanged, this, &DbGrid::horizontalScrollbarValueChanged);
    // Kept so that setReadOnly(false) can bring back the same triggers after NoEditTriggers
    // replaced them.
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

// Walks the sections in the order shown and skips the hidden ones, so moved columns count where
// the person sees them. With columns 0 to 3 unmoved and 1 hidden, visible index 1 gives logical
// column 2. An index past the last visible column gives -1.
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

// The inverse of logicalColumn for the current cell. Without a current cell it answers the
// remembered index, and a current cell in a hidden column counts as 0.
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
    // Remembered before the row check: in an empty grid no cell can become current, and the column
    // is then used when the dataset reports a row.
    m_selected = visibleIndex;
    if (model()->rowCount() == 0)
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    setCurrentIndex(model()->index(row, logical));
}

DataSetModel *DbGrid::setDataSource(db::DataSource *source, const std::vector<GridColumn> &columns)
{
    auto *model = new DataSetModel(source, this);
    model->setReadOnly(m_readOnly);
    m_dataModel = model;
    setModel(model);
    model->setColumns(columns);
    for (size_t c = 0; c < columns.size(); ++c) {
        setColumnHidden(int(c), !columns[c].visible);
        // A column of no set width shows its title whole.
        setColumnWidth(int(c), columns[c].width > 0 ? columns[c].width
                                                    : std::max(horizontalHeader()->defaultSectionSize(),
                                                               horizontalHeader()->sectionSizeHint(int(c))));
    }
    connect(model, &DataSetModel::currentRowChanged, this, [this](int row) {
        if (row < 0 || !this->model())
            return;
        // With the flag set, currentChanged returns before calling moveTo, so the dataset is not
        // asked to move to the record it has just reported. The selected column is kept, or column
        // 0 taken when no visible column matches.
        m_following = true;
        const int column = logicalColumn(selectedIndex());
        setCurrentIndex(this->model()->index(row, column < 0 ? 0 : column));
        m_following = false;
    });
    connect(model, &DataSetModel::footerChanged, this, [this] { updateFooter(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateFooter(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateFooter(); });
    // Sent by hand once the connections exist, so the grid starts on the dataset's present record
    // instead of waiting for its next move.
    emit model->currentRowChanged(model->currentRow());
    updateFooter();
    return model;
}

QString DbGrid::selectedFieldName() const
{
    if (!m_dataModel)
        return QString();
    const int logical = logicalColumn(selectedIndex());
    return logical < 0 ? QString() : m_dataModel->column(logical).fieldName;
}

// Visibility is held both by the model and by the header, and both are changed here to stay in
// step. The column's band is filled again after the section is hidden or shown.
void DbGrid::setColumnVisible(int column, bool visible)
{
    if (!m_dataModel || column < 0 || column >= m_dataModel->columnCount())
        return;
    m_dataModel->setColumnVisible(column, visible);
    setColumnHidden(column, !visible);
    m_bandHeader->fillBand(m_bandHeader->bandOfColumn(column));
    updateFooter();
}

// Field names are turned into column numbers through the model, so this belongs after
// setDataSource: without a model the bands come out with no columns. A field the model does not
// have is left out of its band.
void DbGrid::setBands(const std::vector<GridBand> &bands)
{
    std::vector<GridBandHeader::BandColumns> columns;
    for (const GridBand &band : bands) {
        GridBandHeader::BandColumns b{band.caption, {}};
        for (const QString &field : band.fields)
            if (const int c = m_dataModel ? m_dataModel->columnOf(field) : -1; c >= 0)
                b.columns.push_back(c);
        columns.push_back(std::move(b));
    }
    m_bandHeader->setBands(columns);
    // The table view takes the header's height from its size hint in here, which makes room for
    // the bands.
    updateGeometries();
}

QVariant DbGrid::footerValue(int column) const
{
    return m_dataModel ? m_dataModel->footerValue(column) : QVariant();
}

QString DbGrid::footerText(int column) const
{
    return m_dataModel ? m_dataModel->footerText(column) : QString();
}

// Also false while the grid itself is not on screen, even when columns have footers.
bool DbGrid::footerVisible() const
{
    return m_footer && m_footer->isVisible();
}

void DbGrid::updateFooter()
{
    bool any = false;
    if (m_dataModel)
        for (const GridColumn &c : m_dataModel->columns())
            any = any || c.footer != GridColumn::Footer::None;
    // Changing the margins below resizes the viewport, which comes back here through resizeEvent;
    // the flag ends that inner call.
    if (m_placingFooter)
        return;
    m_placingFooter = true;
    // Keep the margins the headers need; the footer takes the bottom one.
    QMargins margins = viewportMargins();
    const int h = any ? fontMetrics().height() + 6 : 0;
    if (margins.bottom() != h) {
        margins.setBottom(h);
        setViewportMargins(margins);
    }
    m_placingFooter = false;
    if (!any) {
        if (m_footer)
            m_footer->hide();
        return;
    }
    if (!m_footer)
        m_footer = new GridFooter(this);
    // Read after the margins are set, when the viewport has already given up the footer's height.
    // QRect::bottom() is the last row inside: a viewport at y 24 and 200 high ends at 223, so the
    // footer starts at 224.
    const QRect vp = viewport()->geometry();
    m_footer->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), h);
    m_footer->show();
    m_footer->update();
}

void DbGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!showGrid())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    drawGridLines(*this, painter, event->region(), color);
}

// The base class sets the margins for the headers alone, with a bottom of 0, so the footer's
// margin has to be put back afterwards.
void DbGrid::updateGeometries()
{
    QTableView::updateGeometries();
    updateFooter();
}

void DbGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFooter();
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Done before the m_following test, so moves coming from the dataset update the remembered
    // column too.
    if (current.isValid())
        m_selected = selectedIndex();
    if (m_following || !m_dataModel || !current.isValid())
        return;
    if (!previous.isValid() || current.row() != previous.row()) {
        if (!m_dataModel->moveTo(current.row())) {
            // The dataset refused to move (a failed post): stay on its record.
            const int row = m_dataModel->currentRow();
            if (row >= 0 && row != current.row()) {
                m_following = true;
                // Returns to the dataset's row but keeps the column the person went to; the flag
                // stops this correction from asking for another move.
                setCurrentIndex(model()->index(row, current.column()));
                m_following = false;
            }
        }
    }
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // The key goes on to the table view when the cell has no button to run or the grid is
    // read-only.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier && !m_readOnly
        && runCellButton(model(), currentIndex()))
        return;
    QTableView::keyPressEvent(event);
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Records read on demand: Ctrl+End goes to the last record of the whole
    // data, and moving down near the end of the records read reads more.
    if (m_dataModel && m_dataModel->canFetchMore(QModelIndex())) {
        db::DataSet *ds = m_dataModel->dataSource() ? m_dataModel->dataSource()->dataSet() : nullptr;
        const int row = currentIndex().row();
        // Rows that fit the view, at least 1 even when it is lower than a row. With a height of
        // 400 and rows of 20 the page is 20; with 100 rows read, moving down from row 79 reads
        // more (79 + 20 >= 99), from row 78 not yet.
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        if (ds && action == MoveEnd && (modifiers & Qt::ControlModifier))
            guard([ds] { ds->fetchAllRecords(); });
        else if ((action == MoveDown || action == MovePageDown) && row + page >= model()->rowCount() - 1)
            m_dataModel->fetchMore(QModelIndex());
    }
    // Called after the reading, so the target is worked out over the rows just added.
    return QTableView::moveCursor(action, modifiers);
}

// The model is told even when the flag does not change, while the edit triggers are touched on a
// real change. A flag set before setDataSource is handed to the new model there.
void DbGrid::setReadOnly(bool readOnly)
{
    if (m_dataModel)
        m_dataModel->setReadOnly(readOnly);
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : m_editTriggers);
}

// Pairs of logical column and the width its cells and title need, hidden columns left out. The
// cells are measured from the rows in view, so the result can differ after scrolling.
std::vector<std::pair<int, int>> DbGrid::contentWidths() const
{
    std::vector<std::pair<int, int>> widths;
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        if (!isColumnHidden(c))
            widths.emplace_back(c, std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c)));
    return widths;
}

int DbGrid::widthForContents() const
{
    int width = 2 * frameWidth();
    if (verticalHeader()->isVisible())
        width += verticalHeader()->width();
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->width();
    for (const auto &[column, need] : contentWidths())
        width += need;
    return width;
}

void DbGrid::fitWindowToContents()
{
    QWidget *form = window();
    const int missing = widthForContents() - width();
    // A grid that is itself the window is not resized, nor is a maximized or full-screen form. For
    // a grid 500 wide needing 620, a form of 800 grows to 920.
    if (form != this && missing > 0 && !(form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        form->resize(form->width() + missing, form->height());
        placeOnScreen(*form);
        // Lays the form out now, so the grid has its new width before fitColumnsToContents reads
        // the viewport.
        if (QLayout *l = form->layout())
            l->activate();
    }
    fitColumnsToContents();
}

void DbGrid::fitColumnsToContents()
{
    const std::vector<std::pair<int, int>> widths = contentWidths();
    std::vector<int> needs;
    for (const auto &[column, need] : widths)
        needs.push_back(need);
    // The widest width every column may take so that all fit the view: the
    // columns narrower than it keep their own.
    int cap = std::numeric_limits<int>::max();
    const int room = viewport()->width();
    if (room > 0 && std::accumulate(needs.begin(), needs.end(), 0) > room) {
        std::vector<int> ascending = needs;
        std::sort(ascending.begin(), ascending.end());
        // Goes from the narrowest need up, taking off each one that is within an equal share of
        // what is left. Needs of 50, 100, 300 and 400 in a room of 500: 50 and 100 are kept,
        // leaving 350 for two columns, so the cap is 175 and the widths add up to 500.
        int left = room;
        for (size_t i = 0; i < ascending.size(); ++i) {
            const int rest = int(ascending.size() - i);
            if (ascending[i] * rest > left) {
                cap = left / rest;
                break;
            }
            left -= ascending[i];
        }
    }
    for (const auto &[column, need] : widths)
        setColumnWidth(column, std::min(need, cap));
}

} // namespace kolva::ui

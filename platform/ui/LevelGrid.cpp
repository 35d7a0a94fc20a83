/*
 * Shows the records of several datasets as one tree, with detail rows under their masters,
 * optional group rows, and strips for band captions and footers. LevelGridModel supplies the rows,
 * and a change of current row goes through followCurrent, which posts the edit of the row being
 * left and then moves the dataset to the new record. A rebuild of the model invalidates its
 * indexes, so open and focused rows are remembered as text by nodeKey and found again by
 * indexOfKey. While the grid itself moves the current row back or restores it, m_following keeps
 * followCurrent from reacting.
 */
#include "platform/ui/LevelGrid.h"

#include "platform/db/DataSet.h"
#include "platform/ui/GridCellEditors.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace kolva::ui {

using Node = LevelGridModel::Node;

namespace {

// The level a node stands for: records and new-item rows; -1 otherwise.
int levelOf(const Node *node)
{
    return node && (node->kind == Node::Record || node->kind == Node::NewItem) ? node->level : -1;
}

bool editing(const db::DataSet *ds)
{
    // A null dataset counts as not editing, so callers can pass the result of a lookup unchecked.
    return ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert);
}

} // namespace

// A strip aligned to the top level's columns: the band captions above the
// titles, or the footer below the rows.
class LevelGridStrip : public QWidget {
public:
    enum Kind { Bands, Footer };
    LevelGridStrip(LevelGrid *grid, Kind kind) : QWidget(grid), m_grid(grid), m_kind(kind)
    {
        setObjectName(kind == Bands ? QStringLiteral("Bands") : QStringLiteral("Footer"));
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    // The column positions are read from the header at each paint and never stored, so the strips
    // have to be repainted whenever a section is resized or the view scrolls sideways.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().buttonText().color());
        QHeaderView *header = m_grid->view()->header();
        // Header positions count from inside the view's frame, the strip's from the grid's edge.
        // With a frame of 1, a section at 100 scrolled by 30 is drawn at 1 + (100 - 30) = 71.
        const int offset = m_grid->view()->frameWidth();
        auto span = [&](int logical) {
            return QRect(offset + header->sectionViewportPosition(logical), 0, header->sectionSize(logical), height());
        };
        LevelGridModel *model = m_grid->model();
        if (model->levels().empty())
            return;
        const auto &columns = model->levels()[0].columns;
        if (m_kind == Footer) {
            for (size_t c = 0; c < columns.size(); ++c) {
                if (columns[c].footer == GridColumn::Footer::None || m_grid->view()->isColumnHidden(int(c)))
                    continue;
                p.drawText(span(int(c)).adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                           model->footerText(columns[c].fieldName));
            }
            return;
        }
        for (const GridBand &band : m_grid->bands()) {
            // The band covers the union of its visible columns: sections of 100 and 50 side by
            // side give one area of 150. Hidden columns add nothing, and a band with no column
            // left is not drawn.
            QRect area;
            for (const QString &field : band.fields) {
                const int c = model->columnOf(0, field);
                if (c >= 0 && !m_grid->view()->isColumnHidden(c))
                    area = area.isNull() ? span(c) : area.united(span(c));
            }
            if (area.isNull())
                continue;
            // drawRect paints its outline one pixel past the given width and height, hence the cut
            // at the right and bottom.
            p.drawRect(area.adjusted(0, 0, -1, -1));
            p.drawText(area, Qt::AlignCenter, band.caption);
        }
    }

private:
    LevelGrid *m_grid;
    Kind m_kind;
};

LevelGrid::LevelGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("View"));
    m_model = new LevelGridModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridCellDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->header()->setSectionsMovable(false);
    // Keys reach the view while mouse events reach its viewport, so eventFilter has to be
    // installed on both.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_bandStrip = new LevelGridStrip(this, LevelGridStrip::Bands);
    m_footerStrip = new LevelGridStrip(this, LevelGridStrip::Footer);
    m_bandStrip->hide();
    m_footerStrip->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bandStrip);
    layout->addWidget(m_view);
    layout->addWidget(m_footerStrip);

    auto repaintStrips = [this] {
        m_bandStrip->update();
        m_footerStrip->update();
    };
    // The strips do not belong to the view and would keep their old layout after a resize or a
    // scroll without these connections.
    connect(m_view->header(), &QHeaderView::sectionResized, this, repaintStrips);
    // After the view has laid the opened rows out.
    connect(m_view, &QTreeView::expanded, this, [this] { fitFirstColumn(); }, Qt::QueuedConnection);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintStrips);
    connect(m_model, &LevelGridModel::footersChanged, this, repaintStrips);
    // Group rows and group footers show sums of the rows under them.
    connect(m_model, &LevelGridModel::footersChanged, this, [this] {
        if (!m_model->groupBy().isEmpty())
            m_view->viewport()->update();
    });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) { followCurrent(current, previous); });
    connect(m_model, &LevelGridModel::modelAboutToBeReset, this, [this] {
        // Keep what was open and focused, by record key.
        m_openKeys.clear();
        // Closed rows are not entered, so whatever was open beneath a closed row is not recorded.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < m_model->rowCount(parent); ++r) {
                const QModelIndex i = m_model->index(r, 0, parent);
                if (!m_view->isExpanded(i))
                    continue;
                m_openKeys.insert(nodeKey(i));
                walk(i);
            }
        };
        walk(QModelIndex());
        m_focusKey = nodeKey(m_view->currentIndex());
        // Without a current row the column is -1, which would make siblingAtColumn give an invalid
        // index later; 0 is used instead.
        m_focusColumn = std::max(0, m_view->currentIndex().column());
    });
    connect(m_model, &LevelGridModel::rebuilt, this, [this] {
        // A parent is expanded before its children are looked at. Keys of rows that no longer
        // exist match nothing and drop out.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < m_model->rowCount(parent); ++r) {
                const QModelIndex i = m_model->index(r, 0, parent);
                if (m_openKeys.contains(nodeKey(i))) {
                    m_view->expand(i);
                    walk(i);
                }
            }
        };
        walk(QModelIndex());
        QModelIndex focus = indexOfKey(m_focusKey);
        if (m_focusKey.startsWith(QStringLiteral("n|"))) {
            // A record typed in the new-item row was posted: the focus goes to it.
            const int level = m_focusKey.section(u'|', 1, 1).toInt();
            db::DataSet *ds = m_model->dataSetOf(level);
            // recNo counts from 1 and the model's records from 0, so record number 7 is looked up
            // as 6. The posted row takes the focus only under the same master as the new-item row;
            // otherwise the focus stays on the new-item row.
            const QModelIndex posted = ds ? m_model->indexOfRecord(level, ds->recNo() - 1) : QModelIndex();
            if (posted.isValid() && posted.parent() == focus.parent())
                focus = posted;
        }
        if (focus.isValid()) {
            // The datasets must not be moved or posted merely because the focus is being put back.
            m_following = true;
            m_view->setCurrentIndex(focus.siblingAtColumn(m_focusColumn));
            m_following = false;
        }
        // This order matters: applyColumnVisibility sets the first column back to its configured
        // width, and fitFirstColumn then widens it for the indentation.
        applyColumnVisibility();
        fitFirstColumn();
    });
}

LevelGrid::~LevelGrid() = default;

void LevelGrid::fitFirstColumn()
{
    // The first column carries the indentation of the detail rows: it grows
    // so that their first value is not cut.
    const int before = m_view->columnWidth(0);
    // Fitting may also shrink the column, so a narrower result is undone: from 120, contents of 90
    // leave 120, contents of 160 give 160.
    m_view->resizeColumnToContents(0);
    if (m_view->columnWidth(0) < before)
        m_view->setColumnWidth(0, before);
}

// Names a row by text that stays valid across a rebuild. Record 25 of level 0 is "0|25", a group
// is "g|" with its values joined by bars, and the new-item row of level 1 under that record is
// "n|1|0|25". Other rows, such as captions and footers, have no key and give an empty string.
QString LevelGrid::nodeKey(const QModelIndex &index) const
{
    const Node *node = m_model->nodeOf(index);
    if (!node)
        return QString();
    switch (node->kind) {
    case Node::Group: {
        QStringList parts;
        for (const QVariant &v : node->group)
            parts << v.toString();
        return QStringLiteral("g|") + parts.join(u'|');
    }
    case Node::Record:
        return QString::number(node->level) + u'|' + m_model->keyOf(node->level, node->record).toString();
    case Node::NewItem: {
        const QModelIndex master = index.parent();
        return QStringLiteral("n|") + QString::number(node->level) + u'|' + nodeKey(master);
    }
    default:
        return QString();
    }
}

// The reverse of nodeKey; gives an invalid index when the row is no longer there.
QModelIndex LevelGrid::indexOfKey(const QString &key) const
{
    if (key.isEmpty())
        return QModelIndex();
    // All after the second bar is the master's own key, resolved first: "n|1|0|25" looks up "0|25"
    // and then its new-item row. At the top level that part is empty and the parent is the root.
    if (key.startsWith(QStringLiteral("n|")))
        return m_model->newItemIndex(indexOfKey(key.section(u'|', 2)));
    if (key.startsWith(QStringLiteral("g|"))) {
        // Depth-first search that enters group rows only, so the records beneath them are never
        // compared.
        std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
            for (int r = 0; r < m_model->rowCount(parent); ++r) {
                const QModelIndex i = m_model->index(r, 0, parent);
                const Node *n = m_model->nodeOf(i);
                if (!n || n->kind != Node::Group)
                    continue;
                if (nodeKey(i) == key)
                    return i;
                if (const QModelIndex inner = find(i); inner.isValid())
                    return inner;
            }
            return QModelIndex();
        };
        return find(QModelIndex());
    }
    const int level = key.section(u'|', 0, 0).toInt();
    // The section runs to the end, so a record key may itself hold bars: "1|A|7" is key "A|7" of
    // level 1. The key is passed as text here, while focusRecord passes the caller's value.
    return m_model->indexOfRecord(level, m_model->recordOfKey(level, key.section(u'|', 1)));
}

void LevelGrid::setLevels(const std::vector<GridLevel> &levels)
{
    m_model->setLevels(levels);
    bool footer = false;
    if (!levels.empty())
        for (const GridColumn &c : levels[0].columns)
            footer = footer || c.footer != GridColumn::Footer::None;
    // Only the top level's columns decide whether the strip shows, since those are the ones it
    // draws.
    m_footerStrip->setVisible(footer);
    applyColumnVisibility();
}

int LevelGrid::levelCount() const { return int(m_model->levels().size()); }

const GridLevel &LevelGrid::level(int index) const { return m_model->levels().at(size_t(index)); }

void LevelGrid::setGroupBy(const QStringList &fields, const QStringList &captions)
{
    m_model->setGroupBy(fields, captions);
}

void LevelGrid::setGroupSummaries(const QStringList &inGroupRow, const QStringList &inGroupFooter, GroupFooters shown)
{
    m_model->setGroupSummaries(inGroupRow, inGroupFooter, shown);
}

void LevelGrid::setBands(const std::vector<GridBand> &bands)
{
    m_bands = bands;
    m_bandStrip->setVisible(!bands.empty());
    // Needed when the strip was already showing: setVisible then changes nothing and the old
    // captions would remain.
    m_bandStrip->update();
}

QString LevelGrid::bandOf(const QString &fieldName) const
{
    // Field names are compared without regard to case, and the first band that lists the field
    // wins.
    for (const GridBand &band : m_bands)
        for (const QString &field : band.fields)
            if (field.compare(fieldName, Qt::CaseInsensitive) == 0)
                return band.caption;
    return QString();
}

void LevelGrid::applyColumnVisibility()
{
    if (m_model->levels().empty())
        return;
    const auto &columns = m_model->levels()[0].columns;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_view->setColumnHidden(c, m_model->isViewColumnHidden(c));
        // A configured width is set again on each call, replacing one dragged by hand. Other
        // columns only grow to fit their title: at 40 with a title needing 65 the column becomes
        // 65, while at 80 it is left alone. The bound check is for view columns beyond the top
        // level's own.
        if (c < int(columns.size()) && columns[size_t(c)].width > 0)
            m_view->setColumnWidth(c, columns[size_t(c)].width);
        else if (m_view->columnWidth(c) < m_view->header()->sectionSizeHint(c))
            m_view->setColumnWidth(c, m_view->header()->sectionSizeHint(c)); // the title shows whole
    }
    m_bandStrip->update();
    m_footerStrip->update();
}

int LevelGrid::focusedLevel() const { return levelOf(m_model->nodeOf(m_view->currentIndex())); }

db::DataSet *LevelGrid::focusedDataSet() const
{
    const int level = focusedLevel();
    // Rows that stand for no level, such as groups and captions, have no dataset and give null.
    return level < 0 ? nullptr : m_model->dataSetOf(level);
}

// Carries a move of the current row over to the datasets, in two steps that can each refuse and
// send the person back: posting the row being left, then moving to the new record.
void LevelGrid::followCurrent(const QModelIndex &currentIndex, const QModelIndex &previous)
{
    if (m_following)
        return;
    QModelIndex current = currentIndex;
    const int was = levelOf(m_model->nodeOf(previous));
    // Moving between cells of one row is not leaving it, so its edit stays pending.
    const bool sameRow = previous.isValid() && current.isValid() && current.siblingAtColumn(0) == previous.siblingAtColumn(0);
    if (!sameRow && was >= 0 && editing(m_model->dataSetOf(was))) {
        // Leaving a row posts its pending edit; the post may lay the rows out again.
        const QString target = nodeKey(current), back = nodeKey(previous);
        // The columns are saved along with the keys, because a rebuild during the post leaves both
        // indexes stale.
        const int column = current.column(), backColumn = previous.column();
        db::DataSet *ds = m_model->dataSetOf(was);
        // guard reports a failed post through the application's exception handler and returns
        // false.
        const bool posted = guard([&] { ds->post(); });
        // Set only after the post: a rebuild during it uses the same flag and clears it at its
        // end, which would undo an earlier setting.
        m_following = true;
        if (!posted) {
            // Refused: the person stays on the row in edit.
            m_view->setCurrentIndex(indexOfKey(back).siblingAtColumn(backColumn));
            m_following = false;
            return;
        }
        // Looked up anew by key; the index is invalid if the post made the target row disappear.
        current = indexOfKey(target).siblingAtColumn(column);
        if (current.isValid() && current != m_view->currentIndex())
            m_view->setCurrentIndex(current);
        m_following = false;
    }
    const Node *node = m_model->nodeOf(current);
    const int level = levelOf(node);
    // Rows without a level move no dataset. When there was no previous row there is nowhere to go
    // back to, so a refusal leaves the new row current.
    if (level >= 0 && !m_model->makeCurrent(current) && previous.isValid()) {
        // A dataset refused to move (a failed post): stay where it was.
        m_following = true;
        m_view->setCurrentIndex(previous);
        m_following = false;
        return;
    }
    // Sent only when the level differs, with -1 for a row that has none: going from a detail row
    // of level 1 to a group row sends -1.
    if (level != was)
        emit focusedLevelChanged(level);
}

QVariant LevelGrid::focusedKey() const
{
    const Node *node = m_model->nodeOf(m_view->currentIndex());
    // A new-item row has no record yet, so it gives a null value like the group rows do.
    return node && node->kind == Node::Record ? m_model->keyOf(node->level, node->record) : QVariant();
}

bool LevelGrid::focusRecord(int level, const QVariant &key)
{
    const QModelIndex at = m_model->indexOfRecord(level, m_model->recordOfKey(level, key));
    if (!at.isValid())
        return false;
    // The ancestors are opened so that the row can be seen.
    for (QModelIndex p = at.parent(); p.isValid(); p = p.parent())
        m_view->expand(p);
    m_view->setCurrentIndex(at);
    // setCurrentIndex runs followCurrent, which may have put the focus back, so success is read
    // from the view, not assumed.
    return m_view->currentIndex().siblingAtColumn(0) == at;
}

void LevelGrid::expandAll() { m_view->expandAll(); }

void LevelGrid::collapseAll() { m_view->collapseAll(); }

bool LevelGrid::pressOnTickBox(QMouseEvent *event)
{
    // The item view hands a press on a check box to the box alone, so the
    // row would stay where it was: the clicked row becomes current first.
    const QModelIndex at = m_view->indexAt(event->position().toPoint());
    // Only a left press on a check box in another row needs this; other presses go to the view as
    // usual.
    if (event->button() != Qt::LeftButton || !at.isValid() || !(m_model->flags(at) & Qt::ItemIsUserCheckable)
        || at.siblingAtColumn(0) == m_view->currentIndex().siblingAtColumn(0))
        return false;
    // The rows are compared by key, since posting the old row may rebuild the model and make the
    // index stale.
    const QString key = nodeKey(at);
    m_view->setCurrentIndex(at);
    // Leaving the row posts its edit; when that is refused the person stays
    // there and the box is left as it was.
    m_tickRefused = nodeKey(m_view->currentIndex()) != key;
    // True swallows the press, and the flag makes eventFilter swallow the release that follows.
    return m_tickRefused;
}

bool LevelGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return pressOnTickBox(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            // Qt's item delegates toggle a check box on release, so after a refused press the
            // release is swallowed too. The flag is cleared by the same step and affects one
            // release only.
            return std::exchange(m_tickRefused, false);
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QModelIndex current = m_view->currentIndex();
    // With a modifier held, the keypad's included, the key keeps the view's own meaning.
    if (!current.isValid() || key->modifiers() != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Right:
        // An error while opening is ignored, as the classic grid does.
        guard([&] { m_view->expandRecursively(current.siblingAtColumn(0)); });
        return true;
    case Qt::Key_Left:
        guard([&] {
            // The row first, then what it holds (closing a row that is out
            // of sight only forgets that it was open).
            std::function<void(const QModelIndex &)> close = [&](const QModelIndex &i) {
                m_view->collapse(i);
                // Child rows hang from column 0, which is why both Left and Right start from that
                // column whatever cell is current.
                for (int r = 0; r < m_model->rowCount(i); ++r)
                    close(m_model->index(r, 0, i));
            };
            close(current.siblingAtColumn(0));
        });
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up and Down go from row to row a person can select: the captions
        // of detail lists and the footer rows are passed over.
        const bool down = key->key() == Qt::Key_Down;
        QModelIndex next = current.siblingAtColumn(0);
        do
            next = down ? m_view->indexBelow(next) : m_view->indexAbove(next);
        while (next.isValid() && !(m_model->flags(next) & Qt::ItemIsSelectable));
        // Past the first or last selectable row the index is invalid: the current row stays and
        // the key is still consumed.
        if (next.isValid())
            m_view->setCurrentIndex(next.siblingAtColumn(current.column()));
        return true;
    }
    case Qt::Key_F3:
        // The result decides whether F3 is consumed or goes on to the view.
        return runCellButton(m_model, current);
    case Qt::Key_Escape:
        // Esc on a row in edit drops its changes (an inserted record goes away).
        if (db::DataSet *ds = focusedDataSet(); editing(ds)) {
            guard([&] { ds->cancel(); });
            return true;
        }
        // With nothing in edit, Esc is not consumed here and goes on to the view.
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

QVariant LevelGrid::footerValue(const QString &fieldName) const { return m_model->footerValue(fieldName); }

QString LevelGrid::footerText(const QString &fieldName) const { return m_model->footerText(fieldName); }

QVariant LevelGrid::groupFooterValue(const QVariantList &group, const QString &fieldName) const
{
    return m_model->groupFooterValue(group, fieldName);
}

QVariant LevelGrid::detailFooterValue(int level, const QVariant &masterKey, const QString &fieldName) const
{
    return m_model->detailFooterValue(level, masterKey, fieldName);
}

void LevelGrid::setDisplayValue(int level, const QVariant &key, const QString &fieldName, const QVariant &value)
{
    m_model->setDisplayValue(level, key, fieldName, value);
}

QVariant LevelGrid::displayValue(int level, const QVariant &key, const QString &fieldName) const
{
    return m_model->displayValue(level, key, fieldName);
}

void LevelGrid::clearDisplayValues() { m_model->clearDisplayValues(); }

// Points into the model's own levels, so the model does not notice a change made through it: the
// setters below call columnsChanged afterwards. An unknown field gives null, and they then do
// nothing.
GridColumn *LevelGrid::findColumn(int level, const QString &fieldName)
{
    const int c = m_model->columnOf(level, fieldName);
    return c < 0 ? nullptr : &m_model->levelAt(level).columns[size_t(c)];
}

void LevelGrid::setColumnCaption(int level, const QString &fieldName, const QString &caption)
{
    if (GridColumn *c = findColumn(level, fieldName)) {
        c->caption = caption;
        m_model->columnsChanged();
    }
}

void LevelGrid::setColumnVisible(int level, const QString &fieldName, bool visible)
{
    // An unchanged value stops here, sparing the view a new layout and keeping widths dragged by
    // hand.
    if (GridColumn *c = findColumn(level, fieldName); c && c->visible != visible) {
        c->visible = visible;
        m_model->columnsChanged();
        applyColumnVisibility();
    }
}

void LevelGrid::setColumnReadOnly(int level, const QString &fieldName, bool readOnly)
{
    if (GridColumn *c = findColumn(level, fieldName)) {
        c->readOnly = readOnly;
        m_model->columnsChanged();
    }
}

void LevelGrid::setColumnFormat(int level, const QString &fieldName, const QString &format)
{
    if (GridColumn *c = findColumn(level, fieldName)) {
        c->displayFormat = format;
        m_model->columnsChanged();
    }
}

void LevelGrid::setColumnColor(int level, const QString &fieldName, const QColor &color)
{
    if (GridColumn *c = findColumn(level, fieldName)) {
        c->color = color;
        m_model->columnsChanged();
    }
}

void LevelGrid::setColumnWidth(const QString &fieldName, int width)
{
    // Widths are taken from the top level alone, as the detail rows share its view columns. The
    // width is stored as well as applied, so that the next applyColumnVisibility repeats it; a
    // stored 0 counts there as no configured width.
    if (GridColumn *c = findColumn(0, fieldName)) {
        c->width = width;
        m_view->setColumnWidth(m_model->columnOf(0, fieldName), width);
    }
}

} // namespace kolva::ui

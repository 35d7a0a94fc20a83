/*
 * Presents up to three linked datasets to a Qt view as one tree of nodes held in a flat vector,
 * where a model index carries its node's position in that vector. Dataset signals lead either to
 * rebuild(), which lays out all nodes again, or to recordChanged(), which repaints one row. Nodes
 * hold record numbers, not values: painting goes from data() through levelColumn() to
 * recordValue() or fieldText(), which prefer a display value kept by key, then a pending edit,
 * then the stored record. Summaries are computed on request from the record nodes under a node,
 * and group captions are cached until summariesChanged(). Writing goes through setData(), which
 * makes the row and its masters current before touching a field.
 */
#include "platform/ui/LevelGridModel.h"

#include "platform/db/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/Guard.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <functional>

namespace kolva::ui {
namespace {

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

double toNumber(const QVariant &v)
{
    return v.userType() == qMetaTypeId<rtl::Currency>() ? v.value<rtl::Currency>().toDouble() : v.toDouble();
}

// Keys, links and group values are compared by this text, so an integer 5 matches a string "5",
// and a null matches an empty string.
QString keyText(const QVariant &v) { return isNull(v) ? QString() : v.toString(); }

bool editing(const db::DataSet *ds)
{
    return ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert);
}

} // namespace

LevelGridModel::LevelGridModel(QObject *parent) : QAbstractItemModel(parent) {}

// Levels past the third are dropped. The old connections go first, so that a signal from a former
// source can't reach a lambda holding a level number that now means another dataset.
void LevelGridModel::setLevels(const std::vector<GridLevel> &levels)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_levels = std::vector<GridLevel>(levels.begin(), levels.begin() + std::min<size_t>(levels.size(), 3));
    // The column count depends on the levels' columns, so it changes inside the reset, while views
    // expect the shape of the model to change.
    updateColumnCount();
    endResetModel();
    for (int l = 0; l < int(m_levels.size()); ++l)
        connectLevel(l);
    rebuild();
}

// Fields are only stored here; rebuild() looks them up in the dataset each time and passes over a
// name it doesn't find.
void LevelGridModel::setGroupBy(const QStringList &fields, const QStringList &captions)
{
    m_groupBy = fields;
    m_groupCaptions = captions;
    rebuild();
}

void LevelGridModel::setGroupSummaries(const QStringList &inGroupRow, const QStringList &inGroupFooter,
                                       GroupFooters shown)
{
    m_groupRowSummaries = inGroupRow;
    m_groupFooterSummaries = inGroupFooter;
    m_groupFootersShown = shown;
    rebuild();
}

// Each group gets its footer row: the group's last child, or the row right
// after the group when footers are always shown.
void LevelGridModel::addGroupFooters()
{
    // The count is taken before any footer is added, so the loop visits the groups and not the
    // footers appended behind them.
    const size_t nodes = m_nodes.size();
    m_nodes.reserve(2 * nodes); // no reallocation below: `siblings` stays valid
    for (size_t i = 0; i < nodes; ++i) {
        if (m_nodes[i].kind != Node::Group)
            continue;
        const int index = int(m_nodes.size());
        const bool inside = m_groupFootersShown == GroupFooters::WhenOpen;
        // A group footer keeps its group's node number in the record slot, since with footers
        // outside the group its parent is not the group it sums. data() tells the two kinds of
        // footer apart by this: 0 or more is a group's, -1 a detail list's.
        Node footer{Node::Footer, 0, int(i), inside ? int(i) : m_nodes[i].parent};
        std::vector<int> &siblings = inside ? m_nodes[i].children
                                     : footer.parent < 0 ? m_top
                                                         : m_nodes[size_t(footer.parent)].children;
        // Outside the group, the place comes from the group's current row. With groups A and B at
        // rows 0 and 1, A's footer goes to row 1 and B moves to 2, so B's footer goes to row 3.
        const auto at = inside ? siblings.end() : siblings.begin() + m_nodes[i].row + 1;
        siblings.insert(at, index);
        m_nodes.push_back(std::move(footer));
        // Rows are renumbered after each insertion, because the next group's insertion place and
        // the indexes made by indexOfNode() are both read from row.
        for (size_t r = 0; r < siblings.size(); ++r)
            m_nodes[size_t(siblings[r])].row = int(r);
    }
}

// Captions are cached by node number and contain sums, so they go stale when the nodes are laid
// out again and also when a single value changes.
void LevelGridModel::summariesChanged()
{
    m_groupCaptionCache.clear();
    emit footersChanged();
}

// The lambdas ask the source for its dataset at each signal instead of keeping the pointer, so a
// source that is given another dataset is followed without connecting again.
void LevelGridModel::connectLevel(int level)
{
    db::DataSource *source = m_levels[size_t(level)].source;
    if (!source)
        return;
    m_connections.push_back(connect(source, &db::DataSource::dataSetChanged, this, [this, source, level] {
        // While a record is typed in only its row repaints; rows change on post.
        if (editing(source->dataSet()))
            recordChanged(level);
        else
            rebuild();
    }));
    m_connections.push_back(connect(source, &db::DataSource::stateChanged, this, [this, source, level] {
        db::DataSet *ds = source->dataSet();
        // A dataset that is gone or closed has no rows to show, so the nodes that point at its
        // records must be dropped, not just repainted.
        if (!ds || !ds->active())
            rebuild();
        else
            recordChanged(level);
    }));
    m_connections.push_back(connect(source, &db::DataSource::recordChanged, this,
                                    [this, level](db::Field *) { recordChanged(level); }));
}

// The common gate to a level's data: null for a level out of range, a level without a source, or a
// dataset that is closed. Callers test this one result instead of the separate cases.
db::DataSet *LevelGridModel::dataSetOf(int level) const
{
    if (level < 0 || level >= int(m_levels.size()) || !m_levels[size_t(level)].source)
        return nullptr;
    db::DataSet *ds = m_levels[size_t(level)].source->dataSet();
    return ds && ds->active() ? ds : nullptr;
}

// Null when the record is out of range. Without a key field the record number serves as the key,
// which recordOfKey() turns back the same way; such a key follows the position, not the record.
QVariant LevelGridModel::keyOf(int level, int record) const
{
    db::DataSet *ds = dataSetOf(level);
    if (!ds || record < 0 || record >= ds->recordCount())
        return QVariant();
    db::Field *key = ds->findField(m_levels[size_t(level)].keyField);
    return key ? ds->valueAt(record, key->index()) : QVariant(record);
}

// Returns -1 when nothing matches. The search runs through the dataset from the start, so the
// first of several records with the same key text wins, and its cost grows with the record count.
int LevelGridModel::recordOfKey(int level, const QVariant &key) const
{
    db::DataSet *ds = dataSetOf(level);
    db::Field *field = ds ? ds->findField(m_levels[size_t(level)].keyField) : nullptr;
    if (!field) {
        // Without a key field a record's key is its place in the dataset.
        const int record = ds && key.isValid() ? key.toInt() : -1;
        return ds && record >= 0 && record < ds->recordCount() ? record : -1;
    }
    const QString wanted = keyText(key);
    for (int r = 0; r < ds->recordCount(); ++r)
        if (keyText(ds->valueAt(r, field->index())) == wanted)
            return r;
    return -1;
}

// Lays out the whole tree from the datasets: details are first indexed by master key, then the top
// records are sorted into groups and each is added with its details. Node numbers from before the
// call mean nothing after it, so they must not be kept across anything that can end up here.
void LevelGridModel::rebuild()
{
    beginResetModel();
    m_nodes.clear();
    m_top.clear();
    // Both tables get one slot per level, slot 0 of the first staying empty, so the level number
    // can index them directly.
    m_childrenByKey.assign(m_levels.size(), {});
    m_nodeOfRecord.assign(m_levels.size(), {});
    // Children of each detail level by the master key they hold.
    for (int l = 1; l < int(m_levels.size()); ++l) {
        db::DataSet *ds = dataSetOf(l);
        db::Field *link = ds ? ds->findField(m_levels[size_t(l)].masterField) : nullptr;
        // A level that is closed or lacks its link field gets no entries here, so its records
        // appear under no master.
        if (!link)
            continue;
        // One pass over the detail records replaces a search per master. Records are appended in
        // dataset order, which is the order they take under their master.
        for (int r = 0; r < ds->recordCount(); ++r)
            m_childrenByKey[size_t(l)][keyText(ds->valueAt(r, link->index()))].push_back(r);
    }
    // With no open top dataset the tree stays empty, whatever the detail datasets hold, because
    // details are reached only through top records.
    if (db::DataSet *top = dataSetOf(0)) {
        std::vector<db::Field *> groupFields;
        for (const QString &name : m_groupBy)
            if (db::Field *f = top->findField(name))
                groupFields.push_back(f);
        std::vector<int> order(size_t(top->recordCount()));
        for (int r = 0; r < int(order.size()); ++r)
            order[size_t(r)] = r;
        // Each record's grouping values, their texts and sort keys, read once.
        struct Chave {
            bool nulo = true;
            bool numero = false;
            double n = 0;
        };
        const size_t n = order.size();
        // These three tables stay empty when nothing is grouped, so a plain grid reads no values
        // here and keeps the dataset's order.
        std::vector<QVariantList> valores(groupFields.empty() ? 0 : n);
        std::vector<QStringList> textos(groupFields.empty() ? 0 : n);
        std::vector<std::vector<Chave>> chaves(groupFields.empty() ? 0 : n);
        for (size_t r = 0; r < valores.size(); ++r)
            for (db::Field *f : groupFields) {
                const QVariant v = top->valueAt(int(r), f->index());
                valores[r] << v;
                textos[r] << keyText(v);
                chaves[r].push_back({isNull(v), !isNull(v) && isNumberValue(v), isNull(v) ? 0 : toNumber(v)});
            }
        // Groups in value order (numbers as numbers, else as texts); records
        // keep their order inside a group.
        auto menor = [&](int a, int b, int i) {
            const Chave &ca = chaves[size_t(a)][size_t(i)], &cb = chaves[size_t(b)][size_t(i)];
            if (ca.nulo || cb.nulo)
                return ca.nulo && !cb.nulo;
            if (ca.numero && cb.numero)
                return ca.n < cb.n;
            return textos[size_t(a)][i] < textos[size_t(b)][i];
        };
        if (!groupFields.empty())
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                for (int i = 0; i < int(groupFields.size()); ++i) {
                    // Equal texts belong to one group, as in the loop that opens groups below, so
                    // the next field decides. This also puts a null and an empty text in the same
                    // group.
                    if (textos[size_t(a)][i] == textos[size_t(b)][i])
                        continue;
                    if (menor(a, b, i))
                        return true;
                    if (menor(b, a, i))
                        return false;
                }
                return false;
            });
        // The open group's node number and text at each depth, -1 meaning none is open. Since the
        // records come sorted, a group ends as soon as another text turns up at its depth.
        std::vector<int> openGroups(groupFields.size(), -1);
        std::vector<QString> openTexts(groupFields.size());
        for (int r : order) {
            int parent = -1;
            for (size_t g = 0; g < groupFields.size(); ++g) {
                const QString &texto = textos[size_t(r)][int(g)];
                const bool same = openGroups[g] >= 0 && openTexts[g] == texto;
                if (!same) {
                    Node group;
                    group.kind = Node::Group;
                    group.parent = parent;
                    // The group carries its values from the outermost field down to its own, so
                    // the list's length tells its depth: a second-level group holds two values.
                    // groupFooterValue() and groupCaption() rely on this.
                    group.group = valores[size_t(r)].mid(0, int(g) + 1);
                    const int index = int(m_nodes.size());
                    // The reference may point into m_nodes, so it must be finished with before the
                    // push_back below, which can move the vector's storage.
                    std::vector<int> &siblings = parent < 0 ? m_top : m_nodes[size_t(parent)].children;
                    group.row = int(siblings.size());
                    siblings.push_back(index);
                    m_nodes.push_back(group);
                    openGroups[g] = index;
                    openTexts[g] = texto;
                    // A new outer group closes the inner ones. Going from A/x to B/x, the inner
                    // text is still x, but without this the record would land in the x group under
                    // A.
                    for (size_t inner = g + 1; inner < openGroups.size(); ++inner)
                        openGroups[inner] = -1;
                }
                parent = openGroups[g];
            }
            // The parent is now the innermost group, or -1 for a top row when nothing is grouped.
            addRecord(parent, 0, r);
        }
        if (!m_groupFooterSummaries.isEmpty())
            addGroupFooters();
    }
    endResetModel();
    summariesChanged();
    emit rebuilt();
}

// Adds the node of a record under a parent node, and its detail list: a
// caption row, the detail records, the new-item row and the footer row.
void LevelGridModel::addRecord(int parentNode, int level, int record)
{
    // Appends a node as the last child of its parent and returns its number, not a reference,
    // because later additions can move the vector. The siblings list is updated before push_back
    // for the same reason.
    auto addNode = [this](Node node) {
        const int index = int(m_nodes.size());
        std::vector<int> &siblings = node.parent < 0 ? m_top : m_nodes[size_t(node.parent)].children;
        node.row = int(siblings.size());
        siblings.push_back(index);
        m_nodes.push_back(std::move(node));
        return index;
    };
    Node node;
    node.level = level;
    node.record = record;
    node.parent = parentNode;
    const int index = addNode(node);
    // Lets indexOfRecord() find a row without walking the tree. A detail record whose master isn't
    // in the tree never gets here, so it has no index.
    m_nodeOfRecord[size_t(level)].insert(record, index);
    const int next = level + 1;
    if (next >= int(m_levels.size()))
        return;
    db::DataSet *ds = dataSetOf(level);
    const GridLevel &child = m_levels[size_t(next)];
    // Details normally link to the master's key field; parentField names another master field to
    // link by.
    const QString parentField = child.parentField.isEmpty() ? m_levels[size_t(level)].keyField : child.parentField;
    db::Field *key = ds ? ds->findField(parentField) : nullptr;
    if (!key || !dataSetOf(next))
        return;
    const auto it = m_childrenByKey[size_t(next)].constFind(keyText(ds->valueAt(record, key->index())));
    const bool any = it != m_childrenByKey[size_t(next)].cend() && !it->empty();
    // The new-item row needs a text to show, a level that isn't read-only and a dataset that
    // accepts changes now; this is decided at layout time, so it holds until the next rebuild.
    const bool newItem = !child.newItemRow.isEmpty() && !child.readOnly && dataSetOf(next)->canModify();
    // With neither details nor a new-item row the record stays without children, so no caption row
    // hangs under it and the view has nothing to expand.
    if (!any && !newItem)
        return;
    addNode(Node{Node::Caption, next, -1, index});
    if (any)
        for (int r : *it)
            addRecord(index, next, r);
    if (newItem)
        addNode(Node{Node::NewItem, next, -1, index});
    const bool footer = std::any_of(child.columns.begin(), child.columns.end(),
                                    [](const GridColumn &c) { return c.footer != GridColumn::Footer::None; });
    // The footer follows the records only: a list holding just its new-item row gets none.
    if (footer && any)
        addNode(Node{Node::Footer, next, -1, index});
}

const LevelGridModel::Node *LevelGridModel::nodeOf(const QModelIndex &index) const
{
    const int n = nodeIndexOf(index);
    return n < 0 ? nullptr : &m_nodes[size_t(n)];
}

// Gives -1 for an invalid index, one from another model, or a number past the end of the nodes.
// The root is not a node, so it gives -1 as well.
int LevelGridModel::nodeIndexOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
        return -1;
    return int(index.internalId());
}

QModelIndex LevelGridModel::indexOfNode(int node, int column) const
{
    if (node < 0 || node >= int(m_nodes.size()))
        return QModelIndex();
    return createIndex(m_nodes[size_t(node)].row, column, quintptr(node));
}

QModelIndex LevelGridModel::indexOfRecord(int level, int record, int column) const
{
    if (level < 0 || level >= int(m_nodeOfRecord.size()))
        return QModelIndex();
    const auto it = m_nodeOfRecord[size_t(level)].constFind(record);
    return it == m_nodeOfRecord[size_t(level)].cend() ? QModelIndex() : indexOfNode(*it, column);
}

// Gives an invalid index when the row has no new-item row among its children.
QModelIndex LevelGridModel::newItemIndex(const QModelIndex &master, int column) const
{
    const Node *node = nodeOf(master);
    if (!node)
        return QModelIndex();
    for (int child : node->children)
        if (m_nodes[size_t(child)].kind == Node::NewItem)
            return indexOfNode(child, column);
    return QModelIndex();
}

// View columns past the top level's own, added to make room for wide details, count as shown.
bool LevelGridModel::isViewColumnHidden(int column) const
{
    return !m_levels.empty() && column < int(m_levels[0].columns.size())
        && !m_levels[0].columns[size_t(column)].visible;
}

// Level 0 owns the view's columns; a detail level lays its visible columns,
// in order, over the view columns that are shown.
const GridColumn *LevelGridModel::levelColumn(int level, int viewColumn) const
{
    if (level < 0 || level >= int(m_levels.size()) || viewColumn < 0)
        return nullptr;
    const auto &cols = m_levels[size_t(level)].columns;
    if (level == 0)
        return viewColumn < int(cols.size()) ? &cols[size_t(viewColumn)] : nullptr;
    if (isViewColumnHidden(viewColumn))
        return nullptr;
    // The number of shown view columns to the left is the detail column's place among its visible
    // ones. With three top columns and the middle one hidden, view columns 0 and 2 show the
    // detail's first and second visible columns, and view column 1 shows nothing.
    int rank = 0;
    for (int v = 0; v < viewColumn; ++v)
        rank += !isViewColumnHidden(v);
    for (const GridColumn &c : cols)
        if (c.visible && rank-- == 0)
            return &c;
    return nullptr;
}

int LevelGridModel::columnOf(int level, const QString &fieldName) const
{
    if (level < 0 || level >= int(m_levels.size()))
        return -1;
    const auto &cols = m_levels[size_t(level)].columns;
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

// The reverse of levelColumn(). A top-level field gives its position even when hidden; a detail
// field that is hidden, and so drawn nowhere, gives -1.
int LevelGridModel::viewColumnOf(int level, const QString &fieldName) const
{
    const int c = columnOf(level, fieldName);
    if (c < 0 || level == 0)
        return c;
    for (int v = 0; v < m_columnCount; ++v)
        if (levelColumn(level, v) == &m_levels[size_t(level)].columns[size_t(c)])
            return v;
    return -1;
}

// Group rows have no column, since their caption runs across them. Caption, footer and new-item
// rows do have one, taken from their own level.
const GridColumn *LevelGridModel::columnAt(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node || node->kind == Node::Group)
        return nullptr;
    return levelColumn(node->level, index.column());
}

void LevelGridModel::updateColumnCount()
{
    int hidden = 0, detail = 0;
    if (!m_levels.empty())
        for (const GridColumn &c : m_levels[0].columns)
            hidden += !c.visible;
    for (size_t l = 1; l < m_levels.size(); ++l)
        detail = std::max(detail, int(std::count_if(m_levels[l].columns.begin(), m_levels[l].columns.end(),
                                                     [](const GridColumn &c) { return c.visible; })));
    // Details can't use hidden view columns, so those come on top of the widest detail. Three top
    // columns with one hidden and a detail of four visible columns need max(3, 1 + 4) = 5 view
    // columns.
    m_columnCount = std::max(m_levels.empty() ? 0 : int(m_levels[0].columns.size()), hidden + detail);
}

QModelIndex LevelGridModel::index(int row, int column, const QModelIndex &parent) const
{
    const std::vector<int> *siblings = &m_top;
    if (parent.isValid()) {
        const Node *p = nodeOf(parent);
        if (!p)
            return QModelIndex();
        siblings = &p->children;
    }
    if (row < 0 || row >= int(siblings->size()) || column < 0 || column >= m_columnCount)
        return QModelIndex();
    return createIndex(row, column, quintptr((*siblings)[size_t(row)]));
}

// A top row has parent -1, which indexOfNode() turns into the invalid index that Qt takes as the
// root.
QModelIndex LevelGridModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    return node ? indexOfNode(node->parent) : QModelIndex();
}

int LevelGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_top.size());
    // By Qt's convention only the first column's index has children; answering for the others
    // would repeat the subtree under each cell.
    if (parent.column() != 0)
        return 0;
    const Node *node = nodeOf(parent);
    return node ? int(node->children.size()) : 0;
}

int LevelGridModel::columnCount(const QModelIndex &) const { return m_columnCount; }

// Returns a pointer so that "no display value" (null pointer) differs from a display value that is
// itself null and blanks the cell. The pointer lasts only until m_overrides changes.
const QVariant *LevelGridModel::overrideOf(int level, int record, const QString &fieldName) const
{
    if (m_overrides.isEmpty())
        return nullptr;
    // The entry is found by level and key text, such as "0|15", not by record number, so it stays
    // with its record when the records change places.
    const auto rec = m_overrides.constFind(QString::number(level) + u'|' + keyText(keyOf(level, record)));
    if (rec == m_overrides.cend())
        return nullptr;
    const auto v = rec->constFind(fieldName.toUpper());
    return v == rec->cend() ? nullptr : &v.value();
}

QVariant LevelGridModel::recordValue(int level, int record, const QString &fieldName) const
{
    if (const QVariant *shown = overrideOf(level, record, fieldName))
        return *shown;
    db::DataSet *ds = dataSetOf(level);
    if (!ds || record < 0 || record >= ds->recordCount())
        return QVariant();
    db::Field *f = ds->findField(fieldName);
    if (!f)
        return QVariant();
    // recNo() counts from 1 and records from 0. For the record under edit the field is read
    // directly, so the cell shows what has been typed but not posted.
    if (ds->state() == db::DataSetState::Edit && ds->recNo() - 1 == record)
        return f->value();
    return ds->valueAt(record, f->index());
}

QString LevelGridModel::fieldText(int level, int record, const QString &fieldName) const
{
    if (const QVariant *shown = overrideOf(level, record, fieldName))
        return keyText(*shown);
    db::DataSet *ds = dataSetOf(level);
    db::Field *field = ds ? ds->findField(fieldName) : nullptr;
    if (!field || record < 0 || record >= ds->recordCount())
        return QString();
    if (ds->state() == db::DataSetState::Edit && ds->recNo() - 1 == record)
        return field->asString();
    // The scope must live until the text has been read: while it lasts the field reads from this
    // record, without the dataset's current record being moved.
    const auto scope = ds->readRecord(record);
    return field->asString();
}

QString LevelGridModel::cellText(int level, int record, const GridColumn &col) const
{
    db::DataSet *ds = dataSetOf(level);
    db::Field *field = ds ? ds->findField(col.fieldName) : nullptr;
    // The text is passed as a function, so cellDisplayText() can do without reading it when the
    // value is enough.
    return cellDisplayText(col, recordValue(level, record, col.fieldName), field,
                           [&] { return fieldText(level, record, col.fieldName); });
}

// Gathers the records of one level under a node, or of the whole top when the number is negative.
// It goes down through groups but not into records, and passes over caption, footer and new-item
// rows, so these never add to a count.
void LevelGridModel::collectRecords(int nodeIndex, int level, std::vector<int> &records) const
{
    const std::vector<int> &children = nodeIndex < 0 ? m_top : m_nodes[size_t(nodeIndex)].children;
    for (int child : children) {
        const Node &n = m_nodes[size_t(child)];
        if (n.kind == Node::Group)
            collectRecords(child, level, records);
        else if (n.kind == Node::Record && n.level == level)
            records.push_back(n.record);
    }
}

// Sums, counts or finds the extremes of one column under a node. With no usable values Sum gives
// 0, while Min and Max give null, which shows as blank.
QVariant LevelGridModel::summary(int node, int level, const GridColumn &col) const
{
    if (col.footer == GridColumn::Footer::None)
        return QVariant();
    std::vector<int> records;
    collectRecords(node, level, records);
    // Count takes the records themselves, so one with a null in this column counts too.
    if (col.footer == GridColumn::Footer::Count)
        return int(records.size());
    rtl::Currency sum;
    double low = 0, high = 0;
    bool any = false;
    // The field is found once; display values, when any, go record by record.
    db::DataSet *ds = dataSetOf(level);
    db::Field *field = ds ? ds->findField(col.fieldName) : nullptr;
    // The record being edited, or -1, which matches no record; its pending value goes into the sum
    // so that footers follow the typing.
    const int editado = ds && ds->state() == db::DataSetState::Edit ? ds->recNo() - 1 : -1;
    for (int r : records) {
        const QVariant v = !m_overrides.isEmpty() ? recordValue(level, r, col.fieldName)
                           : !field || r < 0 || r >= ds->recordCount() ? QVariant()
                           : r == editado                              ? field->value()
                                                                       : ds->valueAt(r, field->index());
        if (!isNumberValue(v))
            continue;
        const double d = toNumber(v);
        // Currency values are added as they are, not by way of double, which keeps binary rounding
        // from building up over many rows.
        sum += v.userType() == qMetaTypeId<rtl::Currency>() ? v.value<rtl::Currency>() : rtl::Currency::fromDouble(d);
        low = any ? std::min(low, d) : d;
        high = any ? std::max(high, d) : d;
        any = true;
    }
    switch (col.footer) {
    case GridColumn::Footer::Sum: return sum.toDouble();
    case GridColumn::Footer::Min: return any ? QVariant(low) : QVariant();
    case GridColumn::Footer::Max: return any ? QVariant(high) : QVariant();
    default: return QVariant();
    }
}

// Without a format of its own a count shows whole (12 as "12") and other summaries show thousands
// separators and two decimals.
QString LevelGridModel::summaryText(const GridColumn &col, const QVariant &value) const
{
    if (isNull(value))
        return QString();
    QString format = col.footerFormat;
    if (format.isEmpty())
        format = col.footer == GridColumn::Footer::Count ? QStringLiteral("0") : QStringLiteral(",0.00");
    return rtl::FormatFloat(format, value.toDouble());
}

QVariant LevelGridModel::footerValue(const QString &fieldName) const
{
    const int c = columnOf(0, fieldName);
    // Node -1 stands for the whole top level, so the footer covers the records of all groups.
    return c < 0 ? QVariant() : summary(-1, 0, m_levels[0].columns[size_t(c)]);
}

QString LevelGridModel::footerText(const QString &fieldName) const
{
    const int c = columnOf(0, fieldName);
    return c < 0 ? QString() : summaryText(m_levels[0].columns[size_t(c)], footerValue(fieldName));
}

QVariant LevelGridModel::groupFooterValue(const QVariantList &group, const QString &fieldName) const
{
    const int c = columnOf(0, fieldName);
    if (c < 0)
        return QVariant();
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Node &n = m_nodes[i];
        // The length has to match as well, so one value finds an outermost group and two values
        // find a group inside it, not the first one sharing a prefix.
        if (n.kind != Node::Group || n.group.size() != group.size())
            continue;
        bool same = true;
        for (int g = 0; g < group.size() && same; ++g)
            same = keyText(n.group[g]) == keyText(group[g]);
        if (same)
            return summary(int(i), 0, m_levels[0].columns[size_t(c)]);
    }
    return QVariant();
}

QVariant LevelGridModel::detailFooterValue(int level, const QVariant &masterKey, const QString &fieldName) const
{
    const int c = columnOf(level, fieldName);
    // Level 0 has no master, and columnOf() has already given -1 for a level past the last, so the
    // uses of level - 1 and m_levels[level] below stay in range.
    if (level < 1 || c < 0)
        return QVariant();
    const int masterNode = nodeIndexOf(indexOfRecord(level - 1, recordOfKey(level - 1, masterKey)));
    return masterNode < 0 ? QVariant() : summary(masterNode, level, m_levels[size_t(level)].columns[size_t(c)]);
}

void LevelGridModel::setDisplayValue(int level, const QVariant &key, const QString &fieldName, const QVariant &value)
{
    // Stored even when no record has the key at present; it shows once such a record is loaded.
    // The field name is upper-cased to make the lookup ignore case.
    m_overrides[QString::number(level) + u'|' + keyText(key)].insert(fieldName.toUpper(), value);
    const QModelIndex at = indexOfRecord(level, recordOfKey(level, key));
    if (at.isValid())
        emit dataChanged(at, at.siblingAtColumn(m_columnCount - 1));
    // Summaries read display values in place of field values, so a changed one alters them too.
    summariesChanged();
}

QVariant LevelGridModel::displayValue(int level, const QVariant &key, const QString &fieldName) const
{
    return recordValue(level, recordOfKey(level, key), fieldName);
}

void LevelGridModel::clearDisplayValues()
{
    m_overrides.clear();
    // Display values may have stood on any row, so everything is repainted, not one record.
    columnsChanged();
}

// The new-item row in which a record being inserted is shown. Each master may have such a row, but
// the dataset holds one insertion, which belongs to the master that is current; -1 when there is
// none or the master has no such row.
int LevelGridModel::newItemNodeOfCurrentMaster(int level) const
{
    if (level < 1)
        return -1;
    db::DataSet *master = dataSetOf(level - 1);
    if (!master || master->recNo() < 1)
        return -1;
    return nodeIndexOf(newItemIndex(indexOfRecord(level - 1, master->recNo() - 1)));
}

void LevelGridModel::recordChanged(int level)
{
    db::DataSet *ds = dataSetOf(level);
    if (!ds || m_columnCount == 0)
        return;
    // A record being inserted has no node of its own yet, so the new-item row stands in for it. At
    // the top level, which has no new-item row, the index is invalid and only the summaries are
    // refreshed.
    const QModelIndex first = ds->state() == db::DataSetState::Insert
                                  ? indexOfNode(newItemNodeOfCurrentMaster(level))
                                  : indexOfRecord(level, ds->recNo() - 1);
    if (first.isValid())
        emit dataChanged(first, first.siblingAtColumn(m_columnCount - 1));
    summariesChanged();
}

void LevelGridModel::columnsChanged()
{
    const int before = m_columnCount;
    updateColumnCount();
    if (before != m_columnCount) {
        // More view columns are needed: the rows are laid out again.
        rebuild();
        return;
    }
    // With the same number of columns the nodes are kept and only repainted; a reset would make
    // the view forget its open rows and its focus.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_columnCount - 1));
    // dataChanged covers rows of a single parent, so each list of children needs a signal of its
    // own, sent by recursion down the tree.
    std::function<void(const QModelIndex &)> touch = [&](const QModelIndex &parent) {
        const int rows = rowCount(parent);
        if (rows == 0 || m_columnCount == 0)
            return;
        emit dataChanged(index(0, 0, parent), index(rows - 1, m_columnCount - 1, parent));
        for (int r = 0; r < rows; ++r)
            touch(index(r, 0, parent));
    };
    touch(QModelIndex());
    summariesChanged();
}

QString LevelGridModel::groupCaption(int node) const
{
    if (const auto cached = m_groupCaptionCache.constFind(node); cached != m_groupCaptionCache.cend())
        return *cached;
    const Node &group = m_nodes[size_t(node)];
    // The number of values gives the group's depth, and with it the position of its caption; a
    // depth without a caption shows the field name.
    const int g = int(group.group.size()) - 1;
    const QString caption = m_groupCaptions.value(g, m_groupBy.value(g));
    // The value as its field shows it (a date as dd/mm/yyyy), read from the
    // group's first record.
    int first = node;
    // Nested groups are followed down to a record. A group footer can't be met on the way, as it
    // is placed after the rows it sums and so is never a first child.
    while (first >= 0 && m_nodes[size_t(first)].kind == Node::Group)
        first = m_nodes[size_t(first)].children.empty() ? -1 : m_nodes[size_t(first)].children.front();
    QString text = caption + QStringLiteral(": ")
        + (first >= 0 ? fieldText(0, m_nodes[size_t(first)].record, m_groupBy.value(g)) : keyText(group.group.value(g)));
    QStringList sums;
    // Fields that aren't top-level columns, and sums that come out blank, are left out. A count of
    // 12 with no format of its own adds " (12)" to the caption.
    for (const QString &field : m_groupRowSummaries)
        if (const int c = columnOf(0, field); c >= 0) {
            const GridColumn &col = m_levels[0].columns[size_t(c)];
            if (const QString sum = summaryText(col, summary(node, 0, col)); !sum.isEmpty())
                sums << sum;
        }
    if (!sums.isEmpty())
        text += QStringLiteral(" (") + sums.join(QStringLiteral(", ")) + u')';
    m_groupCaptionCache.insert(node, text);
    return text;
}

QVariant LevelGridModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return QVariant();
    if (node->kind == Node::Group) {
        // The caption runs across the whole row (every cell draws its part of
        // it); the group's sums are in its footer row, never under the caption.
        if (role == GridSpanTextRole || (role == Qt::DisplayRole && index.column() == 0))
            return groupCaption(int(index.internalId()));
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    }
    const GridColumn *col = levelColumn(node->level, index.column());
    switch (node->kind) {
    case Node::Caption:
        if (role == Qt::DisplayRole && col) {
            if (!col->caption.isEmpty())
                return col->caption;
            db::DataSet *ds = dataSetOf(node->level);
            db::Field *f = ds ? ds->findField(col->fieldName) : nullptr;
            return f ? f->displayLabel() : col->fieldName;
        }
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole)
            return QColor(0xe8, 0xe8, 0xe8);
        return QVariant();
    case Node::Footer:
        if (role == Qt::DisplayRole && col) {
            // A group's footer shows the sums asked of groups; a detail list's, all of its footers.
            const bool ofGroup = node->record >= 0;
            if (ofGroup && !m_groupFooterSummaries.contains(col->fieldName, Qt::CaseInsensitive))
                return QVariant();
            // A group footer sums the group named in its record slot, wherever the footer stands;
            // a detail footer sums the records under its master.
            return summaryText(*col, summary(ofGroup ? node->record : node->parent, node->level, *col));
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::BackgroundRole)
            return QColor(0xe8, 0xe8, 0xe8);
        return QVariant();
    case Node::NewItem: {
        db::DataSet *ds = dataSetOf(node->level);
        // Only the current master's new-item row shows the insertion. The others keep their
        // prompt, or the same unposted values would appear in every list.
        const bool typing = ds && ds->state() == db::DataSetState::Insert
            && nodeIndexOf(index) == newItemNodeOfCurrentMaster(node->level);
        if (!typing) {
            if (role == GridSpanTextRole || (role == Qt::DisplayRole && index.column() == 0))
                return m_levels[size_t(node->level)].newItemRow;
            if (role == Qt::ForegroundRole)
                return QColor(Qt::darkGray);
            return QVariant();
        }
        // The record being inserted shows in the new-item row.
        db::Field *f = col ? ds->findField(col->fieldName) : nullptr;
        if (!f)
            return QVariant();
        if (role == Qt::DisplayRole && !col->checkBox)
            return cellDisplayText(*col, f->value(), f, [f] { return f->asString(); });
        // Qt editors start from this role, so going back to a cell while inserting finds the text
        // already given.
        if (role == Qt::EditRole)
            return f->asString();
        return QVariant();
    }
    // Record rows are what remains, since groups returned above.
    default:
        break;
    }
    if (!col)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return col->checkBox ? QVariant() : QVariant(cellText(node->level, node->record, *col));
    case Qt::EditRole:
        // A lookup editor needs the stored value to find its entry, while the other editors start
        // from the field's text.
        if (col->editor == GridColumn::Editor::Lookup)
            return recordValue(node->level, node->record, col->fieldName);
        return fieldText(node->level, node->record, col->fieldName);
    case Qt::CheckStateRole: {
        if (!col->checkBox)
            return QVariant();
        // A text equal to neither value shows the box as partly checked. A null reads as an empty
        // text, so it is unchecked only if valueUnchecked is empty too.
        const QString text = keyText(recordValue(node->level, node->record, col->fieldName));
        if (text == col->valueChecked)
            return Qt::Checked;
        return text == col->valueUnchecked ? Qt::Unchecked : Qt::PartiallyChecked;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col->alignment);
    case Qt::BackgroundRole:
        return col->color.isValid() ? QVariant(col->color) : QVariant();
    case Qt::ForegroundRole: {
        if (!col->textColor)
            return QVariant();
        const QColor c = col->textColor(recordValue(node->level, node->record, col->fieldName));
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant LevelGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // The header belongs to the top level; view columns that exist only for wide details have an
    // empty title.
    const GridColumn *col = levelColumn(0, section);
    if (!col)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::DisplayRole) {
        if (!col->caption.isEmpty())
            return col->caption;
        db::DataSet *ds = dataSetOf(0);
        db::Field *f = ds ? ds->findField(col->fieldName) : nullptr;
        return f ? f->displayLabel() : col->fieldName;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(col->titleAlignment);
    return QVariant();
}

// Decides what setData() will accept, so a new condition for editing belongs here. Caption and
// footer rows can't be selected, and group rows can be selected but not edited.
Qt::ItemFlags LevelGridModel::flags(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    if (node->kind == Node::Caption || node->kind == Node::Footer)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->kind == Node::Group)
        return f;
    const GridColumn *col = levelColumn(node->level, index.column());
    db::DataSet *ds = dataSetOf(node->level);
    db::Field *field = ds && col ? ds->findField(col->fieldName) : nullptr;
    // The level, the column, the field and the dataset must all permit editing, and a column with
    // a lookup is display only.
    const bool editable = field && !m_levels[size_t(node->level)].readOnly && !col->readOnly
        && !field->readOnly() && ds->canModify() && col->lookup.isEmpty();
    if (!editable)
        return f;
    // In a new-item row a tick box can't be used, so an insertion has to start from a cell with an
    // editor.
    if (node->kind == Node::NewItem)
        return col->checkBox ? f : f | Qt::ItemIsEditable;
    return f | (col->checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// Makes a node's record and its masters' records current, each in its own dataset. Group nodes on
// the way up are passed over, so from a group alone there is nothing to move.
bool LevelGridModel::makeChainCurrent(int node)
{
    // (level, record) of the node and its masters, outermost first.
    std::vector<std::pair<int, int>> chain;
    for (int n = node; n >= 0; n = m_nodes[size_t(n)].parent)
        if (m_nodes[size_t(n)].kind == Node::Record)
            chain.insert(chain.begin(), {m_nodes[size_t(n)].level, m_nodes[size_t(n)].record});
    return guard([&] {
        for (const auto &[level, record] : chain) {
            db::DataSet *ds = dataSetOf(level);
            // A record that is already current is left alone, so staying within the same master
            // doesn't leave and post it.
            if (ds && ds->recNo() - 1 != record)
                ds->setRecNo(record + 1);
        }
    });
}

bool LevelGridModel::makeCurrent(const QModelIndex &index)
{
    const int n = nodeIndexOf(index);
    if (n < 0)
        return false;
    const Node &node = m_nodes[size_t(n)];
    // A row that isn't a record (caption, footer or new item) stands for the record it hangs
    // under, so focusing it makes the master current.
    return makeChainCurrent(node.kind == Node::Record ? n : node.parent);
}

// Writes a cell, either into an existing record or by way of the new-item row, where the first
// value given starts the insertion. False means that the cell can't be edited or that a guarded
// step didn't go through.
bool LevelGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int n = nodeIndexOf(index);
    const GridColumn *col = columnAt(index);
    if (n < 0 || !col || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // Node and column are copied because the steps below can rebuild the tree, which would leave a
    // reference into m_nodes dangling.
    const Node node = m_nodes[size_t(n)];
    const GridColumn column = *col;
    // Not null here: flags() permits editing only with an open dataset that has the field.
    db::DataSet *ds = dataSetOf(node.level);
    if (node.kind == Node::NewItem) {
        const Node master = m_nodes[size_t(node.parent)];
        const GridLevel &level = m_levels[size_t(node.level)];
        const GridLevel &above = m_levels[size_t(master.level)];
        const QString parentField = level.parentField.isEmpty() ? above.keyField : level.parentField;
        db::DataSet *masterSet = dataSetOf(master.level);
        db::Field *parentKey = masterSet ? masterSet->findField(parentField) : nullptr;
        // The master's key is read while its record number is still the one the node was built
        // with, before any record is moved.
        const QVariant key = parentKey ? masterSet->valueAt(master.record, parentKey->index()) : QVariant();
        const bool typing = ds->state() == db::DataSetState::Insert && n == newItemNodeOfCurrentMaster(node.level);
        // An insertion already under way in this row just takes the further value; another
        // append() would start a second record.
        if (typing)
            return guard([&] { writeCell(*ds, column, value, role); });
        if (!makeChainCurrent(node.parent))
            return false;
        return guard([&] {
            // append() comes first, as the fields then belong to the new record. The link follows,
            // so that under a master with key 7 the new record holds 7 in masterField and is
            // listed there by the next rebuild. The typed value goes in last.
            ds->append();
            ds->fieldByName(level.masterField).setValue(key);
            writeCell(*ds, column, value, role);
        });
    }
    // writeCell() is given no record number and writes to the dataset's current record, so if this
    // row can't become current the write must not happen, or it would land in another record.
    if (!makeChainCurrent(n))
        return false;
    return guard([&] { writeCell(*ds, column, value, role); });
}

} // namespace kolva::ui

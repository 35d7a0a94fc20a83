/*
 * Presents a dataset to Qt views as a table, with footers, display values laid over the stored
 * ones and an optional last row for adding a record. The source's signals keep a cached row count,
 * edited row and insert flag in step with the dataset, and reads use these to turn a row into a
 * record. Changes that keep the rows in place refresh one row; the rest go through reload(), which
 * resets the model. Footers are only marked stale on a change and are computed when their text or
 * value is asked for. Edits first move the dataset to the row, then write the cell.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/db/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/Guard.h"

#include <QColor>

#include <algorithm>
#include <stdexcept>

namespace kolva::ui {

namespace {
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
// Records asked of a dataset read on demand when the view scrolls to the end.
constexpr int FetchBlock = 200;
} // namespace

// The pointer goes into m_columns, so it is good only until setColumns replaces them.
const GridColumn *DataSetModel::columnAt(const QModelIndex &index) const
{
    return index.isValid() && index.column() < int(m_columns.size()) ? &m_columns[size_t(index.column())] : nullptr;
}

DataSetModel::DataSetModel(db::DataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    if (source) {
        connect(source, &db::DataSource::dataSetChanged, this, [this] { onDataSetChanged(); });
        connect(source, &db::DataSource::stateChanged, this, [this] { onStateChanged(); });
        connect(source, &db::DataSource::recordChanged, this, [this](db::Field *) { rowChanged(currentRow()); });
        connect(source, &db::DataSource::dataSetScrolled, this, [this] { emit currentRowChanged(currentRow()); });
        connect(source, &db::DataSource::recordsFetched, this, [this] { onRecordsFetched(); });
    }
}

db::DataSet *DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataSetModel::setColumns(const std::vector<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
    reload();
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    // When two columns show the same field, the first one is returned.
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

void DataSetModel::setColumnCaption(int column, const QString &caption)
{
    // at() throws std::out_of_range for a bad column before anything is changed or announced; the
    // other column setters rely on it too.
    m_columns.at(size_t(column)).caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataSetModel::setColumnReadOnly(int column, bool readOnly)
{
    m_columns.at(size_t(column)).readOnly = readOnly;
    // With no rows index(0, column) would be invalid, so nothing is announced.
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
}

void DataSetModel::setColumnColor(int column, const QColor &color)
{
    m_columns.at(size_t(column)).color = color;
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
}

void DataSetModel::setColumnFormat(int column, const QString &displayFormat)
{
    m_columns.at(size_t(column)).displayFormat = displayFormat;
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
    invalidateFooters();
}

void DataSetModel::setColumnVisible(int column, bool visible)
{
    // A hidden column stays in m_columns, so column numbers and m_fieldIndex don't shift.
    m_columns.at(size_t(column)).visible = visible;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DataSetModel::expectedRowCount() const
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active())
        return 0;
    // The record being inserted is not among the fetched ones but has a row of its own: 10 fetched
    // records show as 11 rows during an insert.
    return ds->fetchedRecordCount() + (ds->state() == db::DataSetState::Insert ? 1 : 0);
}

bool DataSetModel::hasFooters() const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const GridColumn &c) { return c.footer != GridColumn::Footer::None; });
}

void DataSetModel::onRecordsFetched()
{
    // reload() fetches the records itself and counts them afterwards; handling the signal here
    // would start a second reload inside the first.
    if (m_reloading)
        return;
    db::DataSet *ds = dataSet();
    // Records read on demand come after the ones shown (also while one of
    // them is edited); an insert has every record read before it starts.
    if (!ds || !ds->active() || m_inserting) {
        reload();
        return;
    }
    const int rows = expectedRowCount();
    if (rows <= m_rowCount)
        return;
    // Both ends are inclusive: with 200 rows shown and 400 expected, rows 200 to 399 are
    // announced. The count must change between the begin and end calls.
    beginInsertRows(QModelIndex(), m_rowCount, rows - 1);
    m_rowCount = rows;
    endInsertRows();
    invalidateFooters();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    db::DataSet *ds = dataSet();
    return !parent.isValid() && ds && ds->active() && !ds->allRecordsRead();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    db::DataSet *ds = dataSet();
    if (parent.isValid() || !ds || !ds->active())
        return;
    // About a few screens at a time; the rows arrive through recordsFetched.
    guard([&] { ds->fetchMoreRecords(FetchBlock); });
}

void DataSetModel::resolveFields()
{
    // A column whose field isn't found keeps -1, which fieldValue and fieldText answer with an
    // empty result.
    m_fieldIndex.assign(m_columns.size(), -1);
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active())
        return;
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (db::Field *f = ds->findField(m_columns[c].fieldName))
            m_fieldIndex[c] = f->index();
}

void DataSetModel::reload()
{
    db::DataSet *ds = dataSet();
    // A footer must cover the whole dataset, so with footers every record is read before the rows
    // are counted. Without them the records keep arriving on demand through fetchMore.
    if (ds && ds->active() && !ds->allRecordsRead() && hasFooters()) {
        m_reloading = true;
        guard([&] { ds->fetchAllRecords(); });
        m_reloading = false;
    }
    beginResetModel();
    resolveFields();
    m_rowCount = expectedRowCount();
    m_inserting = ds && ds->state() == db::DataSetState::Insert;
    // recNo counts from 1 and rows from 0, so record 5 is edited in row 4. In Browse there is no
    // edited row, which is kept as -1.
    m_editRow = ds && ds->active() && ds->state() != db::DataSetState::Browse ? ds->recNo() - 1 : -1;
    // A mark left from an earlier post would make onDataSetChanged skip the next change.
    m_settled = false;
    endResetModel();
    invalidateFooters();
    emit currentRowChanged(currentRow());
}

int DataSetModel::currentRow() const
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active() || m_rowCount == 0)
        return -1;
    // During an edit or insert the remembered row wins over recNo.
    if (m_editRow >= 0)
        return m_editRow;
    // recNo is held to the rows shown: with 10 rows, a recNo of 12 gives row 9. A recNo of 0 gives
    // -1, no current row.
    return std::min(ds->recNo(), m_rowCount) - 1;
}

int DataSetModel::recordOfRow(int row) const
{
    // The row being inserted has no record yet and pushes the later ones down by one. With the
    // insert in row 3, row 2 is record 2, row 3 gives -1 and row 4 is record 3.
    if (m_inserting && m_editRow >= 0) {
        if (row == m_editRow)
            return -1;
        return row > m_editRow ? row - 1 : row;
    }
    return row;
}

bool DataSetModel::isCurrentEditRow(int row) const { return m_editRow >= 0 && row == m_editRow; }

QVariant DataSetModel::fieldValue(int row, int field) const
{
    db::DataSet *ds = dataSet();
    if (!ds || field < 0)
        return QVariant();
    // The row in edit is read from the live field, so that what has been typed but not posted
    // shows; other rows come from the fetched records.
    if (isCurrentEditRow(row))
        return ds->field(field).value();
    const int record = recordOfRow(row);
    if (record < 0 || record >= ds->fetchedRecordCount())
        return QVariant();
    return ds->valueAt(record, field);
}

QString DataSetModel::fieldText(int row, int field) const
{
    db::DataSet *ds = dataSet();
    if (!ds || field < 0)
        return QString();
    if (isCurrentEditRow(row))
        return ds->field(field).asString();
    const int record = recordOfRow(row);
    if (record < 0 || record >= ds->fetchedRecordCount())
        return QString();
    // The result of readRecord must be held in a variable: as an unnamed temporary it would be
    // destroyed before the next line reads the field.
    const auto scope = ds->readRecord(record);
    return ds->field(field).asString();
}

// Display values are filed under the record's key and not its row number, so they stay with the
// record when the rows shift.
QString DataSetModel::rowKey(int row) const
{
    db::DataSet *ds = dataSet();
    db::Field *key = ds && !m_keyField.isEmpty() ? ds->findField(m_keyField) : nullptr;
    if (!key)
        return QString();
    const QVariant v = fieldValue(row, key->index());
    return isNull(v) ? QString() : v.toString();
}

// The pointer goes into m_overrides and must be used before that hash is changed. The early return
// spares each cell the key lookup when nothing is overridden.
const QVariant *DataSetModel::overrideFor(int row, const QString &fieldName) const
{
    if (m_overrides.isEmpty())
        return nullptr;
    const auto rec = m_overrides.constFind(rowKey(row));
    if (rec == m_overrides.cend())
        return nullptr;
    // Names are put in upper case here and in setDisplayValue, which makes the match ignore letter
    // case.
    const auto v = rec->constFind(fieldName.toUpper());
    return v == rec->cend() ? nullptr : &v.value();
}

QVariant DataSetModel::cellValue(int row, int column) const
{
    const GridColumn &col = m_columns[size_t(column)];
    if (const QVariant *v = overrideFor(row, col.fieldName))
        return *v;
    return fieldValue(row, m_fieldIndex[size_t(column)]);
}

QVariant DataSetModel::displayValue(int row, const QString &fieldName) const
{
    if (row < 0 || row >= m_rowCount)
        return QVariant();
    // Works by field name, so it also serves fields that have no column, as footerSource needs.
    if (const QVariant *v = overrideFor(row, fieldName))
        return *v;
    db::DataSet *ds = dataSet();
    db::Field *f = ds ? ds->findField(fieldName) : nullptr;
    return f ? fieldValue(row, f->index()) : QVariant();
}

void DataSetModel::setDisplayValue(int row, const QString &fieldName, const QVariant &value)
{
    if (m_keyField.isEmpty())
        throw std::runtime_error("Grade sem campo chave: valores de exibição precisam da chave do registro");
    if (row < 0 || row >= m_rowCount)
        return;
    m_overrides[rowKey(row)].insert(fieldName.toUpper(), value);
    // A field without a column has no cell to repaint, but a footer may still read it through
    // footerFieldName, so the footers are made stale either way.
    const int c = columnOf(fieldName);
    if (c >= 0)
        emit dataChanged(index(row, c), index(row, c));
    invalidateFooters();
}

void DataSetModel::clearDisplayValues()
{
    if (m_overrides.isEmpty())
        return;
    m_overrides.clear();
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
    invalidateFooters();
}

void DataSetModel::rowChanged(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // Sums follow the row by its difference; only a minimum or maximum is
    // read again over every row.
    if (!hasFooters())
        return;
    if (m_changedRows.size() >= 256)
        m_footersDirty = true; // many rows changed unread: summing again costs less
    // If everything will be summed again the list of rows is of no use. A row may be listed twice:
    // its kept part is replaced on the first pass, so the second one adds a difference of zero.
    if (m_footersDirty)
        m_changedRows.clear();
    else
        m_changedRows.push_back(row);
    emit footerChanged();
}

void DataSetModel::onStateChanged()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active()) {
        reload();
        return;
    }
    if (ds->state() == db::DataSetState::Browse) {
        // A post or cancel of an edit: only that row changed. Anything else
        // (an insert cancelled, a record deleted) reads everything again.
        const int row = m_editRow;
        if (row >= 0 && !m_inserting && expectedRowCount() == m_rowCount) {
            // Cleared before rowChanged, so that views answering the signal read the posted record
            // and no longer the live field.
            m_editRow = -1;
            // Tells onDataSetChanged that the change which follows has already been shown.
            m_settled = true;
            rowChanged(row);
            emit currentRowChanged(currentRow());
        } else if (row >= 0 && m_inserting && expectedRowCount() == m_rowCount) {
            // The new record was posted where it was shown.
            m_editRow = -1;
            // With 10 records an insert shows 11 rows. A post leaves 11 records, so the counts
            // agree and this branch runs; a cancel leaves 10, and the model reloads.
            m_inserting = false;
            m_settled = true;
            rowChanged(ds->recNo() - 1);
            emit currentRowChanged(currentRow());
        } else {
            reload();
        }
        return;
    }
    if (ds->state() == db::DataSetState::Insert && !m_inserting) {
        // The new record goes in at the current position.
        const int row = std::clamp(ds->recNo() - 1, 0, m_rowCount);
        // Views must be told before the flag, edited row and count change, as they may still ask
        // for the old rows during this call. The clamp gives row 0 for an empty dataset and allows
        // m_rowCount, the place after the last record.
        beginInsertRows(QModelIndex(), row, row);
        m_inserting = true;
        m_editRow = row;
        m_rowCount = expectedRowCount();
        endInsertRows();
        invalidateFooters();
        emit currentRowChanged(row);
    } else if (ds->state() == db::DataSetState::Edit) {
        m_editRow = std::min(ds->recNo(), m_rowCount) - 1;
        rowChanged(m_editRow);
    }
}

void DataSetModel::onDataSetChanged()
{
    db::DataSet *ds = dataSet();
    if (m_settled) {
        // The change the post announced was handled with its state change.
        m_settled = false;
        // If the number of records also changed, the handling at the state change was not enough
        // and the code goes on to the tests below.
        if (expectedRowCount() == m_rowCount)
            return;
    }
    // A change during an edit that keeps the row count repaints the current row alone. A reload
    // would reset the model, and a view closes its open cell editor on a reset.
    if (ds && ds->active() && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert)
        && expectedRowCount() == m_rowCount) {
        rowChanged(currentRow());
        return;
    }
    reload();
}

// Used whenever single-row differences can't be trusted, such as after rows were added: the listed
// row numbers and kept parts may no longer fit.
void DataSetModel::invalidateFooters()
{
    m_footersDirty = true;
    m_changedRows.clear();
    emit footerChanged();
}

QVariant DataSetModel::footerSource(int row, int column) const
{
    const GridColumn &col = m_columns[size_t(column)];
    // A footer can sum a field other than the one its column shows; overrides count in both cases.
    return col.footerFieldName.isEmpty() ? cellValue(row, column) : displayValue(row, col.footerFieldName);
}

rtl::Currency DataSetModel::sumPart(int row, int column) const
{
    const QVariant v = footerSource(row, column);
    // A null or a text that is no number counts as zero in the sum. Currency values are taken as
    // they are, without passing through double.
    if (!isNumberValue(v))
        return rtl::Currency();
    return v.userType() == qMetaTypeId<rtl::Currency>() ? v.value<rtl::Currency>()
                                                         : rtl::Currency::fromDouble(v.toDouble());
}

// Const because it fills only the cached footers, which computeFooters must have sized to the
// columns beforehand.
void DataSetModel::setSumFooter(int column, rtl::Currency sum) const
{
    const GridColumn &col = m_columns[size_t(column)];
    const QString format = col.footerFormat.isEmpty() ? QStringLiteral(",0.00") : col.footerFormat;
    m_footerValues[column] = sum.toDouble();
    m_footers[column] = rtl::FormatFloat(format, sum);
}

// Returns false when the footers must be computed in full. A minimum or maximum can't be moved by
// a difference: if the changed row held it, the next one is found only by reading the others.
bool DataSetModel::applyChangedRows() const
{
    for (const GridColumn &col : m_columns)
        if (col.footer == GridColumn::Footer::Min || col.footer == GridColumn::Footer::Max)
            return false;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].footer != GridColumn::Footer::Sum)
            continue;
        std::vector<rtl::Currency> &parts = m_sumParts[c];
        // Kept parts are indexed by row, so a different count means they belong to other rows.
        if (parts.size() != size_t(m_rowCount))
            return false;
        rtl::Currency &sum = m_sums[c];
        for (int row : m_changedRows) {
            const rtl::Currency part = sumPart(row, int(c));
            // A sum of 100 whose row goes from 30 to 45 becomes 100 - 30 + 45 = 115. The new part
            // is kept, so the next change of that row starts from 45.
            sum = sum - parts[size_t(row)] + part;
            parts[size_t(row)] = part;
        }
        setSumFooter(int(c), sum);
    }
    // Count footers need no work here, since each change of m_rowCount goes through
    // invalidateFooters and leads to a full computation.
    m_changedRows.clear();
    return true;
}

void DataSetModel::computeFooters() const
{
    // When nothing is stale this returns at once, so views may ask for footers as often as they
    // paint. Listed rows are tried by difference first; only if that fails are all rows read.
    if (!m_footersDirty) {
        if (m_changedRows.empty() || applyChangedRows())
            return;
        m_changedRows.clear();
    }
    m_footersDirty = false;
    m_footers = QVector<QString>(int(m_columns.size()));
    m_footerValues = QVector<QVariant>(int(m_columns.size()));
    m_sumParts.assign(m_columns.size(), {});
    m_sums.assign(m_columns.size(), rtl::Currency());
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns[c];
        if (col.footer == GridColumn::Footer::None)
            continue;
        if (col.footer == GridColumn::Footer::Sum) {
            // Each row's part is kept: a changed row moves the sum by its
            // difference.
            std::vector<rtl::Currency> &parts = m_sumParts[c];
            parts.resize(size_t(m_rowCount));
            rtl::Currency sum;
            for (int r = 0; r < m_rowCount; ++r) {
                parts[size_t(r)] = sumPart(r, int(c));
                sum += parts[size_t(r)];
            }
            m_sums[c] = sum;
            setSumFooter(int(c), sum);
            continue;
        }
        if (col.footer == GridColumn::Footer::Count) {
            // m_rowCount includes a record being inserted but not the new-item row.
            const double n = double(m_rowCount);
            m_footerValues[int(c)] = m_rowCount;
            m_footers[int(c)] = col.footerFormat.isEmpty() ? QString::number(m_rowCount)
                                                           : rtl::FormatFloat(col.footerFormat, n);
            continue;
        }
        // Minimum and maximum: values are read as stored, without building
        // any display text.
        double low = 0, high = 0;
        // The first number sets both ends. Starting from 0 instead, the values 5 and 8 would give
        // a minimum of 0. If no number is found, the text stays empty and the value invalid.
        bool any = false;
        for (int r = 0; r < m_rowCount; ++r) {
            const QVariant v = footerSource(r, int(c));
            if (!isNumberValue(v))
                continue;
            const bool money = v.userType() == qMetaTypeId<rtl::Currency>();
            const double d = money ? v.value<rtl::Currency>().toDouble() : v.toDouble();
            low = any ? std::min(low, d) : d;
            high = any ? std::max(high, d) : d;
            any = true;
        }
        const QString format = col.footerFormat.isEmpty() ? QStringLiteral(",0.00") : col.footerFormat;
        if (any) {
            const double v = col.footer == GridColumn::Footer::Min ? low : high;
            m_footerValues[int(c)] = v;
            m_footers[int(c)] = rtl::FormatFloat(format, v);
        }
    }
}

QString DataSetModel::footerText(int column) const
{
    computeFooters();
    return column >= 0 && column < m_footers.size() ? m_footers[column] : QString();
}

QVariant DataSetModel::footerValue(int column) const
{
    computeFooters();
    return column >= 0 && column < m_footerValues.size() ? m_footerValues[column] : QVariant();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The new-item row is counted here but not in m_rowCount, so its row number equals m_rowCount
    // and loops over the records don't reach it.
    return m_rowCount + (hasNewItemRow() ? 1 : 0);
}

bool DataSetModel::hasNewItemRow() const
{
    db::DataSet *ds = dataSet();
    return !m_newItemText.isEmpty() && ds && ds->active() && !m_readOnly && ds->canModify();
}

bool DataSetModel::isNewItemRow(int row) const { return hasNewItemRow() && row == m_rowCount; }

int DataSetModel::firstShownColumn() const
{
    // Check-box columns are passed over because they show no text and the new-item text would be
    // lost there. With no fitting column the answer is 0.
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].visible && !m_columns[c].checkBox)
            return int(c);
    return 0;
}

void DataSetModel::setNewItemRow(const QString &text)
{
    // The new-item row may appear or vanish with the text, which changes rowCount(), so the model
    // is reset.
    beginResetModel();
    m_newItemText = text;
    endResetModel();
    emit currentRowChanged(currentRow());
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DataSetModel::cellText(int row, int column) const
{
    const GridColumn &col = m_columns[size_t(column)];
    const QVariant *shown = overrideFor(row, col.fieldName);
    const int field = m_fieldIndex[size_t(column)];
    const QVariant value = shown ? *shown : fieldValue(row, field);
    db::DataSet *ds = dataSet();
    // The field's text is passed as a function and so is built only if it is called. An overridden
    // cell gets an empty function, because the stored text would not match the value shown. The
    // lambda refers to locals and must not outlive this call.
    return cellDisplayText(col, value, ds && field >= 0 ? &ds->field(field) : nullptr,
                           shown ? std::function<QString()>() : [&] { return fieldText(row, field); });
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    return cellData(index, role, isNewItemRow(index.row()));
}

void DataSetModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const
{
    // The row looked at once for all the roles a view asks together.
    const bool newItemRow = hasNewItemRow();
    const bool shown = index.isValid() && index.row() < m_rowCount + (newItemRow ? 1 : 0);
    const bool newItem = newItemRow && index.row() == m_rowCount;
    for (QModelRoleData &roleData : roleDataSpan)
        roleData.setData(shown ? cellData(index, roleData.role(), newItem) : QVariant());
}

QVariant DataSetModel::cellData(const QModelIndex &index, int role, bool newItem) const
{
    const GridColumn &col = m_columns[size_t(index.column())];
    // Answered before the roles below, because this row has no record to read from.
    if (newItem) {
        if ((role == Qt::DisplayRole || role == GridSpanTextRole) && index.column() == firstShownColumn())
            return m_newItemText;
        if (role == Qt::ForegroundRole)
            return QColor(Qt::darkGray);
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return col.checkBox ? QVariant() : QVariant(cellText(index.row(), index.column()));
    case Qt::EditRole:
        return col.checkBox ? QVariant() : QVariant(fieldText(index.row(), m_fieldIndex[size_t(index.column())]));
    case Qt::CheckStateRole: {
        if (!col.checkBox)
            return QVariant();
        const QString text = fieldText(index.row(), m_fieldIndex[size_t(index.column())]);
        // Matched by exact text: with "S" for checked and "N" for unchecked, an empty text or a
        // small "s" gives the partial mark.
        if (text == col.valueChecked)
            return Qt::Checked;
        return text == col.valueUnchecked ? Qt::Unchecked : Qt::PartiallyChecked;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alignment);
    case Qt::BackgroundRole:
        return col.color.isValid() ? QVariant(col.color) : QVariant();
    case Qt::ForegroundRole: {
        if (!col.textColor)
            return QVariant();
        const QVariant *shown = overrideFor(index.row(), col.fieldName);
        // The colour is chosen from the value the cell shows, an override included.
        const QColor c = col.textColor(shown ? *shown : fieldValue(index.row(), m_fieldIndex[size_t(index.column())]));
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn &col = m_columns[size_t(section)];
    if (role == Qt::DisplayRole) {
        // The column's own caption comes first, then the field's label, and the bare field name
        // when there is no such field.
        if (!col.caption.isEmpty())
            return col.caption;
        if (db::DataSet *ds = dataSet())
            if (db::Field *f = ds->findField(col.fieldName))
                return f->displayLabel();
        return col.fieldName;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(col.titleAlignment);
    return QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &col = m_columns[size_t(index.column())];
    db::DataSet *ds = dataSet();
    db::Field *field = ds ? ds->findField(col.fieldName) : nullptr;
    // ds is used only after field has been found non-null, which implies a dataset.
    const bool editable = !m_readOnly && !col.readOnly && field && !field->readOnly()
        && ds->canModify() && col.lookup.isEmpty();
    // A check box in the new-item row is not checkable, so a click on it can't append a record;
    // only typing in a text cell does.
    if (editable && isNewItemRow(index.row()))
        return col.checkBox ? f : f | Qt::ItemIsEditable;
    if (editable)
        f |= col.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

void DataSetModel::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    // Without a new-item text the number of rows doesn't depend on m_readOnly, so a repaint is
    // enough and the view keeps its selection and scroll position.
    if (m_newItemText.isEmpty()) {
        m_readOnly = readOnly;
        if (m_rowCount > 0)
            emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
        return;
    }
    // The new-item row comes and goes with it.
    beginResetModel();
    m_readOnly = readOnly;
    endResetModel();
    emit currentRowChanged(currentRow());
}

bool DataSetModel::moveTo(int row)
{
    db::DataSet *ds = dataSet();
    if (isNewItemRow(row))
        return true; // nothing moves until a person types in it
    if (!ds || !ds->active() || row < 0 || row >= m_rowCount)
        return false;
    // Leaves before setRecNo, so writing several cells of the edited row does not move the dataset
    // in between.
    if (row == currentRow())
        return true;
    // Rows count from 0 and recNo from 1: row 4 asks for record 5.
    return guard([&] { ds->setRecNo(recordOfRow(row) + 1); });
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The flags decide what may be written, so read-only and lookup columns are refused here as
    // well as in the view.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // A copy and not a reference: the writes below emit signals, and a handler that called
    // setColumns would leave a reference dangling.
    const GridColumn col = m_columns[size_t(index.column())];
    db::DataSet *ds = dataSet();
    if (isNewItemRow(index.row())) {
        // Typing in the new-item row appends a record and writes the cell.
        return guard([&] {
            // Must come before the write, which goes to the dataset's current record.
            ds->append();
            writeCell(*ds, col, value, role);
        });
    }
    // The write goes to the current record, so the dataset has to stand on this row first; if it
    // can't be moved there, nothing is written.
    if (!moveTo(index.row()))
        return false;
    return guard([&] {
        if (ds->state() == db::DataSetState::Browse && !m_source->autoEdit())
            return;
        writeCell(*ds, col, value, role);
    });
}

} // namespace kolva::ui

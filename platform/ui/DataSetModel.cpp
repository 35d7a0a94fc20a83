#include "platform/ui/DataSetModel.h"

#include "platform/db/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/Guard.h"

namespace kolva::ui {

namespace {
bool isNumber(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return v.userType() == qMetaTypeId<rtl::Currency>();
    }
}

QString formatNumber(const QString &pattern, const QVariant &v)
{
    if (v.userType() == qMetaTypeId<rtl::Currency>())
        return rtl::FormatFloat(pattern, v.value<rtl::Currency>());
    return rtl::FormatFloat(pattern, v.toDouble());
}
} // namespace

DataSetModel::DataSetModel(db::DataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    if (source) {
        connect(source, &db::DataSource::dataSetChanged, this, [this] {
            if (m_loading)
                return;
            if (dataSet() && (dataSet()->state() == db::DataSetState::Edit
                              || dataSet()->state() == db::DataSetState::Insert))
                updateCurrent();
            else
                reload();
        });
        connect(source, &db::DataSource::stateChanged, this, [this] { onStateChanged(); });
        connect(source, &db::DataSource::recordChanged, this, [this](db::Field *) {
            if (!m_loading)
                updateCurrent();
        });
        connect(source, &db::DataSource::dataSetScrolled, this, [this] {
            if (!m_loading)
                emit currentRowChanged(currentRow());
        });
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

DataSetModel::Record DataSetModel::readCurrent() const
{
    Record record(int(m_columns.size()));
    db::DataSet *ds = dataSet();
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (db::Field *f = ds ? ds->findField(m_columns[c].fieldName) : nullptr) {
            record[int(c)].value = f->value();
            record[int(c)].text = f->asString();
        }
    }
    return record;
}

void DataSetModel::reload()
{
    if (m_loading)
        return;
    db::DataSet *ds = dataSet();
    beginResetModel();
    m_rows.clear();
    m_editRow = -1;
    m_inserting = false;
    if (ds && ds->active() && ds->state() == db::DataSetState::Browse && !ds->isEmpty()) {
        // Read every record in place: the cursor does not move, so no scroll
        // event of the screen runs while the grid fills.
        m_loading = true;
        try {
            const int count = ds->recordCount();
            m_rows.reserve(size_t(count));
            for (int r = 0; r < count; ++r) {
                const auto scope = ds->readRecord(r);
                m_rows.push_back(readCurrent());
            }
        } catch (...) {
            m_loading = false;
            endResetModel();
            throw;
        }
        m_loading = false;
    } else if (ds && ds->active() && ds->state() != db::DataSetState::Browse) {
        // Cannot move while editing: show the current record alone.
        m_rows.push_back(readCurrent());
        m_editRow = 0;
    }
    endResetModel();
    computeFooters();
    emit currentRowChanged(currentRow());
}

int DataSetModel::currentRow() const
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active() || m_rows.empty())
        return -1;
    if (m_editRow >= 0)
        return m_editRow;
    return std::min(ds->recNo(), int(m_rows.size())) - 1;
}

void DataSetModel::updateCurrent()
{
    const int row = currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[size_t(row)] = readCurrent();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    computeFooters();
}

void DataSetModel::onStateChanged()
{
    if (m_loading)
        return;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active() || ds->state() == db::DataSetState::Browse) {
        reload();
        return;
    }
    if (ds->state() == db::DataSetState::Insert && !m_inserting) {
        // The new record goes in at the current position.
        int row = ds->recNo() > 0 ? ds->recNo() - 1 : int(m_rows.size());
        row = std::clamp(row, 0, int(m_rows.size()));
        beginInsertRows(QModelIndex(), row, row);
        m_rows.insert(m_rows.begin() + row, readCurrent());
        endInsertRows();
        m_inserting = true;
        m_editRow = row;
        computeFooters();
        emit currentRowChanged(row);
    } else if (ds->state() == db::DataSetState::Edit) {
        m_editRow = std::min(ds->recNo(), int(m_rows.size())) - 1;
        updateCurrent();
    }
}

void DataSetModel::computeFooters()
{
    m_footers = QVector<QString>(int(m_columns.size()));
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns[c];
        if (col.footer == GridColumn::Footer::None)
            continue;
        if (col.footer == GridColumn::Footer::Count) {
            const double n = double(m_rows.size());
            m_footers[int(c)] = col.footerFormat.isEmpty() ? QString::number(m_rows.size())
                                                           : rtl::FormatFloat(col.footerFormat, n);
            continue;
        }
        // Money sums are added exactly; other numbers as doubles.
        rtl::Currency sum;
        for (const Record &r : m_rows) {
            const QVariant &v = r[int(c)].value;
            if (v.userType() == qMetaTypeId<rtl::Currency>())
                sum += v.value<rtl::Currency>();
            else if (isNumber(v))
                sum += rtl::Currency::fromDouble(v.toDouble());
        }
        m_footers[int(c)] = rtl::FormatFloat(col.footerFormat.isEmpty() ? QStringLiteral(",0.00")
                                                                         : col.footerFormat,
                                             sum);
    }
    emit footerChanged();
}

QString DataSetModel::footerText(int column) const
{
    return column >= 0 && column < m_footers.size() ? m_footers[column] : QString();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DataSetModel::cellText(int column, const Cell &cell) const
{
    const GridColumn &col = m_columns[size_t(column)];
    if (!cell.value.isValid() || cell.value.isNull())
        return QString();
    if (!col.lookup.isEmpty())
        return col.lookup.value(cell.value.toString(), QString());
    QString format = col.displayFormat;
    if (format.isEmpty())
        if (db::DataSet *ds = dataSet())
            if (db::Field *f = ds->findField(col.fieldName))
                format = f->displayFormat();
    if (!format.isEmpty() && isNumber(cell.value))
        return formatNumber(format, cell.value);
    return cell.text;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return QVariant();
    const GridColumn &col = m_columns[size_t(index.column())];
    const Cell &cell = m_rows[size_t(index.row())][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return col.checkBox ? QVariant() : QVariant(cellText(index.column(), cell));
    case Qt::EditRole:
        return col.checkBox ? QVariant() : QVariant(cell.text);
    case Qt::CheckStateRole:
        if (!col.checkBox)
            return QVariant();
        if (cell.text == col.valueChecked)
            return Qt::Checked;
        return cell.text == col.valueUnchecked ? Qt::Unchecked : Qt::PartiallyChecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.alignment);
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
    const bool editable = !m_readOnly && !col.readOnly && field && !field->readOnly()
        && ds->canModify() && col.lookup.isEmpty();
    if (editable)
        f |= col.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

void DataSetModel::setReadOnly(bool readOnly)
{
    beginResetModel();
    m_readOnly = readOnly;
    endResetModel();
}

bool DataSetModel::moveTo(int row)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->active() || row < 0 || row >= int(m_rows.size()))
        return false;
    if (row == currentRow())
        return true;
    return guard([&] { ds->setRecNo(row + 1); });
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const GridColumn &col = m_columns[size_t(index.column())];
    if (!moveTo(index.row()))
        return false;
    return guard([&] {
        db::DataSet *ds = dataSet();
        db::Field &field = ds->fieldByName(col.fieldName);
        if (ds->state() == db::DataSetState::Browse) {
            if (!m_source->autoEdit())
                return;
            ds->edit();
        }
        if (col.checkBox && role == Qt::CheckStateRole)
            field.setAsString(value.toInt() == Qt::Checked ? col.valueChecked : col.valueUnchecked);
        else if (role == Qt::EditRole)
            field.setAsString(value.toString());
    });
}

} // namespace kolva::ui

/*
 * Holds the records of a data set in memory, with a cursor, an edit buffer, a filter and optional
 * cached changes on top. A load fills m_rows with compact records whose cells and text lie in an
 * arena; a record gets a full Row of variants only when it is changed, calculated or loaded as
 * variants. m_view lists the records that pass the filter, and cursor and record numbers refer to
 * it, not to m_rows. Field reads go through readValue, which picks the source by state, while
 * writes go to m_buffer and reach the record in post. Changes are either written at once or
 * collected in m_pending and m_cacheLog until they are applied and committed, or cancelled.
 * Navigation first ends an open edit through checkBrowseMode, and records still to be read are
 * fetched in blocks when a position needs them.
 */
#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/MemoryPool.h"
#include "platform/db/StoredText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <new>

namespace kolva::db {

// Shared by all datasets and raised at each open and refresh, so a bookmark taken before a reload,
// or from another dataset, carries a number that no longer matches.
quint64 DataSet::s_generations = 0;

namespace {
// Points the fields at another record for the length of a scope.
template <typename T>
struct EvalScope {
    // Saving the former pointer lets scopes nest: the inner one hands back to the outer one, also
    // when an exception leaves the scope.
    EvalScope(const T *&slot, const T *target) : slot(slot), saved(slot) { slot = target; }
    ~EvalScope() { slot = saved; }
    const T *&slot;
    const T *saved;
};

// Gives empty texts and blobs a valid address to point at, so they stay distinct from null cells
// without taking arena space.
const char EmptyBytes[1] = {0};

// Removes every element equal to the value and keeps the order of the rest. It is used on lists of
// pointers, so it compares identity and frees nothing.
template <typename T, typename A>
void eraseValue(std::vector<T, A> &v, const T &value)
{
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}
} // namespace

namespace {
// Free blocks of the bulk store, shared by every dataset. Bounded: beyond
// 1,024 blocks (64 MB) they go back to the system. The bound holds the
// blocks of the largest list (the export orders of a company over a few
// years), so reading it again writes into pages the process already has
// instead of faulting on fresh ones.
MemoryPool &blockPool()
{
    static MemoryPool *pool = new MemoryPool(1024 * CellArena::BlockSize); // never destroyed: datasets may outlive statics
    return *pool;
}
// Blocks must be taken and given back under the same size class, hence one constant for both
// directions.
const int BlockClass = MemoryPool::sizeClassOf(CellArena::BlockSize);
static_assert(std::has_single_bit(CellArena::BlockSize), "a block fills its size class exactly");
} // namespace

// The block comes as raw bytes. RowStore takes its chunks here as well, so rows and cells share
// one pool.
std::byte *CellArena::takeBlock() { return static_cast<std::byte *>(blockPool().take(BlockClass)); }

void CellArena::giveBlock(std::byte *block) { blockPool().give(block, BlockClass); }

// Hands out memory by moving an offset forward in the newest block; single pieces are not freed,
// only the whole arena in clear(). When a piece does not fit, the rest of the block is left
// unused, and the quarter-block limit on pieces keeps that loss small.
void *CellArena::allocate(size_t bytes, size_t align)
{
    if (bytes > BlockSize / 4) { // a large text or blob: a block of its own
        // The vector owns the buffer and may grow without moving it, so the returned address holds
        // until clear(). The bytes are uninitialised.
        m_large.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
        return m_large.back().get();
    }
    // Rounds the offset up to the alignment, which must be a power of two: with m_used 13 and
    // align 8, (13 + 7) & ~7 gives 16.
    size_t at = (m_used + align - 1) & ~(align - 1);
    if (m_blocks.empty() || at + bytes > m_capacity) {
        m_blocks.push_back(takeBlock());
        m_capacity = BlockSize;
        at = 0;
    }
    m_used = at + bytes;
    return m_blocks.back() + at;
}

// Ends the life of every record, cell and text handed out. No destructors run here, which is why
// only trivially destructible objects may be placed in the arena.
void CellArena::clear()
{
    for (std::byte *block : m_blocks)
        giveBlock(block);
    m_blocks.clear();
    m_large.clear();
    m_used = m_capacity = 0;
}

// Builds a Row in place inside a chunk. Rows never move afterwards, which m_pending and
// Record::row depend on because they keep plain pointers to them.
DataSet::Row *DataSet::RowStore::allocate()
{
    if (chunks.empty() || used == RowsPerChunk) {
        static_assert(RowsPerChunk > 0 && alignof(Row) <= alignof(std::max_align_t));
        chunks.push_back(reinterpret_cast<Row *>(CellArena::takeBlock()));
        used = 0;
    }
    return new (chunks.back() + used++) Row();
}

void DataSet::RowStore::clear()
{
    for (size_t c = 0; c < chunks.size(); ++c) {
        // Only the last chunk can be partly filled; `used` counts its constructed rows, and
        // destroying more would touch raw memory.
        const size_t n = c + 1 == chunks.size() ? used : RowsPerChunk;
        std::destroy_n(chunks[c], n);
        CellArena::giveBlock(reinterpret_cast<std::byte *>(chunks[c]));
    }
    chunks.clear();
    used = 0;
    // Minus one makes the next addStoredRow take the cell count afresh from the fields of the new
    // load.
    cellCount = -1;
    boxes.clear();
    arena.clear();
}

DataSet::DataSet() = default;

// Detaches the attached sources so that none is left pointing at a destroyed dataset. The dataset
// is not closed here, so the close handlers do not run.
DataSet::~DataSet()
{
    for (DataSource *s : m_sources)
        s->detachFromDataSet();
}

// ---- fields -----------------------------------------------------------------

Field *DataSet::findField(const QString &name) const
{
    // Blanks around the requested name are ignored. The result is null when no field matches;
    // fieldByName turns that into an error.
    const QString key = name.trimmed();
    // Names equal but for case have the same length (case folding maps each
    // UTF-16 unit to one): the length filters out almost every other field
    // before the comparison.
    for (const auto &f : m_fields)
        if (f->m_name.size() == key.size() && (f->m_name == key || f->m_name.compare(key, Qt::CaseInsensitive) == 0))
            return f.get();
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->m_name;
    return names;
}

// Declares a field ahead of the data. Fields may only be added while closed, because the values of
// loaded records are addressed by field index.
Field &DataSet::addField(const QString &name, FieldType type, int size, FieldKind kind)
{
    if (active())
        throw DbError(QStringLiteral("Campos só podem ser definidos com o dataset fechado"));
    if (findField(name))
        throw DbError(QStringLiteral("Campo '%1' já existe").arg(name));
    m_fields.push_back(std::make_unique<Field>(*this, int(m_fields.size()), name, type, size, kind));
    // A declared field keeps its type and size through later loads, and endLoad raises an error if
    // the data has no column for it.
    m_fields.back()->m_declared = true;
    return *m_fields.back();
}

bool DataSet::hasCalcFields() const
{
    for (const auto &f : m_fields)
        if (f->m_kind == FieldKind::Calculated)
            return true;
    return false;
}

// ---- loading ----------------------------------------------------------------

struct DataSet::LoadState {
    std::vector<std::unique_ptr<Field>> stash; // the fields of the former open
};

// First step of a load: drops everything that points into the store and sets the fields aside.
// dataField then takes them back one column at a time, and endLoad deals with those left over.
void DataSet::beginLoad()
{
    m_rows.clear();
    m_view.clear();
    m_store.clear();
    m_pending.clear();
    m_cacheLog.clear();
    m_writtenPost.reset();
    // The fields are rebuilt in column order; existing objects are reused by
    // name so settings and pointers survive a reopen.
    restoreStash();
    m_load = std::make_unique<LoadState>();
    m_load->stash = std::move(m_fields);
    m_fields.clear();
}

// Registers the next column and returns its index, or -1 for a repeated name, whose values the
// caller has to skip. Columns ID, NOME, id give 0, 1 and -1.
int DataSet::dataField(const QString &name, FieldType type, int size)
{
    LoadState *state = m_load.get();
    if (!state)
        throw DbError(QStringLiteral("Definição de campo fora da leitura dos dados"));
    std::unique_ptr<Field> field;
    for (auto it = state->stash.begin(); it != state->stash.end(); ++it) {
        if ((*it)->m_name.compare(name, Qt::CaseInsensitive) == 0 && (*it)->m_kind == FieldKind::Data) {
            field = std::move(*it);
            state->stash.erase(it);
            break;
        }
    }
    if (field) {
        // An undeclared field follows the data, so its type and size may differ after a reopen; a
        // declared one keeps its own and the values are converted to it.
        if (!field->m_declared) {
            field->m_type = type;
            field->m_size = size;
        }
    } else {
        if (findField(name)) // a repeated column name: keep the first
            return -1;
        field = std::make_unique<Field>(*this, 0, name, type, size, FieldKind::Data);
    }
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    return m_fields.back()->m_index;
}

// Closes the field list of a load. Calculated and other non-data fields go behind the data columns
// with new indexes, while an undeclared data field that has no column this time is destroyed, so
// pointers to it end here.
void DataSet::endLoad()
{
    if (!m_load)
        return;
    std::unique_ptr<LoadState> state = std::move(m_load);
    // Only the first missing field is named, and the error is raised after the loop, once the
    // non-data fields are back in the list.
    QString missing;
    for (auto &f : state->stash) {
        if (f->m_kind != FieldKind::Data) {
            f->m_index = int(m_fields.size());
            m_fields.push_back(std::move(f));
        } else if (f->m_declared && missing.isEmpty()) {
            missing = f->m_name;
        }
    }
    // Records added as values get a value per field (the fields named after
    // the data come last). A load of stored records only has none aside: it
    // is not walked again.
    const int n = fieldCount();
    if (!m_store.chunks.empty()) {
        for (Record *record : m_rows)
            if (record->row && record->row->values.size() != n)
                record->row->values.resize(n);
    }
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("Campo '%1' não encontrado nos dados").arg(missing));
    // The handler's results need a place to be stored, so this step turns each compact record into
    // a full row.
    if (onCalcFields && hasCalcFields()) {
        for (Record *record : m_rows)
            calculate(materialize(*record).values);
    }
}

namespace {
// The length in UTF-16 units (QString::size) of UTF-8 text.
int utf16Length(const char *utf8, int bytes)
{
    // Counts lead bytes and skips continuation bytes (10xxxxxx), without building a QString. A
    // lead byte from 0xF0 up starts a character that takes a surrogate pair, hence 2. The word
    // "ção" has 5 bytes and gives 3.
    int n = 0;
    for (int i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}
} // namespace

// Settles the type of a column after its rows were read and brings the values from fromRow on into
// that type. A declared field ignores the given type and has its values converted to its own.
void DataSet::setInferredType(int index, FieldType type, size_t fromRow)
{
    Field &f = *m_fields.at(size_t(index));
    if (!f.m_declared)
        f.m_type = type;
    // A later block continues from the width found so far: after a widest text of 12, a block
    // whose longest is 9 leaves the size at 12. From row 0 the width is measured anew.
    int width = fromRow > 0 && f.m_type == FieldType::String ? f.m_size : 0;
    const bool integerField = isIntegerType(f.m_type);
    for (size_t r = fromRow; r < m_rows.size(); ++r) {
        Record *record = m_rows[r];
        QVariant converted;
        if (!record->row) {
            StoredCell &cell = record->cells()[index];
            // Null cells and values already in the field's own form stay as
            // they were read (the common case, read in bulk).
            if (cell.kind == StoredCell::Null || (cell.kind == StoredCell::Integer && integerField)
                || (cell.kind == StoredCell::Real && f.m_type == FieldType::Float))
                continue;
            if (cell.kind == StoredCell::Text && cell.size > 0 && isTextType(f.m_type)) {
                if (f.m_type == FieldType::String)
                    width = std::max(width, utf16Length(cell.data, cell.size));
                continue;
            }
            // The cell still holds the value as read; it takes the field's
            // type now.
            const StoredCell::Kind kind = cell.kind;
            // FieldType::Unknown yields the value exactly as read, so coerce does the whole
            // conversion rather than starting from a half-converted Boolean or Currency.
            converted = Field::coerce(f.m_type, cellValue(cell, FieldType::Unknown));
            // The result goes back as a plain integer or real where the field type allows it. Text
            // and blobs that keep their kind leave the cell as it is, and what remains is boxed as
            // a variant.
            const int id = converted.typeId();
            if (!converted.isValid())
                cell.kind = StoredCell::Null;
            else if (isIntegerType(f.m_type) && id == QMetaType::LongLong)
                cell.kind = StoredCell::Integer, cell.integer = converted.toLongLong();
            else if (f.m_type == FieldType::Float && id == QMetaType::Double)
                cell.kind = StoredCell::Real, cell.real = converted.toDouble();
            else if (!((kind == StoredCell::Text && isTextType(f.m_type) && id == QMetaType::QString)
                       || (kind == StoredCell::Blob && f.m_type == FieldType::Blob && id == QMetaType::QByteArray)))
                storeValue(cell, QVariant(converted));
        } else {
            // This record already has a full row, so its cells are no longer read and only the
            // variant counts.
            QVariant &v = record->row->values[index];
            v = Field::coerce(f.m_type, v);
            converted = v;
        }
        if (f.m_type == FieldType::String && converted.isValid())
            width = std::max(width, int(converted.toString().size()));
    }
    // For an undeclared text field the size is the longest value met, in UTF-16 units; a declared
    // size is left alone.
    if (!f.m_declared && f.m_type == FieldType::String)
        f.m_size = width;
}

// Puts back the fields of a load that failed half-way.
void DataSet::restoreStash()
{
    if (!m_load)
        return;
    std::unique_ptr<LoadState> state = std::move(m_load);
    for (auto &f : state->stash) {
        // Undeclared data fields are dropped, since the next load creates them again from its
        // columns. Declared and non-data fields carry the caller's settings and must survive.
        if (f->m_declared || f->m_kind != FieldKind::Data) {
            f->m_index = int(m_fields.size());
            m_fields.push_back(std::move(f));
        }
    }
}

// Creates a record that has a full row from the start, for inserts and for loads that deliver
// variants. The caller still has to place it in m_rows, and in m_view if it is to be seen.
DataSet::Record *DataSet::newRecord(Values &&values, UpdateStatus status)
{
    Row *row = m_store.allocate();
    row->values = std::move(values);
    row->status = status;
    // The id identifies the record for bookmarks, whatever its position becomes through inserts,
    // deletes or a filter.
    row->id = m_nextRowId++;
    auto *record = new (m_store.arena.allocate(sizeof(Record), alignof(Record))) Record;
    record->row = row;
    record->id = row->id;
    return record;
}

// Adds to m_rows only; the view picks the record up in rebuildView or readBlock.
void DataSet::addRow(Values &&values) { m_rows.push_back(newRecord(std::move(values), UpdateStatus::Unmodified)); }

static_assert(std::is_trivially_copyable_v<StoredCell> && StoredCell::Null == 0,
              "a zeroed StoredCell is a null cell");

// Appends a compact record and returns its cells for the loader to fill in place. The pointer
// stays good until the store is cleared.
StoredCell *DataSet::addStoredRow()
{
    // The first stored row of a load fixes the number of cells for all of them, so the data
    // columns must be defined before it. With 5 columns each record has cells 0 to 4, and a
    // calculated field that endLoad puts at index 5 reads as null.
    if (m_store.cellCount < 0)
        m_store.cellCount = fieldCount();
    const size_t n = size_t(m_store.cellCount);
    static_assert(std::is_trivially_destructible_v<Record>, "records are let go of with their store");
    static_assert(sizeof(Record) % alignof(StoredCell) == 0, "cells follow their record");
    // The record and its cells in one piece; its text bytes come next.
    auto *record = new (m_store.arena.allocate(sizeof(Record) + n * sizeof(StoredCell), alignof(Record))) Record;
    record->id = m_nextRowId++;
    StoredCell *cells = record->cells();
    // All null: the cells' zero state, written in one pass.
    std::memset(static_cast<void *>(cells), 0, n * sizeof(StoredCell));
    m_rows.push_back(record);
    return cells;
}

// Copies the bytes into the arena, because the engine's own are valid only until its next step. No
// terminator is added: cell.size alone marks the end.
void DataSet::storeBytes(StoredCell &cell, StoredCell::Kind kind, const char *data, int size)
{
    cell.kind = kind;
    cell.size = size;
    // An empty text stays a text of size 0 and does not become null.
    if (size <= 0) {
        cell.size = 0;
        cell.data = EmptyBytes;
        return;
    }
    auto *p = static_cast<char *>(m_store.arena.allocate(size_t(size), 1));
    std::memcpy(p, data, size_t(size));
    cell.data = p;
}

// Keeps a value that fits no plain cell form as a variant. A null variant of any type becomes a
// null cell.
void DataSet::storeValue(StoredCell &cell, QVariant &&value)
{
    if (!value.isValid() || value.isNull()) {
        cell.kind = StoredCell::Null;
        cell.integer = 0;
        return;
    }
    cell.kind = StoredCell::Boxed;
    // The cell keeps the address of the element, so the container of boxes must not move its
    // elements when it grows.
    cell.boxed = &m_store.boxes.emplace_back(std::move(value));
}

// ---- state ------------------------------------------------------------------

void DataSet::checkActive() const
{
    if (!active())
        throw DbError(QStringLiteral("Operação não permitida: dataset fechado"));
}

// Ends an open edit before the dataset moves or reloads: a changed record is posted, an untouched
// one cancelled. The post can throw, and then the caller's operation does not take place.
void DataSet::checkBrowseMode()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void DataSet::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    // Taken before the load, so bookmarks of an earlier open are already invalid while the new
    // records come in.
    m_generation = ++s_generations;
    m_morePending = false;
    try {
        loadData();
    } catch (...) {
        // The state is still Inactive at this point, so a failed load leaves the dataset closed;
        // the declared and non-data fields still set aside return to the list.
        restoreStash();
        m_morePending = false;
        m_rows.clear();
        m_store.clear();
        throw;
    }
    m_state = DataSetState::Browse;
    rebuildView();
    // A filter may hide every record of the first block.
    while (m_view.empty() && m_morePending && !m_fetching)
        readBlock(MinFetch, false);
    // An empty view has cursor -1 and both ends set; otherwise the cursor stands on the first
    // record with m_bof set and m_eof clear.
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyState();
    notifyDataSet();
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Discards an open edit and any cached changes without posting or asking; callers that want them
// kept must post or apply first.
void DataSet::close()
{
    if (!active())
        return;
    // Set first, so that closeData and the listeners notified below find the dataset already
    // inactive.
    m_state = DataSetState::Inactive;
    closeData();
    m_morePending = false;
    m_rows.clear();
    m_view.clear();
    m_store.clear();
    m_pending.clear();
    m_cacheLog.clear();
    m_writtenPost.reset();
    m_buffer.clear();
    m_modified = false;
    m_cursor = -1;
    m_eof = m_bof = true;
    notifyState();
    notifyDataSet();
    if (afterClose)
        afterClose(*this);
}

// Reads the data again and returns to the same record number, not to the same record: if rows were
// added or removed before it, the cursor lands on a neighbour. The open and scroll handlers are
// not called.
void DataSet::refresh()
{
    checkBrowseMode();
    if (updatesPending())
        throw DbError(QStringLiteral("Não é possível atualizar os dados com alterações pendentes"));
    const int rec = recNo();
    m_generation = ++s_generations;
    m_morePending = false;
    try {
        loadData();
    } catch (...) {
        restoreStash();
        // The load may already have dropped the old records, so there is nothing to go back to and
        // the dataset closes before the error goes on.
        close();
        throw;
    }
    rebuildView();
    // Reads on until the former position exists again. With rec 500 and 200 records in view it
    // asks for 300 more, or MinFetch if that is larger.
    while (int(m_view.size()) < std::max(rec, 1) && m_morePending && !m_fetching)
        readBlock(std::max(rec - int(m_view.size()), MinFetch), false);
    // If fewer records come back, the last one is taken: rec 120 with 80 records gives clamp(119,
    // 0, 79) = 79.
    m_cursor = m_view.empty() ? -1 : std::clamp(rec - 1, 0, int(m_view.size()) - 1);
    m_bof = m_cursor <= 0;
    m_eof = m_view.empty();
    notifyDataSet();
}

// ---- records and values ------------------------------------------------------

DataSet::Record *DataSet::currentRow() const
{
    // Null when the cursor stands on no record. During an insert this is still the record the
    // cursor was on, since the new one exists only in m_buffer until post.
    if (m_cursor < 0 || m_cursor >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_cursor)];
}

// Turns a cell into a variant. The field type matters for two kinds only: an integer becomes a
// bool for Boolean, and a real becomes a Currency for Currency. Dates are held as Julian day
// numbers.
QVariant DataSet::cellValue(const StoredCell &cell, FieldType type)
{
    switch (cell.kind) {
    case StoredCell::Null:
        return QVariant();
    case StoredCell::Integer:
        if (type == FieldType::Boolean)
            return cell.integer != 0;
        return qlonglong(cell.integer);
    case StoredCell::Real:
        if (type == FieldType::Currency)
            return QVariant::fromValue(rtl::Currency::fromDouble(cell.real));
        return cell.real;
    case StoredCell::Text:
        return storedText(cell.data, cell.size);
    case StoredCell::Blob:
        return QByteArray(cell.data, cell.size);
    case StoredCell::Date:
        return QDate::fromJulianDay(cell.integer);
    case StoredCell::Boxed:
        return *cell.boxed;
    }
    return QVariant();
}

// Reads either form of a record. An index outside the stored values gives null rather than an
// error, as happens for a calculated field on a record that never got a full row.
QVariant DataSet::rowValue(const Record &record, int field) const
{
    if (!record.row)
        return field >= 0 && field < m_store.cellCount ? cellValue(record.cells()[field], m_fields[size_t(field)]->m_type)
                                                       : QVariant();
    const Values &values = record.row->values;
    return field >= 0 && field < values.size() ? values.at(field) : QVariant();
}

Values DataSet::rowValues(const Record &record) const
{
    if (record.row)
        return record.row->values;
    // Sized for all fields, so entries beyond the stored cells stay null and the copy can serve as
    // an edit buffer.
    Values values(fieldCount());
    const int n = std::min(m_store.cellCount, fieldCount());
    const StoredCell *cells = record.cells();
    for (int i = 0; i < n; ++i)
        values[i] = cellValue(cells[i], m_fields[size_t(i)]->m_type);
    return values;
}

// Gives a compact record its full row the first time it is needed and returns the same row
// afterwards. From then on the row holds the values and the cells are no longer read.
DataSet::Row &DataSet::materialize(Record &record)
{
    if (!record.row) {
        Row *row = m_store.allocate();
        row->values = rowValues(record);
        row->id = record.id;
        record.row = row;
    }
    return *record.row;
}

// The order of the tests is the rule: values under calculation first, then a record being read or
// filtered, then the edit buffer, and last the current record. This lets handlers use the ordinary
// field accessors in each of these situations.
QVariant DataSet::readValue(int field) const
{
    if (m_evalValues)
        return field >= 0 && field < m_evalValues->size() ? m_evalValues->at(field) : QVariant();
    if (m_evalRow)
        return rowValue(*m_evalRow, field);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return field >= 0 && field < m_buffer.size() ? m_buffer.at(field) : QVariant();
    if (const Record *record = currentRow())
        return rowValue(*record, field);
    return QVariant();
}

// Gives the value from before any cached change, and null for a record not yet in the database.
// With 10 stored, 15 posted to the cache and 20 now in the edit buffer, the result is 10.
QVariant DataSet::originalValue(int field) const
{
    if (m_state == DataSetState::Insert)
        return QVariant();
    const Record *record = currentRow();
    if (!record)
        return QVariant();
    const Row *row = record->row;
    if (row && row->status == UpdateStatus::Inserted)
        return QVariant();
    if (!row || row->original.empty())
        return rowValue(*record, field);
    return field >= 0 && field < row->original.size() ? row->original.at(field) : QVariant();
}

DataSet::RecordScope::RecordScope(const DataSet &dataSet, const Record *record)
    : m_dataSet(dataSet), m_saved(dataSet.m_evalRow)
{
    // While the scope lives, field reads go to this record and writeValue refuses ordinary writes.
    // The cursor stays put and no scroll handler runs.
    dataSet.m_evalRow = record;
}

DataSet::RecordScope::~RecordScope() { m_dataSet.m_evalRow = m_saved; }

// Takes a 0-based position in the view and reads further blocks if it lies beyond them. The caller
// must keep the returned scope alive for as long as it reads the record's fields.
DataSet::RecordScope DataSet::readRecord(int record) const
{
    checkActive();
    if (record >= int(m_view.size()))
        needRecords(record + 1);
    if (record < 0 || record >= int(m_view.size()))
        throw DbError(QStringLiteral("Registro %1 inexistente").arg(record + 1));
    return RecordScope(*this, m_view[size_t(record)]);
}

// Reads one value by position without touching the cursor. It takes the stored value, so an edit
// in progress on that record does not show.
QVariant DataSet::valueAt(int record, int field) const
{
    checkActive();
    if (record >= int(m_view.size()))
        needRecords(record + 1);
    if (record < 0 || record >= int(m_view.size()))
        throw DbError(QStringLiteral("Registro %1 inexistente").arg(record + 1));
    if (field < 0 || field >= fieldCount())
        throw DbError(QStringLiteral("Campo %1 inexistente").arg(field));
    return rowValue(*m_view[size_t(record)], field);
}

// Tells whether the field was assigned since the edit or insert began, even if the same value was
// written again.
bool DataSet::fieldModified(int field) const
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return false;
    return field < int(m_bufferModified.size()) && m_bufferModified[size_t(field)];
}

void DataSet::writeValue(Field &field, const QVariant &value)
{
    const int i = field.m_index;
    // Inside onCalcFields the write goes straight into the values being calculated, with no
    // validation, change event or modified flag.
    if (m_calcTarget) {
        if (field.m_kind != FieldKind::Calculated)
            throw DbError(QStringLiteral("Só campos calculados podem ser alterados no cálculo"));
        (*m_calcTarget)[i] = Field::coerce(field.m_type, value);
        return;
    }
    if (m_evalRow)
        throw DbError(QStringLiteral("Campo '%1' não pode ser modificado durante a leitura de outro registro")
                          .arg(field.displayLabel()));
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DbError(QStringLiteral("Dataset não está em modo de edição ou inserção"));
    if (field.m_readOnly || field.m_kind == FieldKind::Calculated)
        throw DbError(QStringLiteral("Campo '%1' não pode ser modificado").arg(field.displayLabel()));
    const QVariant stored = Field::coerce(field.m_type, value);
    const QVariant former = m_buffer[i];
    // The new value is in the buffer before onValidate runs, so the handler reads it through the
    // field itself; a throw puts the former value back.
    m_buffer[i] = stored;
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            m_buffer[i] = former;
            throw;
        }
    }
    // Marked only after validation, so a rejected value does not make the record count as changed.
    m_bufferModified[size_t(i)] = true;
    m_modified = true;
    if (field.onChange)
        field.onChange(field);
    // Runs after onChange, so the calculated fields also take in what that handler wrote to other
    // fields.
    calculate(m_buffer);
    notifyField(&field);
}

void DataSet::calculate(Values &values)
{
    if (!onCalcFields || !hasCalcFields())
        return;
    // Cleared first, so a field the handler does not set ends up null instead of keeping its last
    // result.
    for (const auto &f : m_fields)
        if (f->m_kind == FieldKind::Calculated && f->m_index < values.size())
            values[f->m_index] = QVariant();
    EvalScope<Values> scope(m_evalValues, &values);
    // The former target must return on both ways out: a target left behind would send later
    // ordinary writes into these values.
    Values *savedTarget = m_calcTarget;
    m_calcTarget = &values;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcTarget = savedTarget;
        throw;
    }
    m_calcTarget = savedTarget;
}

// ---- navigation -----------------------------------------------------------

int DataSet::recNo() const
{
    // Counts from 1, and gives 0 when there is no record. During an insert it is the place the new
    // record will take.
    if (m_state == DataSetState::Insert)
        return m_insertIndex + 1;
    return m_cursor + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    needRecords(recNo);
    if (m_view.empty())
        return;
    // A number past the end stops on the last record without setting m_eof: with 30 records and
    // the cursor at 9, record 99 becomes 30 and moveBy(20) ends exactly at index 29.
    const int target = std::clamp(recNo, 1, int(m_view.size()));
    moveBy(target - (m_cursor + 1));
}

void DataSet::first()
{
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    scrollTo(m_view.empty() ? -1 : 0, true, m_view.empty());
    if (afterScroll)
        afterScroll(*this);
}

// The last record is known only once all blocks are read, so this can take long on a large list.
void DataSet::last()
{
    checkBrowseMode();
    needAll();
    if (beforeScroll)
        beforeScroll(*this);
    scrollTo(int(m_view.size()) - 1, m_view.empty(), true);
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::next() { moveBy(1); }

void DataSet::prior() { moveBy(-1); }

// Moves within the view and returns the distance really covered, which is shorter at either end.
// The scroll handlers run even when nothing moved, but the sources are told only of a real move.
int DataSet::moveBy(int distance)
{
    checkBrowseMode();
    if (distance > 0)
        needRecords(distance >= std::numeric_limits<int>::max() - m_cursor - 1 ? std::numeric_limits<int>::max()
                                                                                 : m_cursor + distance + 1);
    if (beforeScroll)
        beforeScroll(*this);
    int moved = 0;
    const int size = int(m_view.size());
    if (distance > 0 && !m_eof) {
        // m_eof is set by trying to pass the last record, not by reaching it. With 10 records and
        // the cursor at 9, the target 10 is cut to 9, m_eof becomes true and moved is 0, so a loop
        // that runs until m_eof still handles the last record.
        int target = m_cursor + distance;
        if (target >= size) {
            target = size - 1;
            m_eof = true;
        }
        moved = target - m_cursor;
        m_cursor = target;
        if (moved)
            m_bof = false;
    } else if (distance < 0 && !m_bof) {
        // The mirror case: m_bof is set only by a step that would go before the first record.
        int target = m_cursor + distance;
        if (target < 0) {
            target = 0;
            m_bof = true;
        }
        moved = target - m_cursor;
        m_cursor = target;
        if (moved)
            m_eof = false;
    }
    if (moved)
        notifyScroll();
    if (afterScroll)
        afterScroll(*this);
    return moved;
}

// Sets position and end flags together. Sources hear of it only when the index changes, so a
// change of the flags alone passes without a signal.
void DataSet::scrollTo(int index, bool setBof, bool setEof)
{
    const bool moved = index != m_cursor;
    m_cursor = index;
    m_bof = setBof;
    m_eof = setEof;
    if (moved)
        notifyScroll();
}

// ---- editing ----------------------------------------------------------------

void DataSet::edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // An edit changes its record in place: records still to be read come
    // after it, so it needs none of them (opening a long list's record in an
    // editor stays quick). Its write reads them first, as every write does.
    needRecords(1);
    // With no record to edit, the request becomes an insert, which makes its own check for a
    // read-only dataset.
    if (m_view.empty()) {
        insert();
        return;
    }
    if (!canModify())
        throw DbError(QStringLiteral("Dataset somente leitura"));
    // Runs before any state changes, so a handler can refuse the edit by throwing.
    if (beforeEdit)
        beforeEdit(*this);
    // The edit works on a copy, so cancel only has to drop the buffer to leave the record as it
    // was.
    m_buffer = rowValues(*currentRow());
    m_bufferModified.assign(size_t(fieldCount()), false);
    m_modified = false;
    m_state = DataSetState::Edit;
    notifyState();
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::insert() { startInsert(false); }

void DataSet::append() { startInsert(true); }

void DataSet::startInsert(bool append)
{
    checkBrowseMode();
    // A new record's place (the end, for append) is among all records.
    needAll();
    if (!canModify())
        throw DbError(QStringLiteral("Dataset somente leitura"));
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    // cancel needs it to return to the record the user came from.
    m_cursorBeforeInsert = m_cursor;
    // An insert goes before the current record, an append after the last. With 10 records and the
    // cursor at 3 that is index 3 or 10.
    m_insertIndex = append || m_cursor < 0 ? int(m_view.size()) : m_cursor;
    m_buffer = Values(size_t(fieldCount()));
    m_bufferModified.assign(size_t(fieldCount()), false);
    // onNewRecord fills default values through the fields, and writeValue accepts them only in
    // this state.
    m_state = DataSetState::Insert;
    const bool wasEof = m_eof, wasBof = m_bof;
    m_eof = m_bof = false;
    try {
        if (onNewRecord)
            onNewRecord(*this);
        calculate(m_buffer);
    } catch (...) {
        m_state = DataSetState::Browse;
        m_buffer.clear();
        m_eof = wasEof;
        m_bof = wasBof;
        throw;
    }
    // Defaults do not count as changes: an insert the user never touched is cancelled, not posted,
    // when the cursor moves on.
    m_modified = false;
    notifyState();
    notifyDataSet();
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Turns the buffer into the stored record, by a write to the database or as a cached change. An
// error before the state changes leaves the edit open with its values, so the user can correct
// them and post again.
void DataSet::post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Comes first, so fields written by listeners in response are still seen by beforePost and the
    // required-field check. That check follows beforePost, which may therefore fill in required
    // values.
    notifyUpdateRecord();
    if (beforePost)
        beforePost(*this);
    for (const auto &f : m_fields) {
        if (f->m_required && f->m_kind != FieldKind::Calculated) {
            const QVariant &v = m_buffer[f->m_index];
            if (!v.isValid() || v.isNull())
                throw DbError(QStringLiteral("Campo '%1' deve ter um valor").arg(f->displayLabel()));
        }
    }
    Record *posted = nullptr;
    m_writtenPost.reset();
    // Remembers the typed values before the write, for reopenRolledBackPost to restore if the
    // transaction is rolled back later.
    auto written = std::make_unique<WrittenPost>();
    written->inserted = m_state == DataSetState::Insert;
    written->typed = m_buffer;
    written->typedModified = m_bufferModified;
    written->cursorBeforeInsert = m_cursorBeforeInsert;
    if (m_state == DataSetState::Insert) {
        Row fresh;
        fresh.values = m_buffer;
        fresh.status = UpdateStatus::Inserted;
        if (writesThrough()) {
            // Written before the record joins any list, so a failed write leaves no trace in
            // m_rows or m_view.
            writeNow(fresh, UpdateStatus::Inserted);
            fresh.status = UpdateStatus::Unmodified;
        }
        posted = newRecord(std::move(fresh.values), fresh.status);
        // The place in m_rows differs from the place in the view when a filter hides records. If
        // the view shows rows 2, 5 and 7, an insert at view index 1 goes before row 5; at the end
        // of the view it goes to the end of m_rows.
        size_t rowsIndex = m_rows.size();
        if (m_insertIndex < int(m_view.size())) {
            Record *before = m_view[size_t(m_insertIndex)];
            for (size_t i = 0; i < m_rows.size(); ++i)
                if (m_rows[i] == before) { rowsIndex = i; break; }
        }
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(rowsIndex), posted);
        const int at = std::min(m_insertIndex, int(m_view.size()));
        // The new record enters the view without being tested against the filter, so it stays
        // visible until the view is next rebuilt.
        m_view.insert(m_view.begin() + at, posted);
        if (!writesThrough()) {
            m_pending.push_back(posted->row);
            m_cacheLog.push_back({CacheOp::Insert, posted, rowsIndex});
        }
        m_cursor = at;
        if (writesThrough()) {
            written->record = posted;
            written->viewIndex = at;
            m_writtenPost = std::move(written);
        }
    } else {
        posted = currentRow();
        Row &row = materialize(*posted);
        if (!writesThrough()) {
            // Only the first cached change saves the original and adds a pending entry. A price
            // posted as 12 and then 15 over a stored 10 keeps 10 as original and 15 as value, with
            // one write to come. A cached insert stays an insert.
            if (row.status == UpdateStatus::Unmodified) {
                if (row.original.empty())
                    row.original = row.values;
                row.status = UpdateStatus::Modified;
                m_pending.push_back(&row);
            }
            row.values = m_buffer;
        } else {
            // The write works on a separate row holding both former and new values; the real one
            // changes only after success.
            Row changed;
            changed.values = m_buffer;
            changed.original = row.original.empty() ? row.values : row.original;
            changed.status = UpdateStatus::Modified;
            changed.id = posted->id;
            writeNow(changed, UpdateStatus::Modified);
            written->record = posted;
            written->viewIndex = m_cursor;
            written->stored = row.values;
            written->storedOriginal = row.original;
            m_writtenPost = std::move(written);
            row.values = m_buffer;
            row.original.clear();
        }
    }
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modified = false;
    m_eof = m_bof = false;
    // Done on the stored row rather than the buffer, so the calculated fields match what was
    // posted.
    calculate(posted->row->values);
    notifyState();
    notifyDataSet();
    if (afterPost)
        afterPost(*this);
}

// Brings back the edit or insert of the last written post after its transaction was rolled back,
// with the typed values in the buffer. It returns false, changing no record, when there is nothing
// to bring back.
bool DataSet::reopenRolledBackPost()
{
    if (!m_writtenPost || !active() || m_state != DataSetState::Browse)
        return false;
    // Moved out of the member, so one post can be reopened only once.
    const std::unique_ptr<WrittenPost> w = std::move(m_writtenPost);
    const auto inView = std::find(m_view.begin(), m_view.end(), w->record);
    if (w->inserted) {
        // The database no longer has the record, so it leaves both lists and lives on in the
        // buffer only, as before the post.
        eraseValue(m_rows, w->record);
        if (inView != m_view.end())
            m_view.erase(inView);
        m_cursorBeforeInsert = w->cursorBeforeInsert;
        m_insertIndex = std::min(w->viewIndex, int(m_view.size()));
        m_cursor = m_insertIndex;
        m_state = DataSetState::Insert;
    } else {
        if (inView == m_view.end())
            return false;
        Row &row = *w->record->row;
        // The stored values go back to those before the post, so originalValue and a cancel see
        // what the database holds again.
        row.values = w->stored;
        row.original = w->storedOriginal;
        calculate(row.values);
        m_cursor = int(inView - m_view.begin());
        m_state = DataSetState::Edit;
    }
    m_buffer = w->typed;
    m_bufferModified = w->typedModified;
    // Marks the buffer as changed, so moving on posts it again instead of silently cancelling it.
    m_modified = true;
    m_eof = m_bof = false;
    notifyState();
    notifyDataSet();
    return true;
}

void DataSet::cancel()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modified = false;
    if (wasInsert) {
        // An insert returns to the record it started from. A cancelled edit never moved the cursor
        // and needs nothing here.
        m_cursor = m_view.empty() ? -1 : std::clamp(m_cursorBeforeInsert, 0, int(m_view.size()) - 1);
        m_eof = m_bof = m_view.empty();
    }
    notifyState();
    notifyDataSet();
    if (afterCancel)
        afterCancel(*this);
}

// Removes the current record, at once or as a cached delete. On an insert not yet posted it simply
// cancels, as there is nothing stored to delete.
void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    needAll();
    if (m_view.empty())
        throw DbError(QStringLiteral("Não há registro para excluir"));
    if (!canModify())
        throw DbError(QStringLiteral("Dataset somente leitura"));
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    Record *record = currentRow();
    Row &row = materialize(*record);
    if (writesThrough()) {
        // The write gets a copy marked as deleted, so if it fails the record keeps its status and
        // its place.
        Row gone = row;
        if (gone.original.empty())
            gone.original = gone.values;
        gone.status = UpdateStatus::Deleted;
        writeNow(gone, UpdateStatus::Deleted);
    }
    if (m_state == DataSetState::Edit) {
        m_state = DataSetState::Browse;
        m_buffer.clear();
        m_modified = false;
        notifyState();
    }
    // The position in m_rows is found by search, because the cursor counts only visible records;
    // cancelUpdates uses it to put the record back.
    size_t index = 0;
    while (index < m_rows.size() && m_rows[index] != record)
        ++index;
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(index));
    if (!writesThrough()) {
        if (row.status == UpdateStatus::Inserted) {
            // The database never saw this record, so insert and delete cancel out. The delete is
            // still logged, since cancelUpdates replays the log backwards and expects both
            // entries.
            eraseValue(m_pending, &row); // nothing left to write
        } else {
            if (row.original.empty())
                row.original = row.values;
            // A modified record is already in m_pending; changing its status turns the waiting
            // update into a delete, so it is written once.
            if (row.status == UpdateStatus::Unmodified)
                m_pending.push_back(&row);
            row.status = UpdateStatus::Deleted;
        }
        m_cacheLog.push_back({CacheOp::Delete, record, index});
    }
    m_view.erase(m_view.begin() + m_cursor);
    // The record that followed takes the cursor's place. After deleting the last of 10, index 9
    // becomes 8, and an emptied view gives -1.
    if (m_cursor >= int(m_view.size()))
        m_cursor = int(m_view.size()) - 1;
    m_eof = m_bof = m_view.empty();
    notifyDataSet();
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// ---- cached updates ---------------------------------------------------------

void DataSet::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    if (active() && updatesPending())
        throw DbError(QStringLiteral("Há alterações pendentes no cache"));
    m_cachedUpdates = on;
}

void DataSet::setApplyOnPost(bool on)
{
    if (on && updatesPending())
        throw DbError(QStringLiteral("Há alterações pendentes no cache"));
    m_applyOnPost = on;
}

// With cached updates on, the single write runs inside runAtomically, just as applyUpdates does
// for the whole list.
void DataSet::writeNow(const Row &row, UpdateStatus kind)
{
    if (m_cachedUpdates)
        runAtomically([&] { writeRow(row, kind); });
    else
        writeRow(row, kind);
}

UpdateStatus DataSet::updateStatus() const
{
    if (m_state == DataSetState::Insert)
        return UpdateStatus::Inserted;
    const Record *record = currentRow();
    return record && record->row ? record->row->status : UpdateStatus::Unmodified;
}

// Writes the pending rows in the order they were first changed, all or none. They stay pending
// afterwards: commitUpdates clears them once the changes are final, and until then they can be
// applied again or cancelled.
void DataSet::applyUpdates()
{
    checkBrowseMode();
    needAll();
    if (!m_cachedUpdates)
        throw DbError(QStringLiteral("Dataset não está em modo de atualizações em cache"));
    if (m_pending.empty())
        return;
    runAtomically([this] {
        for (Row *row : m_pending)
            writeRow(*row, row->status);
    });
}

void DataSet::commitUpdates()
{
    checkActive();
    for (Row *row : m_pending) {
        // Deleted rows have already left m_rows and need no new status. For the others the current
        // values become the base, so the next cached change saves a fresh original.
        if (row->status != UpdateStatus::Deleted) {
            row->status = UpdateStatus::Unmodified;
            row->original.clear();
        }
    }
    m_pending.clear();
    m_cacheLog.clear();
}

// Returns all records to their state before the cached changes, in two passes: first the lists,
// then the values.
void DataSet::cancelUpdates()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    // Undo the inserts and deletes in reverse order, so each record goes
    // back where it was.
    for (auto op = m_cacheLog.rbegin(); op != m_cacheLog.rend(); ++op) {
        // Each index was right at the moment of its own change. From A B C, deleting B (index 1)
        // and inserting X at 0 gives X A C; backwards, X goes first and B returns to index 1,
        // giving A B C.
        if (op->kind == CacheOp::Delete) {
            const size_t at = std::min(op->index, m_rows.size());
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), op->record);
        } else {
            eraseValue(m_rows, op->record);
        }
    }
    // Cached inserts are gone by now, so what is left are modified records and restored deletes;
    // both take back their original values.
    for (Record *record : m_rows) {
        Row *row = record->row;
        if (row && row->status != UpdateStatus::Unmodified) {
            if (!row->original.empty())
                row->values = row->original;
            row->original.clear();
            row->status = UpdateStatus::Unmodified;
            calculate(row->values);
        }
    }
    m_pending.clear();
    m_cacheLog.clear();
    // The cursor keeps its position number, not its record, as the view may have gained or lost
    // records.
    const int keep = m_cursor;
    rebuildView();
    m_cursor = m_view.empty() ? -1 : std::clamp(keep, 0, int(m_view.size()) - 1);
    m_eof = m_bof = m_view.empty();
    notifyDataSet();
}

// ---- locate, bookmarks, filter ----------------------------------------------

bool DataSet::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    checkBrowseMode();
    needAll();
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DbError(QStringLiteral("Localizar: %1 campos e %2 valores").arg(names.size()).arg(values.size()));
    std::vector<Field *> fields;
    std::vector<QVariant> wanted;
    for (int i = 0; i < names.size(); ++i) {
        Field &f = fieldByName(names[i]);
        fields.push_back(&f);
        const QVariant &v = values[i];
        // A null among the wanted values is kept as an invalid variant, and matches only records
        // whose field is null.
        if (!v.isValid() || v.isNull())
            wanted.emplace_back();
        else if (isTextType(f.dataType()) || options.partialKey)
            wanted.emplace_back(v.toString());
        else
            wanted.push_back(Field::coerce(f.dataType(), v));
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const Record &row) {
        for (size_t k = 0; k < fields.size(); ++k) {
            const QVariant have = rowValue(row, fields[k]->index());
            const QVariant &want = wanted[k];
            const bool haveNull = !have.isValid() || have.isNull();
            const bool wantNull = !want.isValid();
            if (haveNull || wantNull) {
                if (haveNull != wantNull)
                    return false;
                continue;
            }
            if (want.typeId() == QMetaType::QString) {
                const QString text = have.toString();
                // With partialKey the wanted text is a prefix, also for numbers: "100" finds 1001.
                // An empty text then matches any value that is not null.
                const QString w = want.toString();
                if (options.partialKey ? !text.startsWith(w, cs) : text.compare(w, cs) != 0)
                    return false;
            } else if (have != want) {
                return false;
            }
        }
        return true;
    };
    if (beforeScroll)
        beforeScroll(*this);
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (matches(*m_view[i])) {
            const bool moved = int(i) != m_cursor;
            m_cursor = int(i);
            m_eof = m_bof = false;
            if (moved)
                notifyScroll();
            if (afterScroll)
                afterScroll(*this);
            return true;
        }
    }
    return false;
}

// Names the record by load and id, not by position, so it survives inserts, deletes and filter
// changes around it, but not a reopen or refresh.
Bookmark DataSet::bookmark() const
{
    const Record *record = currentRow();
    if (!active() || !record)
        return Bookmark();
    return Bookmark{m_generation, record->id};
}

bool DataSet::bookmarkValid(const Bookmark &b) const
{
    if (b.isNull() || !active() || b.generation != m_generation)
        return false;
    // Searches the view only, so a bookmark on a record the filter hides counts as invalid until
    // the record is visible again.
    return std::any_of(m_view.begin(), m_view.end(), [&](const Record *r) { return r->id == b.row; });
}

void DataSet::gotoBookmark(const Bookmark &b)
{
    checkBrowseMode();
    if (!bookmarkValid(b))
        throw DbError(QStringLiteral("Marcador de registro inválido"));
    if (beforeScroll)
        beforeScroll(*this);
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->id == b.row) {
            const bool moved = int(i) != m_cursor;
            m_cursor = int(i);
            m_eof = m_bof = false;
            if (moved)
                notifyScroll();
            break;
        }
    }
    if (afterScroll)
        afterScroll(*this);
}

bool DataSet::passesFilter(Record &record)
{
    // readValue looks at m_evalValues before m_evalRow, so a filter run during a calculation would
    // otherwise read the values being calculated instead of this record.
    EvalScope<Values> noCalc(m_evalValues, nullptr);
    EvalScope<Record> scope(m_evalRow, &record);
    return m_filter(*this);
}

// Leaves the cursor untouched, so each caller must set it afterwards: the old index may lie
// outside the new view.
void DataSet::rebuildView()
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    const bool filtering = m_filtered && m_filter;
    for (Record *record : m_rows)
        if (!filtering || passesFilter(*record))
            m_view.push_back(record);
}

void DataSet::setFilter(std::function<bool(DataSet &)> predicate)
{
    // While filtering is off the predicate is only stored, and takes effect when setFiltered turns
    // it on.
    m_filter = std::move(predicate);
    if (active() && m_filtered) {
        checkBrowseMode();
        needAll();
        rebuildView();
        notifyDataSet();
        first();
    }
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (active()) {
        // An open edit is settled and the remaining records are read while the old setting still
        // applies; the view is then rebuilt once over all of them.
        checkBrowseMode();
        needAll();
    }
    m_filtered = on;
    if (active()) {
        rebuildView();
        notifyDataSet();
        first();
    }
}

// ---- notifications ----------------------------------------------------------

void DataSet::enableControls()
{
    // Calls that disable the controls are counted, and only the last matching call here wakes the
    // sources. An extra call does nothing.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        // Signals held back in between are not queued, so one state and one data change make the
        // sources read everything again. The loop runs on a copy because a listener may attach or
        // detach a source.
        const auto sources = m_sources;
        for (DataSource *s : sources) {
            emit s->stateChanged();
            emit s->dataSetChanged();
        }
    }
}

void DataSet::notifyState()
{
    if (m_disableCount || m_sources.empty())
        return;
    const auto sources = m_sources;
    for (DataSource *s : sources)
        emit s->stateChanged();
}

void DataSet::notifyDataSet()
{
    if (m_disableCount || m_sources.empty())
        return;
    const auto sources = m_sources;
    for (DataSource *s : sources)
        emit s->dataSetChanged();
}

// Tells of a cursor move only, so listeners need not reload the record list as they would after
// dataSetChanged.
void DataSet::notifyScroll()
{
    if (m_disableCount || m_sources.empty())
        return;
    const auto sources = m_sources;
    for (DataSource *s : sources)
        emit s->dataSetScrolled();
}

void DataSet::notifyField(Field *field)
{
    if (m_disableCount || m_sources.empty())
        return;
    const auto sources = m_sources;
    for (DataSource *s : sources)
        emit s->recordChanged(field);
}

void DataSet::notifyFetched()
{
    if (m_disableCount || m_sources.empty())
        return;
    const auto sources = m_sources;
    for (DataSource *s : sources)
        emit s->recordsFetched();
}

// ---- records read on demand --------------------------------------------------

void DataSet::readUntil(int count) const
{
    // Const readers such as valueAt end up here. Fetching adds records but alters none already
    // read, so it is allowed from them.
    auto *self = const_cast<DataSet *>(this);
    // One block may not be enough, since the filter can hide its records; the loop goes on until
    // the view is long enough or the data ends.
    while (m_morePending && !m_fetching && active() && int(m_view.size()) < count) {
        const int missing = count == std::numeric_limits<int>::max() ? count : count - int(m_view.size());
        self->readBlock(std::max(missing, MinFetch), true);
    }
}

// Returns how many records joined the view. Zero does not prove the end of the data, as the filter
// may have hidden the whole block.
int DataSet::fetchMoreRecords(int count)
{
    if (!active() || count <= 0)
        return 0;
    return readBlock(count, true);
}

int DataSet::readBlock(int maxRows, bool notify)
{
    // The flag stops a nested fetch: a request that arrives while loadMore is running gets 0
    // instead of starting a second read.
    if (!m_morePending || m_fetching)
        return 0;
    m_fetching = true;
    const size_t from = m_rows.size();
    const size_t shown = m_view.size();
    // The records read (also those before a failure) join the view in order.
    auto show = [&] {
        const bool calc = onCalcFields && hasCalcFields();
        const bool filtering = m_filtered && m_filter;
        for (size_t i = from; i < m_rows.size(); ++i) {
            Record *record = m_rows[i];
            // Calculated before the filter runs, so the predicate can test calculated fields.
            if (calc)
                calculate(materialize(*record).values);
            if (!filtering || passesFilter(*record))
                m_view.push_back(record);
        }
        if (notify && m_view.size() > shown)
            notifyFetched();
    };
    try {
        m_morePending = loadMore(maxRows);
    } catch (...) {
        m_fetching = false;
        // After a failure no further block is tried. The records that did arrive are shown first,
        // and then the error goes to the caller.
        m_morePending = false;
        show();
        throw;
    }
    m_fetching = false;
    show();
    return int(m_view.size() - shown);
}

void DataSet::notifyUpdateRecord()
{
    if (m_disableCount || m_sources.empty())
        return;
    const auto sources = m_sources;
    for (DataSource *s : sources)
        emit s->updateRecord();
}

} // namespace kolva::db

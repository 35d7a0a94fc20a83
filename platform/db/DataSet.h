#pragma once
// The dataset engine shared by Query and MemTable: fields, records held in
// memory, states, navigation (at end of data the last record stays current),
// editing with events, cached updates, locate, bookmarks, filter and the
// notifications of the data sources bound to it.
//
// Records may be read on demand (a query with a rowset size): open reads the
// first ones and the rest come as they are needed. Every operation gives the
// same result as with all records read: what needs all of them (the count,
// last, locate, a filter, an insert or a delete, any write) reads the rest
// first; an edit changes its record in place and needs no more.
#include "platform/db/Field.h"
#include "platform/db/RecordListMemory.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace kolva::db {

class DataSource;

// Bump allocation for the values of records read in bulk: one block per many
// records instead of one per record. Freed all at once.
class CellArena {
public:
    // The store works in blocks of this size. Blocks let go of are kept
    // (up to a bound) for the next load, so reading a large result again
    // writes into memory the process already has instead of fresh pages.
    static constexpr size_t BlockSize = 64 * 1024;
    static std::byte *takeBlock();
    static void giveBlock(std::byte *block);

    CellArena() = default;
    ~CellArena() { clear(); }
    CellArena(const CellArena &) = delete;
    CellArena &operator=(const CellArena &) = delete;

    void *allocate(size_t bytes, size_t align = alignof(std::max_align_t));
    void clear();

private:
    std::vector<std::byte *> m_blocks;                // pooled blocks
    std::vector<std::unique_ptr<std::byte[]>> m_large; // larger than a block
    size_t m_used = 0;
    size_t m_capacity = 0;
};

// The values of one record, indexed by field.
using Values = QVector<QVariant>;

// A value of a record read from the database, kept in a compact form until a
// field reads it. Its meaning depends on the field's type: an integer is a
// bool for a boolean field, a real is money for a currency field.
struct StoredCell {
    enum Kind : quint8 { Null, Integer, Real, Text, Blob, Date, Boxed };
    Kind kind = Null;
    qint32 size = 0; // bytes of Text (UTF-8) and Blob
    union {
        qint64 integer = 0; // Integer; the Julian day of a Date
        double real;
        const char *data;      // Text and Blob, never null
        const QVariant *boxed; // any other value, as it is
    };
};

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text values match when the field starts with them
};

// A record position that survives scrolling and edits; it becomes invalid
// when the dataset is closed, reopened or refreshed, or its record deleted.
struct Bookmark {
    quint64 generation = 0;
    quint64 row = 0;
    bool isNull() const { return generation == 0; }
    bool operator==(const Bookmark &) const = default;
};

class DataSet {
public:
    using Event = std::function<void(DataSet &)>;

    // One record as values: the current values of every field and, for a
    // record read from the database, the values as read (or as last applied).
    // What the writers receive.
    struct Row {
        Values values;
        Values original; // empty while equal to values
        UpdateStatus status = UpdateStatus::Unmodified;
        quint64 id = 0;
    };

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    // ---- state
    DataSetState state() const { return m_state; }
    bool active() const { return m_state != DataSetState::Inactive; }
    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }
    // Reads the data again, keeping the position by record number.
    void refresh();

    // ---- fields
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const { return *m_fields.at(size_t(index)); }
    Field *findField(const QString &name) const;
    // Throws DbError when there is no such field.
    Field &fieldByName(const QString &name) const;
    QStringList fieldNames() const;
    // Declares a field before opening: calculated and client-only fields live
    // beside the data; a declared data field must come with the data.
    Field &addField(const QString &name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);

    // ---- navigation
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // 1-based position of the current record; 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo);
    int recordCount() const
    {
        needAll();
        return int(m_view.size());
    }
    bool isEmpty() const
    {
        needRecords(1);
        return m_view.empty();
    }

    // ---- records read on demand
    // Whether every record of the open data has been read.
    bool allRecordsRead() const { return !m_morePending; }
    // The records read so far (what recordCount() counts without reading the
    // rest); a grid shows these and asks for more as it scrolls.
    int fetchedRecordCount() const { return int(m_view.size()); }
    // Reads up to `count` more records; returns how many records were added
    // to the ones shown (the bound sources hear recordsFetched).
    int fetchMoreRecords(int count);
    void fetchAllRecords() { needAll(); }

    // ---- editing
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Set once a field was written in the current edit or insert.
    bool modified() const { return m_modified; }
    virtual bool canModify() const { return true; }

    // ---- cached updates
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    bool updatesPending() const { return !m_pending.empty(); }
    UpdateStatus updateStatus() const;
    // Writes the pending records in the order they were first changed. The
    // writes are atomic: the first failure undoes what was written, throws,
    // and leaves the cache as it was. The cache is kept until commitUpdates.
    void applyUpdates();
    // Forgets the applied changes: the records become unmodified.
    void commitUpdates();
    // Drops every cached change (and an unposted edit).
    void cancelUpdates();
    // The last post was written at once (apply on post, or no cache) and the
    // transaction it was written in has been rolled back since: the record
    // goes back to the insert or edit it came from, with the values typed,
    // and nothing of it is held as stored any more (the next post writes it
    // again). False, and nothing done, when the last post wrote nothing at
    // once or the dataset was closed or posted again since.
    bool reopenRolledBackPost();
    // Each post and delete is written at once (inside the session's open
    // transaction, when there is one) instead of waiting in the cache, as a
    // screen that applies and commits its cache after every post does. A
    // write that fails raises its error and keeps the edit: the record stays
    // in edit or insert with the values the user typed (a delete leaves the
    // record where it was). Turning it on with changes in the cache is refused.
    //
    //   invoices.setCachedUpdates(true);
    //   invoices.setApplyOnPost(true);
    //   invoices.edit(); ...; invoices.post();   // written now, or throws in edit
    bool applyOnPost() const { return m_applyOnPost; }
    void setApplyOnPost(bool on);

    // ---- searching
    // Fields separated by ';'; one value per field.
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {})
    {
        return locate(fieldName, QVariantList{value}, options);
    }
    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &bookmark) const;
    // Throws DbError for an invalid bookmark.
    void gotoBookmark(const Bookmark &bookmark);

    // A record predicate; the fields read the record being tested.
    void setFilter(std::function<bool(DataSet &)> predicate);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);

    // ---- bound controls
    void disableControls() { ++m_disableCount; }
    // An extra call (counter already 0) is tolerated.
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- events; a SilentAbort (or any exception) raised in a before-event
    // cancels the action and leaves the state as it was.
    Event beforeOpen, afterOpen, afterClose;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;
    Event onCalcFields;

    // The rows waiting to be applied, in order (for update writers).
    const std::vector<Row *> &pendingRows() const { return m_pending; }

private:
    // A record as kept. One read in bulk and not changed since is this header
    // followed in the store by its cells (one per data field, then their text
    // bytes): nothing else is written per record. Its values move aside to a
    // Row the first time the record changes; records added otherwise (addRow,
    // insert) have theirs aside from the start.
    struct Record {
        Row *row = nullptr; // the values aside; none: the cells that follow
        quint64 id = 0;
        StoredCell *cells() { return reinterpret_cast<StoredCell *>(this + 1); }
        const StoredCell *cells() const { return reinterpret_cast<const StoredCell *>(this + 1); }
    };

public:

    // ---- reading a record without moving to it
    // While the returned scope lives, the fields read record `record`
    // (0-based among the records shown; recNo() - 1 in browse mode) instead
    // of the current one. Nothing moves and no event or notification fires;
    // writing a field meanwhile is refused. An unposted edit is not seen.
    // Throws DbError when the dataset is closed or there is no such record.
    class RecordScope {
    public:
        ~RecordScope();
        RecordScope(const RecordScope &) = delete;
        RecordScope &operator=(const RecordScope &) = delete;

    private:
        friend class DataSet;
        RecordScope(const DataSet &dataSet, const Record *record);
        const DataSet &m_dataSet;
        const Record *m_saved;
    };
    [[nodiscard]] RecordScope readRecord(int record) const;
    // The value of field `field` in record `record` (as readRecord).
    QVariant valueAt(int record, int field) const;

protected:
    // ---- subclass hooks
    // Reads the data: call beginLoad, then dataField per column, then addRow
    // per record.
    virtual void loadData() = 0;
    // Writes one record to the database (kind is Inserted, Modified or
    // Deleted). Throws on failure.
    virtual void writeRow(const Row &row, UpdateStatus kind) = 0;
    // Runs fn so that its writes are undone together when it throws.
    virtual void runAtomically(const std::function<void()> &fn) { fn(); }
    virtual void closeData() {}

    void beginLoad();
    // The field of a data column (reused across opens); returns its index,
    // or -1 for a repeated column name (only the first one is kept).
    int dataField(const QString &name, FieldType type, int size);
    // Adds a loaded record; values are indexed by field and resized to
    // fieldCount().
    void addRow(Values &&values);
    // Adds a loaded record held as cells, one per field defined so far (all
    // Null); the caller fills them. Every record of a load has the same
    // number of cells.
    StoredCell *addStoredRow();
    // Copies text or blob bytes into the bulk store.
    void storeBytes(StoredCell &cell, StoredCell::Kind kind, const char *data, int size);
    // Keeps a value that has no compact form.
    void storeValue(StoredCell &cell, QVariant &&value);
    void endLoad();
    // Settles the type of a column whose type came from its values, and
    // converts the loaded values from record `fromRow` on (a declared field
    // keeps its own type); the text width counts the earlier records too.
    void setInferredType(int field, FieldType type, size_t fromRow = 0);
    // Records read on demand: loadData (the first block) sets whether more
    // remain; loadMore reads up to maxRows more the same way (addStoredRow)
    // and returns whether more remain. A load that is not finished is
    // dropped by close, refresh and a new open (closeData, loadData).
    void setMoreToRead(bool more) { m_morePending = more; }
    virtual bool loadMore(int maxRows)
    {
        (void)maxRows;
        return false;
    }
    // The records loaded so far, including those a filter hides.
    size_t loadedRowCount() const { return m_rows.size(); }

private:
    friend class Field;
    friend class DataSource;

    Record *currentRow() const;
    // The value of a field in the current record (null when there is none).
    QVariant readValue(int field) const;
    // The stored cell the field reads, when it reads a record held as cells.
    const StoredCell *storedCell(int field) const
    {
        if (m_evalValues)
            return nullptr;
        const Record *record = m_evalRow;
        if (!record) {
            if (m_state != DataSetState::Browse || m_cursor < 0 || m_cursor >= int(m_view.size()))
                return nullptr;
            record = m_view[size_t(m_cursor)];
        }
        if (record->row || field < 0 || field >= m_store.cellCount)
            return nullptr;
        return &record->cells()[field];
    }
    // A cell as the value a field of that type holds.
    static QVariant cellValue(const StoredCell &cell, FieldType type);
    QVariant rowValue(const Record &record, int field) const;
    Values rowValues(const Record &record) const;
    // Moves the values of a record held as cells aside, before it changes;
    // returns them.
    Row &materialize(Record &record);
    // A new record with its values aside.
    Record *newRecord(Values &&values, UpdateStatus status);
    void writeValue(Field &field, const QVariant &value);
    QVariant originalValue(int field) const;
    bool fieldModified(int field) const;

    void checkActive() const;
    void checkBrowseMode();
    void rebuildView();
    bool passesFilter(Record &record);
    void calculate(Values &values);
    bool hasCalcFields() const;
    void startInsert(bool append);
    void scrollTo(int index, bool setBof, bool setEof);
    void restoreStash();

    void notifyState();
    void notifyDataSet();
    void notifyScroll();
    void notifyField(Field *field);
    void notifyUpdateRecord();
    void notifyFetched();

    // Reads records until `count` are shown or every record is read (only
    // a call when records remain: every read of the count passes here).
    void needRecords(int count) const
    {
        if (m_morePending && int(m_view.size()) < count)
            readUntil(count);
    }
    void readUntil(int count) const;
    void needAll() const { needRecords(std::numeric_limits<int>::max()); }
    // Reads one block and shows what it brought; the count added to the view.
    int readBlock(int maxRows, bool notify);
    static constexpr int MinFetch = 100;
    bool m_morePending = false; // records remain to be read (loadMore)
    bool m_fetching = false;

    std::vector<std::unique_ptr<Field>> m_fields;
    // Records live in the store until the data is read again or closed; the
    // lists below only point at them.
    struct RowStore {
        CellArena arena; // records, their cells and bytes
        std::deque<QVariant> boxes; // values without a compact form
        std::vector<Row *> chunks;  // values aside, each a block of RowsPerChunk
        size_t used = 0; // in the last chunk
        int cellCount = -1; // cells per stored record of this load
        static constexpr size_t RowsPerChunk = CellArena::BlockSize / sizeof(Row);
        RowStore() = default;
        RowStore(const RowStore &) = delete;
        RowStore &operator=(const RowStore &) = delete;
        ~RowStore() { clear(); }
        Row *allocate();
        void clear();
    };
    RowStore m_store;
    using RecordList = std::vector<Record *, RecordListAllocator<Record *>>;
    RecordList m_rows;                            // every live record, in order
    RecordList m_view;                            // the records shown (filter)
    std::vector<Row *> m_pending;                 // cached changes, in order
    struct CacheOp { enum Kind { Insert, Delete } kind; Record *record; size_t index; };
    std::vector<CacheOp> m_cacheLog;              // for cancelUpdates

    DataSetState m_state = DataSetState::Inactive;
    int m_cursor = -1;           // index in m_view
    bool m_eof = true, m_bof = true;
    Values m_buffer;  // the record being edited or inserted
    std::vector<bool> m_bufferModified;
    bool m_modified = false;
    int m_insertIndex = 0;       // view position of the record being inserted
    // The last post written at once, as it was before it (for
    // reopenRolledBackPost).
    struct WrittenPost {
        Record *record = nullptr;
        bool inserted = false;
        Values typed;
        std::vector<bool> typedModified;
        Values stored, storedOriginal; // an edited record's, before the post
        int viewIndex = 0;
        int cursorBeforeInsert = -1;
    };
    std::unique_ptr<WrittenPost> m_writtenPost;
    int m_cursorBeforeInsert = -1;
    const Values *m_evalValues = nullptr; // calc target
    mutable const Record *m_evalRow = nullptr; // filter target, record scope
    Values *m_calcTarget = nullptr;

    bool m_cachedUpdates = false;
    bool m_applyOnPost = false;
    // Posts and deletes go to the database at once (no cache, or apply on post).
    bool writesThrough() const { return !m_cachedUpdates || m_applyOnPost; }
    void writeNow(const Row &row, UpdateStatus kind);
    std::function<bool(DataSet &)> m_filter;
    bool m_filtered = false;
    int m_disableCount = 0;
    quint64 m_generation = 0;
    quint64 m_nextRowId = 1;
    static quint64 s_generations;
    std::vector<DataSource *> m_sources;
    struct LoadState;
    std::unique_ptr<LoadState> m_load;
};

} // namespace kolva::db

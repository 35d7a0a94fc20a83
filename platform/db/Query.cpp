#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/MasterLink.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/PendingReads.h"
#include "platform/rtl/VectorState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace kolva::db {

Query::Query() { m_sql.setOnChange([this] { sqlChanged(); }); }

Query::Query(Database &database) : Query() { setDatabase(database); }

Query::Query(Connection &connection) : Query() { setConnection(connection); }

Query::~Query() { releaseReader(); }

void Query::setDatabase(Database &database)
{
    m_source = &database;
    m_databaseName.clear();
    m_session.reset();
    m_typeMap = database.typeMap();
    m_generateUpdates = !m_updateTable.isEmpty();
}

void Query::setDatabaseName(const QString &name)
{
    m_source = nullptr;
    m_session.reset();
    m_databaseName = name;
    m_typeMap = TypeMap::Classic;
}

void Query::setConnection(Connection &connection)
{
    m_source = &connection;
    m_databaseName.clear();
    m_session.reset();
    m_typeMap = connection.typeMap();
    m_generateUpdates = true;
}

void Query::setLine(SessionSource &line)
{
    if (auto *database = dynamic_cast<Database *>(&line))
        setDatabase(*database);
    else if (auto *connection = dynamic_cast<Connection *>(&line))
        setConnection(*connection);
    else
        throw DbError(QStringLiteral("Linha de dados desconhecida"));
}

void Query::setSession(std::shared_ptr<Session> session)
{
    m_source = nullptr;
    m_databaseName.clear();
    m_session = std::move(session);
}

std::shared_ptr<Session> Query::session() const
{
    if (m_session)
        return m_session;
    if (m_source)
        return m_source->session();
    if (!m_databaseName.isEmpty()) {
        if (Database *db = Database::find(m_databaseName))
            return db->session();
        throw DbError(QStringLiteral("Banco de dados não encontrado: ") + m_databaseName);
    }
    throw DbError(QStringLiteral("Query sem banco de dados"));
}

void Query::setUpdateTableName(const QString &table)
{
    m_updateTable = table.trimmed();
    if (!m_updateTable.isEmpty())
        m_generateUpdates = true;
}

void Query::sqlChanged()
{
    // A changed text closes the query; parameters of the same name keep
    // their values.
    close();
    m_prepared = false;
    m_params.parse(m_sql.text());
}

void Query::prepare()
{
    auto st = session()->prepare(m_sql.text());
    m_prepared = true;
}

namespace {

void refuseWriting(const backend::Statement &statement)
{
    if (!statement.isReadOnly())
        throw DbError(QStringLiteral("Comando recusado: somente consultas (SELECT) são permitidas aqui"),
                      statement.sql());
}

} // namespace

int64_t Query::execSQL()
{
    auto s = session();
    if (m_readOnly)
        refuseWriting(*s->prepare(m_sql.text()));
    m_rowsAffected = s->execute(m_sql.text(), m_params);
    m_prepared = true;
    return m_rowsAffected;
}

bool Query::canModify() const
{
    return cachedUpdates() || m_updateObject || m_generateUpdates;
}

void Query::setMasterSource(DataSource *master)
{
    m_masterLink.reset();
    if (master)
        m_masterLink = std::make_unique<MasterLink>(*this, master);
}

DataSource *Query::masterSource() const { return m_masterLink ? m_masterLink->master() : nullptr; }

void Query::writeRow(const Row &row, UpdateStatus kind)
{
    auto s = session();
    if (m_updateObject) {
        m_updateObject->write(*s, *this, row, kind);
    } else if (m_generateUpdates) {
        // Never guessed from the statement: a subquery or a WITH before the
        // main FROM would name the wrong table.
        if (m_updateTable.isEmpty())
            throw DbError(QStringLiteral("Os dados não podem ser gravados: a consulta não indica a tabela de "
                                         "atualização"),
                          m_sql.text());
        FieldFlagsWriter writer(m_updateTable, m_keyFields);
        writer.write(*s, *this, row, kind);
    } else {
        throw DbError(QStringLiteral("Query sem objeto de atualização: os dados não podem ser gravados"));
    }
}

void Query::runAtomically(const std::function<void()> &fn) { session()->atomically(fn); }

namespace {

enum Seen : unsigned { SeenInt = 1, SeenReal = 2, SeenText = 4, SeenBlob = 8 };

// Reading the rest in idle time: blocks of this many rows, for at most this
// long per pass of the event loop.
constexpr int IdleBlock = 200;
constexpr qint64 IdleSliceMs = 15;

QVariant readCell(backend::Statement &st, int c, FieldType type, unsigned &seen)
{
    const backend::ValueKind kind = st.columnKind(c);
    if (kind == backend::ValueKind::Null)
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return st.columnText(c);
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        if (kind == backend::ValueKind::Integer)
            return qlonglong(st.columnInteger(c));
        if (kind == backend::ValueKind::Real)
            return qlonglong(std::llround(st.columnDouble(c)));
        return Field::coerce(type, st.columnText(c));
    case FieldType::Float:
        if (kind == backend::ValueKind::Text)
            return Field::coerce(type, st.columnText(c));
        return st.columnDouble(c);
    case FieldType::Currency:
        return QVariant::fromValue(rtl::Currency::fromDouble(st.columnDouble(c)));
    case FieldType::Date: {
        const QDate d = st.columnDate(c);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        const QDateTime dt = st.columnDateTime(c);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Boolean:
        return st.columnInteger(c) != 0;
    case FieldType::Blob:
        return st.columnBlob(c);
    case FieldType::Unknown:
        switch (kind) {
        case backend::ValueKind::Integer: seen |= SeenInt; return qlonglong(st.columnInteger(c));
        case backend::ValueKind::Real: seen |= SeenReal; return st.columnDouble(c);
        case backend::ValueKind::Text: seen |= SeenText; return st.columnText(c);
        case backend::ValueKind::Blob: seen |= SeenBlob; return st.columnBlob(c);
        case backend::ValueKind::Null: break;
        }
    }
    return QVariant();
}

} // namespace

struct Query::Reader {
    // The statement goes back to the session for the next open of the same text.
    ~Reader()
    {
        if (session)
            session->reuse(sql, std::move(statement));
    }

    std::shared_ptr<Session> session; // kept while its statement lives
    QString sql;
    std::unique_ptr<backend::Statement> statement;
    std::vector<int> fieldOf;         // per column; -1 for a repeated name
    std::vector<FieldType> types;     // per column; Unknown: typed by its values
    std::vector<unsigned> seen;       // per column: the kinds of value seen
    std::vector<FieldType> inferred;  // per column: the type its values gave
    std::vector<backend::RawValue> raw;
    std::unique_ptr<QTimer> idle;     // reads the rest in idle time
};

void Query::loadData()
{
    releaseReader();
    auto reader = std::make_unique<Reader>();
    Reader &r = *reader;
    r.session = session();
    r.sql = m_sql.text();
    r.statement = r.session->prepare(r.sql);
    backend::Statement &st = *r.statement;
    if (m_readOnly)
        refuseWriting(st);
    m_prepared = true;
    m_params.bindAll(st);
    beginLoad();
    const int columns = st.columnCount();
    r.fieldOf.assign(size_t(columns), -1);
    r.types.assign(size_t(columns), FieldType::Unknown);
    r.seen.assign(size_t(columns), 0);
    r.inferred.assign(size_t(columns), FieldType::Unknown);
    r.raw.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        const ColumnType ct = mapDeclaredType(st.columnDeclaredType(c), m_typeMap);
        r.types[size_t(c)] = ct.type;
        r.fieldOf[size_t(c)] = dataField(st.columnName(c), ct.type, ct.size);
    }
    // Declared fields keep their own type.
    for (int c = 0; c < columns; ++c)
        if (r.fieldOf[size_t(c)] >= 0 && r.types[size_t(c)] != FieldType::Unknown)
            r.types[size_t(c)] = field(r.fieldOf[size_t(c)]).dataType();
    const bool more = readRows(r, m_rowsetSize > 0 ? m_rowsetSize : std::numeric_limits<int>::max());
    settleTypes(r, 0);
    endLoad();
    if (!more)
        return; // the statement is done and released with the reader
    m_reader = std::move(reader);
    setMoreToRead(true);
    PendingReads::add(this, [this] { fetchAllRecords(); });
    if (QCoreApplication::instance()) {
        m_reader->idle = std::make_unique<QTimer>();
        m_reader->idle->setInterval(0);
        QObject::connect(m_reader->idle.get(), &QTimer::timeout, [this] { readInIdleTime(); });
        m_reader->idle->start();
    }
}

bool Query::readRows(Reader &r, int maxRows)
{
    backend::Statement &st = *r.statement;
    const int columns = int(r.fieldOf.size());
    const std::vector<int> &fieldOf = r.fieldOf;
    const std::vector<FieldType> &types = r.types;
    std::vector<unsigned> &seen = r.seen;
    std::vector<backend::RawValue> &raw = r.raw;
    st.expectRows(maxRows == std::numeric_limits<int>::max() ? 0 : maxRows);
    // The engine and this loop are SSE code: they run at full speed only
    // with the vector registers' upper halves clear (the type lookups above
    // leave them in use).
    rtl::clearUpperVectorState();
    // Records are kept as compact cells; the common value forms are stored
    // as they come and turned into variants only when read. Anything else is
    // converted here, as it always was.
    for (int n = 0; n < maxRows; ++n) {
        if (!st.step())
            return false;
        st.rowValues(raw.data());
        StoredCell *cells = addStoredRow();
        for (int c = 0; c < columns; ++c) {
            const int f = fieldOf[size_t(c)];
            const backend::RawValue &v = raw[size_t(c)];
            if (f < 0 || v.kind == backend::ValueKind::Null)
                continue;
            StoredCell &cell = cells[f];
            const FieldType type = types[size_t(c)];
            bool stored = true;
            switch (type) {
            case FieldType::String:
            case FieldType::Memo:
                if ((stored = v.kind == backend::ValueKind::Text))
                    storeBytes(cell, StoredCell::Text, v.data, v.size);
                break;
            case FieldType::Int8:
            case FieldType::Int16:
            case FieldType::Int32:
            case FieldType::Int64:
            case FieldType::Boolean:
                if (v.kind == backend::ValueKind::Integer)
                    cell.kind = StoredCell::Integer, cell.integer = v.integer;
                else if (v.kind == backend::ValueKind::Real && type != FieldType::Boolean)
                    cell.kind = StoredCell::Integer, cell.integer = std::llround(v.real);
                else
                    stored = false;
                break;
            case FieldType::Float:
            case FieldType::Currency:
                if (v.kind == backend::ValueKind::Real)
                    cell.kind = StoredCell::Real, cell.real = v.real;
                else if (v.kind == backend::ValueKind::Integer)
                    cell.kind = StoredCell::Real, cell.real = double(v.integer);
                else
                    stored = false;
                break;
            case FieldType::Date: {
                const QDate d = st.rawDate(v);
                if (d.isValid())
                    cell.kind = StoredCell::Date, cell.integer = d.toJulianDay();
                break;
            }
            case FieldType::DateTime:
            case FieldType::TimeStamp: {
                const QDateTime dt = st.rawDateTime(v);
                if (dt.isValid())
                    storeValue(cell, QVariant(dt));
                break;
            }
            case FieldType::Blob:
                if ((stored = v.kind == backend::ValueKind::Blob))
                    storeBytes(cell, StoredCell::Blob, v.data, v.size);
                break;
            case FieldType::Unknown:
                switch (v.kind) {
                case backend::ValueKind::Integer:
                    seen[size_t(c)] |= SeenInt;
                    cell.kind = StoredCell::Integer, cell.integer = v.integer;
                    break;
                case backend::ValueKind::Real:
                    seen[size_t(c)] |= SeenReal;
                    cell.kind = StoredCell::Real, cell.real = v.real;
                    break;
                case backend::ValueKind::Text:
                    seen[size_t(c)] |= SeenText;
                    storeBytes(cell, StoredCell::Text, v.data, v.size);
                    break;
                case backend::ValueKind::Blob:
                    seen[size_t(c)] |= SeenBlob;
                    storeBytes(cell, StoredCell::Blob, v.data, v.size);
                    break;
                case backend::ValueKind::Null:
                    break;
                }
                break;
            default:
                stored = false;
                break;
            }
            if (!stored)
                storeValue(cell, readCell(st, c, type, seen[size_t(c)]));
        }
    }
    return true;
}

void Query::settleTypes(Reader &r, size_t fromRow)
{
    // Expression columns take their type from the values they hold (all the
    // values read so far: a later block may widen it, then every row is
    // converted again, as a full read would have typed it). A column with no
    // value yet (no rows, or only nulls) has no type: a new row's value keeps
    // its own (a total computed as a number shows and sums as one).
    for (size_t c = 0; c < r.fieldOf.size(); ++c) {
        const int f = r.fieldOf[c];
        if (f < 0 || r.types[c] != FieldType::Unknown)
            continue;
        const unsigned s = r.seen[c];
        const FieldType type = (s & SeenText) ? FieldType::String
                               : (s & SeenBlob) ? FieldType::Blob
                               : (s & SeenReal) ? FieldType::Float
                               : (s & SeenInt) ? FieldType::Int64
                                               : FieldType::Unknown;
        const bool changed = fromRow == 0 || type != r.inferred[c];
        r.inferred[c] = type;
        setInferredType(f, type, changed ? 0 : fromRow);
    }
}

bool Query::loadMore(int maxRows)
{
    if (!m_reader)
        return false;
    const size_t from = loadedRowCount();
    bool more = false;
    try {
        more = readRows(*m_reader, maxRows);
        settleTypes(*m_reader, from);
    } catch (...) {
        releaseReader();
        throw;
    }
    if (!more)
        releaseReader();
    return more;
}

void Query::readInIdleTime()
{
    // A block per pass, for a few milliseconds at most, so typing and
    // scrolling stay smooth while the rest arrives.
    QElapsedTimer clock;
    clock.start();
    try {
        while (m_reader && clock.elapsed() < IdleSliceMs)
            fetchMoreRecords(IdleBlock);
    } catch (const std::exception &) {
        // The rows read so far stay; the failure shows when the rest is
        // needed (the reader is gone, so nothing more is read).
    }
}

void Query::closeData() { releaseReader(); }

void Query::releaseReader()
{
    if (!m_reader)
        return;
    PendingReads::remove(this);
    std::unique_ptr<Reader> reader = std::move(m_reader);
    if (reader->idle) {
        // It may be the timer whose tick is running now.
        reader->idle->stop();
        QObject::disconnect(reader->idle.get(), nullptr, nullptr, nullptr);
        reader->idle.release()->deleteLater();
    }
    setMoreToRead(false);
}

} // namespace kolva::db

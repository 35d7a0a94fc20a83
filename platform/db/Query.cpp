#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/MasterLink.h"
#include "platform/db/UpdateSql.h"

#include <cmath>

namespace kolva::db {

Query::Query() { m_sql.setOnChange([this] { sqlChanged(); }); }

Query::Query(Database &database) : Query() { setDatabase(database); }

Query::Query(Connection &connection) : Query() { setConnection(connection); }

Query::~Query() = default;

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

void Query::loadData()
{
    auto s = session();
    auto st = s->prepare(m_sql.text());
    if (m_readOnly)
        refuseWriting(*st);
    m_prepared = true;
    m_params.bindAll(*st);
    beginLoad();
    const int columns = st->columnCount();
    std::vector<int> fieldOf(size_t(columns), -1);
    std::vector<FieldType> types(static_cast<size_t>(columns), FieldType::Unknown);
    std::vector<unsigned> seen(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const ColumnType ct = mapDeclaredType(st->columnDeclaredType(c), m_typeMap);
        types[size_t(c)] = ct.type;
        fieldOf[size_t(c)] = dataField(st->columnName(c), ct.type, ct.size);
    }
    // Declared fields keep their own type.
    for (int c = 0; c < columns; ++c)
        if (fieldOf[size_t(c)] >= 0 && types[size_t(c)] != FieldType::Unknown)
            types[size_t(c)] = field(fieldOf[size_t(c)]).dataType();
    // Records are kept as compact cells; the common value forms are stored
    // as they come and turned into variants only when read. Anything else is
    // converted here, as it always was.
    std::vector<backend::RawValue> raw(static_cast<size_t>(columns));
    while (st->step()) {
        st->rowValues(raw.data());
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
                const QDate d = st->rawDate(v);
                if (d.isValid())
                    cell.kind = StoredCell::Date, cell.integer = d.toJulianDay();
                break;
            }
            case FieldType::DateTime:
            case FieldType::TimeStamp: {
                const QDateTime dt = st->rawDateTime(v);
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
                storeValue(cell, readCell(*st, c, type, seen[size_t(c)]));
        }
    }
    // Expression columns take their type from the values they hold.
    for (int c = 0; c < columns; ++c) {
        const int f = fieldOf[size_t(c)];
        if (f < 0 || types[size_t(c)] != FieldType::Unknown)
            continue;
        const unsigned s = seen[size_t(c)];
        const FieldType type = (s & SeenText) ? FieldType::String
                               : (s & SeenBlob) ? FieldType::Blob
                               : (s & SeenReal) ? FieldType::Float
                               : (s & SeenInt) ? FieldType::Int64
                                               : FieldType::String;
        setInferredType(f, type);
    }
    endLoad();
}

} // namespace kolva::db

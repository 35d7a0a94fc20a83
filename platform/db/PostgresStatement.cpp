/*
 * Runs one SQL statement through libpq and hands out its rows one at a time. The constructor tries
 * to prepare the text; if the server cannot type the parameters, preparing waits until
 * ensurePrepared can use the kinds of the bound values. The first step() executes, either loading
 * the whole result or, when a row count is expected and the query allows it, opening a cursor that
 * is read in blocks. Later steps move m_row through the current block, then take blocks read
 * ahead, then fetch from the cursor. The column readers look at that current row, and binding a
 * parameter drops it.
 */
#include "platform/db/PostgresStatement.h"

#include "platform/db/PostgresErrors.h"
#include "platform/db/SqlText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kolva::db::backend::pg {
namespace {

// Type numbers of PostgreSQL's built-in types.
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
              Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082,
              TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700;

bool isIntegerOid(Oid t) { return t == Int2Oid || t == Int4Oid || t == Int8Oid || t == OidOid; }

// The server could not type a parameter by where it stands ("SELECT :a * :b",
// ":d IS NULL OR ..."): 42725 an ambiguous operator, 42P18 and 42P08 a type
// that cannot be told.
bool untypedParameter(const DbError &e)
{
    // Relies on the backend message beginning with the five-character SQLSTATE.
    const QString code = e.backendMessage().left(5);
    return code == QLatin1String("42725") || code == QLatin1String("42P18") || code == QLatin1String("42P08");
}

// The enterprise database's name of a table column's type; empty for an
// expression (its values give its type, as with the embedded engine).
QString declaredType(Oid type, int mod)
{
    switch (type) {
    // The modifier packs precision and scale as (precision << 16 | scale) + 4, and is -1 when none
    // was given. NUMERIC(10,2) has 655366: less 4 that is 655362, whose high half is 10 and low
    // half 2.
    case NumericOid:
        if (mod < 4)
            return QStringLiteral("NUMBER");
        return QStringLiteral("NUMBER(%1,%2)").arg(((mod - 4) >> 16) & 0xffff).arg((mod - 4) & 0xffff);
    case Int2Oid:
    case Int4Oid:
    case Int8Oid: return QStringLiteral("INTEGER");
    case Float4Oid:
    case Float8Oid: return QStringLiteral("FLOAT");
    // A character type's modifier is its length plus 4, so 24 reads as VARCHAR2(20).
    case VarcharOid: return mod > 4 ? QStringLiteral("VARCHAR2(%1)").arg(mod - 4) : QStringLiteral("VARCHAR2");
    case BpcharOid: return mod > 4 ? QStringLiteral("CHAR(%1)").arg(mod - 4) : QStringLiteral("CHAR");
    case TextOid: return QStringLiteral("CLOB");
    case ByteaOid: return QStringLiteral("BLOB");
    case DateOid: return QStringLiteral("DATE");
    // The enterprise database's DATE holds the time to the second: TIMESTAMP(0).
    case TimestampOid: return mod == 0 ? QStringLiteral("DATE") : QStringLiteral("TIMESTAMP");
    case TimestampTzOid: return QStringLiteral("TIMESTAMP");
    case BoolOid: return QStringLiteral("BOOLEAN");
    default: return QStringLiteral("VARCHAR2");
    }
}

// True only when the whole text is one integer that fits 64 bits; "12.5", an empty text and a
// 30-digit number all fail. out may have been changed even then: "12.5" leaves 12 in it.
bool parseInteger(const char *p, int len, int64_t &out)
{
    const auto r = std::from_chars(p, p + len, out);
    return r.ec == std::errc() && r.ptr == p + len;
}

// Reads the number at the start of the text and ignores what follows, so "2024-01-31" gives 2024.
// Text with no number in it gives 0.
double parseDouble(const char *p, int len)
{
    double d = 0;
    const auto r = std::from_chars(p, p + len, d);
    if (r.ec == std::errc())
        return d;
    if (len >= 3 && (p[0] == 'N' || p[0] == 'n'))
        return std::nan("");
    if (std::memchr(p, 'I', size_t(len)) || std::memchr(p, 'i', size_t(len)))
        return p[0] == '-' ? -INFINITY : INFINITY;
    return 0;
}

// typesFitValues inspects this text, so its form matters: 3.0 gives "3", which an integer
// parameter accepts, 2.5 gives "2.5", and 1e300 gives "1e+300". The words for the special values
// are those PostgreSQL reads.
QByteArray doubleText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // the shortest text that reads back the same
    return QByteArray(buf, int(r.ptr - buf));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// bytea in its text form ("\x0a1b...") as bytes.
QByteArray decodeBytea(const char *p, int len)
{
    if (len >= 2 && p[0] == '\\' && p[1] == 'x') {
        // Two digits make one byte: "\x0a1b" is six characters long and gives (6 - 2) / 2 = 2
        // bytes, 0x0a and 0x1b.
        QByteArray out((len - 2) / 2, Qt::Uninitialized);
        for (int i = 0; i < out.size(); ++i)
            out[i] = char(hexDigit(p[2 + 2 * i]) << 4 | hexDigit(p[3 + 2 * i]));
        return out;
    }
    // Otherwise the value is in the escape format. libpq allocates the decoded bytes, so they are
    // copied before PQfreemem releases them.
    size_t n = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &n);
    QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(n));
    PQfreemem(raw);
    return out;
}

// A date-time at midnight reads as a plain date, as the embedded engine
// stores it: one text form for both.
int dateTimeLength(const char *p, int len)
{
    // "2024-01-31 00:00:00" has 19 characters and is cut to the first 10. A text with a fraction
    // or a zone has another length and stays whole.
    if (len == 19 && std::memcmp(p + 10, " 00:00:00", 9) == 0)
        return 10;
    return len;
}

} // namespace

// ---- PgStatement ----------------------------------------------------------------

PgStatement::PgStatement(std::shared_ptr<Link> link, QString sql, NumberedSql numbered)
    : m_link(std::move(link)), m_sql(std::move(sql)), m_serverSql(std::move(numbered.sql)),
      m_names(std::move(numbered.names)), m_readOnly(readsOnly(m_serverSql)), m_changesSchema(changesSchema(m_serverSql)),
      m_declarable(declarable(m_serverSql))
{
    m_params.resize(size_t(m_names.size()));
    m_link->freeUnused();
    try {
        // Type 0 asks the server to work out the parameter's type itself.
        prepare(std::vector<Oid>(size_t(m_names.size()), 0));
    } catch (const DbError &e) {
        // Only a typing failure of a statement with parameters is put off. m_name is then empty,
        // which is how ensurePrepared knows that there is work left.
        if (m_names.isEmpty() || !untypedParameter(e))
            throw;
    }
}

// Const because the column readers call it as well, so asking for a column's name may cause a
// round trip to the server. Does nothing once a name is set.
void PgStatement::ensurePrepared() const
{
    if (!m_name.isEmpty())
        return;
    // A null tells nothing: the text, number and date-time types are tried
    // in turn for the nulls.
    for (const Oid forNull : {TextOid, NumericOid, TimestampOid}) {
        std::vector<Oid> types(m_params.size(), 0);
        for (size_t i = 0; i < m_params.size(); ++i) {
            // The kinds give the types, so for ":a * :b" bound to 2 and 2.5 the server is told
            // int8 and numeric. In each round all the nulls share one type.
            switch (m_params[i].kind) {
            case ParamKind::Integer: types[i] = Int8Oid; break;
            case ParamKind::Double: types[i] = NumericOid; break;
            case ParamKind::Text: types[i] = TextOid; break;
            case ParamKind::Blob: types[i] = ByteaOid; break;
            case ParamKind::Date: types[i] = TimestampOid; break;
            case ParamKind::Null: types[i] = forNull; break;
            }
        }
        try {
            const_cast<PgStatement *>(this)->prepare(types);
            return;
        } catch (const DbError &) {
            // Failures of the first two rounds are dropped; the caller sees the one from the last
            // round.
            if (forNull == TimestampOid)
                throw;
        }
    }
}

PgStatement::~PgStatement()
{
    // cursorOpened gave the link this object's address, so an open cursor has to be ended before
    // the object goes. No exception may leave a destructor.
    if (!m_cursor.isEmpty()) {
        try {
            endCursor(true);
        } catch (const DbError &) {
            // the connection is gone, and the cursor with it
        }
    }
}

void PgStatement::prepare(const std::vector<Oid> &types)
{
    // Cleared first, so that a failure below leaves the statement marked as unprepared and not
    // tied to the previous types.
    m_name.clear();
    m_prepared.reset();
    // The types are part of the key, because the same text prepared with other parameter types is
    // another statement on the server. The separator is a control character that keeps text and
    // numbers apart.
    QString key = m_serverSql;
    for (const Oid t : types)
        key += u'\x1f' + QString::number(t);
    std::shared_ptr<Prepared> p = m_link->prepared(key);
    if (!p) {
        const QByteArray name = m_link->newStatementName();
        const QByteArray text = m_serverSql.toUtf8();
        // Prepare and describe go in one run, so results[1] is the description. A statement found
        // in the link's store already has its description and needs neither.
        std::vector<Result> results = m_link->run(
            {[&](PGconn *c) { return PQsendPrepare(c, name.constData(), text.constData(), int(types.size()), types.data()); },
             [&](PGconn *c) { return PQsendDescribePrepared(c, name.constData()); }},
            QStringLiteral("Erro ao preparar o comando SQL"), m_sql);
        p = std::make_shared<Prepared>(m_link.get(), name);
        p->description = std::move(results[1]);
        // A statement that changes the tables is not kept: it runs once.
        if (!m_changesSchema)
            m_link->remember(key, p);
    }
    // Holding the shared pointer keeps the prepared statement alive while this object uses its
    // name, even after the link forgets it.
    m_prepared = p;
    m_name = p->name;
    const PGresult *d = p->description.get();
    // These are the types the server settled on, including those sent as 0. typesFitValues
    // compares the values with them and openCursor sends them along.
    m_paramTypes.assign(size_t(PQnparams(d)), 0);
    for (size_t i = 0; i < m_paramTypes.size(); ++i)
        m_paramTypes[i] = PQparamtype(d, int(i));
    const int columns = PQnfields(d);
    m_columns.assign(size_t(columns), Column());
    m_bytes.assign(size_t(columns), QByteArray());
    for (int c = 0; c < columns; ++c) {
        Column &col = m_columns[size_t(c)];
        QString name = QString::fromUtf8(PQfname(d, c));
        // Names the server folded to lower case read as the enterprise
        // database gives them: upper case. A quoted mixed-case alias stays.
        if (name == name.toLower())
            name = name.toUpper();
        col.name = name;
        const Oid type = PQftype(d, c);
        // A column computed by an expression has no table, so its declared type stays empty.
        if (PQftable(d, c) != InvalidOid)
            col.declaredType = declaredType(type, PQfmod(d, c));
        // Settled once for each preparation, so value() need not look at type numbers for every
        // row. DATE falls to Text: it has no time part to cut.
        if (isIntegerOid(type))
            col.cls = ColumnClass::Integer;
        else if (type == NumericOid)
            col.cls = ColumnClass::Numeric;
        else if (type == Float4Oid || type == Float8Oid)
            col.cls = ColumnClass::Float;
        else if (type == BoolOid)
            col.cls = ColumnClass::Bool;
        else if (type == ByteaOid)
            col.cls = ColumnClass::Bytea;
        else if (type == TimestampOid || type == TimestampTzOid)
            col.cls = ColumnClass::DateTime;
        else
            col.cls = ColumnClass::Text;
    }
}

// The access to a parameter that the bind methods share. The index counts from 0, though the
// message counts from 1. Resetting ends a running execution, so its rows are lost and the next
// step runs the statement again; the other parameters keep their values.
PgStatement::Param &PgStatement::param(int index)
{
    if (index < 0 || index >= int(m_params.size()))
        throw DbError(QStringLiteral("Erro ao atribuir parâmetro: índice %1 inexistente").arg(index + 1), m_sql);
    reset();
    return m_params[size_t(index)];
}

void PgStatement::bindNull(int index) { param(index) = Param(); }

void PgStatement::bindInteger(int index, int64_t value)
{
    param(index) = {ParamKind::Integer, QByteArray::number(qlonglong(value))};
}

void PgStatement::bindDouble(int index, double value) { param(index) = {ParamKind::Double, doubleText(value)}; }

void PgStatement::bindText(int index, const QString &value)
{
    // The enterprise database treats an empty text as null; so do we.
    if (value.isEmpty()) { bindNull(index); return; }
    param(index) = {ParamKind::Text, value.toUtf8()};
}

void PgStatement::bindBlob(int index, const QByteArray &value)
{
    // Only a null array becomes SQL NULL. An empty one that is not null is stored as a blob of
    // zero bytes, unlike an empty text.
    if (value.isNull()) { bindNull(index); return; }
    param(index) = {ParamKind::Blob, value};
}

void PgStatement::bindDate(int index, const QDate &value)
{
    if (!value.isValid()) { bindNull(index); return; }
    // Dates and date-times share one kind, which ensurePrepared declares as a timestamp.
    param(index) = {ParamKind::Date, dateText(value)};
}

void PgStatement::bindDateTime(int index, const QDateTime &value)
{
    if (!value.isValid()) { bindNull(index); return; }
    param(index) = {ParamKind::Date, dateTimeText(value)};
}

// The server types each parameter by where it stands; a value that type
// cannot hold (a fraction where a whole number was taken, bytes where a text
// was) has the statement prepared again with the value's own type.
bool PgStatement::typesFitValues(std::vector<Oid> &types) const
{
    bool fit = true;
    types = m_paramTypes;
    for (size_t i = 0; i < m_params.size() && i < types.size(); ++i) {
        const Param &p = m_params[i];
        // 2.5 for an integer parameter moves it to numeric, while 3.0 has the text "3" and can
        // stay.
        if (p.kind == ParamKind::Double && isIntegerOid(types[i]) && p.value.contains('.')) {
            types[i] = NumericOid;
            fit = false;
        } else if (p.kind == ParamKind::Double && (p.value.contains('e') || p.value.contains('N') || p.value.contains('I'))
                   && types[i] != Float8Oid && types[i] != Float4Oid) {
            types[i] = Float8Oid;
            fit = false;
        } else if (p.kind == ParamKind::Blob && types[i] != ByteaOid) {
            types[i] = ByteaOid;
            fit = false;
        }
    }
    return fit;
}

// The pointers lead into m_params, so no parameter may be bound again until the send is over. A
// null pointer is how libpq takes SQL NULL. Format 1 marks a blob as binary; the other values go
// as text.
PgStatement::Values PgStatement::values() const
{
    const size_t n = m_params.size();
    Values v;
    v.values.assign(n, nullptr);
    v.lengths.assign(n, 0);
    v.formats.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Param &p = m_params[i];
        if (p.kind == ParamKind::Null)
            continue;
        v.values[i] = p.value.constData();
        v.lengths[i] = int(p.value.size());
        v.formats[i] = p.kind == ParamKind::Blob ? 1 : 0;
    }
    return v;
}

void PgStatement::execute()
{
    if (!m_readOnly) {
        // What is read on demand is read first: a write must not change it.
        m_link->settle();
        m_link->noteChange();
    }
    // The order matters: there must be a preparation before its types can be compared with the
    // values, and a second one replaces m_name before it is used below.
    ensurePrepared();
    std::vector<Oid> types;
    if (!typesFitValues(types))
        prepare(types);
    const Values bound = values();
    m_changes = 0;
    if (m_expect > 0 && m_declarable) {
        openCursor(bound);
        return;
    }
    const int n = int(m_params.size());
    setBlock(m_link->run(
        [&](PGconn *c) {
            return PQsendQueryPrepared(c, m_name.constData(), n, bound.values.data(), bound.lengths.data(),
                                       bound.formats.data(), 0);
        },
        QStringLiteral("Erro ao executar o comando SQL"), m_sql));
    // Descriptions prepared before the change may no longer match the tables.
    if (m_changesSchema)
        m_link->forgetPrepared();
    // libpq gives an empty text for a command that has no row count, which is read as 0 changes.
    const char *tuples = PQcmdTuples(m_result.get());
    m_changes = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
}

// Sends the declaration and the first FETCH in one run. The query is parsed anew inside DECLARE,
// so it gets the types found at preparation and is understood the same way.
void PgStatement::openCursor(const Values &bound)
{
    const QByteArray name = m_link->newCursorName();
    const QByteArray declare = "DECLARE " + name + " NO SCROLL CURSOR FOR " + m_serverSql.toUtf8();
    const QByteArray fetch = "FETCH " + QByteArray::number(m_expect) + " FROM " + name;
    const int n = int(m_params.size());
    std::vector<Result> results = m_link->run(
        {[&](PGconn *c) {
             return PQsendQueryParams(c, declare.constData(), n, m_paramTypes.data(), bound.values.data(),
                                      bound.lengths.data(), bound.formats.data(), 0);
         },
         [&](PGconn *c) { return PQsendQueryParams(c, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0); }},
        QStringLiteral("Erro ao executar o comando SQL"), m_sql, true);
    // Set only after the run succeeded; before that there is no cursor to close.
    m_cursor = name;
    m_link->cursorOpened(this);
    setBlock(std::move(results[1]));
    // Fewer rows than asked for means the end was reached: with m_expect 100 and 40 rows the
    // cursor closes at once. With exactly 100 it stays open, and the next fetch, coming back
    // empty, closes it.
    if (m_rows < m_expect)
        endCursorQuietly();
}

// Needs an open cursor, whose name goes into the command. rows 0 asks for all that is left and so
// ends the cursor too.
Result PgStatement::fetchBlock(int rows)
{
    const QByteArray sql = "FETCH " + (rows > 0 ? QByteArray::number(rows) : QByteArray("ALL")) + " FROM " + m_cursor;
    Result r;
    try {
        r = m_link->run([&](PGconn *c) { return PQsendQueryParams(c, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                        QStringLiteral("Erro ao executar o comando SQL"), m_sql);
    } catch (const DbError &) {
        endCursor(false); // it failed with the statement: nothing to close
        throw;
    }
    if (rows == 0 || PQntuples(r.get()) < rows)
        endCursorQuietly();
    return r;
}

// Empties the cursor into m_ahead without touching m_result, so the row being read stays valid.
// Whether it works or fails, the cursor has ended afterwards, and nextBlock goes on from m_ahead
// and then from the stored error.
void PgStatement::readRest()
{
    try {
        m_ahead.push_back(fetchBlock(0));
    } catch (const DbError &e) {
        m_cursorError = e; // raised where the rows read ahead end
    }
}

void PgStatement::endCursor(bool close)
{
    // The name is taken away before the link is called, so an exception there cannot lead to a
    // second attempt to close it. With close false the cursor is already gone on the server.
    const QByteArray name = std::exchange(m_cursor, QByteArray());
    m_link->cursorClosed(this, name, close);
}

void PgStatement::endCursorQuietly()
{
    try {
        endCursor(true);
    } catch (const DbError &) {
        // the rows are read; a connection that is gone shows on the next statement
    }
}

void PgStatement::setBlock(Result block)
{
    // Frees the previous block, and with it the text that values read from it point to. m_row is
    // -1 because step() advances before it looks.
    m_result = std::move(block);
    m_rows = PQntuples(m_result.get());
    m_row = -1;
}

bool PgStatement::nextBlock()
{
    // Blocks read ahead come before anything else, or rows would arrive out of order. The error
    // kept by readRest is raised last, after the good rows.
    if (!m_ahead.empty()) {
        setBlock(std::move(m_ahead.front()));
        m_ahead.pop_front();
        return true;
    }
    if (!m_cursor.isEmpty()) {
        // This block may be empty. step() then asks once more, finds the cursor closed and ends.
        setBlock(fetchBlock(m_expect));
        return true;
    }
    if (m_cursorError) {
        // Copied and cleared before the throw, so that it is raised once.
        const DbError error = *m_cursorError;
        m_cursorError.reset();
        throw error;
    }
    return false;
}

bool PgStatement::step()
{
    if (!m_running) {
        // Outside the try: if this throws, m_running is still false and the next step starts over.
        execute();
        m_running = true;
    }
    try {
        // With a block of two rows m_row goes 0, 1, then 2, which calls for the next block;
        // setBlock puts it back to -1 and the loop tries again. A command without rows ends here
        // at once.
        while (++m_row >= m_rows) {
            if (!nextBlock()) {
                // Done: the next step runs the statement again, as the embedded engine does.
                finish();
                return false;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    return true;
}

// Drops rows, cursor and pending error but keeps the parameters and the preparation, so the
// statement can run again with the same values.
void PgStatement::finish()
{
    if (!m_cursor.isEmpty())
        endCursorQuietly();
    m_ahead.clear();
    m_cursorError.reset();
    m_result.reset();
    m_rows = 0;
    m_row = -1;
    m_running = false;
}

void PgStatement::reset() { finish(); }

int PgStatement::columnCount() const
{
    ensurePrepared();
    return int(m_columns.size());
}

QString PgStatement::columnName(int column) const
{
    ensurePrepared();
    return m_columns.at(size_t(column)).name;
}

QString PgStatement::columnDeclaredType(int column) const
{
    ensurePrepared();
    return m_columns.at(size_t(column)).declaredType;
}

// Gives an empty RawValue for SQL NULL, a column out of range or no current row. The data of a
// text points into m_result and that of a blob into m_bytes, so it must be copied if it is to
// outlive the current block, or for a blob, the next read of that column.
RawValue PgStatement::value(int c) const
{
    RawValue v;
    if (!m_result || m_row < 0 || m_row >= m_rows || c < 0 || c >= int(m_columns.size())
        || PQgetisnull(m_result.get(), m_row, c))
        return v;
    const char *p = PQgetvalue(m_result.get(), m_row, c);
    const int len = PQgetlength(m_result.get(), m_row, c);
    switch (m_columns[size_t(c)].cls) {
    case ColumnClass::Integer:
        v.kind = ValueKind::Integer;
        parseInteger(p, len, v.integer);
        break;
    case ColumnClass::Numeric:
        // Whole numbers read as integers, others as the layer's floating
        // value; the text itself stays exact for columnText.
        if (!std::memchr(p, '.', size_t(len)) && parseInteger(p, len, v.integer)) {
            v.kind = ValueKind::Integer;
        } else {
            v.kind = ValueKind::Real;
            v.real = parseDouble(p, len);
        }
        break;
    case ColumnClass::Float:
        v.kind = ValueKind::Real;
        v.real = parseDouble(p, len);
        break;
    case ColumnClass::Bool:
        v.kind = ValueKind::Integer;
        v.integer = (len > 0 && p[0] == 't') ? 1 : 0;
        break;
    case ColumnClass::Bytea: {
        // libpq holds the escaped text, so the decoded bytes need a home of their own. Each column
        // has one, and blobs of the same row do not overwrite each other.
        QByteArray &bytes = m_bytes[size_t(c)];
        bytes = decodeBytea(p, len);
        v.kind = ValueKind::Blob;
        v.data = bytes.constData();
        v.size = int(bytes.size());
        break;
    }
    case ColumnClass::DateTime:
        v.kind = ValueKind::Text;
        v.data = p;
        v.size = dateTimeLength(p, len);
        break;
    case ColumnClass::Text:
        v.kind = ValueKind::Text;
        v.data = p;
        v.size = len;
        break;
    }
    return v;
}

ValueKind PgStatement::columnKind(int column) const { return value(column).kind; }

// Fractions are cut towards zero: 2.9 gives 2, and the text "12.7", which is no integer, gives 12
// by way of parseDouble. Nulls and blobs give 0.
int64_t PgStatement::columnInteger(int column) const
{
    const RawValue v = value(column);
    switch (v.kind) {
    case ValueKind::Integer: return v.integer;
    case ValueKind::Real: return int64_t(v.real);
    case ValueKind::Text: {
        int64_t i = 0;
        return parseInteger(v.data, v.size, i) ? i : int64_t(parseDouble(v.data, v.size));
    }
    default: return 0;
    }
}

double PgStatement::columnDouble(int column) const
{
    const RawValue v = value(column);
    switch (v.kind) {
    case ValueKind::Integer: return double(v.integer);
    case ValueKind::Real: return v.real;
    case ValueKind::Text: return parseDouble(v.data, v.size);
    default: return 0;
    }
}

QString PgStatement::columnText(int column) const
{
    // SQL NULL gives a null QString, distinct from an empty text.
    if (!m_result || m_row < 0 || column < 0 || column >= int(m_columns.size())
        || PQgetisnull(m_result.get(), m_row, column))
        return QString();
    const RawValue v = value(column);
    // Text goes through value() so that a midnight date-time is shortened. Numbers come from the
    // server's own text below, so a NUMERIC "42.50" keeps its last zero.
    if (v.kind == ValueKind::Text || v.kind == ValueKind::Blob)
        return QString::fromUtf8(v.data, v.size);
    return QString::fromUtf8(PQgetvalue(m_result.get(), m_row, column), PQgetlength(m_result.get(), m_row, column));
}

QByteArray PgStatement::columnBlob(int column) const
{
    const RawValue v = value(column);
    if (v.kind == ValueKind::Null)
        return QByteArray("");
    if (v.kind == ValueKind::Blob || v.kind == ValueKind::Text)
        return QByteArray(v.data, v.size);
    return columnText(column).toUtf8();
}

QDate PgStatement::columnDate(int column) const { return rawDate(value(column)); }

QDateTime PgStatement::columnDateTime(int column) const { return rawDateTime(value(column)); }

// out must have room for columnCount() values; their pointers last no longer than those of
// value().
void PgStatement::rowValues(RawValue *out) const
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        out[c] = value(c);
}

QDate PgStatement::rawDate(const RawValue &v) const
{
    // Dates are read from text alone; a number, a blob or a null gives an invalid date.
    return v.kind == ValueKind::Text ? parseDate(v.data, v.size) : QDate();
}

QDateTime PgStatement::rawDateTime(const RawValue &v) const
{
    return v.kind == ValueKind::Text ? parseDateTime(v.data, v.size) : QDateTime();
}

} // namespace kolva::db::backend::pg

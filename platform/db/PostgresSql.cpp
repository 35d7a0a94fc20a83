/*
 * Rewrites SQL text for PostgreSQL by scanning its characters and matching a few statement shapes,
 * without a real parse. The scans rest on skipQuoted, which finds where a string, quoted name,
 * comment or dollar-quoted body ends, so that words and parameter marks are looked for in code and
 * not inside literals. The column type replacement and the tests of what a statement does work on
 * the words that forEachWord reports. PgStatement uses those tests to decide whether to keep a
 * prepared statement and whether to read through a cursor.
 */
#include "platform/db/PostgresSql.h"

#include "platform/db/SqlText.h"

#include <QHash>
#include <QRegularExpression>

namespace kolva::db::backend::pg {
namespace {

// A $ or # inside a name belongs to it, so V$X is one word. skipQuoted relies on this too: a $
// right after a word character opens no dollar-quoted body.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// The end (one past) of the string, comment, quoted name or dollar-quoted
// body that starts at i, or i when none starts there.
qsizetype skipQuoted(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == u'\'') {
        // A doubled quote is a quote inside the string, so both are stepped over: in 'a''b' the
        // pair at 2 and 3 is passed and the result is 6. An unclosed string runs to the end of the
        // text.
        for (qsizetype j = i + 1; j < n; ++j) {
            if (sql[j] == u'\'') {
                if (j + 1 < n && sql[j + 1] == u'\'') { ++j; continue; }
                return j + 1;
            }
        }
        return n;
    }
    if (c == u'"') {
        const qsizetype end = sql.indexOf(u'"', i + 1);
        return end < 0 ? n : end + 1;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        // The newline is left out of the comment, so the caller handles it as ordinary text.
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? n : end;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    if (c == u'$' && (i == 0 || !isWordChar(sql[i - 1]))) {
        // $tag$ ... $tag$ (the tag may be empty)
        qsizetype j = i + 1;
        while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
        // j stands on the $ that would end the opening tag. A tag cannot begin with a digit, which
        // keeps $1 a parameter.
        if (j < n && sql[j] == u'$' && !(j > i + 1 && sql[i + 1].isDigit())) {
            const QString tag = sql.mid(i, j - i + 1);
            // The tag is matched with both its dollars: in $f$x$f$ it is $f$, the search from 3
            // finds it at 4, and 4 + 3 gives the end, 7.
            const qsizetype end = sql.indexOf(tag, j + 1);
            return end < 0 ? n : end + tag.size();
        }
    }
    return i;
}

// Calls visit(pos, len) for each word outside strings, quoted names and
// comments.
template <typename Visit>
void forEachWord(const QString &sql, Visit visit)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipQuoted(sql, i);
        if (skipped != i) { i = skipped; continue; }
        // Numbers are consumed by the next branch together with their letters and dots, so 1e5
        // does not report a word e5.
        if (sql[i].isLetter() || sql[i] == u'_') {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            visit(i, j - i);
            i = j;
        } else if (sql[i].isDigit()) {
            while (i < n && (isWordChar(sql[i]) || sql[i] == u'.')) ++i;
        } else {
            ++i;
        }
    }
}

// Upper-cased so that callers can compare directly; empty when the text holds no word. Leading
// comments and brackets are passed over, so "(select 1)" gives SELECT.
QString firstWord(const QString &sql)
{
    QString word;
    forEachWord(sql, [&](qsizetype pos, qsizetype len) {
        if (word.isEmpty())
            word = sql.mid(pos, len).toUpper();
    });
    return word;
}

} // namespace

QString foldQuotedNames(const QString &sql)
{
    if (!sql.contains(u'"'))
        return sql;
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = skipQuoted(sql, i);
        if (end == i) {
            out += sql[i++];
            continue;
        }
        const QString piece = sql.mid(i, end - i);
        // Strings and comments arrive here as pieces too and are copied unchanged, since they do
        // not start with a double quote. "DESCRICAO" equals its upper-case form and is lowered;
        // "Total" does not and stays.
        if (piece.size() > 2 && piece.startsWith(u'"') && piece.endsWith(u'"') && piece == piece.toUpper())
            out += piece.toLower();
        else
            out += piece;
        i = end;
    }
    return out;
}

NumberedSql numberParameters(const QString &sql)
{
    NumberedSql out;
    if (!sql.contains(u':') && !sql.contains(u'?')) {
        out.sql = sql;
        return out;
    }
    // Numbers start at 1, so the 0 that value() gives for an absent name means "not seen yet".
    // Names are compared as written: :a and :A get separate numbers.
    QHash<QString, int> numberOf;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    out.sql.reserve(n + 8);
    while (i < n) {
        const qsizetype skipped = skipQuoted(sql, i);
        if (skipped != i) {
            out.sql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        // Both colons go out together; taken singly, the second one in x::text would read as a
        // parameter named text.
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') { // a cast
            out.sql += QStringLiteral("::");
            i += 2;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')
            && (i == 0 || !isWordChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int number = numberOf.value(name);
            // The number is the position in names, in order of first appearance: ":A + :B + :A"
            // becomes "$1 + $2 + $1" with names A, B. A numeric name is no exception, so ":2, :1"
            // gives $1 and $2 with names 2, 1.
            if (!number) {
                out.names << name;
                number = int(out.names.size());
                numberOf.insert(name, number);
            }
            out.sql += u'$' + QString::number(number);
            i = j;
            continue;
        }
        if (c == u'?') {
            // "?NNN" is parameter NNN; a bare "?" the next one.
            qsizetype j = i + 1;
            while (j < n && sql[j].isDigit()) ++j;
            int number = j > i + 1 ? sql.mid(i + 1, j - i - 1).toInt() : int(out.names.size()) + 1;
            if (number < 1)
                number = int(out.names.size()) + 1;
            // Pads names so that there is an entry for every number up to this one. "?3" at the
            // start makes three entries and names the third "3"; a bare "?" after it becomes $4.
            while (out.names.size() < number)
                out.names << QString();
            if (j > i + 1)
                out.names[number - 1] = sql.mid(i + 1, j - i - 1);
            out.sql += u'$' + QString::number(number);
            i = j;
            continue;
        }
        if (c.isLetterOrNumber() || c == u'_') { // a whole word: "a:b" is no parameter
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QString translateColumnTypes(const QString &columns)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR")},
        {QStringLiteral("NVARCHAR2"), QStringLiteral("VARCHAR")},
        {QStringLiteral("NUMBER"), QStringLiteral("NUMERIC")},
        {QStringLiteral("CLOB"), QStringLiteral("TEXT")},
        {QStringLiteral("NCLOB"), QStringLiteral("TEXT")},
        {QStringLiteral("BLOB"), QStringLiteral("BYTEA")},
        {QStringLiteral("DATE"), QStringLiteral("TIMESTAMP(0)")},
        {QStringLiteral("DATETIME"), QStringLiteral("TIMESTAMP")},
        {QStringLiteral("REAL"), QStringLiteral("DOUBLE PRECISION")},
    };
    QString out;
    // The first character not yet written to out. Text between replaced words is copied verbatim,
    // so a length stays with its type: "ID NUMBER(10)" becomes "ID NUMERIC(10)".
    qsizetype copied = 0;
    forEachWord(columns, [&](qsizetype pos, qsizetype len) {
        const auto it = types.constFind(columns.mid(pos, len).toUpper());
        if (it == types.cend())
            return;
        out += QStringView(columns).mid(copied, pos - copied);
        out += it.value();
        copied = pos + len;
    });
    out += QStringView(columns).mid(copied);
    return out;
}

QString translateDdl(const QString &statement)
{
    static const QRegularExpression table(QStringLiteral("^(CREATE|ALTER)\\s+TABLE\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?([\\w$#]+)\\.([\\w$#]+)\\s+ON\\s+([\\w$#]+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    // The patterns are anchored at the start, so a comment ahead of the statement would hide its
    // kind.
    const QString bare = withoutLeadingComments(statement);
    if (table.match(bare).hasMatch()) {
        // Only the column list: a CREATE TABLE ... AS SELECT keeps its query.
        static const QRegularExpression asSelect(QStringLiteral("\\bAS\\s+SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
        const auto m = asSelect.match(bare);
        return m.hasMatch() ? translateColumnTypes(bare.left(m.capturedStart())) + bare.mid(m.capturedStart())
                            : translateColumnTypes(bare);
    }
    // A view and a trigger name the tables of their own schema unqualified.
    static const QRegularExpression view(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+([\\w$#]+)\\."),
                                         QRegularExpression::CaseInsensitiveOption);
    // The result is three statements, and the last puts the usual search path back. Passing both
    // texts to one arg() call fills them in a single pass, so a %1 inside the view's query is not
    // replaced.
    if (const auto m = view.match(bare); m.hasMatch())
        return QStringLiteral("SET search_path = %1, kolva, public;\n%2;\nSET search_path = kolva, public")
            .arg(m.captured(1), bare);
    static const QRegularExpression trigger(
        QStringLiteral("^CREATE\\s+TRIGGER\\s+([\\w$#]+)\\.([\\w$#]+)\\s+(AFTER|BEFORE)\\s+(INSERT|UPDATE|DELETE)\\s+ON\\s+"
                       "([\\w$#]+)\\s+(?:FOR\\s+EACH\\s+ROW\\s+)?BEGIN\\b(.*)\\bEND\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = trigger.match(bare); m.hasMatch()) {
        // The embedded engine's trigger: a row trigger running its statements
        // in a function of its own.
        const QString schema = m.captured(1), name = m.captured(2);
        // PostgreSQL triggers call a function, so the body moves into one named after the trigger,
        // in the same schema: S.TR on T gives S.TR_fn() and a trigger TR on S.T. The function's
        // own search path lets the body go on naming that schema's tables unqualified. The body
        // must end with its own semicolon, because RETURN NULL follows it directly.
        return QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2_fn() RETURNS trigger LANGUAGE plpgsql "
                              "SET search_path = %1, kolva, public AS $kolva$ BEGIN %6 RETURN NULL; END $kolva$;\n"
                              "CREATE TRIGGER %2 %3 %4 ON %1.%5 FOR EACH ROW EXECUTE FUNCTION %1.%2_fn()")
            .arg(schema, name, m.captured(3), m.captured(4), m.captured(5), m.captured(6).trimmed());
    }
    // PostgreSQL puts an index in its table's schema and takes no schema on the index name, so the
    // schema moves to the table. The first capture includes the space after UNIQUE, hence none
    // after %1. The match ends just past the opening bracket, and the rest is copied as it stands.
    if (const auto m = index.match(bare); m.hasMatch()) {
        return QStringLiteral("CREATE %1INDEX %2 ON %3.%4 (").arg(m.captured(1), m.captured(3), m.captured(2), m.captured(4))
               + bare.mid(m.capturedEnd());
    }
    return statement;
}

// PgStatement does not keep such a statement prepared, and forgets the other prepared ones after
// running it. SET counts because a new search path can make the same table name mean another
// table.
bool changesSchema(const QString &sql)
{
    const QString first = firstWord(sql);
    return first == QLatin1String("CREATE") || first == QLatin1String("ALTER") || first == QLatin1String("DROP")
           || first == QLatin1String("SET"); // search_path
}

bool readsOnly(const QString &sql)
{
    const QString first = firstWord(sql);
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH") && first != QLatin1String("VALUES")
        && first != QLatin1String("SHOW") && first != QLatin1String("TABLE"))
        return false;
    // The first word does not settle it: "WITH x AS (DELETE FROM t RETURNING *) SELECT * FROM x"
    // writes. The test leans towards writing, so an unquoted column called share also makes the
    // answer false, while a string 'DELETE' does not.
    bool writes = false;
    forEachWord(sql, [&](qsizetype pos, qsizetype len) {
        const QString word = sql.mid(pos, len).toUpper();
        // UPDATE and SHARE also stand for row locks (FOR UPDATE, FOR SHARE);
        // INTO for SELECT ... INTO, which makes a table.
        if (word == QLatin1String("INSERT") || word == QLatin1String("DELETE") || word == QLatin1String("MERGE")
            || word == QLatin1String("UPDATE") || word == QLatin1String("SHARE") || word == QLatin1String("INTO"))
            writes = true;
    });
    return !writes;
}

// SHOW returns rows, but DECLARE CURSOR does not accept it.
bool declarable(const QString &sql) { return readsOnly(sql) && firstWord(sql) != QLatin1String("SHOW"); }

} // namespace kolva::db::backend::pg

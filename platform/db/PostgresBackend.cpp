/*
 * Runs SQL written for the enterprise database on a PostgreSQL session. Constructing the
 * connection logs in, fixes the session's formats and creates the temporary tables listed in the
 * catalogue schema; a failure there is thrown, so connect never returns a half-made connection.
 * Statement text then goes through rewrite on its way to the server, and scripts are first split
 * so that sequences and session-private tables take paths of their own. The methods share one
 * Link, which tracks transactions and open cursors, and the map of session tables that rewrite and
 * the catalogue queries consult. Transaction steps and scripts settle the link's cursors before
 * they send anything.
 */
#include "platform/db/PostgresBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/PostgresErrors.h"
#include "platform/db/PostgresSql.h"
#include "platform/db/PostgresStatement.h"
#include "platform/db/SqlConcat.h"
#include "platform/db/SqlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace kolva::db::backend {
namespace {

using pg::Link;
using pg::Result;

// How a location names its server in messages: host and database, never the
// password.
QString serverLabel(PGconn *conn, const QString &location)
{
    // The host and database libpq settled on are preferred, since the location may leave either to
    // a default. A null handle means libpq could not even allocate one.
    if (conn) {
        const QString host = QString::fromUtf8(PQhost(conn));
        const QString db = QString::fromUtf8(PQdb(conn));
        if (!host.isEmpty() || !db.isEmpty())
            return QStringLiteral("\"%1/%2\"").arg(host, db);
    }
    // The query part is dropped with the password because a connection URL may carry a password
    // there too. Text without a scheme, such as "host=a password=b", is not echoed at all and gets
    // the neutral word below.
    const QUrl url(location);
    if (url.isValid() && !url.scheme().isEmpty())
        return u'"' + url.toString(QUrl::RemovePassword | QUrl::RemoveQuery) + u'"';
    return QStringLiteral("informado");
}

class PgConnection final : public Connection {
public:
    explicit PgConnection(const ConnectOptions &options) : m_options(options)
    {
        // These byte arrays own the text that the parameter list points into, so they must live
        // until PQconnectdbParams returns.
        const QByteArray location = options.location.trimmed().toUtf8();
        const QByteArray user = options.user.trimmed().toUtf8();
        const QByteArray password = options.password.toUtf8();
        const QByteArray label = (options.label.isEmpty() ? QStringLiteral("kolva") : options.label).toUtf8();
        // The user and password first: a user or password the location names
        // itself takes their place.
        std::vector<const char *> keys, values;
        if (!user.isEmpty()) {
            keys.push_back("user");
            values.push_back(user.constData());
        }
        if (!password.isEmpty()) {
            keys.push_back("password");
            values.push_back(password.constData());
        }
        // The order of these names must match the order of the values below. The location goes
        // last, as dbname: the final argument 1 lets libpq expand it when it is a connection
        // string or URL, and its settings then override those listed before it. A plain database
        // name works as well.
        for (const char *key : {"application_name", "connect_timeout", "client_encoding", "dbname"})
            keys.push_back(key);
        for (const char *value : {label.constData(), "10", "UTF8", location.constData()})
            values.push_back(value);
        // libpq reads both arrays up to a null entry.
        keys.push_back(nullptr);
        values.push_back(nullptr);
        PGconn *conn = PQconnectdbParams(keys.data(), values.data(), 1);
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            // The error must be built before PQfinish, which frees the message and the user name
            // it is made from. PQfinish accepts a null handle.
            const DbError error = pg::connectError(conn, serverLabel(conn, options.location),
                                                   user.isEmpty() && conn ? QString::fromUtf8(PQuser(conn)) : options.user);
            PQfinish(conn);
            throw error;
        }
        // The server's notices ("already exists, skipping") are not for the user.
        PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
        // From here the link owns the handle, so an exception in the set-up below still closes the
        // connection.
        m_link = std::make_shared<Link>(conn);
        // Values arrive as text, so their format is fixed here and does not depend on the server's
        // configuration. The search path lets names without a schema resolve to kolva first, then
        // public.
        m_link->control(QStringLiteral("SET datestyle = 'ISO, YMD'; SET intervalstyle = 'iso_8601'; "
                                       "SET extra_float_digits = 1; SET search_path = kolva, public"));
        loadSessionTables();
    }

    std::unique_ptr<Statement> prepare(const QString &sql) override
    {
        // Rewriting comes before the numbering of parameters, so the numbering sees the text as it
        // will be sent.
        return std::make_unique<pg::PgStatement>(m_link, sql, pg::numberParameters(rewrite(sql)));
    }

    void execute(const QString &sql) override
    {
        m_link->settle();
        m_link->forgetPrepared(); // scripts change tables
        m_link->exec(rewrite(sql));
    }

    void executeScript(const QString &script) override
    {
        // For "CREATE SEQUENCE KOLVA.S START WITH 100" the captures are "KOLVA.S" and "100";
        // without a start the second is empty and 1 is used.
        static const QRegularExpression sequenceRe(
            QStringLiteral("^CREATE\\s+SEQUENCE\\s+([\\w$#.]+)(?:\\s+START\\s+WITH\\s+(\\d+))?[^;]*$"),
            QRegularExpression::CaseInsensitiveOption);
        // The column list is matched greedily up to the last suitable parenthesis, so a type such
        // as NUMBER(10,2) inside it does not end it early. The dot also matches line breaks, as
        // such lists usually span lines.
        static const QRegularExpression gttRe(
            QStringLiteral("^CREATE\\s+GLOBAL\\s+TEMPORARY\\s+TABLE\\s+([\\w$#]+\\.[\\w$#]+)\\s*\\((.*)\\)"
                           "(?:\\s*ON\\s+COMMIT\\s+(?:PRESERVE|DELETE)\\s+ROWS)?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        for (const QString &statement : splitScript(script)) {
            if (onlyComments(statement))
                continue;
            // The patterns are anchored at the start, so a leading comment would hide the
            // statement from them. The unmatched case still passes on the full text.
            const QString bare = withoutLeadingComments(statement);
            if (const auto m = sequenceRe.match(bare); m.hasMatch())
                createSequence(m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toLongLong());
            else if (const auto g = gttRe.match(bare); g.hasMatch())
                declareSessionTable(g.captured(1), g.captured(2));
            else
                execute(pg::translateDdl(statement));
        }
    }

    void begin() override
    {
        // Settling closes the link's own reading transaction, if one is open. Otherwise BEGIN
        // would arrive inside it, and the program's transaction would not be one of its own.
        m_link->settle();
        m_link->control(QStringLiteral("BEGIN"));
    }

    void commit() override
    {
        m_link->settle();
        // PQexec is called directly because the command tag is needed below, and control throws
        // its result away.
        Result r(PQexec(m_link->conn(), "COMMIT"));
        const char *status = PQcmdStatus(r.get());
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw pg::statementError(QStringLiteral("Erro ao confirmar a transação"), QStringLiteral("COMMIT"), r.get(),
                                     m_link->conn());
        // A transaction that failed is rolled back by the server, which answers
        // COMMIT with ROLLBACK: nothing was written, and the caller must know.
        if (status && qstrcmp(status, "ROLLBACK") == 0)
            throw DbError(QStringLiteral("A transação falhou e foi desfeita no servidor: nada foi gravado."),
                          QStringLiteral("COMMIT"));
    }

    void rollback() override
    {
        m_link->settle();
        // Without an open transaction this does nothing, so a caller may roll back after a commit
        // that already ended it.
        if (m_link->inTransaction())
            m_link->control(QStringLiteral("ROLLBACK"));
    }

    bool inTransaction() const override { return m_link->inTransaction(); }
    void savepoint(const QString &name) override
    {
        // Savepoints go through control, not exec. The guard in exec would send SAVEPOINT
        // kolva_statement, then this savepoint, then the release of the first, and releasing a
        // savepoint also destroys those made after it.
        m_link->settle();
        m_link->control(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name));
    }
    void releaseSavepoint(const QString &name) override
    {
        m_link->settle();
        m_link->control(QStringLiteral("RELEASE SAVEPOINT ") + quoteIdentifier(name));
    }
    void rollbackToSavepoint(const QString &name) override
    {
        // The server drops cursors declared after the savepoint when it rolls back to it, so their
        // remaining rows are read first.
        m_link->settle();
        m_link->control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + quoteIdentifier(name));
    }

    void createSequence(const QString &fullName, int64_t start) override
    {
        // Creating a sequence that exists sets its next value, as on the
        // embedded engine.
        const QString name = fullName.trimmed();
        m_link->settle();
        // The name is placed in the text unquoted, so the server folds it to lower case. It is
        // also bound as text below, where setval's conversion folds it the same way.
        m_link->exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1").arg(name));
        // The false makes the next nextval return the start itself: with 100 the next value is
        // 100, where true would give 101.
        auto st = prepare(QStringLiteral("SELECT setval(:name, :start, false)"));
        st->bindText(0, name);
        st->bindInteger(1, start);
        while (st->step()) {
        }
    }

    int64_t nextValue(const QString &fullName) override
    {
        // to_regclass gives null for a name that does not exist, and nextval of null is null, so a
        // missing sequence shows up as a null column and not as a server error. Numbers taken are
        // not given back by a rollback.
        auto st = prepare(QStringLiteral("SELECT nextval(to_regclass(:name))"));
        st->bindText(0, fullName.trimmed());
        if (!st->step() || st->columnKind(0) == ValueKind::Null)
            throw DbError(QStringLiteral("Sequência não encontrada: ") + fullName.trimmed(), st->sql(),
                          QStringLiteral("sequência inexistente"));
        // The value is copied out before the statement is reset.
        const int64_t value = st->columnInteger(0);
        st->reset();
        return value;
    }

    void declareSessionTable(const QString &fullName, const QString &columnsDdl) override
    {
        // The trimmed upper-case name is the key in both the catalogue and the map, so "
        // kolva.clausula_in" and "KOLVA.CLAUSULA_IN" are one table. It needs a schema, because
        // rewrite looks for qualified names.
        const QString key = fullName.trimmed().toUpper();
        if (!key.contains(u'.'))
            throw DbError(QStringLiteral("Tabela de sessão sem esquema: ") + fullName);
        const QString catalog = PostgresBackend::catalogSchema();
        m_link->settle();
        m_link->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1; "
                                    "CREATE TABLE IF NOT EXISTS %1.session_tables (name TEXT PRIMARY KEY, columns TEXT NOT NULL)")
                         .arg(catalog));
        // The declaration is stored so that later connections can create their own copy when they
        // open. Declaring a table again replaces its columns, and the text is kept untranslated,
        // as createSessionTable translates it.
        auto st = prepare(QStringLiteral("INSERT INTO %1.session_tables (name, columns) VALUES (:name, :columns) "
                                         "ON CONFLICT (name) DO UPDATE SET columns = excluded.columns")
                              .arg(catalog));
        st->bindText(0, key);
        st->bindText(1, columnsDdl.trimmed());
        while (st->step()) {
        }
        // Replacing drops this connection's existing copy, rows included, so that the new columns
        // take effect.
        createSessionTable(key, columnsDdl.trimmed(), true);
    }

    // SQL functions live in the server's schemas (SQL or PL/pgSQL): a function
    // of this program cannot run inside the server's statements.
    void registerFunction(const QString &, int, ScalarFunction) override {}

    QDateTime serverNow() override
    {
        // The clock of the program's transaction, or of this statement (the
        // link's own transaction for reading began earlier).
        Result r = m_link->exec(m_link->reading() ? QStringLiteral("SELECT statement_timestamp()::timestamp(0)")
                                                  : QStringLiteral("SELECT LOCALTIMESTAMP(0)"));
        // The pointer belongs to the result, which must stay alive until the text is parsed.
        const char *p = PQgetvalue(r.get(), 0, 0);
        return parseDateTime(p, PQgetlength(r.get(), 0, 0));
    }

    // The server's login: each workstation's user is a role of its own.
    QString user() const override { return QString::fromUtf8(PQuser(m_link->conn())).toUpper(); }

    // The session's settings kolva.*, which the server's functions read
    // ("KOLVA.PKG_KOLVA.EMPRESA" is kolva.pkg_kolva_empresa).
    void setSessionValue(const QString &key, const QVariant &value) override
    {
        QString name = key.trimmed().toLower();
        if (name.startsWith(QLatin1String("kolva.")))
            name = name.mid(6);
        // Anything but an ASCII letter or digit becomes an underscore: "App.User-Id" ends as
        // kolva.app_user_id, and "ação" as kolva.a__o.
        for (QChar &c : name)
            if (!(c.isLetterOrNumber() && c.unicode() < 128))
                c = u'_';
        // The false keeps the setting for the session and not just the current transaction, though
        // rolling back the transaction that set it restores the old value.
        auto st = prepare(QStringLiteral("SELECT set_config(:name, :value, false)"));
        st->bindText(0, QStringLiteral("kolva.") + name);
        // A null resets the setting, which then reads as empty: none.
        st->bindText(1, !value.isValid() || value.isNull() ? QString() : value.toString());
        while (st->step()) {
        }
    }

    QString quoteIdentifier(const QString &name) const override
    {
        // A plain name stays unquoted so that the server folds its case and OBRA finds obra.
        // Others are quoted with inner quotes doubled: a"b becomes "a""b".
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
        if (plain.match(name).hasMatch())
            return name;
        QString q = name;
        q.replace(u'"', QStringLiteral("\"\""));
        return u'"' + q + u'"';
    }

    QStringList primaryKey(const QString &fullTableName) override
    {
        // Columns come in the order of the key, not of the table: a key on (B, A) gives B, A. An
        // unknown table gives an empty list, since to_regclass is then null and matches no row.
        return names(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                    "AND a.attnum = ANY (i.indkey) WHERE i.indrelid = to_regclass(:t) AND i.indisprimary "
                                    "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
                     fullTableName);
    }

    QStringList columnNames(const QString &fullTableName) override
    {
        // Positions from 1 up leave out the server's system columns. Dropped columns keep their
        // row in pg_attribute, hence the test.
        return names(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(:t) AND attnum > 0 "
                                    "AND NOT attisdropped ORDER BY attnum"),
                     fullTableName);
    }

    // What this connection changed itself, and the server's snapshot: the
    // transactions in progress and the next to begin, which moves whenever
    // a transaction that wrote (of any connection) ends.
    QByteArray dataStamp() override
    {
        // PQexec is used and not the link's exec, which counts a change on each call and would
        // make two stamps differ with nothing written. A failure returns an empty stamp.
        Result r(PQexec(m_link->conn(), "SELECT pg_current_snapshot()"));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
            return {};
        return QByteArray::number(m_link->changes()) + ' ' + PQgetvalue(r.get(), 0, 0);
    }

private:
    // The first column of a catalogue query on one table, in upper case.
    QStringList names(const QString &sql, const QString &fullTableName)
    {
        // A session table is looked up under its temporary name, since the catalogue does not know
        // the declared one.
        const QString key = fullTableName.trimmed().toUpper();
        const auto temp = m_sessionTables.constFind(key);
        auto st = prepare(sql);
        st->bindText(0, temp == m_sessionTables.cend() ? fullTableName.trimmed() : temp.value());
        QStringList out;
        while (st->step()) {
            const QString name = st->columnText(0);
            // Names in lower case throughout are the server's folding and are raised: obra_id
            // becomes OBRA_ID. A mixed one such as ObraId was created quoted and keeps its
            // spelling.
            out << (name == name.toLower() ? name.toUpper() : name);
        }
        return out;
    }

    void loadSessionTables()
    {
        // A database where no session table was ever declared has no catalogue, and selecting from
        // it would fail, so its presence is tested first.
        Result present = m_link->exec(
            QStringLiteral("SELECT to_regclass('%1.session_tables') IS NOT NULL").arg(PostgresBackend::catalogSchema()));
        if (QByteArray(PQgetvalue(present.get(), 0, 0)) != "t")
            return;
        Result rows = m_link->exec(
            QStringLiteral("SELECT name, columns FROM %1.session_tables ORDER BY name").arg(PostgresBackend::catalogSchema()));
        for (int i = 0; i < PQntuples(rows.get()); ++i)
            createSessionTable(QString::fromUtf8(PQgetvalue(rows.get(), i, 0)),
                               QString::fromUtf8(PQgetvalue(rows.get(), i, 1)), false);
    }

    // "KOLVA.CLAUSULA_IN" is this connection's temporary table
    // pg_temp.KOLVA$CLAUSULA_IN.
    void createSessionTable(const QString &key, const QString &columns, bool replace)
    {
        QString temp = key;
        temp.replace(u'.', u'$');
        temp = QStringLiteral("pg_temp.") + temp;
        // Statements prepared against the old table must not be reused once it is dropped and
        // created again.
        m_link->forgetPrepared();
        if (replace)
            m_link->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(temp));
        // mid(8) removes the "pg_temp." prefix, as TEMPORARY already places the table. The map is
        // filled only after this succeeds, so rewrite never points at a table whose creation
        // failed.
        m_link->exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS %1 (%2) ON COMMIT PRESERVE ROWS")
                         .arg(temp.mid(8), pg::translateColumnTypes(columns)));
        m_sessionTables.insert(key, temp);
    }

    // "||" chains as the enterprise database joins texts (a null counts as
    // empty, an empty result is null), quoted names in the server's case,
    // and the session-private tables' names pointed at this connection's own.
    QString rewrite(const QString &text) const
    {
        // CONCAT skips nulls and NULLIF turns an empty result into null: 'A' joined to null gives
        // 'A', and two nulls give null.
        QString sql = pg::foldQuotedNames(rewriteConcatenation(text, u"NULLIF(CONCAT(", u"), '')"));
        // X'0a1b' (bytes) is a bit string here: written as bytea.
        static const QRegularExpression bytes(QStringLiteral("(?<![\\w'])[Xx]'([0-9A-Fa-f]*)'"));
        // X'0a1b' becomes '\x0a1b'::bytea. The lookbehind spares an x that ends a word or follows
        // a quote.
        if (sql.contains(u'\''))
            sql.replace(bytes, QStringLiteral("'\\x\\1'::bytea"));
        if (m_sessionTables.isEmpty())
            return sql;
        bool candidate = false;
        // A cheap test on the table part alone, "CLAUSULA_IN" for "KOLVA.CLAUSULA_IN", spares most
        // statements the full replacement. A false hit costs only time.
        for (auto it = m_sessionTables.cbegin(); it != m_sessionTables.cend() && !candidate; ++it)
            candidate = sql.contains(it.key().section(u'.', 1), Qt::CaseInsensitive);
        if (!candidate)
            return sql;
        return replaceQualifiedNames(sql, [this](const QString &key) { return m_sessionTables.value(key); });
    }

    ConnectOptions m_options;
    // Shared with the statements prepare makes; the server connection closes when the last holder
    // lets go.
    std::shared_ptr<Link> m_link;
    QHash<QString, QString> m_sessionTables; // "SCHEMA.TABLE" -> its temporary table
};

} // namespace

std::unique_ptr<Connection> PostgresBackend::connect(const ConnectOptions &options)
{
    return std::make_unique<PgConnection>(options);
}

} // namespace kolva::db::backend

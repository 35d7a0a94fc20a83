#include "platform/db/SqliteBackend.h"

#include "platform/db/DatabaseFileError.h"
#include "platform/db/PendingReads.h"
#include "platform/db/SqlConcat.h"
#include "platform/db/SqliteCommit.h"
#include "platform/db/SqliteLayout.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/OutputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <sqlite3.h>
#include <unistd.h>

namespace kolva::db::backend {
namespace {

QString errorText(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// A lock held by another session of this program: fails with a message that
// names it instead of the engine's "database is locked".
void throwIfHeldBySession(sqlite3 *db, const QString &sql)
{
    const QString other = sqlite::SessionRegistry::blockingSession(db);
    if (other.isEmpty())
        return;
    throw DbError(QStringLiteral("Não foi possível gravar: a sessão \"%1\" tem uma transação aberta neste banco de "
                                 "dados. Conclua (grave ou cancele) a operação dessa sessão e tente de novo.")
                      .arg(other),
                  sql);
}

// A short pause between two attempts at a lock. On the thread of the
// windows, they are painted meanwhile; what the person types waits.
void waitAWhile()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 5);
    QThread::msleep(5);
}

// The file of the connection's folder that cannot be read: the first of
// the main file and the schema files whose quick check fails ("" when all
// pass).
QString damagedFile(sqlite3 *db)
{
    QStringList files{QStringLiteral("main")};
    files << SqliteBackend::schemaNames();
    for (const QString &file : files) {
        // Only the files the connection has attached (the catalog's
        // connection has none but its own).
        const char *attached = sqlite3_db_filename(db, file.toUtf8().constData());
        if (!attached || !*attached)
            continue;
        // Each file on a connection of its own: on the session's, a file
        // whose schema cannot be read makes every statement fail, whichever
        // file it names.
        sqlite3 *alone = nullptr;
        bool ok = true;
        if (sqlite3_open_v2(attached, &alone, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(alone, 1000);
            sqlite3_stmt *st = nullptr;
            const int rc = sqlite3_prepare_v2(alone, "PRAGMA quick_check(1)", -1, &st, nullptr);
            const int step = rc == SQLITE_OK ? sqlite3_step(st) : rc;
            ok = (step == SQLITE_ROW && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0)
                 || step == SQLITE_BUSY; // held by another program: not known to be damaged
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(alone);
        if (!ok)
            return QString::fromUtf8(attached);
    }
    return QString();
}

// Whether the file starts with the engine's header.
bool looksLikeADatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // not readable: the engine says why
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(16) == header;
}

QString damagedMessage(const QString &path)
{
    const QFileInfo info(path);
    return QStringLiteral("O arquivo \"%1\" do banco de dados em \"%2\" está danificado e não pode ser lido; nada foi "
                          "gravado nele. Restaure o arquivo de uma cópia de segurança (ou, no banco de demonstração, "
                          "apague a pasta para que seja criado de novo).")
        .arg(info.fileName(), info.absolutePath());
}

// A file of the folder that is damaged (the engine found a page it cannot
// read, or a file that is no database): named, in words a person reads.
// The message is whole in itself: the engine's text and the statement add
// nothing a person could act on.
[[noreturn]] void throwDamaged(sqlite3 *db)
{
    QString path = damagedFile(db);
    if (path.isEmpty()) {
        const char *main = sqlite3_db_filename(db, "main");
        path = main ? QString::fromUtf8(main) : QString();
    }
    throw DatabaseFileError(damagedMessage(path));
}

bool isDamage(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

// The folder of the connection's files.
QString folderOf(sqlite3 *db)
{
    const char *main = sqlite3_db_filename(db, "main");
    return main && *main ? QFileInfo(QString::fromUtf8(main)).absolutePath() : QString();
}

// What of the folder cannot be written: the folder itself (the engine
// makes its journals there) or the first of the connection's files that
// is read-only. Empty when all can be.
QString readOnlyPart(sqlite3 *db)
{
    const QString folder = folderOf(db);
    if (!folder.isEmpty() && ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("a pasta \"%1\"").arg(folder);
    QStringList files{QStringLiteral("main")};
    files << SqliteBackend::schemaNames();
    for (const QString &file : files) {
        const char *path = sqlite3_db_filename(db, file.toUtf8().constData());
        if (path && *path && (::access(path, W_OK) != 0 || sqlite3_db_readonly(db, file.toUtf8().constData()) == 1))
            return QStringLiteral("o arquivo \"%1\"").arg(QFileInfo(QString::fromUtf8(path)).fileName());
    }
    return QString();
}

// A failure of the files themselves (`rc` of the engine), in words a person
// reads: what happened to which folder or file and what to do; empty for
// any other failure.
QString sqliteFailureMessage(sqlite3 *db, int rc)
{
    const QString folder = folderOf(db);
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("Não foi possível gravar no banco de dados em \"%1\": não há espaço livre no disco. "
                              "Libere espaço nesse disco e tente de novo; a operação não foi concluída.")
            .arg(folder);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: {
        QString part = readOnlyPart(db);
        if (part.isEmpty())
            part = QStringLiteral("a pasta \"%1\" ou um dos seus arquivos").arg(folder);
        return QStringLiteral("Não foi possível gravar no banco de dados em \"%1\": %2 só pode ser lido (disco "
                              "somente leitura ou sem permissão de gravação). Peça a quem cuida deste computador "
                              "permissão de gravação na pasta e nos seus arquivos e tente de novo; a operação não foi "
                              "concluída.")
            .arg(folder, part);
    }
    case SQLITE_IOERR:
        return QStringLiteral("O disco falhou ao ler ou gravar o banco de dados em \"%1\" (erro de entrada e saída). "
                              "Confira o disco e tente de novo; a operação não foi concluída.")
            .arg(folder);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir um arquivo do banco de dados em \"%1\": confira se a pasta "
                              "e os seus arquivos existem e podem ser lidos e gravados, e tente de novo.")
            .arg(folder);
    default: break;
    }
    return QString();
}

// A failure of the engine (`rc`, its text) on a statement: a lock, or a
// failure of the files themselves, told as what it is in words a person
// reads (the engine's text and the statement kept as details); anything
// else as the statement's error.
[[noreturn]] void throwFailure(sqlite3 *db, int rc, const QString &sql, const QString &engineText,
                               const QString &what = QStringLiteral("Erro ao executar o comando SQL"))
{
    if ((rc & 0xff) == SQLITE_BUSY) {
        throwIfHeldBySession(db, sql);
        throw DataInUseError();
    }
    if (isDamage(rc & 0xff))
        throwDamaged(db);
    const QString message = sqliteFailureMessage(db, rc);
    if (!message.isEmpty())
        throw DatabaseFileError(message, sql, engineText);
    throw DbError(what, sql, engineText);
}

// ---- Statement -------------------------------------------------------------

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt, QString sql)
        : m_db(db), m_stmt(stmt), m_sql(std::move(sql)) {}
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    QString sql() const override { return m_sql; }
    bool isReadOnly() const override { return sqlite3_stmt_readonly(m_stmt) != 0; }
    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt); }
    QString parameterName(int index) const override
    {
        const char *name = sqlite3_bind_parameter_name(m_stmt, index + 1);
        return name ? QString::fromUtf8(name + 1) : QString();
    }

    void bindNull(int index) override { check(sqlite3_bind_null(m_stmt, index + 1)); }
    void bindInteger(int index, int64_t value) override { check(sqlite3_bind_int64(m_stmt, index + 1, value)); }
    void bindDouble(int index, double value) override { check(sqlite3_bind_double(m_stmt, index + 1, value)); }
    void bindText(int index, const QString &value) override
    {
        // The enterprise database treats an empty text as null; so do we.
        if (value.isEmpty()) { bindNull(index); return; }
        const QByteArray utf8 = value.toUtf8();
        check(sqlite3_bind_text(m_stmt, index + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    }
    void bindBlob(int index, const QByteArray &value) override
    {
        if (value.isNull()) { bindNull(index); return; }
        check(sqlite3_bind_blob(m_stmt, index + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT));
    }
    void bindDate(int index, const QDate &value) override
    {
        if (!value.isValid()) { bindNull(index); return; }
        const QByteArray t = dateText(value);
        check(sqlite3_bind_text(m_stmt, index + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    }
    void bindDateTime(int index, const QDateTime &value) override
    {
        if (!value.isValid()) { bindNull(index); return; }
        const QByteArray t = dateTimeText(value);
        check(sqlite3_bind_text(m_stmt, index + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    }

    bool step() override
    {
        // A statement about to write (or to open a transaction) first lets
        // the process's unfinished reads end: their read locks would keep
        // this commit, or another connection's, waiting.
        if (PendingReads::any() && !sqlite3_stmt_busy(m_stmt)
            && (!sqlite3_stmt_readonly(m_stmt) || PendingReads::isTransactionControl(m_sql)))
            PendingReads::drainAll();
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            m_changes = sqlite3_changes64(m_db);
            sqlite3_reset(m_stmt);
            return false;
        }
        const QString message = errorText(m_db);
        sqlite3_reset(m_stmt);
        throwFailure(m_db, rc, m_sql, message);
    }
    void reset() override { sqlite3_reset(m_stmt); }
    int64_t rowsAffected() const override { return m_changes; }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, column)); }
    QString columnDeclaredType(int column) const override
    {
        const char *t = sqlite3_column_decltype(m_stmt, column);
        return t ? QString::fromUtf8(t).toUpper() : QString();
    }

    ValueKind columnKind(int column) const override
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER: return ValueKind::Integer;
        case SQLITE_FLOAT: return ValueKind::Real;
        case SQLITE_TEXT: return ValueKind::Text;
        case SQLITE_BLOB: return ValueKind::Blob;
        default: return ValueKind::Null;
        }
    }
    int64_t columnInteger(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    double columnDouble(int column) const override { return sqlite3_column_double(m_stmt, column); }
    QString columnText(int column) const override
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    QByteArray columnBlob(int column) const override
    {
        const void *p = sqlite3_column_blob(m_stmt, column);
        return p ? QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, column)) : QByteArray("");
    }
    QDate columnDate(int column) const override
    {
        if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
            return QDate();
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return parseDate(p, sqlite3_column_bytes(m_stmt, column));
    }
    QDateTime columnDateTime(int column) const override
    {
        if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
            return QDateTime();
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return parseDateTime(p, sqlite3_column_bytes(m_stmt, column));
    }
    QDate rawDate(const RawValue &v) const override
    {
        return v.kind == ValueKind::Text ? parseDate(v.data, v.size) : QDate();
    }
    QDateTime rawDateTime(const RawValue &v) const override
    {
        return v.kind == ValueKind::Text ? parseDateTime(v.data, v.size) : QDateTime();
    }
    void rowValues(RawValue *out) const override
    {
        const int n = sqlite3_column_count(m_stmt);
        for (int c = 0; c < n; ++c) {
            RawValue &v = out[c];
            // Each value is taken once and read in its stored type, so
            // nothing is converted (the statement is used by one thread).
            sqlite3_value *value = sqlite3_column_value(m_stmt, c);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                v.kind = ValueKind::Integer;
                v.integer = sqlite3_value_int64(value);
                break;
            case SQLITE_FLOAT:
                v.kind = ValueKind::Real;
                v.real = sqlite3_value_double(value);
                break;
            case SQLITE_TEXT:
                v.kind = ValueKind::Text;
                v.data = reinterpret_cast<const char *>(sqlite3_value_text(value));
                v.size = sqlite3_value_bytes(value);
                break;
            case SQLITE_BLOB:
                v.kind = ValueKind::Blob;
                v.data = static_cast<const char *>(sqlite3_value_blob(value));
                v.size = sqlite3_value_bytes(value);
                break;
            default:
                v.kind = ValueKind::Null;
                v.integer = 0;
                break;
            }
        }
    }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Erro ao atribuir parâmetro"), m_sql, errorText(m_db));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    QString m_sql;
    int64_t m_changes = 0;
};

// ---- Scalar functions -------------------------------------------------------

QVariant argumentValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return QVariant();
    }
}

void setResult(sqlite3_context *ctx, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) { sqlite3_result_null(ctx); return; }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_result_int64(ctx, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate: {
        const QByteArray t = dateText(value.toDate());
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = dateTimeText(value.toDateTime());
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void callFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *fn = static_cast<ScalarFunction *>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << argumentValue(argv[i]);
    try {
        setResult(ctx, (*fn)(args));
    } catch (const DataInUseError &e) {
        // The statement fails as a busy one, and is told as such: the
        // routine's wait for another program ran out.
        sqlite3_result_error(ctx, e.what(), -1);
        sqlite3_result_error_code(ctx, SQLITE_BUSY);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "function failed", -1);
    }
}

void destroyFunction(void *p) { delete static_cast<ScalarFunction *>(p); }

// KOLVA_CONCAT: the enterprise database's "||" (see SqlConcat.h).
void concatFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << argumentValue(argv[i]);
    setResult(ctx, concatenate(args));
}

// Upper and lower case of the whole of Unicode (SQLite's own only know ASCII),
// so "São Paulo" upper-cases to "SÃO PAULO" as in the enterprise database.
void caseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0]));
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    const QByteArray out = (upper ? text.toUpper() : text.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// ---- Connection ------------------------------------------------------------

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const ConnectOptions &options) : m_options(options)
    {
        QDir dir(options.location);
        if (options.location.isEmpty() || !dir.exists())
            throw DbError(QStringLiteral("Pasta do banco de dados não encontrada: ") + options.location);
        m_mainPath = dir.absoluteFilePath(SqliteBackend::mainFileName());
        m_catalogPath = dir.absoluteFilePath(SqliteBackend::catalogFileName());
        // An existing database with a schema file gone would silently get an
        // empty one in its place: refuse it instead.
        // A database already made: its main file, or any schema file, is
        // there (the main file holds nothing; the others hold the data).
        bool made = QFileInfo::exists(m_mainPath);
        for (const QString &schema : SqliteBackend::schemaNames())
            made = made || dir.exists(schema.toLower() + QStringLiteral(".db"));
        if (made) {
            // The catalog among them: without it the sequences would start
            // again from one.
            QStringList needed{SqliteBackend::catalogFileName()};
            for (const QString &schema : SqliteBackend::schemaNames())
                needed << schema.toLower() + QStringLiteral(".db");
            for (const QString &file : needed) {
                if (!dir.exists(file))
                    throw DatabaseFileError(
                        QStringLiteral("O banco de dados em \"%1\" está incompleto: falta o arquivo \"%2\". "
                                       "Restaure o arquivo de uma cópia de segurança (ou, no banco de demonstração, "
                                       "apague a pasta para que seja criado de novo).")
                            .arg(options.location, file));
            }
            // A file that does not start as a database (emptied, overwritten)
            // is refused before anything is opened: the engine would take an
            // empty one for a new database and write into it.
            QStringList files{SqliteBackend::mainFileName(), SqliteBackend::catalogFileName()};
            for (const QString &schema : SqliteBackend::schemaNames())
                files << schema.toLower() + QStringLiteral(".db");
            for (const QString &file : files)
                if (dir.exists(file) && !looksLikeADatabase(dir.absoluteFilePath(file)))
                    throw DatabaseFileError(damagedMessage(dir.absoluteFilePath(file)));
        }
        m_db = openFile(m_mainPath);
        sqlite3_rollback_hook(m_db, &SqliteConnection::countRollback, this);
        sqlite::SessionRegistry::add(m_db, options.location,
                                     options.label.isEmpty() ? options.user.trimmed().toUpper() : options.label,
                                     options.busyTimeoutMs);
        try {
            static int upperTag = 1;
            sqlite3_create_function_v2(m_db, "UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &upperTag,
                                       caseFunction, nullptr, nullptr, nullptr);
            sqlite3_create_function_v2(m_db, "LOWER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       caseFunction, nullptr, nullptr, nullptr);
            sqlite3_create_function_v2(m_db, ConcatFunctionName, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       concatFunction, nullptr, nullptr, nullptr);
            // LIKE compares letter case as the enterprise database does.
            execute(QStringLiteral("PRAGMA case_sensitive_like = ON"));
            execute(QStringLiteral("PRAGMA main.journal_mode = DELETE"));
            for (const QString &schema : SqliteBackend::schemaNames()) {
                const QString file = dir.absoluteFilePath(schema.toLower() + QStringLiteral(".db"));
                auto st = prepareRaw(QStringLiteral("ATTACH DATABASE ?1 AS ") + schema);
                st->bindText(0, file);
                try {
                    st->step();
                } catch (const DatabaseFileError &) {
                    // The file being attached is the damaged one.
                    if (isDamage(sqlite3_errcode(m_db)))
                        throw DatabaseFileError(damagedMessage(file));
                    throw;
                }
                execute(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema));
            }
            sqlite::upgradeLayout(m_db, SqliteBackend::schemaNames());
            ensureCatalog();
            loadSessionTables();
            removeOrphanSuperJournals(dir);
        } catch (...) {
            sqlite::SessionRegistry::remove(m_db);
            sqlite3_close_v2(m_db);
            if (m_side)
                sqlite3_close_v2(m_side);
            throw;
        }
        // While it is open, no output file may be written among its files.
        rtl::protectFolder(m_options.location);
    }

    ~SqliteConnection() override
    {
        for (sqlite3_stmt *st : m_versionStatements)
            sqlite3_finalize(st);
        if (m_side)
            sqlite3_close_v2(m_side);
        sqlite::SessionRegistry::remove(m_db);
        sqlite3_close_v2(m_db);
        rtl::releaseFolder(m_options.location);
    }

    std::unique_ptr<Statement> prepare(const QString &sql) override
    {
        return prepareRaw(rewrite(sql));
    }

    void execute(const QString &sql) override
    {
        // Transaction control and writes: the unfinished reads end first.
        if (PendingReads::any())
            PendingReads::drainAll();
        char *err = nullptr;
        const int rc = sqlite3_exec(m_db, rewrite(sql).toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString message = err ? QString::fromUtf8(err) : errorText(m_db);
            sqlite3_free(err);
            throwFailure(m_db, rc, sql, message);
        }
    }

    void executeScript(const QString &script) override
    {
        static const QRegularExpression sequenceRe(
            QStringLiteral("^CREATE\\s+SEQUENCE\\s+([\\w$#.]+)(?:\\s+START\\s+WITH\\s+(\\d+))?[^;]*$"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression gttRe(
            QStringLiteral("^CREATE\\s+GLOBAL\\s+TEMPORARY\\s+TABLE\\s+([\\w$#]+\\.[\\w$#]+)\\s*\\((.*)\\)"
                           "(?:\\s*ON\\s+COMMIT\\s+(?:PRESERVE|DELETE)\\s+ROWS)?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression viewRe(
            QStringLiteral("^CREATE\\s+VIEW\\s+([\\w$#]+\\.[\\w$#]+)\\s+AS\\s+(.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        for (const QString &statement : splitScript(script)) {
            if (onlyComments(statement))
                continue;
            const QString bare = withoutLeadingComments(statement);
            if (const auto m = sequenceRe.match(bare); m.hasMatch()) {
                createSequence(m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toLongLong());
            } else if (const auto g = gttRe.match(bare); g.hasMatch()) {
                declareSessionTable(g.captured(1), g.captured(2));
            } else if (const auto v = viewRe.match(bare); v.hasMatch() && readsOtherSchema(v.captured(1), v.captured(2))) {
                declareSessionView(v.captured(1), v.captured(2));
            } else {
                execute(statement);
            }
        }
    }

    // A plain transaction takes its locks at its first statement. One that
    // has read and then writes cannot wait for the write lock (the engine
    // would deadlock, so it fails at once): transactions that will write
    // start with beginWrite.
    void begin() override { execute(QStringLiteral("BEGIN")); }

    // BEGIN IMMEDIATE takes the write lock of every file at once. While
    // another program holds it, the attempt is repeated for up to the busy
    // timeout, the windows of this process painted meanwhile (the busy
    // handler cannot do that: nothing may touch the connection inside it).
    void beginWrite() override
    {
        if (PendingReads::any())
            PendingReads::drainAll();
        const QString sql = QStringLiteral("BEGIN IMMEDIATE");
        QElapsedTimer waited;
        waited.start();
        const sqlite::SessionRegistry::NoWait noWait(m_db);
        for (;;) {
            const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                return;
            if (rc != SQLITE_BUSY)
                throwFailure(m_db, rc, sql, errorText(m_db));
            throwIfHeldBySession(m_db, sql);
            if (waited.elapsed() >= m_options.busyTimeoutMs)
                throw DataInUseError();
            waitAWhile();
        }
    }
    // Only the files the transaction changed take part in the commit (see
    // UnchangedFilesLeaveCommit): with one, nothing slow follows the point
    // where the commit holds.
    void commit() override
    {
        QStringList files{QStringLiteral("main")};
        files << SqliteBackend::schemaNames();
        if (PendingReads::any())
            PendingReads::drainAll();
        const sqlite::UnchangedFilesLeaveCommit leave(m_db, files);
        execute(QStringLiteral("COMMIT"));
    }
    void rollback() override
    {
        if (!sqlite3_get_autocommit(m_db))
            execute(QStringLiteral("ROLLBACK"));
    }
    bool inTransaction() const override { return !sqlite3_get_autocommit(m_db); }
    void savepoint(const QString &name) override { execute(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name)); }
    void releaseSavepoint(const QString &name) override { execute(QStringLiteral("RELEASE ") + quoteIdentifier(name)); }
    void rollbackToSavepoint(const QString &name) override
    {
        ++m_rollbacks;
        execute(QStringLiteral("ROLLBACK TO ") + quoteIdentifier(name));
    }

    // This connection's row changes and rollbacks, and the data version of
    // every attached file (which moves when another connection commits).
    QByteArray dataStamp() override
    {
        if (m_versionStatements.empty()) {
            QStringList files{QStringLiteral("main")};
            files << SqliteBackend::schemaNames();
            for (const QString &file : files) {
                sqlite3_stmt *st = nullptr;
                const QByteArray sql = "PRAGMA " + file.toUtf8() + ".data_version";
                if (sqlite3_prepare_v3(m_db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
                    sqlite3_finalize(st);
                    return {};
                }
                m_versionStatements.push_back(st);
            }
        }
        QByteArray stamp = QByteArray::number(qint64(sqlite3_total_changes64(m_db))) + ':'
                           + QByteArray::number(m_rollbacks);
        for (sqlite3_stmt *st : m_versionStatements) {
            if (sqlite3_step(st) != SQLITE_ROW) {
                sqlite3_reset(st);
                return {};
            }
            stamp += ':' + QByteArray::number(sqlite3_column_int64(st, 0));
            sqlite3_reset(st);
        }
        return stamp;
    }

    void createSequence(const QString &fullName, int64_t start) override
    {
        sideExec("INSERT INTO kolva_sequences (name, next_value) VALUES (?1, ?2) "
                 "ON CONFLICT (name) DO UPDATE SET next_value = excluded.next_value",
                 fullName.trimmed().toUpper(), start);
    }

    int64_t nextValue(const QString &fullName) override
    {
        sqlite3 *side = sideDb();
        sqlite3_stmt *st = nullptr;
        const char *sql = "UPDATE kolva_sequences SET next_value = next_value + 1 WHERE name = ?1 "
                          "RETURNING next_value - 1";
        const QString what = QStringLiteral("Erro ao ler a sequência ") + fullName;
        int rc = sqlite3_prepare_v2(side, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throwFailure(side, rc, QString::fromUtf8(sql), errorText(side), what);
        }
        const QByteArray name = fullName.trimmed().toUpper().toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const int64_t value = sqlite3_column_int64(st, 0);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) {
                sqlite3_finalize(st);
                return value;
            }
        }
        if (rc != SQLITE_DONE) {
            // A held lock, a full disk, a damaged catalog: told as what it is.
            const QString message = errorText(side);
            sqlite3_finalize(st);
            throwFailure(side, rc, QString::fromUtf8(sql), message, what);
        }
        sqlite3_finalize(st);
        throw DbError(QStringLiteral("Sequência não encontrada: ") + fullName.trimmed(), QString::fromUtf8(sql),
                      QStringLiteral("sequência inexistente"));
    }

    void declareSessionTable(const QString &fullName, const QString &columnsDdl) override
    {
        const QString key = fullName.trimmed().toUpper();
        if (!key.contains(u'.'))
            throw DbError(QStringLiteral("Tabela de sessão sem esquema: ") + fullName);
        sideExec("INSERT INTO kolva_session_tables (name, columns) VALUES (?1, ?2) "
                 "ON CONFLICT (name) DO UPDATE SET columns = excluded.columns",
                 key, columnsDdl.trimmed());
        createSessionTable(key, columnsDdl.trimmed());
    }

    // A view that joins tables of several schemas cannot live in one schema's
    // file (SQLite refuses it), so each connection makes it as a temporary
    // view and its qualified name is pointed there, as with session tables.
    void declareSessionView(const QString &fullName, const QString &select)
    {
        const QString key = fullName.trimmed().toUpper();
        sideExec("INSERT INTO kolva_session_views (name, body) VALUES (?1, ?2) "
                 "ON CONFLICT (name) DO UPDATE SET body = excluded.body",
                 key, select.trimmed());
        createSessionView(key, select.trimmed(), true);
    }

    void registerFunction(const QString &name, int argCount, ScalarFunction function) override
    {
        auto *holder = new ScalarFunction(std::move(function));
        const int rc = sqlite3_create_function_v2(m_db, name.toUpper().toUtf8().constData(), argCount, SQLITE_UTF8,
                                                  holder, callFunction, nullptr, nullptr, destroyFunction);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Erro ao registrar a função ") + name, QString(), errorText(m_db));
    }

    QDateTime serverNow() override
    {
        // The server is this machine; seconds as the enterprise database's clock.
        QDateTime now = rtl::Clock::now();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    }

    QString user() const override { return m_options.user.trimmed().toUpper(); }

    QString quoteIdentifier(const QString &name) const override
    {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
        if (plain.match(name).hasMatch())
            return name;
        QString q = name;
        q.replace(u'"', QStringLiteral("\"\""));
        return u'"' + q + u'"';
    }

    QStringList primaryKey(const QString &fullTableName) override { return tableInfo(fullTableName, true); }

    QStringList columnNames(const QString &fullTableName) override { return tableInfo(fullTableName, false); }

private:
    // The columns of a table (keyOnly: its primary key, in key order).
    QStringList tableInfo(const QString &fullTableName, bool keyOnly)
    {
        const QStringList parts = fullTableName.trimmed().split(u'.');
        QString schema = parts.size() == 2 ? parts[0].trimmed() : QStringLiteral("main");
        const QString table = parts.back().trimmed();
        const QString temp = m_sessionTables.value(fullTableName.trimmed().toUpper());
        if (!temp.isEmpty())
            schema = QStringLiteral("temp");
        auto st = prepareRaw(keyOnly ? QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0 ORDER BY pk")
                                     : QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid"));
        st->bindText(0, temp.isEmpty() ? table : temp);
        st->bindText(1, schema);
        QStringList names;
        while (st->step())
            names << st->columnText(0);
        return names;
    }

    // A process killed while it committed several files can leave their
    // super-journal behind with no file's journal naming it, and the engine
    // never removes such a one. Removed under the write lock of every file
    // (no commit can be on its way then, and taking it rolls back any hot
    // journal first); while another program writes, left for the next start.
    void removeOrphanSuperJournals(const QDir &dir)
    {
        const QString prefix = SqliteBackend::mainFileName() + QStringLiteral("-mj");
        const auto superJournals = [&] {
            QStringList names;
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (name.startsWith(prefix))
                    names << name;
            return names;
        };
        if (superJournals().isEmpty())
            return;
        const sqlite::SessionRegistry::NoWait noWait(m_db);
        if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
        for (const QString &name : superJournals())
            QFile::remove(dir.absoluteFilePath(name));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    sqlite3 *openFile(const QString &path)
    {
        sqlite3 *db = nullptr;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = db ? errorText(db) : QStringLiteral("out of memory");
            sqlite3_close_v2(db);
            throw DbError(QStringLiteral("Não foi possível abrir o banco de dados ") + path, QString(), message);
        }
        sqlite3_busy_timeout(db, m_options.busyTimeoutMs);
        sqlite3_extended_result_codes(db, 0);
        // A double-quoted name is always an identifier, as in Oracle and
        // PostgreSQL: a quoted column that does not exist is an error, never a
        // text literal.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        return db;
    }

    std::unique_ptr<Statement> prepareRaw(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, nullptr);
        if (rc != SQLITE_OK)
            throwFailure(m_db, rc, sql, errorText(m_db), QStringLiteral("Erro ao preparar o comando SQL"));
        if (!st)
            throw DbError(QStringLiteral("Comando SQL vazio"), sql);
        return std::make_unique<SqliteStatement>(m_db, st, sql);
    }

    // The side connection keeps sequences and the catalog in a file of their
    // own, outside the session's transactions, as database sequences are
    // (a transaction of the session locks every attached file and the main one).
    sqlite3 *sideDb()
    {
        if (!m_side)
            m_side = openFile(m_catalogPath);
        return m_side;
    }

    template <typename Value>
    void sideExec(const char *sql, const QString &text, const Value &value)
    {
        sqlite3 *side = sideDb();
        sqlite3_stmt *st = nullptr;
        if (const int rc = sqlite3_prepare_v2(side, sql, -1, &st, nullptr); rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throwFailure(side, rc, QString::fromUtf8(sql), errorText(side), QStringLiteral("Erro no catálogo do banco"));
        }
        const QByteArray t = text.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if constexpr (std::is_same_v<Value, QString>) {
            const QByteArray v = value.toUtf8();
            sqlite3_bind_text(st, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, 2, value);
        }
        const int rc = sqlite3_step(st);
        const QString message = errorText(side);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throwFailure(side, rc, QString::fromUtf8(sql), message, QStringLiteral("Erro no catálogo do banco"));
    }

    void ensureCatalog()
    {
        char *err = nullptr;
        const char *ddl =
            "CREATE TABLE IF NOT EXISTS kolva_sequences (name TEXT PRIMARY KEY, next_value INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS kolva_session_tables (name TEXT PRIMARY KEY, columns TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS kolva_session_views (name TEXT PRIMARY KEY, body TEXT NOT NULL);";
        if (const int rc = sqlite3_exec(sideDb(), ddl, nullptr, nullptr, &err); rc != SQLITE_OK) {
            const QString message = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            throwFailure(m_side, rc, QString::fromUtf8(ddl), message, QStringLiteral("Erro ao criar o catálogo do banco"));
        }
    }

    // Rows of two text columns of the catalog.
    QList<QPair<QString, QString>> catalogRows(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (const int rc = sqlite3_prepare_v2(sideDb(), sql, -1, &st, nullptr); rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throwFailure(m_side, rc, QString::fromUtf8(sql), errorText(m_side), QStringLiteral("Erro no catálogo do banco"));
        }
        QList<QPair<QString, QString>> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            rows.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
        // A catalog that cannot be read to its end is not taken for a short one.
        const QString message = errorText(m_side);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throwFailure(m_side, rc, QString::fromUtf8(sql), message, QStringLiteral("Erro no catálogo do banco"));
        return rows;
    }

    void loadSessionTables()
    {
        for (const auto &[name, columns] : catalogRows("SELECT name, columns FROM kolva_session_tables ORDER BY name"))
            createSessionTable(name, columns);
        for (const auto &[name, body] : catalogRows("SELECT name, body FROM kolva_session_views ORDER BY name"))
            createSessionView(name, body, false);
    }

    void createSessionView(const QString &key, const QString &select, bool replace)
    {
        QString temp = key;
        temp.replace(u'.', u'$');
        if (replace)
            execute(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"").arg(temp));
        execute(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS \"%1\" AS %2").arg(temp, select));
        m_sessionTables.insert(key, temp);
    }

    // Whether a view's SELECT names a table of a schema other than its own.
    static bool readsOtherSchema(const QString &fullName, const QString &select)
    {
        const QString own = fullName.section(u'.', 0, 0).trimmed().toUpper();
        for (const QString &schema : SqliteBackend::schemaNames()) {
            if (schema.compare(own, Qt::CaseInsensitive) == 0)
                continue;
            const QRegularExpression qualified(QStringLiteral("\\b%1\\s*\\.").arg(schema),
                                               QRegularExpression::CaseInsensitiveOption);
            if (qualified.match(select).hasMatch())
                return true;
        }
        return false;
    }

    void createSessionTable(const QString &key, const QString &columns)
    {
        QString temp = key;
        temp.replace(u'.', u'$');
        execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"%1\" (%2)").arg(temp, columns));
        m_sessionTables.insert(key, temp);
    }

    // Turns "||" chains into KOLVA_CONCAT calls, and points the names of
    // session-private tables at this connection's own temporary table:
    // "KOLVA.CLAUSULA_IN" becomes temp."KOLVA$CLAUSULA_IN".
    QString rewrite(const QString &text) const
    {
        const QString sql = rewriteConcatenation(text);
        if (m_sessionTables.isEmpty())
            return sql;
        bool candidate = false;
        for (auto it = m_sessionTables.cbegin(); it != m_sessionTables.cend() && !candidate; ++it)
            candidate = sql.contains(it.key().section(u'.', 1), Qt::CaseInsensitive);
        if (!candidate)
            return sql;

        return replaceQualifiedNames(sql, [this](const QString &key) {
            const auto it = m_sessionTables.constFind(key);
            return it == m_sessionTables.cend() ? QString() : QStringLiteral("temp.\"") + it.value() + u'"';
        });
    }

    ConnectOptions m_options;
    QString m_mainPath;
    QString m_catalogPath;
    static void countRollback(void *self) { ++static_cast<SqliteConnection *>(self)->m_rollbacks; }

    sqlite3 *m_db = nullptr;
    sqlite3 *m_side = nullptr;
    QHash<QString, QString> m_sessionTables; // "SCHEMA.TABLE" -> temp table name
    qint64 m_rollbacks = 0;                      // transactions and savepoints rolled back
    std::vector<sqlite3_stmt *> m_versionStatements; // PRAGMA data_version of each file
};

} // namespace

const QStringList &SqliteBackend::schemaNames()
{
    static const QStringList names = {
        QStringLiteral("KOLVA"),     QStringLiteral("KOLVA_VEN"), QStringLiteral("KOLVA_FIN"),
        QStringLiteral("KOLVA_FIS"), QStringLiteral("KOLVA_MAT"), QStringLiteral("KOLVA_PCP"),
        QStringLiteral("KOLVA_PEC"), QStringLiteral("KOLVA_GER"), QStringLiteral("KOLVA_RH"),
        QStringLiteral("KOLVA_FRO"),
    };
    return names;
}

void SqliteBackend::checkFiles(const QString &folder, bool thorough)
{
    const QDir dir(folder);
    QStringList names{mainFileName()};
    for (const QString &schema : schemaNames())
        names << schema.toLower() + QStringLiteral(".db");
    names << catalogFileName(); // it keeps the sequences
    for (const QString &name : names) {
        const QString path = dir.absoluteFilePath(name);
        if (!QFileInfo::exists(path))
            continue; // a missing file is told when the database is opened
        // Each file on a connection of its own: a file whose schema cannot
        // be read makes every statement of a connection that has it attached
        // fail, whichever file it names. Opened for writing (never made) so
        // that a journal left by a killed commit is rolled back first, as
        // any connection's first read does.
        sqlite3 *db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        QString answer, engineText;
        const QByteArray sql = thorough ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt *st = nullptr;
            rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
                answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            engineText = rc == SQLITE_ROW ? answer : errorText(db);
            sqlite3_finalize(st);
        }
        const int code = rc & 0xff;
        if (rc == SQLITE_ROW && answer == QLatin1String("ok")) {
            sqlite3_close_v2(db);
            continue;
        }
        // Held by another program for longer than the wait: not known to be
        // damaged; the statement that reaches a damaged page names it.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            sqlite3_close_v2(db);
            continue;
        }
        if (rc == SQLITE_ROW || isDamage(code)) {
            sqlite3_close_v2(db);
            throw DatabaseFileError(damagedMessage(path)); // whole in itself, as throwDamaged's
        }
        const QString message = db ? sqliteFailureMessage(db, rc) : QString();
        sqlite3_close_v2(db);
        throw DatabaseFileError(message.isEmpty() ? damagedMessage(path) : message, QString::fromUtf8(sql), engineText);
    }
}

std::unique_ptr<Connection> SqliteBackend::connect(const ConnectOptions &options)
{
    return std::make_unique<SqliteConnection>(options);
}

Backend &defaultBackend()
{
    static SqliteBackend backend;
    return backend;
}

} // namespace kolva::db::backend

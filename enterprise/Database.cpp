// Building a fresh stand-in database and opening sessions on it.
#include "enterprise/Enterprise.h"
#include "enterprise/SqlScript.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Backend.h"
#include "platform/db/SqliteBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kolva::enterprise {

namespace {

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Arquivo do banco de demonstração não encontrado: ") + path);
    return QString::fromUtf8(f.readAll());
}

// The demo's document models (report layouts and Word files) are files of
// their own, named "<ID_MODELO_DOCUMENTO>-<name>", stored into their rows.
void loadDemoModels(db::Session &session)
{
    const QDir dir(QStringLiteral(":/enterprise/demo/modelos"));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        bool ok = false;
        const int id = name.section(QLatin1Char('-'), 0, 0).toInt(&ok);
        QFile f(dir.filePath(name));
        if (!ok || !f.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Modelo de documento de demonstração ilegível: ") + name);
        db::Params p;
        p.add(QStringLiteral("MODELO")).setAsBlob(f.readAll());
        p.add(QStringLiteral("ID")).setAsInteger(id);
        session.execute(QStringLiteral("UPDATE KOLVA.MODELO_DOCUMENTO SET MODELO = :MODELO WHERE ID_MODELO_DOCUMENTO = :ID"), p);
    }
}

} // namespace

const QStringList &schemaNames()
{
    static const QStringList names = {
        QStringLiteral("KOLVA"),     QStringLiteral("KOLVA_FIS"), QStringLiteral("KOLVA_FIN"),
        QStringLiteral("KOLVA_MAT"), QStringLiteral("KOLVA_VEN"), QStringLiteral("KOLVA_PCP"),
        QStringLiteral("KOLVA_PEC"), QStringLiteral("KOLVA_GER"), QStringLiteral("KOLVA_RH"),
        QStringLiteral("KOLVA_FRO"),
    };
    return names;
}

QString schemaScript(const QString &schema)
{
    const QString name = schema.trimmed().toUpper();
    if (!schemaNames().contains(name))
        throw db::DbError(QStringLiteral("Esquema desconhecido: ") + schema);
    return readResource(QStringLiteral(":/enterprise/schema/%1.sql").arg(name));
}

QString demoScript()
{
    // demo.sql first (the companies, users and currencies), then the other
    // areas' files by name.
    QString script = readResource(QStringLiteral(":/enterprise/demo/demo.sql"));
    const QStringList others = QDir(QStringLiteral(":/enterprise/demo")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : others)
        if (name != QLatin1String("demo.sql"))
            script += QStringLiteral("\n") + readResource(QStringLiteral(":/enterprise/demo/") + name);
    return script;
}

QString serverFunctionsScript() { return readResource(QStringLiteral(":/enterprise/server/funcoes.sql")); }

bool hasSchema(db::Session &session) { return !session.connection().columnNames(QStringLiteral("KOLVA.CONFIG_KOLVA")).isEmpty(); }

void runScript(db::Session &session, const QString &script)
{
    for (const QString &statement : splitSqlScript(script)) {
        if (const auto seq = parseSequenceStatement(statement)) {
            // Creating a sequence that exists sets its next value: a restart.
            session.createSequence(seq->name, seq->start);
            continue;
        }
        // The data layer's script runner knows the engine-neutral forms
        // (session-private tables); one statement at a time keeps ';' inside
        // texts safe whatever the line layout.
        session.executeScript(statement);
    }
}

std::shared_ptr<db::Session> openSession(const QString &location, const QString &user, const QString &password)
{
    registerRoutines();
    db::backend::ConnectOptions options;
    options.location = location;
    options.user = user;
    options.password = password;
    options.label = QStringLiteral("Data_Base");
    return db::Session::open(options);
}

std::shared_ptr<db::Session> createDatabase(const QString &location, const CreateOptions &options)
{
    if (location.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Pasta do banco de dados não informada"));
    const bool server = db::backend::isServerLocation(location);
    if (!server) {
        QDir dir(location);
        if (dir.exists(db::backend::SqliteBackend::mainFileName()))
            throw db::DbError(QStringLiteral("A pasta já contém um banco de dados: ") + location);
        if (!dir.exists() && !QDir().mkpath(location))
            throw db::DbError(QStringLiteral("Não foi possível criar a pasta do banco de dados: ") + location);
    }

    auto session = openSession(location, options.user, options.password);
    if (server && hasSchema(*session))
        throw db::DbError(QStringLiteral("O banco de dados do servidor já contém as tabelas do sistema; "
                                         "nada foi criado."));
    // One transaction for the tables and one for the demo rows: far fewer
    // file syncs than a commit per statement.
    session->atomically([&] {
        if (server)
            for (const QString &schema : schemaNames())
                session->execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema);
        // Views last: a view may read tables of a schema made after its own.
        QStringList views;
        static const QRegularExpression view(QStringLiteral("^\\s*CREATE\\s+(OR\\s+REPLACE\\s+)?VIEW\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (const QString &schema : schemaNames()) {
            QStringList others;
            for (const QString &statement : splitSqlScript(schemaScript(schema)))
                (view.match(statement).hasMatch() ? views : others) << statement;
            for (const QString &statement : others)
                runScript(*session, statement);
        }
        // A server's functions read the tables, and views call them.
        if (server)
            session->connection().execute(serverFunctionsScript());
        for (const QString &statement : views)
            runScript(*session, statement);
    });
    if (options.demoData)
        session->atomically([&] {
            runScript(*session, demoScript());
            loadDemoModels(*session);
        });
    return session;
}

} // namespace kolva::enterprise

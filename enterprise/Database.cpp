// Building a fresh stand-in database and opening sessions on it.
#include "enterprise/Enterprise.h"
#include "enterprise/SqlScript.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/SqliteBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

std::shared_ptr<db::Session> openSession(const QString &folder, const QString &user)
{
    registerRoutines();
    db::backend::ConnectOptions options;
    options.location = folder;
    options.user = user;
    options.label = QStringLiteral("Data_Base");
    return db::Session::open(options);
}

std::shared_ptr<db::Session> createDatabase(const QString &folder, const CreateOptions &options)
{
    if (folder.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Pasta do banco de dados não informada"));
    QDir dir(folder);
    if (dir.exists(db::backend::SqliteBackend::mainFileName()))
        throw db::DbError(QStringLiteral("A pasta já contém um banco de dados: ") + folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw db::DbError(QStringLiteral("Não foi possível criar a pasta do banco de dados: ") + folder);

    auto session = openSession(folder, options.user);
    // One transaction for the tables and one for the demo rows: far fewer
    // file syncs than a commit per statement.
    session->atomically([&] {
        for (const QString &schema : schemaNames())
            runScript(*session, schemaScript(schema));
    });
    if (options.demoData)
        session->atomically([&] {
            runScript(*session, demoScript());
            loadDemoModels(*session);
        });
    return session;
}

} // namespace kolva::enterprise

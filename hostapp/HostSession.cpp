#include "hostapp/HostSession.h"

#include "enterprise/Enterprise.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <stdexcept>
#include <QFileInfo>

namespace kolva::hostapp {

namespace {

const char *const kVersionFile = "kolva-schema.sha256";

// A digest of the schema and demo scripts this build carries: a database made
// by another build may lack tables the module reads.
QByteArray schemaDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &schema : enterprise::schemaNames())
        hash.addData(enterprise::schemaScript(schema).toUtf8());
    hash.addData(enterprise::demoScript().toUtf8());
    return hash.result().toHex();
}

} // namespace

std::shared_ptr<db::Session> openHostSession(const HostOptions &options)
{
    enterprise::registerRoutines();
    const QDir folder(options.dbFolder);
    if (folder.exists() && !folder.isEmpty()) {
        QFile version(folder.filePath(QString::fromLatin1(kVersionFile)));
        if (!version.open(QIODevice::ReadOnly) || version.readAll().trimmed() != schemaDigest())
            throw std::runtime_error(
                QStringLiteral("O banco de demonstração em \"%1\" foi criado por outra versão do programa e "
                               "pode não ter as tabelas que esta versão usa. Apague a pasta para recriá-lo "
                               "ou indique outra com --db.")
                    .arg(options.dbFolder).toStdString());
        return enterprise::openSession(options.dbFolder, options.user);
    }
    enterprise::CreateOptions create;
    create.user = options.user;
    auto session = enterprise::createDatabase(options.dbFolder, create);
    QFile version(folder.filePath(QString::fromLatin1(kVersionFile)));
    if (!version.open(QIODevice::WriteOnly) || version.write(schemaDigest() + '\n') < 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar \"%1\": %2")
                                     .arg(version.fileName(), version.errorString()).toStdString());
    return session;
}

void writeSessionParameters(db::Session &session, const HostOptions &options)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("LANGUAGE"), options.language},
        {QStringLiteral("DEFAULT COMPANY"), options.company},
        {QStringLiteral("SERVER NAME"), options.serverName},
        {QStringLiteral("USER NAME"), options.user},
        {QStringLiteral("PASSWORD"), qEnvironmentVariable("KOLVA_DB_PASSWORD")},
    };
    const QString sql = QStringLiteral(
        "INSERT INTO KOLVA.KOLVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)");
    int position = 1;
    for (const auto &row : rows) {
        db::Params params;
        params.parse(sql);
        params.byName(QStringLiteral("NAME")).setValue(QStringLiteral("*BDE*") + row.first);
        params.byName(QStringLiteral("C_VALUE")).setValue(row.second);
        params.byName(QStringLiteral("N_VALUE")).setValue(position++);
        session.execute(sql, params);
    }
}

QStringList maskPasswords(const QStringList &params)
{
    QStringList out;
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        if (eq >= 0 && name.contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) && eq + 1 < line.size())
            out << name + QStringLiteral("=********");
        else
            out << line;
    }
    return out;
}

} // namespace kolva::hostapp

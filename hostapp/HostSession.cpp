#include "hostapp/HostSession.h"

#include "enterprise/Enterprise.h"
#include "platform/db/Backend.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/db/SqliteBackend.h"

#include "platform/rtl/DatabaseFiles.h"
#include "platform/rtl/FileErrorReason.h"
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/StaleFolders.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace kolva::hostapp {

namespace {

const char *const kVersionFile = "kolva-schema.sha256";

// A digest of everything the demo database of this build is made from
// (schema, demo scripts, document models): a database made by another build
// may lack tables the module reads or hold other models.
QByteArray schemaDigest()
{
    return enterprise::sourceDigest();
}

// The work folders of a database being made beside its folder: the name
// is followed by the process id, so that one left by a killed run is known.
QString workPrefix(const HostOptions &options)
{
    return u'.' + QFileInfo(options.dbFolder).fileName() + QStringLiteral("-novo-");
}

// Damage found before anything is written: every start reads the files of
// a folder of up to kQuickCheckLimit through (each page's structure), and
// check also compares every index with its table, whatever the size. A
// larger folder is read at start only where it is used: a damaged page is
// found, and its file named, when a statement reaches it.
constexpr qint64 kQuickCheckLimit = qint64(64) << 20;

void checkDatabaseFiles(const HostOptions &options)
{
    const bool thorough = options.verb == QLatin1String("check");
    qint64 size = 0;
    for (const QString &name : rtl::databaseFileNames())
        size += QFileInfo(QDir(options.dbFolder).filePath(name)).size();
    if (thorough || size <= kQuickCheckLimit)
        db::backend::SqliteBackend::checkFiles(options.dbFolder, thorough);
}

// Opens a database folder made by this build, refusing one of another build
// and one whose files are damaged.
std::shared_ptr<db::Session> openExisting(const HostOptions &options)
{
    QFile version(QDir(options.dbFolder).filePath(QString::fromLatin1(kVersionFile)));
    if (!version.open(QIODevice::ReadOnly) || version.readAll().trimmed() != schemaDigest())
        throw std::runtime_error(
            QStringLiteral("O banco de demonstração em \"%1\" foi criado por outra versão do programa e "
                           "pode não ter as tabelas que esta versão usa. Apague a pasta para recriá-lo "
                           "ou indique outra com --db.")
                .arg(options.dbFolder).toStdString());
    checkDatabaseFiles(options);
    return enterprise::openSession(options.dbFolder, options.user);
}

// Why the demo database cannot be made at the folder --db names.
[[noreturn]] void cannotCreate(const HostOptions &options, int error)
{
    throw std::runtime_error(QStringLiteral("Não foi possível criar o banco de demonstração em \"%1\" (--db): %2.")
                                 .arg(options.dbFolder, rtl::fileErrorReason(error))
                                 .toStdString());
}

// Creates the demo database in a private folder beside the target and renames
// it into place only when complete, so that a second run starting at the same
// moment never sees half a database: whichever rename comes second finds the
// folder filled and opens the other's database instead.
void createInPlace(const HostOptions &options)
{
    const QFileInfo target(options.dbFolder);
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta \"%1\" do banco indicado em --db.")
                                     .arg(parent)
                                     .toStdString());
    QByteArray workName = QFile::encodeName(parent + u'/' + workPrefix(options)
                                            + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(workName.data()))
        cannotCreate(options, errno);
    const QString work = QFile::decodeName(workName);
    bool placed = false;
    const auto removeWork = qScopeGuard([&] {
        if (!placed)
            QDir(work).removeRecursively();
    });
    // Written first: no output is ever written among a database's files.
    // The work folder takes the database's name only once it is whole.
    rtl::writeOutputFile(QDir(work).filePath(QString::fromLatin1(kVersionFile)), schemaDigest() + '\n');
    {
        enterprise::CreateOptions create;
        create.user = options.user;
        enterprise::createDatabase(work, create);
    }
    // rename(2) replaces an empty folder and fails on a filled one.
    if (::rename(workName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0) {
        placed = true;
        return;
    }
    const int error = errno;
    if (error == ENOTEMPTY || error == EEXIST)
        return; // another run finished first; its database is opened
    cannotCreate(options, error);
}

// The password of the login: from the environment, never from the command line.
QString loginPassword() { return qEnvironmentVariable("KOLVA_DB_PASSWORD"); }

} // namespace

std::shared_ptr<db::Session> openHostSession(const HostOptions &options)
{
    enterprise::registerRoutines();
    if (db::backend::isServerLocation(options.dbFolder)) {
        // A server's database is made only when asked (the verb init).
        auto session = enterprise::openSession(options.dbFolder, options.user, loginPassword());
        if (!enterprise::hasSchema(*session))
            throw std::runtime_error(
                QStringLiteral("O banco de dados do servidor ainda não tem as tabelas do sistema. Crie-as com "
                               "\"kolva-host --db ENDEREÇO init\" (ou \"init --demo\" com os dados de demonstração).")
                    .toStdString());
        return session;
    }
    // Half-made databases of runs that were killed.
    rtl::removeStaleFolders(QFileInfo(options.dbFolder).absolutePath(), workPrefix(options));
    const QDir folder(options.dbFolder);
    if (!folder.exists() || folder.isEmpty())
        createInPlace(options);
    return openExisting(options);
}

QString initDatabase(const HostOptions &options)
{
    enterprise::registerRoutines();
    bool demo = false;
    for (const QString &arg : options.verbArgs) {
        if (arg == QLatin1String("--demo"))
            demo = true;
        else
            throw UsageError(QStringLiteral("Argumento desconhecido de init: %1 (use init [--demo])").arg(arg).toStdString());
    }
    if (db::backend::isServerLocation(options.dbFolder)) {
        enterprise::CreateOptions create;
        create.demoData = demo;
        create.user = options.user;
        create.password = loginPassword();
        enterprise::createDatabase(options.dbFolder, create);
        return demo ? QStringLiteral("Banco de dados criado no servidor: esquemas, funções e dados de demonstração.")
                    : QStringLiteral("Banco de dados criado no servidor: esquemas e funções.");
    }
    const QDir folder(options.dbFolder);
    if (folder.exists() && !folder.isEmpty())
        throw std::runtime_error(QStringLiteral("A pasta \"%1\" não está vazia: nada foi criado.").arg(options.dbFolder).toStdString());
    if (!demo)
        throw UsageError(QStringLiteral("Uma pasta recebe sempre o banco de demonstração: use init --demo.").toStdString());
    createInPlace(options);
    return QStringLiteral("Banco de demonstração criado em \"%1\".").arg(options.dbFolder);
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

void enterCompany(db::Session &session, const HostOptions &options)
{
    bool ok = false;
    const int company = options.company.trimmed().toInt(&ok);
    if (ok)
        session.call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {company});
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

#pragma once
// A database of the embedded engine made for a test as
// enterprise::createDatabase(folder, options) makes it, in a fraction of the
// time: under CTest a copy of the files of one made once per test run.
// Making one runs every schema and demo script and syncs the files to disk
// (seconds on a busy machine); copying its files takes milliseconds.
//
// CTest gives every test KOLVA_TEST_TEMPLATES, the run's folder of such
// databases, emptied when a run starts and when it ends (cmake/KolvaTesting.cmake):
// a database made by an older build is never copied. The first test that
// needs one makes it, under a lock the others wait on. Without the variable
// (a test program run by hand) the database is made afresh.
#include "enterprise/Enterprise.h"
#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteBackend.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

namespace kolva::test {

namespace demofolder {

inline void copyFiles(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        throw db::DbError(QStringLiteral("no folder ") + to);
    const auto entries = QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFiles(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            throw db::DbError(QStringLiteral("the template file %1 was not copied to %2").arg(entry.filePath(), target));
    }
}

} // namespace demofolder

inline std::shared_ptr<db::Session> createDemoDatabase(const QString &folder,
                                                       const enterprise::CreateOptions &options = {})
{
    const QString templates = qEnvironmentVariable("KOLVA_TEST_TEMPLATES");
    if (templates.isEmpty() || db::backend::isServerLocation(folder))
        return enterprise::createDatabase(folder, options);
    // As createDatabase: a folder that holds a database already is refused.
    if (QDir(folder).exists(db::backend::SqliteBackend::mainFileName()))
        throw db::DbError(QStringLiteral("A pasta já contém um banco de dados: ") + folder);

    // One template per kind of database asked for (with or without the demo
    // rows, made as which user).
    const QString name = QStringLiteral("%1/%2-%3")
                             .arg(templates, QLatin1String(options.demoData ? "demo" : "schema"),
                                  QString::fromLatin1(options.user.toUtf8().toHex()));
    if (!QDir().mkpath(templates))
        throw db::DbError(QStringLiteral("no folder ") + templates);
    {
        QLockFile lock(name + QStringLiteral(".lock"));
        lock.setStaleLockTime(0); // another test making it for long is not stale
        if (!lock.lock())
            throw db::DbError(QStringLiteral("the lock of the template %1 was not taken").arg(name));
        const QString ready = name + QStringLiteral(".ready");
        if (!QFileInfo::exists(ready)) {
            QDir(name).removeRecursively();
            enterprise::createDatabase(name, options); // its session closes here, and the files with it
            QFile marker(ready);
            if (!marker.open(QIODevice::WriteOnly))
                throw db::DbError(QStringLiteral("the template %1 was not marked ready").arg(name));
        }
    }
    demofolder::copyFiles(name, folder);
    return enterprise::openSession(folder, options.user, options.password);
}

} // namespace kolva::test

#include "platform/rtl/UserSettings.h"

#include "platform/rtl/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace kolva::rtl {

namespace {

QMutex g_mutex;
QString g_folder;

QString settingsFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    const QString dir = qEnvironmentVariable("KOLVA_CONFIG_DIR");
    if (!dir.isEmpty())
        return dir;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/kolva");
}

// "Software\Quenvora\X" + "nome" -> "Software/Quenvora/X/nome"
QString settingsKey(const QString &key, const QString &name)
{
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts << name;
    return parts.join(QLatin1Char('/'));
}

} // namespace

QString UserSettings::filePath()
{
    QMutexLocker lock(&g_mutex);
    return settingsFolder() + QStringLiteral("/kolva.ini");
}

void UserSettings::setFolder(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    g_folder = folder;
}

QVariant UserSettings::value(const QString &key, const QString &name)
{
    const QString file = filePath();
    QMutexLocker lock(&g_mutex);
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(settingsKey(key, name));
}

QString UserSettings::text(const QString &key, const QString &name, const QString &fallback)
{
    const QVariant v = value(key, name);
    return v.isValid() ? v.toString() : fallback;
}

bool UserSettings::contains(const QString &key, const QString &name)
{
    return value(key, name).isValid();
}

namespace {

// The settings folder is its owner's only (it holds keys) from its
// creation; one made open to others by an older version is closed.
void ensurePrivateFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(name.constData(), 0700) == 0)
        return;
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077))
        ::chmod(name.constData(), 0700);
}

// Changes the settings file as a whole: Qt writes the changed settings into a
// draft in a private temporary folder, the draft is read back and compared
// with what was meant, and only then it replaces the file (with the checks of
// every output file). The previous file stays whole on any failure.
bool changeSettings(const QString &file, const std::function<void(QSettings &)> &change, QString *error)
{
    const auto failed = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Another program changing the file at the same time waits for this one,
    // so neither change is lost. A lock that cannot even be created (a full
    // disk, a folder not yet there) is not waited for: the write below then
    // fails with its reason, or succeeds in a folder it creates.
    // The settings are the program's own file, read back at once: never an
    // output waiting with a run's others.
    const OutputGroup::Outside outside;
    ensurePrivateFolder(QFileInfo(file).absolutePath());
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(5000) && lock.error() == QLockFile::LockFailedError)
        return failed(QStringLiteral("Não foi possível gravar o arquivo %1: outro programa o está gravando.").arg(file));
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return failed(QStringLiteral("Não foi possível gravar o arquivo %1: não foi possível criar a pasta temporária "
                                     "em %2.")
                          .arg(file, QDir::tempPath()));
    const QString draft = scratch.filePath(QStringLiteral("kolva.ini"));
    if (QFile::exists(file)) {
        QFile current(file);
        if (!current.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file));
        try {
            writeOutputFile(draft, QByteArrayView(current.readAll()));
        } catch (const OutputFileError &e) {
            return failed(e.message());
        }
    }
    QSettings settings(draft, QSettings::IniFormat);
    change(settings);
    settings.sync();
    QSettings written(draft, QSettings::IniFormat);
    bool same = settings.status() == QSettings::NoError && written.status() == QSettings::NoError
                && written.allKeys() == settings.allKeys();
    for (const QString &key : settings.allKeys())
        same = same && written.value(key).toString() == settings.value(key).toString();
    if (!same)
        return failed(QStringLiteral("Não foi possível gravar o arquivo %1: a cópia das configurações na pasta "
                                     "temporária %2 não pôde ser gravada.")
                          .arg(file, QDir::tempPath()));
    if (!QFile::exists(draft) && !QFile::exists(file))
        return true; // nothing stored, nothing to store
    QFile bytes(draft);
    if (!bytes.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("Não foi possível gravar o arquivo %1: a cópia das configurações não pôde ser "
                                     "lida.")
                          .arg(file));
    try {
        PendingOutputFile out(file);
        // The file may hold keys: only its owner reads it.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.device().write(bytes.readAll());
        out.commit();
    } catch (const OutputFileError &e) {
        return failed(e.message());
    }
    return true;
}

} // namespace

bool UserSettings::setValue(const QString &key, const QString &name, const QVariant &value, QString *error)
{
    const QString file = filePath();
    QMutexLocker lock(&g_mutex);
    return changeSettings(
        file, [&](QSettings &settings) { settings.setValue(settingsKey(key, name), value); }, error);
}

bool UserSettings::remove(const QString &key, const QString &name, QString *error)
{
    const QString file = filePath();
    QMutexLocker lock(&g_mutex);
    return changeSettings(file, [&](QSettings &settings) { settings.remove(settingsKey(key, name)); }, error);
}

} // namespace kolva::rtl

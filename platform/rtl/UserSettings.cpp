#include "platform/rtl/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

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

bool UserSettings::setValue(const QString &key, const QString &name, const QVariant &value)
{
    const QString file = filePath();
    QMutexLocker lock(&g_mutex);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(settingsKey(key, name), value);
    settings.sync();
    // The file may hold keys: only its owner reads it.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError;
}

bool UserSettings::remove(const QString &key, const QString &name)
{
    const QString file = filePath();
    QMutexLocker lock(&g_mutex);
    QSettings settings(file, QSettings::IniFormat);
    settings.remove(settingsKey(key, name));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace kolva::rtl

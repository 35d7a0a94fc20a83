/*
 * Looks up two database passwords when they are asked for and masks a secret in a text. The
 * environment wins over the settings file, and the class keeps no value between calls.
 */
#include "core/datamodule/ModuleSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace kolva::core {

QString ModuleSettings::settingsFilePath()
{
    const QString explicitPath = qEnvironmentVariable("KOLVA_SETTINGS");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kolva/kolvaexp.ini");
}

QString ModuleSettings::value(const char *envName, const QString &key)
{
    const QString fromEnv = qEnvironmentVariable(envName);
    // A variable that is set but empty counts as not set, so the file is still consulted.
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString path = settingsFilePath();
    // A missing file gives an empty text instead of an error, so callers must expect an empty
    // password.
    if (!QFile::exists(path))
        return QString();
    QSettings file(path, QSettings::IniFormat);
    return file.value(QStringLiteral("database/") + key).toString();
}

QString ModuleSettings::rolePassword() { return value("KOLVA_ROLE_PASSWORD", QStringLiteral("role_password")); }

QString ModuleSettings::pdvPassword() { return value("KOLVA_PDV_PASSWORD", QStringLiteral("pdv_password")); }

QString maskSecret(QString message, const QString &secret)
{
    // Replacing an empty text would insert the mask around each character of the message.
    if (!secret.isEmpty())
        message.replace(secret, QStringLiteral("********"));
    return message;
}

} // namespace kolva::core

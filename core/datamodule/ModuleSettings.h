#pragma once
#include <QString>

namespace kolva::core {

// Deployment settings of the module that must never live in the source:
// the password of the database role KOLVA_USER and the point-of-sale user's
// password. Each comes from an environment variable, else from the settings
// file (INI, section [database]) named by KOLVA_SETTINGS, else from
// $XDG_CONFIG_HOME/kolva/kolvaexp.ini. Empty when set nowhere.
// The values are never logged or shown.
class ModuleSettings {
public:
    static QString rolePassword();     // KOLVA_ROLE_PASSWORD / role_password
    static QString pdvPassword();      // KOLVA_PDV_PASSWORD / pdv_password
    static QString settingsFilePath();

private:
    static QString value(const char *envName, const QString &key);
};

// Removes every occurrence of a secret from a message before it is shown.
QString maskSecret(QString message, const QString &secret);

} // namespace kolva::core

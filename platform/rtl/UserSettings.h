#pragma once
#include <QString>
#include <QVariant>

namespace kolva::rtl {

// Settings kept per user (the classic registry values under the current
// user): an INI file in the user's configuration folder,
// $XDG_CONFIG_HOME/kolva/kolva.ini (~/.config/kolva/kolva.ini), or
// $KOLVA_CONFIG_DIR/kolva.ini when that variable is set.
//
// A key is the registry path of the classic value, with "\" or "/" between
// the parts ("Software\Quenvora\Preferencias\OrdemVendaExportacao"); the
// name is the value's name ("localizadorPrincipal").
class UserSettings {
public:
    // The value, or an invalid QVariant when it is not stored.
    static QVariant value(const QString &key, const QString &name);
    static QString text(const QString &key, const QString &name, const QString &fallback = QString());
    static bool contains(const QString &key, const QString &name);

    // Stores the value at once (the file is readable by its owner only);
    // false when the file cannot be written (a full disk, no permission),
    // with the Portuguese reason in `error` when given. The file is replaced
    // whole or not at all: a failure leaves every value stored before.
    static bool setValue(const QString &key, const QString &name, const QVariant &value, QString *error = nullptr);
    static bool remove(const QString &key, const QString &name, QString *error = nullptr);

    // The settings file in use.
    static QString filePath();
    // Uses another folder (tests, or a host with its own folder); an empty
    // folder returns to the default.
    static void setFolder(const QString &folder);
};

} // namespace kolva::rtl

#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace kolva::rtl {

// Translated texts of the platform's own controls (grid captions, menu texts):
// loaded from an INI file whose sections are the translated languages in
// file order, each holding key=value pairs. While active, text() gives the
// chosen language's translation of a key, otherwise the built-in text.
class TextLocalizer {
public:
    static TextLocalizer &instance();

    // Reads the file; raises std::runtime_error when it cannot be read or has
    // no section. Does not activate.
    void loadFromFile(const QString &path);
    QStringList languages() const;
    // Selects the language by number (1 = the first section).
    void setLanguage(int language);
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    void clear();

    QString text(const QString &key, const QString &builtIn) const;

private:
    TextLocalizer() = default;
    QList<QPair<QString, QHash<QString, QString>>> m_sections;
    int m_language = 1;
    bool m_active = false;
};

} // namespace kolva::rtl

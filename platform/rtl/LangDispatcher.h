#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kolva::rtl {

// The language dispatcher: a named list of interface languages and the active
// one (numbered from 1). Forms that carry translated texts listen for changes.
class LangDispatcher {
public:
    LangDispatcher(const QString &name, const QStringList &languages);
    ~LangDispatcher();
    LangDispatcher(const LangDispatcher &) = delete;
    LangDispatcher &operator=(const LangDispatcher &) = delete;

    // The live dispatcher of that name (letter case ignored), or nullptr.
    static LangDispatcher *find(const QString &name);

    QString name() const { return m_name; }
    QStringList languages() const { return m_languages; }
    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const;
    // Selects a language by number; a number outside the list raises
    // std::out_of_range with a clear message.
    void setActiveLanguage(int language);

    // Called after every change of the active language; returns an id for
    // removeListener.
    int addListener(std::function<void(int)> listener);
    void removeListener(int id);

private:
    QString m_name;
    QStringList m_languages;
    int m_active = 1;
    int m_nextId = 1;
    std::vector<std::pair<int, std::function<void(int)>>> m_listeners;
};

} // namespace kolva::rtl

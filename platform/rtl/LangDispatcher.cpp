/*
 * Keeps a process-wide list of live dispatchers, which each one joins on construction and leaves
 * on destruction, so find can reach it by name. The mutex guards that list only, not a
 * dispatcher's language or listeners.
 */
#include "platform/rtl/LangDispatcher.h"

#include <mutex>
#include <stdexcept>

namespace kolva::rtl {
namespace {
std::mutex g_mutex;
std::vector<LangDispatcher *> &registry()
{
    // Built on first use, so a dispatcher constructed during static initialization can already
    // register.
    static std::vector<LangDispatcher *> live;
    return live;
}
} // namespace

LangDispatcher::LangDispatcher(const QString &name, const QStringList &languages)
    : m_name(name), m_languages(languages)
{
    std::lock_guard lock(g_mutex);
    registry().push_back(this);
}

LangDispatcher::~LangDispatcher()
{
    std::lock_guard lock(g_mutex);
    std::erase(registry(), this);
}

LangDispatcher *LangDispatcher::find(const QString &name)
{
    std::lock_guard lock(g_mutex);
    // In construction order: among equal names the oldest live one wins.
    for (LangDispatcher *d : registry())
        if (d->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

QString LangDispatcher::activeLanguageName() const
{
    // Numbers start at 1, indexes at 0; an empty list yields an empty string.
    return m_languages.value(m_active - 1);
}

void LangDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > m_languages.size())
        throw std::out_of_range(QStringLiteral("Idioma %1 inexistente (1 a %2).")
                                    .arg(language)
                                    .arg(m_languages.size())
                                    .toStdString());
    // Stored before the calls, so listeners already read the new number.
    m_active = language;
    const auto listeners = m_listeners; // a listener may remove itself
    for (const auto &entry : listeners)
        entry.second(language);
}

int LangDispatcher::addListener(std::function<void(int)> listener)
{
    m_listeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

void LangDispatcher::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &e) { return e.first == id; });
}

} // namespace kolva::rtl

#include "platform/report/Band.h"

#include <algorithm>

namespace kolva::report {

namespace {
auto findIn(std::vector<std::unique_ptr<Component>> &list, Component *component)
{
    return std::find_if(list.begin(), list.end(), [&](const auto &c) { return c.get() == component; });
}
} // namespace

size_t qHash(const ComponentName &key, size_t seed) noexcept
{
    // Each character as QString::compare folds it for a case-insensitive
    // comparison (a pair of surrogates as one code point), so names that
    // compare equal hash alike.
    size_t h = seed ^ 0x9e3779b97f4a7c15ull;
    const QString &s = key.name;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), s[++i].unicode());
        c = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : QChar::toCaseFolded(c);
        h = (h ^ c) * 0x100000001b3ull;
    }
    return h;
}

void Band::remove(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it == m_components.end())
        return;
    if (m_indexed) {
        const auto named = m_byName.find(ComponentName{component->name()});
        if (named != m_byName.end() && named->count == 1)
            m_byName.erase(named);
        else
            m_indexed = false; // another of the name may come first now
    }
    m_components.erase(it);
}

Component *Band::component(const QString &name) const
{
    if (!m_indexed) {
        m_byName.clear();
        for (const auto &c : m_components) {
            const auto named = m_byName.find(ComponentName{c->name()});
            if (named == m_byName.end())
                m_byName.insert(ComponentName{c->name()}, Named{c.get(), 1});
            else
                ++named->count;
        }
        m_indexed = true;
    }
    const auto named = m_byName.constFind(ComponentName{name});
    return named == m_byName.constEnd() ? nullptr : named->first;
}

void Band::noteAdded(Component &component)
{
    // The new component is the last one: it is the first of its name only
    // when no other has that name.
    if (!m_indexed)
        return;
    const auto named = m_byName.find(ComponentName{component.name()});
    if (named == m_byName.end())
        m_byName.insert(ComponentName{component.name()}, Named{&component, 1});
    else
        ++named->count;
}

void Band::noteMoved(const Component &component)
{
    // Only among components of one name does the order decide which is found.
    if (!m_indexed)
        return;
    const auto named = m_byName.constFind(ComponentName{component.name()});
    if (named == m_byName.constEnd() || named->count > 1)
        m_indexed = false;
}

void Band::bringToFront(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end()) {
        std::rotate(it, it + 1, m_components.end());
        noteMoved(*component);
    }
}

void Band::sendToBack(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end()) {
        std::rotate(m_components.begin(), it, it + 1);
        noteMoved(*component);
    }
}

} // namespace kolva::report

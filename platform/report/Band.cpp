#include "platform/report/Band.h"

#include <algorithm>

namespace kolva::report {

namespace {
auto findIn(std::vector<std::unique_ptr<Component>> &list, Component *component)
{
    return std::find_if(list.begin(), list.end(), [&](const auto &c) { return c.get() == component; });
}
} // namespace

void Band::remove(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end())
        m_components.erase(it);
    m_indexed = false;
}

Component *Band::component(const QString &name) const
{
    return componentByFoldedName(name.toCaseFolded());
}

Component *Band::componentByFoldedName(const QString &folded) const
{
    if (!m_indexed) {
        m_byName.clear();
        for (const auto &c : m_components) {
            const QString key = c->name().toCaseFolded();
            if (!m_byName.contains(key))
                m_byName.insert(key, c.get());
        }
        m_indexed = true;
    }
    return m_byName.value(folded, nullptr);
}

void Band::noteAdded(Component &component)
{
    // The new component is the last one: it is the first of its name only
    // when no other has that name.
    if (!m_indexed)
        return;
    const QString key = component.name().toCaseFolded();
    if (!m_byName.contains(key))
        m_byName.insert(key, &component);
}

void Band::bringToFront(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end())
        std::rotate(it, it + 1, m_components.end());
    m_indexed = false;
}

void Band::sendToBack(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end())
        std::rotate(m_components.begin(), it, it + 1);
    m_indexed = false;
}

} // namespace kolva::report

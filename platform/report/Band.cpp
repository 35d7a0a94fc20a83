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
}

Component *Band::component(const QString &name) const
{
    for (const auto &c : m_components)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void Band::bringToFront(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end())
        std::rotate(it, it + 1, m_components.end());
}

void Band::sendToBack(Component *component)
{
    const auto it = findIn(m_components, component);
    if (it != m_components.end())
        std::rotate(m_components.begin(), it, it + 1);
}

} // namespace kolva::report

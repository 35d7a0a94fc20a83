/*
 * Owns a set of named queries, each paired with its data source, and creates them on first
 * request. Lookups go through one case-insensitive search. Master links between queries are cut
 * before any of them is freed, because a detail refers to its master's source.
 */
#include "platform/db/WorkspaceContext.h"

#include "platform/db/DbError.h"

namespace kolva::db {

WorkspaceContext::WorkspaceContext(SessionSource &line) : m_line(line) {}

WorkspaceContext::~WorkspaceContext()
{
    // Details first: a detail's link must go before its master's source.
    for (auto &e : m_entries)
        e->query->setMasterSource(nullptr);
    // Popping from the back frees the newest query first.
    while (!m_entries.empty())
        m_entries.pop_back();
}

WorkspaceContext::Entry *WorkspaceContext::find(const QString &name) const
{
    for (const auto &e : m_entries)
        if (e->name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

Query &WorkspaceContext::query(const QString &name)
{
    if (Entry *e = find(name))
        return *e->query;
    if (name.trimmed().isEmpty())
        throw DbError(QStringLiteral("Consulta sem nome"));
    auto entry = std::make_unique<Entry>();
    entry->name = name.trimmed();
    entry->query = std::make_unique<Query>();
    entry->query->setLine(m_line);
    entry->source = std::make_unique<DataSource>(entry->query.get());
    // Entries sit behind pointers, so references handed out earlier stay valid when the vector
    // grows.
    m_entries.push_back(std::move(entry));
    return *m_entries.back()->query;
}

Query *WorkspaceContext::findQuery(const QString &name) const
{
    Entry *e = find(name);
    return e ? e->query.get() : nullptr;
}

DataSource &WorkspaceContext::source(const QString &name)
{
    // Creates the entry if needed, so the lookup that follows cannot return null.
    query(name);
    return *find(name)->source;
}

void WorkspaceContext::removeQuery(const QString &name)
{
    Entry *gone = find(name);
    if (!gone)
        return;
    // Details are unlinked while the source still exists. References to the removed query are
    // invalid afterwards.
    for (auto &e : m_entries)
        if (e.get() != gone && e->query->masterSource() == gone->source.get())
            e->query->setMasterSource(nullptr);
    gone->query->setMasterSource(nullptr);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->get() == gone) {
            m_entries.erase(it);
            return;
        }
    }
}

QStringList WorkspaceContext::queryNames() const
{
    QStringList names;
    for (const auto &e : m_entries)
        names << e->name;
    return names;
}

void WorkspaceContext::closeAll()
{
    // Newest first; entries and links stay, so the queries can be opened again.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        (*it)->query->close();
}

} // namespace kolva::db

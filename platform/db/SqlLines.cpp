/*
 * Holds a statement as a list of lines. Each edit alters the list first and calls changed() last,
 * so that call finds the new lines in place.
 */
#include "platform/db/SqlLines.h"

namespace kolva::db {

void SqlLines::setText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Splitting an empty text would give one empty line; the test gives no lines instead.
    m_lines = t.isEmpty() ? QStringList() : t.split(u'\n');
    changed();
}

void SqlLines::setLines(const QStringList &lines)
{
    m_lines = lines;
    changed();
}

void SqlLines::setLine(int index, const QString &line)
{
    m_lines[index] = line;
    changed();
}

void SqlLines::add(const QString &line)
{
    m_lines.append(line);
    changed();
}

void SqlLines::insert(int index, const QString &line)
{
    m_lines.insert(index, line);
    changed();
}

void SqlLines::removeAt(int index)
{
    m_lines.removeAt(index);
    changed();
}

void SqlLines::truncate(int index)
{
    // The line at index goes too; an index at or past the end removes nothing, yet changed() is
    // still called.
    if (index < m_lines.size())
        m_lines.erase(m_lines.begin() + index, m_lines.end());
    changed();
}

void SqlLines::clear()
{
    m_lines.clear();
    changed();
}

int SqlLines::lastIndexContaining(const QString &text) const
{
    for (int i = int(m_lines.size()) - 1; i >= 0; --i)
        if (m_lines[i].contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace kolva::db

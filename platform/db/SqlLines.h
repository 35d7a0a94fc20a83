#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace kolva::db {

// SQL text kept as lines, as code edits it (marker lines such as
// "/* Clausula WHERE */" are found and replaced line by line). Every change
// is reported to the owner.
class SqlLines {
public:
    QString text() const { return m_lines.join(u'\n'); }
    void setText(const QString &text);
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines);

    int count() const { return int(m_lines.size()); }
    QString operator[](int index) const { return m_lines.at(index); }
    QString line(int index) const { return m_lines.at(index); }
    void setLine(int index, const QString &line);
    void add(const QString &line);
    SqlLines &operator<<(const QString &line) { add(line); return *this; }
    void insert(int index, const QString &line);
    void removeAt(int index);
    // Removes the line at index and every line after it.
    void truncate(int index);
    void clear();

    // Index of the last line that contains the text (any letter case), or -1.
    int lastIndexContaining(const QString &text) const;
    bool contains(const QString &fragment) const { return text().contains(fragment, Qt::CaseInsensitive); }

    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void changed()
    {
        if (m_onChange)
            m_onChange();
    }
    QStringList m_lines;
    std::function<void()> m_onChange;
};

} // namespace kolva::db

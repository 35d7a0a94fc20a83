#pragma once
#include <QString>
#include <QStringList>

namespace kolva::office {

// A ";"-separated text file built line by line: every value is followed by
// ";" (the last one too), every line by CR LF. Saved as UTF-8 with a byte
// order mark, so spreadsheet programs read the accents right.
class CsvFile {
public:
    // Appends a line made of the values; each loses every ";" it contains,
    // so a value can never split into two columns.
    void addLine(const QStringList &values);
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    // The file's content as saved.
    QByteArray content() const;
    // Throws std::runtime_error when the file cannot be written; an existing
    // file is replaced only once the new content was written completely.
    void save(const QString &path) const;

    static QString cleanValue(QString value);

private:
    QStringList m_lines;
};

} // namespace kolva::office

/*
 * Collects lines in memory; only save goes to the disk, passing the complete content to
 * writeOutputFile in one call.
 */
#include "platform/office/CsvFile.h"

#include "platform/rtl/OutputFile.h"

namespace kolva::office {

QString CsvFile::cleanValue(QString value)
{
    return value.remove(u';');
}

void CsvFile::addLine(const QStringList &values)
{
    QString line;
    for (const QString &value : values) {
        // The values "a;b" and "c" give the line "ab;c;".
        line += cleanValue(value);
        line += u';';
    }
    m_lines << line;
}

QByteArray CsvFile::content() const
{
    QByteArray out("\xEF\xBB\xBF");
    for (const QString &line : m_lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

void CsvFile::save(const QString &path) const
{
    rtl::writeOutputFile(path, QByteArrayView(content()));
}

} // namespace kolva::office

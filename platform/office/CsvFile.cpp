#include "platform/office/CsvFile.h"

#include <QSaveFile>

#include <stdexcept>

namespace kolva::office {

QString CsvFile::cleanValue(QString value)
{
    return value.remove(u';');
}

void CsvFile::addLine(const QStringList &values)
{
    QString line;
    for (const QString &value : values) {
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    file.write(content());
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace kolva::office

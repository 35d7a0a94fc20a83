/*
 * Holds translated texts in sections, one per language, read from a file of "[name]" headings
 * followed by key=value lines. m_language is the 1-based number of the section that text()
 * searches. Loading selects the first section but does not touch m_active, and while that is false
 * text() returns the built-in wording.
 */
#include "platform/rtl/TextLocalizer.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

namespace kolva::rtl {

TextLocalizer &TextLocalizer::instance()
{
    static TextLocalizer localizer;
    return localizer;
}

void TextLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo de tradução \"%1\": %2")
                                     .arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    // UTF-8 when it decodes cleanly, otherwise the Windows code page such files come in.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(bytes);
    if (utf8.hasError())
        content = QStringDecoder("windows-1252").decode(bytes);

    decltype(m_sections) sections;
    int lineNo = 0;
    for (QString line : content.split(QLatin1Char('\n'))) {
        // Blank and comment lines are counted too, so the number in the error matches the file.
        ++lineNo;
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || sections.isEmpty())
            throw std::runtime_error(QStringLiteral("Arquivo de tradução \"%1\" inválido na linha %2.")
                                         .arg(path).arg(lineNo).toStdString());
        // Only the first '=' splits: "a = b=c" gives the key "a" and the value " b=c", whose
        // leading blank is kept.
        sections.last().second.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    if (sections.isEmpty())
        throw std::runtime_error(QStringLiteral("Arquivo de tradução \"%1\" sem idiomas.").arg(path).toStdString());
    // The new sections replace the old only after the whole file parsed, so a failed load keeps
    // the previous texts. The language returns to 1 because its old number may not exist in the
    // new list.
    m_sections = std::move(sections);
    m_language = 1;
}

QStringList TextLocalizer::languages() const
{
    QStringList names;
    for (const auto &s : m_sections) names << s.first;
    return names;
}

void TextLocalizer::setLanguage(int language)
{
    if (language < 1 || language > m_sections.size())
        throw std::out_of_range("Idioma de tradução inexistente.");
    m_language = language;
}

void TextLocalizer::clear()
{
    m_sections.clear();
    m_language = 1;
    m_active = false;
}

QString TextLocalizer::text(const QString &key, const QString &builtIn) const
{
    // The size check also covers an empty list, where language 1 has no section to read.
    if (!m_active || m_language > m_sections.size())
        return builtIn;
    return m_sections.at(m_language - 1).second.value(key, builtIn);
}

} // namespace kolva::rtl

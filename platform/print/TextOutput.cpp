#include "platform/print/TextOutput.h"
#include "platform/print/PageLayout.h"

namespace kolva::print {

namespace {

// Decimal digits of n, as QString::number writes them.
void appendNumber(QString &out, qint64 n)
{
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    char16_t *p = end;
    quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (n < 0)
        *--p = u'-';
    out.append(reinterpret_cast<const QChar *>(p), end - p);
}

// C0 and C1 controls and DEL: the characters Unicode files as Cc.
bool isControl(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7f && ch <= 0x9f);
}

void appendQuoted(QString &out, const QString &text)
{
    static constexpr char16_t Hex[] = u"0123456789abcdef";
    out.append(u'"');
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = data[i];
        if (ch != u'"' && ch != u'\\' && !isControl(ch))
            continue;
        out.append(text.constData() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        if (isControl(ch)) {
            const char16_t escape[] = {u'\\', u'x', Hex[ch >> 4], Hex[ch & 15]};
            out.append(reinterpret_cast<const QChar *>(escape), 4);
        } else {
            const char16_t escape[] = {u'\\', ch};
            out.append(reinterpret_cast<const QChar *>(escape), 2);
        }
    }
    out.append(text.constData() + plainFrom, size - plainFrom);
    out.append(u'"');
}

void appendColour(QString &out, uint32_t colour)
{
    static constexpr char16_t Hex[] = u"0123456789abcdef";
    char16_t text[] = u" colour=0x00000000";
    for (int i = 0; i < 8; ++i)
        text[17 - i] = Hex[(colour >> (4 * i)) & 15];
    out.append(reinterpret_cast<const QChar *>(text), std::size(text) - 1);
}

} // namespace

QString captureText(const PrintDocument &doc)
{
    QString out;
    qsizetype expected = 80;
    for (const PrintCell &cell : doc.cells)
        expected += cell.text.size() + 24;
    out.reserve(expected);
    out += QStringLiteral("# kolva print capture 1\n");
    out += QStringLiteral("pages=%1 lines=%2 columns=%3 pitch=%4 extra=%5\n")
               .arg(doc.pageCount)
               .arg(doc.pageLines)
               .arg(doc.pageColumns)
               .arg(static_cast<int>(doc.defaultPitch))
               .arg(doc.extraSetting);
    for (const PrintCell &cell : doc.cells) {
        for (qint64 number : {qint64(cell.page), qint64(cell.line), qint64(cell.column), qint64(cell.flags)}) {
            appendNumber(out, number);
            out += u' ';
        }
        appendQuoted(out, cell.text);
        if (cell.colour != NoColour)
            appendColour(out, cell.colour);
        if (cell.error) {
            out += QLatin1String(" refused=");
            appendQuoted(out, cell.error->message);
        }
        out += u'\n';
    }
    return out;
}

QStringList renderGrid(const PrintDocument &doc)
{
    QStringList result;
    for (const LaidOutPage &page : layoutPages(doc, Geometry::Characters)) {
        int lastLine = doc.pageLines;
        if (!page.lines.empty())
            lastLine = std::max(lastLine, page.lines.rbegin()->first);
        QStringList lines;
        for (int line = 1; line <= lastLine; ++line) {
            QString text;
            auto it = page.lines.find(line);
            if (it != page.lines.end()) {
                for (const TextRun &run : it->second) {
                    if (text.size() < run.x)
                        text.append(QString(run.x - text.size(), u' '));
                    text.append(run.text);
                }
            }
            while (text.endsWith(u' '))
                text.chop(1);
            lines.append(text);
        }
        result.append(lines.join(u'\n'));
    }
    return result;
}

QString gridText(const PrintDocument &doc)
{
    return renderGrid(doc).join(QStringLiteral("\n\f"));
}

} // namespace kolva::print

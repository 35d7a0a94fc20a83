#include "platform/print/TextOutput.h"
#include "platform/print/PageLayout.h"

namespace kolva::print {

namespace {

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (QChar ch : text) {
        if (ch == u'"' || ch == u'\\') {
            out.append(u'\\');
            out.append(ch);
        } else if (ch.category() == QChar::Other_Control) {
            out.append(QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')));
        } else {
            out.append(ch);
        }
    }
    out.append(u'"');
    return out;
}

} // namespace

QString captureText(const PrintDocument &doc)
{
    QString out;
    out += QStringLiteral("# kolva print capture 1\n");
    out += QStringLiteral("pages=%1 lines=%2 columns=%3 pitch=%4 extra=%5\n")
               .arg(doc.pageCount)
               .arg(doc.pageLines)
               .arg(doc.pageColumns)
               .arg(static_cast<int>(doc.defaultPitch))
               .arg(doc.extraSetting);
    for (const PrintCell &cell : doc.cells) {
        out += QStringLiteral("%1 %2 %3 %4 ")
                   .arg(cell.page)
                   .arg(cell.line)
                   .arg(cell.column)
                   .arg(cell.flags);
        out += quoted(cell.text);
        if (cell.colour != NoColour)
            out += QStringLiteral(" colour=0x%1").arg(cell.colour, 8, 16, QLatin1Char('0'));
        if (cell.error)
            out += QStringLiteral(" refused=") + quoted(cell.error->message);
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

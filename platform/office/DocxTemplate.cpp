/*
 * Fills a Word template by replacing tags in the text of its main document part. The model is read
 * into memory and opened as a zip archive, the main part is located through the package
 * relationships, and its XML is scanned for text runs grouped by paragraph. Tags are replaced in
 * the decoded runs, and only changed runs are written back at their recorded positions. The
 * archive is then closed into its memory buffer, and the result goes to the output path as the
 * last step; errors found on the way are thrown as std::runtime_error.
 */
#include "platform/office/DocxTemplate.h"

#include "platform/rtl/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kolva::office {

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// ---- the package ------------------------------------------------------------

struct ZipCloser {
    // Drops the archive without writing changes; this is the way out when an exception is thrown
    // before a successful close.
    void operator()(zip_t *z) const { zip_discard(z); }
};

QByteArray readEntry(zip_t *archive, const char *name)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // A missing, unreadable or short entry gives an empty array, the same as an entry without
    // content.
    if (zip_stat(archive, name, 0, &st) != 0)
        return {};
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    return n == zip_int64_t(st.size) ? bytes : QByteArray();
}

// The main document part named by the package relationships.
QString mainPartName(zip_t *archive)
{
    // Without a readable relationships entry the loop finds nothing, and the usual name at the end
    // is returned.
    const QString rels = QString::fromUtf8(readEntry(archive, "_rels/.rels"));
    static const QRegularExpression relation(QStringLiteral("<Relationship\\b[^>]*>"));
    static const QRegularExpression type(QStringLiteral("Type=\"[^\"]*/officeDocument\""));
    static const QRegularExpression target(QStringLiteral("Target=\"([^\"]+)\""));
    for (auto it = relation.globalMatch(rels); it.hasNext();) {
        const QString element = it.next().captured(0);
        if (type.match(element).hasMatch()) {
            QString name = target.match(element).captured(1);
            // Targets may be written from the package root, but zip entry names have no leading
            // slash: "/word/document.xml" becomes "word/document.xml".
            while (name.startsWith(QLatin1Char('/')))
                name.remove(0, 1);
            if (!name.isEmpty())
                return name;
        }
    }
    return QStringLiteral("word/document.xml");
}

// ---- the document's text ------------------------------------------------------

QString xmlUnescape(const QString &s)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != QLatin1Char('&')) {
            out += s.at(i);
            continue;
        }
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i);
        // Without a following ";" the entity stays empty and the "&" is kept as text.
        const QString entity = semi > i ? s.mid(i + 1, semi - i - 1) : QString();
        char32_t code = 0;
        if (entity == QLatin1String("lt")) code = '<';
        else if (entity == QLatin1String("gt")) code = '>';
        else if (entity == QLatin1String("amp")) code = '&';
        else if (entity == QLatin1String("quot")) code = '"';
        else if (entity == QLatin1String("apos")) code = '\'';
        else if (entity.startsWith(QLatin1String("#x"))) code = entity.mid(2).toUInt(nullptr, 16);
        else if (entity.startsWith(QLatin1Char('#'))) code = entity.mid(1).toUInt();
        // Zero marks an unknown name or an unreadable number. Only the "&" is copied, and the
        // characters after it follow in the next rounds.
        if (code == 0) {
            out += s.at(i);
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = semi;
    }
    return out;
}

QString xmlEscape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // Quotes can stay as they are because the result is element text, not an attribute value.
    // Working character by character avoids escaping the "&" of an entity just written.
    for (const QChar c : s) {
        if (c == QLatin1Char('&')) out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<')) out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>')) out += QLatin1String("&gt;");
        // Characters XML 1.0 cannot hold at all.
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            out += QLatin1Char(' ');
        else out += c;
    }
    return out;
}

// One <w:t> element: where its start tag and its text lie in the XML.
struct TextRun {
    // Positions refer to the XML as it was scanned, so it must not change until the runs are
    // written back.
    qsizetype tagStart, tagEnd; // the start tag, "<w:t ...>"
    qsizetype textEnd;          // the text runs from tagEnd to textEnd
    QString text;               // decoded
    bool changed = false;
};

// The <w:t> elements of the document grouped by their innermost paragraph.
std::vector<std::vector<TextRun>> paragraphs(const QString &xml)
{
    std::vector<std::vector<TextRun>> result;
    // A stack is needed because a text box holds paragraphs inside another paragraph; when the
    // inner one ends, later runs belong to the outer one again. Indexes are kept since pointers
    // would not survive the growth of the result.
    std::vector<size_t> open; // indexes into result of the open paragraphs
    qsizetype i = 0;
    while ((i = xml.indexOf(QLatin1Char('<'), i)) >= 0) {
        // Comments are skipped whole, as they may contain ">" or text that looks like tags.
        if (xml.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = xml.indexOf(QLatin1String("-->"), i);
            i = end < 0 ? xml.size() : end + 3;
            continue;
        }
        const qsizetype close = xml.indexOf(QLatin1Char('>'), i);
        if (close < 0)
            break;
        const bool endTag = xml.at(i + 1) == QLatin1Char('/');
        const bool empty = xml.at(close - 1) == QLatin1Char('/');
        qsizetype nameStart = i + (endTag ? 2 : 1), nameEnd = nameStart;
        // The full name is read, so "w:pPr" is not taken for "w:p", nor "w:tab" for "w:t".
        while (nameEnd < close && !xml.at(nameEnd).isSpace() && xml.at(nameEnd) != QLatin1Char('/'))
            ++nameEnd;
        const QStringView name = QStringView(xml).mid(nameStart, nameEnd - nameStart);
        // A self-closed paragraph has no end tag to take it off the stack again, and no text
        // either.
        if (name == QLatin1String("w:p") && !empty) {
            if (endTag) {
                if (!open.empty())
                    open.pop_back();
            } else {
                open.push_back(result.size());
                result.emplace_back();
            }
        } else if (name == QLatin1String("w:t") && !endTag && !empty && !open.empty()) {
            // A text element has no child elements, so the next "<" begins its end tag.
            const qsizetype textEnd = xml.indexOf(QLatin1Char('<'), close + 1);
            if (textEnd < 0)
                break;
            result[open.back()].push_back(
                {i, close + 1, textEnd, xmlUnescape(xml.mid(close + 1, textEnd - close - 1))});
            i = textEnd;
            continue;
        }
        i = close + 1;
    }
    return result;
}

// Replaces every occurrence of the tag in the paragraph's joined text; the
// value goes into the run where the tag starts, the rest of the tag is cut
// from the runs it spreads over. Returns the number of replacements.
int replaceInParagraph(std::vector<TextRun> &runs, const DocxTag &tag)
{
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        // Rebuilt for each search, since every replacement can change the lengths of the runs.
        QString joined;
        for (const TextRun &r : runs)
            joined += r.text;
        const qsizetype at = joined.indexOf(tag.tag, from, Qt::CaseInsensitive);
        if (at < 0)
            return count;
        const qsizetype end = at + tag.tag.size(); // one past the tag
        qsizetype offset = 0;
        bool placed = false;
        for (TextRun &r : runs) {
            const qsizetype runStart = offset, runEnd = offset + r.text.size();
            offset = runEnd;
            // Runs that lie wholly before or after the tag are left alone.
            if (runEnd <= at || runStart >= end)
                continue;
            // With the tag "<NOME>", the value "Ana" and the runs "Sr. <NO" and "ME>, oi", the tag
            // covers 4 to 10 of the joined text. The first run is cut from 4 to 7 and takes the
            // value, giving "Sr. Ana"; the second loses 0 to 3 and keeps ", oi".
            const qsizetype cutFrom = qMax(at, runStart) - runStart;
            const qsizetype cutTo = qMin(end, runEnd) - runStart;
            r.text = r.text.left(cutFrom) + (placed ? QString() : tag.value) + r.text.mid(cutTo);
            r.changed = true;
            placed = true;
        }
        // Searching goes on behind the inserted value, so a value that contains its own tag does
        // not cause an endless loop.
        from = at + tag.value.size();
        ++count;
    }
}

// Replaces the tags in the XML text of the main part.
int fillXml(QString &xml, const QList<DocxTag> &tags)
{
    auto paras = paragraphs(xml);
    int count = 0;
    // Tags are applied in list order to the same runs, so a value placed by one tag is searched
    // for the tags after it.
    for (const DocxTag &tag : tags) {
        // An empty tag would match at every position and the search would not end.
        if (tag.tag.isEmpty())
            continue;
        for (auto &runs : paras)
            count += replaceInParagraph(runs, tag);
    }
    // Write the changed runs back, last first so the positions hold.
    std::vector<const TextRun *> changed;
    // Pointers into the paragraphs hold because no run is added or removed from here on.
    for (const auto &runs : paras)
        for (const TextRun &r : runs)
            if (r.changed)
                changed.push_back(&r);
    std::sort(changed.begin(), changed.end(), [](auto *a, auto *b) { return a->tagStart > b->tagStart; });
    for (const TextRun *r : changed) {
        // Blanks at either end of a run would be dropped by Word otherwise.
        QString startTag = xml.mid(r->tagStart, r->tagEnd - r->tagStart);
        // The first 4 characters, "<w:t", are replaced and the rest of the tag is kept, with any
        // other attributes.
        if (!startTag.contains(QLatin1String("xml:space")))
            startTag = QStringLiteral("<w:t xml:space=\"preserve\"") + startTag.mid(4);
        xml.replace(r->tagStart, r->textEnd - r->tagStart, startTag + xmlEscape(r->text));
    }
    return count;
}

void refuseOldFormats(const QString &model, const QByteArray &head)
{
    // Either sign is enough: an RTF file renamed to .docx is caught by its first bytes, and a .doc
    // name is refused whatever it contains.
    const QString suffix = QFileInfo(model).suffix().toLower();
    const bool oleFile = head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const bool rtfFile = head.startsWith("{\\rtf");
    if (oleFile || rtfFile || suffix == QLatin1String("doc") || suffix == QLatin1String("rtf")
        || suffix == QLatin1String("dot"))
        fail(QStringLiteral("O modelo \"%1\" está no formato antigo do Word (.doc) ou em RTF, que não "
                            "é aceito. Abra-o no Word, salve-o como Documento do Word (.docx) e "
                            "grave-o de novo no cadastro de modelos.")
                 .arg(QFileInfo(model).fileName()));
}

} // namespace

int fillDocxTemplate(const QString &model, const QString &output, const QList<DocxTag> &tags)
{
    QFile file(model);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Não foi possível ler o modelo \"%1\": %2").arg(model, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    refuseOldFormats(model, bytes.left(8));
    const QString notDocx = QStringLiteral("O modelo \"%1\" não é um documento do Word (.docx).")
                                .arg(QFileInfo(model).fileName());

    // The package is edited in memory and written out as a whole.
    zip_error_t error;
    zip_error_init(&error);
    // The zero after the size leaves the buffer with this function, so the model's bytes must
    // outlive the source.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        fail(notDocx);
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, 0, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source); // not taken by a failed open
        fail(notDocx);
    }
    // The archive owns the source; one more reference keeps it readable
    // after the archive is closed.
    zip_source_keep(source);
    // Gives back the extra reference on every way out, including exceptions.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keepSource(source, &zip_source_free);

    const QByteArray partName = mainPartName(archive.get()).toUtf8();
    const zip_int64_t index = zip_name_locate(archive.get(), partName.constData(), 0);
    const QByteArray original = readEntry(archive.get(), partName.constData());
    // The index is needed for the replacement below; an empty main part is refused like a missing
    // one.
    if (index < 0 || original.isEmpty())
        fail(notDocx);

    QString xml = QString::fromUtf8(original);
    const int count = fillXml(xml, tags);
    const QByteArray filled = xml.toUtf8();

    // The archive reads this buffer only when it is closed, so the filled text must live until
    // then. After a successful replacement the archive owns the part; after a failed one it is
    // still ours to free.
    zip_source_t *part = zip_source_buffer(archive.get(), filled.constData(), zip_uint64_t(filled.size()), 0);
    if (!part || zip_file_replace(archive.get(), zip_uint64_t(index), part, ZIP_FL_ENC_UTF_8) != 0) {
        if (part)
            zip_source_free(part);
        fail(notDocx);
    }
    // Closing writes the new package into the source buffer.
    if (zip_close(archive.get()) != 0)
        fail(QStringLiteral("Não foi possível montar o documento \"%1\": %2")
                 .arg(QFileInfo(output).fileName(), QString::fromUtf8(zip_strerror(archive.get()))));
    (void)archive.release();

    // A successful close has already freed the archive, hence the release above; a failed one
    // leaves it valid for the error text and the discard.
    QByteArray result;
    zip_stat_t st;
    zip_stat_init(&st);
    // The source now holds the new package, so its size is asked for again.
    if (zip_source_stat(source, &st) != 0 || zip_source_open(source) != 0)
        fail(notDocx);
    result.resize(qsizetype(st.size));
    const zip_int64_t n = zip_source_read(source, result.data(), st.size);
    zip_source_close(source);
    if (n != zip_int64_t(st.size))
        fail(notDocx);

    // Reached only with a complete package, so the failures above happen before the output is
    // written.
    rtl::writeOutputFile(output, result);
    return count;
}

} // namespace kolva::office

/*
 * Writes a print document as text in two independent ways, leaving the document unchanged. The
 * capture walks the recorded cells twice in call order: the first pass adds up exact lengths, the
 * second writes through a raw pointer into a buffer of that size. Each length function must
 * therefore mirror its writer, since a change to one alone would leave a gap or run past the
 * buffer. The grid instead takes its pages from layoutPages, placed in character columns, and pads
 * them with blanks.
 */
#include "platform/print/TextOutput.h"
#include "platform/print/PageLayout.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolva::print {

namespace {

constexpr char16_t Hex[] = u"0123456789abcdef";
constexpr QLatin1StringView Colour(" colour=0x");
constexpr QLatin1StringView Refused(" refused=");

// The capture is measured first and then written straight into its buffer.

qsizetype numberLength(qint64 n)
{
    // Negating in unsigned arithmetic also works for the smallest qint64, which has no positive
    // counterpart. The length starts at 2 for a negative number to cover its sign and first digit.
    quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    qsizetype length = n < 0 ? 2 : 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++length;
    return length;
}

// Decimal digits of n, as QString::number writes them.
char16_t *writeNumber(char16_t *out, qint64 n)
{
    // The digits come out lowest first, so they are written backwards from the known end: for -45
    // the length is 3, then 5, 4 and the sign are stored. The do loop makes zero print as "0".
    char16_t *end = out + numberLength(n);
    char16_t *p = end;
    quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (n < 0)
        *--p = u'-';
    return end;
}

// C0 and C1 controls and DEL: the characters Unicode files as Cc.
bool isControl(char16_t ch)
{
    return ch < 0x20 || (ch >= 0x7f && ch <= 0x9f);
}

bool needsEscape(char16_t ch)
{
    return isControl(ch) || ch == u'"' || ch == u'\\';
}

// How many characters from the start need no escape; eight at a time.
qsizetype plainRun(const char16_t *data, qsizetype size)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastC0 = _mm_set1_epi16(0x1f);
    const __m128i firstC1 = _mm_set1_epi16(0x7f); // DEL, then C1 up to 0x9f
    const __m128i c1Span = _mm_set1_epi16(0x9f - 0x7f);
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    for (; i + 8 <= size; i += 8) {
        // The load accepts an unaligned address, which is needed because callers start scans in
        // the middle of a string.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // Unsigned "at most" as a saturating difference that comes out zero.
        __m128i escape = _mm_cmpeq_epi16(_mm_subs_epu16(v, lastC0), zero);
        // The subtraction wraps for characters below DEL, so one comparison tests both ends of the
        // range: 0x85 gives 6, which is within the span of 0x20, while 0x41 gives 0xffc2, which is
        // not.
        escape = _mm_or_si128(escape, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, firstC1), c1Span), zero));
        escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, quote));
        escape = _mm_or_si128(escape, _mm_cmpeq_epi16(v, backslash));
        // The mask holds two bits per 16-bit character, hence the halving below: if the third
        // character is the first to need an escape, the lowest set bit is 4 and the run grows by
        // 2.
        const unsigned mask = unsigned(_mm_movemask_epi8(escape));
        if (mask)
            return i + qsizetype(std::countr_zero(mask) / 2);
    }
#endif
    // Handles the last one to seven characters, or the whole text when SSE2 is not available. It
    // must accept the same characters as the vector loop, or the output would depend on the build.
    while (i < size && !needsEscape(data[i]))
        ++i;
    return i;
}

qsizetype quotedLength(const QString &text)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    qsizetype length = size + 2;
    // The text size plus two quotes is already counted, so this adds just the extra characters: a
    // line feed grows from one to the four of \x0a, a quote from one to two.
    for (qsizetype i = plainRun(data, size); i < size; i += 1 + plainRun(data + i + 1, size - i - 1))
        length += isControl(data[i]) ? 3 : 1;
    return length;
}

char16_t *writeQuoted(char16_t *out, const QString &text)
{
    *out++ = u'"';
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const qsizetype run = plainRun(data + i, size - i);
        std::copy_n(data + i, run, out);
        out += run;
        i += run;
        if (i == size)
            break;
        const char16_t ch = data[i++];
        *out++ = u'\\';
        // isControl accepts nothing above 0x9f, so two hex digits are enough and ch >> 4 stays
        // within the Hex table.
        if (isControl(ch)) {
            *out++ = u'x';
            *out++ = Hex[ch >> 4];
            *out++ = Hex[ch & 15];
        } else {
            *out++ = ch;
        }
    }
    *out++ = u'"';
    return out;
}

char16_t *writeLatin1(char16_t *out, QLatin1StringView text)
{
    for (char c : text)
        *out++ = char16_t(uchar(c));
    return out;
}

char16_t *writeColour(char16_t *out, uint32_t colour)
{
    out = writeLatin1(out, Colour);
    // Leading zeros are kept, so the colour takes eight digits whatever its value, the 8 that
    // cellLength adds.
    for (int i = 7; i >= 0; --i)
        *out++ = Hex[(colour >> (4 * i)) & 15];
    return out;
}

qsizetype cellLength(const PrintCell &cell)
{
    // The 4 covers the blank after each of the four numbers and the 1 the closing line feed.
    qsizetype length = numberLength(cell.page) + numberLength(cell.line) + numberLength(cell.column)
                       + numberLength(cell.flags) + 4 + quotedLength(cell.text) + 1;
    if (cell.colour != NoColour)
        length += Colour.size() + 8;
    if (cell.error)
        length += Refused.size() + quotedLength(cell.error->message);
    return length;
}

char16_t *writeCell(char16_t *out, const PrintCell &cell)
{
    for (qint64 number : {qint64(cell.page), qint64(cell.line), qint64(cell.column), qint64(cell.flags)}) {
        out = writeNumber(out, number);
        *out++ = u' ';
    }
    out = writeQuoted(out, cell.text);
    if (cell.colour != NoColour)
        out = writeColour(out, cell.colour);
    if (cell.error) {
        out = writeLatin1(out, Refused);
        out = writeQuoted(out, cell.error->message);
    }
    *out++ = u'\n';
    return out;
}

} // namespace

QString captureText(const PrintDocument &doc)
{
    QString out = QStringLiteral("# kolva print capture 1\n");
    out += QStringLiteral("pages=%1 lines=%2 columns=%3 pitch=%4 extra=%5\n")
               .arg(doc.pageCount)
               .arg(doc.pageLines)
               .arg(doc.pageColumns)
               .arg(static_cast<int>(doc.defaultPitch))
               .arg(doc.extraSetting);
    const qsizetype headerLength = out.size();
    qsizetype length = headerLength;
    for (const PrintCell &cell : doc.cells)
        length += cellLength(cell);
    out.resize(length);
    // The pointer is taken after the resize, which may move the buffer; the header written before
    // it is preserved.
    char16_t *p = reinterpret_cast<char16_t *>(out.data()) + headerLength;
    for (const PrintCell &cell : doc.cells)
        p = writeCell(p, cell);
    // Checks that the measured and the written lengths agree, in builds where Q_ASSERT is active.
    Q_ASSERT(p == reinterpret_cast<const char16_t *>(out.constData()) + length);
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
                    // Pads so that the run starts at index run.x. When the line already reaches
                    // that column no blank is added and the run follows directly.
                    if (text.size() < run.x)
                        text.append(QString(run.x - text.size(), u' '));
                    text.append(run.text);
                }
            }
            while (text.endsWith(u' '))
                text.chop(1);
            // Lines without text are added as empty strings, so a line's position in the page
            // still equals its line number.
            lines.append(text);
        }
        result.append(lines.join(u'\n'));
    }
    return result;
}

QString gridText(const PrintDocument &doc)
{
    // The line feed ends the last line of a page before the form feed; nothing follows the last
    // page.
    return renderGrid(doc).join(QStringLiteral("\n\f"));
}

} // namespace kolva::print

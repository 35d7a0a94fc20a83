/*
 * Turns raw bytes or a decoded text into a string fit for a message. Both overloads take one
 * character at a time, pass it to appendVisible and stop after maxChars characters; the byte
 * overload first decodes UTF-8 and writes undecodable bytes as escapes. An ellipsis marks input
 * left over. The limit counts input characters, so the escaped result can be longer than maxChars.
 */
#include "platform/rtl/VisibleText.h"

namespace kolva::rtl {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Appends character `c` as a message shows it.
void appendVisible(QString &out, char32_t c)
{
    switch (c) {
    case U'\n': out += QLatin1String("\\n"); return;
    case U'\r': out += QLatin1String("\\r"); return;
    case U'\t': out += QLatin1String("\\t"); return;
    default: break;
    }
    // C0 controls, DEL and the C1 controls (CSI, OSC... act on a terminal).
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        out += QLatin1String("\\x");
        out += QLatin1Char(kHex[(c >> 4) & 0xF]);
        out += QLatin1Char(kHex[c & 0xF]);
        return;
    }
    if (c < 0x10000) {
        out += QChar(char16_t(c));
        return;
    }
    // Above U+FFFF a QString needs a surrogate pair: U+1F600 gives v = 0xF600, hence 0xD83D and
    // 0xDE00.
    const char32_t v = c - 0x10000;
    out += QChar(char16_t(0xD800 + (v >> 10)));
    out += QChar(char16_t(0xDC00 + (v & 0x3FF)));
}

void appendByte(QString &out, unsigned char b)
{
    out += QLatin1String("\\x");
    out += QLatin1Char(kHex[b >> 4]);
    out += QLatin1Char(kHex[b & 0xF]);
}

// The length of the UTF-8 sequence at `p` (well formed: no overlong form, no
// surrogate, nothing above U+10FFFF) and its code point; 0 when the byte at
// `p` does not start one.
int decodeUtf8(const unsigned char *p, qsizetype left, char32_t &c)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int n = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 has valid continuation bytes
    // but yields 0, below the min of 0x800, so it is refused as overlong.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString visibleText(QByteArrayView utf8, qsizetype maxChars)
{
    QString out;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype i = 0;
    for (qsizetype shown = 0; i < size && shown < maxChars; ++shown) {
        char32_t c = 0;
        const int n = decodeUtf8(p + i, size - i, c);
        if (n == 0) {
            appendByte(out, p[i]);
            // Just this one byte is consumed, so decoding resumes at the next: C3 41 comes out as
            // \xC3 followed by A.
            ++i;
        } else {
            appendVisible(out, c);
            i += n;
        }
    }
    if (i < size)
        out += QChar(u'…');
    return out;
}

QString visibleText(const QString &text, qsizetype maxChars)
{
    QString out;
    qsizetype i = 0;
    for (qsizetype shown = 0; i < text.size() && shown < maxChars; ++shown) {
        char32_t c = text.at(i).unicode();
        // A surrogate pair counts as one character towards maxChars and is not cut in half; the
        // bound check keeps at(i + 1) inside the text.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        appendVisible(out, c);
        ++i;
    }
    if (i < text.size())
        out += QChar(u'…');
    return out;
}

} // namespace kolva::rtl

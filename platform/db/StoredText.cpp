#include "platform/db/StoredText.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolva::db {

QString storedText(const char *utf8, qsizetype size)
{
    QString text;
    decodeStoredText(utf8, size, text);
    return text;
}

void decodeStoredText(const char *utf8, qsizetype size, QString &text)
{
    if (size <= 0) {
        text = QString::fromUtf8(utf8, size);
        return;
    }
    // At most one unit per byte. A buffer nobody else holds is written over
    // in place: no string handed out earlier can see the change.
    if (text.isDetached() && text.capacity() >= size)
        text.resize(size);
    else
        text = QString(size, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    char16_t *const start = to;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8);
    const auto *const end = p + size;
    while (p < end) {
        if (end - p >= 8) {
#if defined(__SSE2__)
            // Eight bytes widened at once; the ASCII ones before the first
            // other byte are kept (the room written past them is the text's own,
            // as the text has at least as many bytes left as units to come).
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
            const unsigned high = unsigned(_mm_movemask_epi8(bytes)) & 0xFF;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
            const int ascii = high ? __builtin_ctz(high) : 8;
            p += ascii;
            to += ascii;
            if (ascii)
                continue;
#else
            quint64 word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080808080808080ULL)) { // eight ASCII bytes
                for (int i = 0; i < 8; ++i)
                    to[i] = p[i];
                p += 8;
                to += 8;
                continue;
            }
#endif
        }
        const unsigned lead = *p;
        if (lead < 0x80) {
            *to++ = char16_t(lead);
            ++p;
        } else if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *to++ = char16_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            text = QString::fromUtf8(utf8, size); // longer sequences and malformed bytes
            return;
        }
    }
    text.truncate(to - start);
}

} // namespace kolva::db

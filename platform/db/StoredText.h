#pragma once
// Text kept as UTF-8 bytes (records read in bulk) turned into a QString.
#include <QString>

namespace kolva::db {

// The same string QString::fromUtf8 gives; plain ASCII and two-byte letters
// (all the accented letters of Portuguese) are decoded here directly, any
// other text by QString::fromUtf8 itself.
QString storedText(const char *utf8, qsizetype size);
// The same text decoded into `text`, whose buffer is written over when no
// other string shares it and it has room; otherwise `text` gets a new one.
void decodeStoredText(const char *utf8, qsizetype size, QString &text);

} // namespace kolva::db

#pragma once
// Text kept as UTF-8 bytes (records read in bulk) turned into a QString.
#include <QString>

namespace kolva::db {

// The same string QString::fromUtf8 gives; plain ASCII and two-byte letters
// (all the accented letters of Portuguese) are decoded here directly, any
// other text by QString::fromUtf8 itself.
QString storedText(const char *utf8, qsizetype size);

} // namespace kolva::db

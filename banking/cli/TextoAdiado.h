#pragma once
// Text printed only once every output is written (the barcodes of a batch).
// It is kept as UTF-8 (half the memory of UTF-16) in a buffer whose blocks go
// to a temporary file without a name past a few of them, so that what is
// held does not grow with the batch (see rtl::SpillBuffer).
#include "platform/rtl/SpillBuffer.h"

#include <QString>
#include <QTextStream>

namespace kolva::banking::cli {

class TextoAdiado {
public:
    TextoAdiado();
    ~TextoAdiado();
    TextoAdiado(const TextoAdiado &) = delete;
    TextoAdiado &operator=(const TextoAdiado &) = delete;

    void append(const QString &texto);
    // Writes the text and frees it; false when what went to the temporary
    // file could not be read back whole (what was read is written). A
    // stream on a device in UTF-8 (standard output) gets the bytes as they
    // are, after what it holds: no round trip through UTF-16 in large
    // temporary strings.
    bool escrever(QTextStream &out);

private:
    rtl::SpillBuffer m_bytes;
};

} // namespace kolva::banking::cli

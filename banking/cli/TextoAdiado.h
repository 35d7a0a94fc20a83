#pragma once
// Text printed only once every output is written (the barcodes of a batch).
// It is kept as UTF-8 in blocks of about 1 MB (half the memory of UTF-16,
// and what is kept is never copied again as it grows); past a few blocks the
// blocks go to a temporary file without a name, so that what is held does
// not grow with the batch. Where no such file can be written the blocks stay
// in memory.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

#include <memory>
#include <vector>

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
    static constexpr qsizetype kBloco = qsizetype(1) << 20;
    static constexpr size_t kBlocosNaMemoria = 4;

    // Moves the full blocks to the temporary file; keeps them when it cannot.
    void guardarNoArquivo();

    std::vector<QByteArray> m_blocos;
    std::unique_ptr<QFile> m_arquivo;  // the blocks written out, in order before m_blocos
    bool m_semArquivo = false;         // no temporary file could be written: blocks stay in memory
};

} // namespace kolva::banking::cli

#pragma once
// Bytes appended in order and read back once, in the same order, without the
// memory they hold growing with their number: they are kept in blocks, and
// past a few blocks the full ones go to a temporary file without a name, so
// nothing is left behind by a run that is killed. Where no such file can be
// written (none can be made, or the disk fills up) the blocks stay in memory.
#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace kolva::rtl {

class SpillBuffer {
public:
    // Blocks of about `blockSize` bytes, at most `blocksInMemory` of them
    // kept before they go to the file.
    explicit SpillBuffer(qsizetype blockSize = qsizetype(1) << 20, size_t blocksInMemory = 4);
    ~SpillBuffer();
    SpillBuffer(const SpillBuffer &) = delete;
    SpillBuffer &operator=(const SpillBuffer &) = delete;

    // What one call appends stays in one block.
    void append(const char *data, qsizetype size);
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    bool isEmpty() const;

    // Hands every byte to `sink`, in order, in pieces of at most a block (a
    // piece may end inside a character of a text), and frees them. False
    // when what went to the file could not be read back whole (what was read
    // is handed over).
    bool drain(const std::function<void(const QByteArray &)> &sink);

private:
    // Moves the full blocks to the temporary file; keeps them when it cannot.
    void spill();

    qsizetype m_blockSize;
    size_t m_blocksInMemory;
    std::vector<QByteArray> m_blocks;
    std::unique_ptr<QFile> m_file; // the blocks written out, in order before m_blocks
    bool m_noFile = false;         // no temporary file could be written: blocks stay in memory
};

} // namespace kolva::rtl

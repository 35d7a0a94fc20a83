/*
 * Keeps a byte stream in two stretches: the older bytes in m_file, the newer in m_blocks. When
 * append needs a new block and the limit is reached, spill moves all held blocks to the end of the
 * file; drain reads the file, then the blocks, and leaves the buffer empty for reuse. A failed
 * spill sets m_noFile, which stops further attempts until drain clears it.
 */
#include "platform/rtl/SpillBuffer.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace kolva::rtl {

// Both limits are at least 1: with a block size of 0, drain would ask for empty reads and report a
// failure.
SpillBuffer::SpillBuffer(qsizetype blockSize, size_t blocksInMemory)
    : m_blockSize(std::max<qsizetype>(1, blockSize)), m_blocksInMemory(std::max<size_t>(1, blocksInMemory))
{
}

SpillBuffer::~SpillBuffer() = default;

bool SpillBuffer::isEmpty() const { return m_blocks.empty() && !m_file; }

void SpillBuffer::append(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    // With blocks of 10 bytes and 8 in the last one, 5 more start a new block; an append larger
    // than a block gets one of its own size.
    if (m_blocks.empty() || m_blocks.back().size() + size > m_blockSize) {
        if (m_blocks.size() >= m_blocksInMemory && !m_noFile)
            spill();
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(m_blockSize, size));
    }
    m_blocks.back().append(data, size);
}

void SpillBuffer::spill()
{
    if (!m_file) {
        // No name in the folder: nothing is left behind by a run that is killed.
        const int fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_noFile = true;
            return;
        }
        m_file = std::make_unique<QFile>();
        if (!m_file->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            m_file.reset();
            m_noFile = true;
            return;
        }
    }
    size_t written = 0;
    for (; written < m_blocks.size(); ++written) {
        const QByteArray &block = m_blocks[written];
        const qint64 before = m_file->pos();
        if (m_file->write(block) != block.size()) {
            // A full disk: the blocks written stay in the file, this one and
            // the rest in memory, and no more go out.
            m_file->resize(before);
            m_file->seek(before);
            m_noFile = true;
            break;
        }
    }
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + std::ptrdiff_t(written));
}

bool SpillBuffer::drain(const std::function<void(const QByteArray &)> &sink)
{
    bool whole = true;
    if (m_file) {
        // What is in the file comes first.
        const qint64 size = m_file->pos();
        // spill leaves the position just after the last complete block, even when a write failed,
        // so the position taken above is the length to read.
        whole = m_file->seek(0);
        while (whole && m_file->pos() < size) {
            const QByteArray piece = m_file->read(std::min<qint64>(m_blockSize, size - m_file->pos()));
            if (piece.isEmpty()) {
                whole = false;
                break;
            }
            sink(piece);
        }
        m_file.reset();
    }
    for (QByteArray &block : m_blocks) {
        sink(block);
        block = QByteArray();
    }
    m_blocks.clear();
    m_noFile = false;
    return whole;
}

} // namespace kolva::rtl

#pragma once
// Large buffers let go of, kept for the next taker instead of going back to
// the system: reading a large result again then writes into pages the
// process already has rather than faulting on fresh ones. Buffers come in
// size classes of exactly 2^class bytes; at most `maxKeptBytes` are kept in
// all, beyond that they are freed. Shared between threads.
#include <cstddef>
#include <mutex>
#include <vector>

namespace kolva::db {

class MemoryPool {
public:
    explicit MemoryPool(std::size_t maxKeptBytes) : m_maxKeptBytes(maxKeptBytes) {}
    MemoryPool(const MemoryPool &) = delete;
    MemoryPool &operator=(const MemoryPool &) = delete;

    // The class whose buffers hold `bytes` (at least 1).
    static int sizeClassOf(std::size_t bytes);
    void *take(int sizeClass);
    void give(void *memory, int sizeClass);

private:
    const std::size_t m_maxKeptBytes;
    std::mutex m_mutex;
    std::vector<void *> m_kept[64];
    std::size_t m_keptBytes = 0;
};

} // namespace kolva::db

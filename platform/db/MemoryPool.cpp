/*
 * Recycles buffers by size class: take pops the one given back last, or allocates; give keeps a
 * buffer while the byte cap allows.
 */
#include "platform/db/MemoryPool.h"

#include <bit>
#include <new>

namespace kolva::db {

// Subtracting 1 keeps exact powers in their own class: 4096 gives 12, 4097 gives 13 (8192 bytes).
int MemoryPool::sizeClassOf(std::size_t bytes) { return int(std::bit_width(bytes - 1)); }

void *MemoryPool::take(int sizeClass)
{
    {
        std::lock_guard lock(m_mutex);
        std::vector<void *> &kept = m_kept[size_t(sizeClass)];
        if (!kept.empty()) {
            void *memory = kept.back();
            kept.pop_back();
            m_keptBytes -= std::size_t(1) << sizeClass;
            return memory;
        }
    }
    return ::operator new(std::size_t(1) << sizeClass);
}

void MemoryPool::give(void *memory, int sizeClass)
{
    // Needs the class used in take, since the size follows from it.
    const std::size_t bytes = std::size_t(1) << sizeClass;
    {
        std::lock_guard lock(m_mutex);
        if (m_keptBytes + bytes <= m_maxKeptBytes) {
            m_kept[size_t(sizeClass)].push_back(memory);
            m_keptBytes += bytes;
            return;
        }
    }
    ::operator delete(memory);
}

} // namespace kolva::db

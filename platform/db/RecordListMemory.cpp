#include "platform/db/RecordListMemory.h"

#include <bit>
#include <mutex>
#include <new>
#include <vector>

namespace kolva::db {
namespace {

// Buffers from this size up are kept; below it the ordinary allocator
// already reuses memory well.
constexpr std::size_t SmallestKept = std::size_t(64) * 1024;
// At most this much is kept in all (the lists of a result of a few million
// records).
constexpr std::size_t MaxKeptBytes = std::size_t(32) * 1024 * 1024;

// Kept buffers by size class: a class holds buffers of exactly 2^class
// bytes, so any request rounded up to the class fits any of them.
class ListPool {
public:
    static ListPool &instance()
    {
        static ListPool *pool = new ListPool; // never destroyed: datasets may outlive statics
        return *pool;
    }
    void *take(int sizeClass)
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
    void give(void *memory, int sizeClass)
    {
        const std::size_t bytes = std::size_t(1) << sizeClass;
        {
            std::lock_guard lock(m_mutex);
            if (m_keptBytes + bytes <= MaxKeptBytes) {
                m_kept[size_t(sizeClass)].push_back(memory);
                m_keptBytes += bytes;
                return;
            }
        }
        ::operator delete(memory);
    }

private:
    std::mutex m_mutex;
    std::vector<void *> m_kept[64];
    std::size_t m_keptBytes = 0;
};

int sizeClassOf(std::size_t bytes) { return int(std::bit_width(bytes - 1)); }

} // namespace

void *takeListMemory(std::size_t bytes)
{
    if (bytes < SmallestKept)
        return ::operator new(bytes);
    return ListPool::instance().take(sizeClassOf(bytes));
}

void giveListMemory(void *memory, std::size_t bytes)
{
    if (!memory)
        return;
    if (bytes < SmallestKept) {
        ::operator delete(memory);
        return;
    }
    ListPool::instance().give(memory, sizeClassOf(bytes));
}

} // namespace kolva::db

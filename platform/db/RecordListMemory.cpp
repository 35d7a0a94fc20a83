#include "platform/db/RecordListMemory.h"

#include "platform/db/MemoryPool.h"

#include <new>

namespace kolva::db {
namespace {

// Buffers from this size up are kept; below it the ordinary allocator
// already reuses memory well.
constexpr std::size_t SmallestKept = std::size_t(64) * 1024;

// At most 32 MB kept (the lists of a result of a few million records).
MemoryPool &listPool()
{
    static MemoryPool *pool = new MemoryPool(std::size_t(32) * 1024 * 1024); // never destroyed: datasets may outlive statics
    return *pool;
}

} // namespace

void *takeListMemory(std::size_t bytes)
{
    if (bytes < SmallestKept)
        return ::operator new(bytes);
    return listPool().take(MemoryPool::sizeClassOf(bytes));
}

void giveListMemory(void *memory, std::size_t bytes)
{
    if (!memory)
        return;
    if (bytes < SmallestKept) {
        ::operator delete(memory);
        return;
    }
    listPool().give(memory, MemoryPool::sizeClassOf(bytes));
}

} // namespace kolva::db

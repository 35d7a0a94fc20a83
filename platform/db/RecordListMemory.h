#pragma once
// Memory of a dataset's record lists (every record, the records shown).
//
// Such a list grows by doubling to hundreds of thousands of entries while a
// large result is read; each buffer of a megabyte or so comes from the system
// as fresh pages, and touching them costs more than reading the rows. Large
// buffers let go of are kept (up to a bound) for the next list, so reading a
// large result again writes into memory the process already has.
#include <cstddef>

namespace kolva::db {

// Memory for at least `bytes`; what takes it gives it back with the same
// count. Small requests go to the ordinary allocator.
void *takeListMemory(std::size_t bytes);
void giveListMemory(void *memory, std::size_t bytes);

template <class T>
struct RecordListAllocator {
    using value_type = T;
    RecordListAllocator() noexcept = default;
    template <class U>
    RecordListAllocator(const RecordListAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n) { return static_cast<T *>(takeListMemory(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { giveListMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecordListAllocator<U> &) const noexcept
    {
        return true;
    }
};

} // namespace kolva::db

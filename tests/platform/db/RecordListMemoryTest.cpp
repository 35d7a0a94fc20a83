// The memory of record lists: large buffers let go of are taken again by the
// next list of their size class, and a list living in such memory keeps its
// entries.
#include "platform/db/RecordListMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kolva::db;

namespace {

TEST(RecordListMemory, ALargeBufferLetGoOfIsTakenAgainByTheNextRequestOfItsClass)
{
    struct Case {
        std::size_t first, next;
        bool sameBuffer;
    };
    const Case cases[] = {
        {200000, 140000, true},   // both in the 256 KiB class
        {200000, 262144, true},   // the class's whole size
        {200000, 262145, false},  // one byte more: the next class
        {200000, 131072, false},  // the class below
        {1u << 20, 1000000, true},
    };
    for (const Case &c : cases) {
        void *first = takeListMemory(c.first);
        std::memset(first, 0x5A, c.first);
        giveListMemory(first, c.first);
        void *next = takeListMemory(c.next);
        std::memset(next, 0xA5, c.next); // the whole request is usable
        EXPECT_EQ(next == first, c.sameBuffer) << c.first << " then " << c.next;
        giveListMemory(next, c.next);
        if (next != first) // the first is still kept: take it back out
            giveListMemory(takeListMemory(c.first), c.first);
    }
}

TEST(RecordListMemory, ListsInKeptMemoryKeepTheirEntries)
{
    using List = std::vector<const int *, RecordListAllocator<const int *>>;
    static const int values[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int round = 0; round < 3; ++round) {
        List a, b;
        for (int i = 0; i < 300000; ++i) {
            a.push_back(&values[(i + round) % 7]);
            if (i % 3 == 0)
                b.push_back(&values[(i * 2) % 7]);
        }
        List c = a; // a copy of its own
        a.erase(a.begin(), a.begin() + 5);
        for (int i = 0; i < 300000; ++i)
            ASSERT_EQ(c[size_t(i)], &values[(i + round) % 7]) << i;
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], &values[(int(i) + 5 + round) % 7]) << i;
        for (size_t i = 0; i < b.size(); ++i)
            ASSERT_EQ(b[i], &values[(int(i) * 6) % 7]) << i;
    }
}

} // namespace

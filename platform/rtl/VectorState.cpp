/*
 * Clears and probes the upper halves of the 256-bit registers with CPUID, XGETBV and VZEROUPPER.
 * Each public function runs its capability check once, in a function-local static, and reuses the
 * answer; off x86-64 the first does nothing and the second reports false.
 */
#include "platform/rtl/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define KOLVA_X86_64 1
#endif

namespace kolva::rtl {

namespace {

#ifdef KOLVA_X86_64
bool osUsesAvx()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool avx = c & bit_AVX, osxsave = c & bit_OSXSAVE;
    // XGETBV is an invalid instruction unless the system has set OSXSAVE, so this test must come
    // first.
    if (!avx || !osxsave)
        return false;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 0x6) == 0x6; // the system saves SSE and AVX state
}

bool canTellStateInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // __cpuid_count does not check the leaf, so the highest supported one is compared with 0xD
    // beforehand.
    if (!osUsesAvx() || __get_cpuid_max(0, nullptr) < 0xD)
        return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return a & (1u << 2); // XGETBV with ECX=1
}
#endif

} // namespace

void clearUpperVectorState()
{
#ifdef KOLVA_X86_64
    static const bool avx = osUsesAvx();
    if (avx)
        asm volatile("vzeroupper");
#endif
}

bool upperVectorStateInUse()
{
#ifdef KOLVA_X86_64
    static const bool canTell = canTellStateInUse();
    if (!canTell)
        return false;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return lo & (1u << 2); // the AVX state component is in use
#else
    return false;
#endif
}

} // namespace kolva::rtl

#pragma once
// The upper halves of the processor's 256-bit vector registers.
//
// Qt's hash tables (QHash lookups and inserts, Qt 6.4 here) return with those
// halves in use, and the C library's vector routines on this processor do not
// clear them. Until something does, every SSE instruction of the program (the
// SQLite engine's and ours, built for plain x86-64) runs slower: the plain
// SQLite loop over 100,000 rows took ~37 ms instead of ~25 ms. A long run of
// such code (reading a query's rows) clears them first.

namespace kolva::rtl {

// Clears the upper halves (VZEROUPPER) on a processor with AVX; nothing
// otherwise. Safe at any call: the calling convention keeps nothing there.
void clearUpperVectorState();

// Whether the upper halves are in use now; false where the processor cannot
// tell (no XGETBV with ECX=1).
bool upperVectorStateInUse();

} // namespace kolva::rtl

#pragma once
// The fuzz targets: each reads one input as the program reads a file of its
// kind and lets only the input's own refusal through. Any other exception,
// a crash or a sanitizer report is a fault: a refused input never aborts the
// program. Built with libFuzzer when clang has it (tests/fuzz/libfuzzer),
// and always replayed over the seed corpus by test_fuzz.
#include <cstddef>
#include <cstdint>

namespace kolva::fuzz {

// A slips batch (JSON): every slip read, its barcode, typed line and report lines.
int lote(const std::uint8_t *data, std::size_t size);
// A CNAB return file of any bank: every slip read and its report lines.
int retorno(const std::uint8_t *data, std::size_t size);
// The host print form's file (JSON): read and every value checked.
int formulario(const std::uint8_t *data, std::size_t size);

} // namespace kolva::fuzz

// libFuzzer's entry, in the executable of one target.
#define KOLVA_FUZZ_ENTRY(target)                                                             \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)        \
    {                                                                                        \
        return kolva::fuzz::target(data, size);                                              \
    }

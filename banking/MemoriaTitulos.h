#pragma once
#include <cstddef>

// Memory of the slip objects (TslTitulo, about 3.4 KB each). A batch keeps
// up to hundreds of thousands of them; taken from the general heap, every
// new 4 KB page costs a page fault, which on a virtual machine is most of
// the time of loading the batch. Here they come from blocks of their own,
// growing from 64 KB to 8 MB (a handful of slips stays small), the large ones
// asked to be backed by 2 MB pages. A block whose slips are all freed goes back
// to the system, except the last one left.
namespace kolva::banking::memoria_titulos {

// Memory for an object of `tamanho` bytes: from a block when it is the size
// of a slip, from the general heap otherwise (a derived class).
void *alocar(std::size_t tamanho);
// Gives back memory from `alocar` (a block's or the heap's).
void liberar(void *p) noexcept;

// For tests: the blocks mapped now and the slips living in them.
struct Estado {
    std::size_t blocos = 0;
    std::size_t vivos = 0;
};
Estado estado();

} // namespace kolva::banking::memoria_titulos

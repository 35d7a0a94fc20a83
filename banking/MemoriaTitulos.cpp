/*
 * Hands out equal slots for slip objects from mapped blocks and takes them back, all under one
 * mutex. A request goes to the current block, then to the first block with room, then to a new
 * mapping. A release finds its block by address, so `liberar` needs no size, and what lies in no
 * block goes to the general heap.
 */
#include "banking/MemoriaTitulos.h"

#include "banking/Titulo.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace kolva::banking::memoria_titulos {
namespace {

constexpr std::size_t kTitulo = sizeof(TslTitulo);
constexpr std::size_t kAlinhamento = alignof(std::max_align_t);
// Rounded up so that every slot in a block stays aligned: with an alignment of 16, 3400 bytes
// would take 3408.
constexpr std::size_t kLugar = (kTitulo + kAlinhamento - 1) / kAlinhamento * kAlinhamento;
constexpr std::size_t kPrimeiroBloco = std::size_t(64) << 10;
constexpr std::size_t kMaiorBloco = std::size_t(8) << 20;
constexpr std::size_t kPaginaGrande = std::size_t(2) << 20;

// Written into the freed slot itself, so the free list costs no extra memory.
struct Livre {
    Livre *proximo;
};

struct Bloco {
    char *base = nullptr;
    std::size_t tamanho = 0;
    std::size_t usados = 0;  // bytes handed out from the start, freed or not
    std::size_t vivos = 0;
    Livre *livres = nullptr;

    bool contem(const void *p) const
    {
        const char *c = static_cast<const char *>(p);
        return c >= base && c < base + tamanho;
    }
    // The tail of a block too short for a whole slot is never handed out.
    bool temLugar() const { return livres != nullptr || usados + kLugar <= tamanho; }
};

struct Memoria {
    std::mutex trava;
    std::vector<Bloco> blocos;
    std::size_t atual = 0;  // the block tried first
    std::size_t proximoTamanho = kPrimeiroBloco;

    // The caller must hold `trava`. Freed slots go out again before `usados` advances into
    // untouched pages.
    void *tomar()
    {
        if (atual >= blocos.size() || !blocos[atual].temLugar()) {
            const auto com = std::find_if(blocos.begin(), blocos.end(), [](const Bloco &b) { return b.temLugar(); });
            atual = com != blocos.end() ? std::size_t(com - blocos.begin()) : novoBloco();
        }
        Bloco &b = blocos[atual];
        ++b.vivos;
        if (b.livres) {
            Livre *l = b.livres;
            b.livres = l->proximo;
            return l;
        }
        void *p = b.base + b.usados;
        b.usados += kLugar;
        return p;
    }

    std::size_t novoBloco()
    {
        const std::size_t tamanho = proximoTamanho;
        void *base = mmap(nullptr, tamanho, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            throw std::bad_alloc();
        // Large pages where the system offers them on request: one fault per
        // 2 MB instead of one per 4 KB. Only a hint: refused, small pages stay.
        if (tamanho >= kPaginaGrande)
            madvise(base, tamanho, MADV_HUGEPAGE);
        // Doubles only after a successful mapping: 64 KB, 128 KB and so on, the eighth block and
        // later ones having 8 MB. It does not shrink when blocks are released.
        proximoTamanho = std::min(proximoTamanho * 2, kMaiorBloco);
        blocos.push_back(Bloco{static_cast<char *>(base), tamanho});
        return blocos.size() - 1;
    }

    // False when `p` is not in a block.
    bool devolver(void *p)
    {
        std::size_t i = atual < blocos.size() && blocos[atual].contem(p) ? atual : blocos.size();
        if (i == blocos.size())
            i = std::size_t(std::find_if(blocos.begin(), blocos.end(), [p](const Bloco &b) { return b.contem(p); })
                            - blocos.begin());
        if (i == blocos.size())
            return false;
        // The next `tomar` starts here, where a slot has just become free.
        atual = i;
        Bloco &b = blocos[i];
        b.livres = new (p) Livre{b.livres};
        // The block's free list lives inside it and vanishes with the mapping, so nothing may
        // touch `b` afterwards. Erasing shifts later indexes, hence the new `atual`.
        if (--b.vivos == 0 && blocos.size() > 1) {
            munmap(b.base, b.tamanho);
            blocos.erase(blocos.begin() + std::ptrdiff_t(i));
            atual = blocos.size() - 1;
        }
        return true;
    }
};

Memoria &memoria()
{
    static Memoria *m = new Memoria;  // never destroyed: slips may be freed during exit
    return *m;
}

} // namespace

void *alocar(std::size_t tamanho)
{
    if (tamanho != kTitulo)
        return ::operator new(tamanho);
    Memoria &m = memoria();
    const std::lock_guard trava(m.trava);
    return m.tomar();
}

void liberar(void *p) noexcept
{
    if (!p)
        return;
    // The lock covers only the block search; the heap call runs after it is released.
    Memoria &m = memoria();
    {
        const std::lock_guard trava(m.trava);
        if (m.devolver(p))
            return;
    }
    ::operator delete(p);
}

Estado estado()
{
    Memoria &m = memoria();
    const std::lock_guard trava(m.trava);
    Estado e;
    e.blocos = m.blocos.size();
    for (const Bloco &b : m.blocos)
        e.vivos += b.vivos;
    return e;
}

} // namespace kolva::banking::memoria_titulos

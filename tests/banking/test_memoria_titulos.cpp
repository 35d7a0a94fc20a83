// Slips come from blocks of their own: they work as any object, memory is
// reused, blocks go back to the system when emptied, and a derived class
// (another size) comes from the general heap.
#include "banking/MemoriaTitulos.h"
#include "banking/Titulo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kolva::banking {
namespace {

namespace mt = memoria_titulos;

class TituloDerivado : public TslTitulo {
public:
    QString extra = QStringLiteral("derivado");
};

TEST(MemoriaTitulos, ManySlipsKeepTheirValuesAndBlocksAreReturnedWhenEmptied)
{
    const mt::Estado antes = mt::estado();
    std::vector<std::unique_ptr<TslTitulo>> titulos;
    for (int i = 0; i < 5000; ++i) {  // several blocks: 64 KB, 128 KB, ... 8 MB
        titulos.push_back(std::make_unique<TslTitulo>());
        titulos.back()->NossoNumero = QString::number(i);
        titulos.back()->Sacado.Endereco.Cidade = QStringLiteral("Cidade %1").arg(i);
    }
    EXPECT_EQ(mt::estado().vivos, antes.vivos + 5000);
    EXPECT_GT(mt::estado().blocos, antes.blocos + 3);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(titulos[size_t(i)]->NossoNumero, QString::number(i));
        ASSERT_EQ(titulos[size_t(i)]->Sacado.Endereco.Cidade, QStringLiteral("Cidade %1").arg(i));
        ASSERT_EQ(titulos[size_t(i)]->LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    }
    // Every other slip freed, then as many made again: the freed places are
    // reused, no block is added.
    for (size_t i = 0; i < titulos.size(); i += 2)
        titulos[i].reset();
    const size_t blocos = mt::estado().blocos;
    for (size_t i = 0; i < titulos.size(); i += 2)
        titulos[i] = std::make_unique<TslTitulo>();
    EXPECT_EQ(mt::estado().blocos, blocos);
    titulos.clear();
    EXPECT_EQ(mt::estado().vivos, antes.vivos);
    EXPECT_LE(mt::estado().blocos, std::max<size_t>(antes.blocos, 1));
}

TEST(MemoriaTitulos, SlipsOwnedByAParentAndDerivedSlipsAreFreedRight)
{
    const mt::Estado antes = mt::estado();
    {
        QObject dono;
        for (int i = 0; i < 10; ++i)
            new TslTitulo(&dono);  // freed by the owner
        auto derivado = std::make_unique<TituloDerivado>();  // another size: general heap
        EXPECT_EQ(derivado->extra, u"derivado");
        EXPECT_EQ(mt::estado().vivos, antes.vivos + 10);
        std::unique_ptr<TslTitulo> comoBase = std::move(derivado);  // freed through the base
    }
    EXPECT_EQ(mt::estado().vivos, antes.vivos);
}

} // namespace
} // namespace kolva::banking

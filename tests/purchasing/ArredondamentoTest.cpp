// The three rounding rules of the purchase screens at the half-cent boundary.
#include "purchasing/Arredondamento.h"

#include <QtGlobal>
#include <gtest/gtest.h>

using namespace kolva::purchasing;

namespace {

// Checks three ways of rounding to cents with tables of values on and beside the half cent,
// negatives included. Results are compared as whole cents.
struct Caso {
    double valor;
    qint64 centavos;
};

// Absorbs binary noise in an already rounded amount: 0.14 * 100 lands just above 14.
qint64 emCentavos(double v) { return qRound64(v * 100); }

} // namespace

TEST(Arredondamento, DatabaseRoundIsHalfAwayFromZeroOnTheDecimalValue)
{
    for (const Caso &c : {Caso{1.005, 101}, Caso{1.015, 102}, Caso{0.125, 13}, Caso{0.145, 15}, Caso{2.675, 268},
                          Caso{1.0049, 100}, Caso{-1.005, -101}, Caso{-0.125, -13}, Caso{333.3, 33330}})
        EXPECT_EQ(emCentavos(arredondaCentavos(c.valor)), c.centavos) << c.valor;
}

// 2.675 is also stored below the half, but its double product with 100 is exactly 267.5, which
// fits the expected 268.
TEST(Arredondamento, ArithmeticRuleKeepsTheBinaryDoubleResults)
{
    // 1.005, 1.015 and 0.145 are stored just below the half: they round down.
    for (const Caso &c : {Caso{1.005, 100}, Caso{1.015, 101}, Caso{0.145, 14}, Caso{0.125, 13}, Caso{2.675, 268},
                          Caso{-1.005, -100}, Caso{-0.125, -13}, Caso{1.0051, 101}, Caso{99.994, 9999}})
        EXPECT_EQ(emCentavos(arredondaAritmetico(c.valor)), c.centavos) << c.valor;
}

// Ties go to the even cent: 0.125 gives 12 and 0.135 gives 14.
TEST(Arredondamento, HalfEvenCentsForCostLines)
{
    for (const Caso &c : {Caso{0.125, 12}, Caso{0.135, 14}, Caso{1.005, 100}, Caso{1.015, 102}, Caso{20.005, 2000},
                          Caso{0.1251, 13}, Caso{-0.125, -12}, Caso{-0.135, -14}, Caso{0.1249, 12}, Caso{20.01, 2001}})
        EXPECT_EQ(emCentavos(arredondaCentavosPar(c.valor)), c.centavos) << c.valor;
}

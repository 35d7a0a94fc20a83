// The item total of a purchase item and the check of its distributed cost.
#include "purchasing/TotalItemCompra.h"

#include <QtGlobal>
#include <gtest/gtest.h>

using namespace kolva::purchasing;

TEST(CalculaTotalItem, IpiAsPercentOrValueAndTheItemTotal)
{
    struct Caso {
        const char *nome;
        ValoresItem v;
        qint64 valorIpi, percentualIpi, total; // in hundredths
    } casos[] = {
        {"IPI 10 % of 250.00", {10, 25, 10, QStringLiteral("P"), 0, 0}, 2500, 1000, 25000},
        {"IPI 10 $ on 250.00 is 4 %", {10, 25, 10, QStringLiteral("V"), 0, 0}, 1000, 400, 25000},
        {"surcharge 5, discount 15", {1, 100, 0, QStringLiteral("P"), 5, 15}, 0, 0, 9000},
        // A value of IPI on a subtotal of 0 is 0 %, not a division by zero.
        {"IPI $ on a subtotal of 0", {0, 12.5, 7, QStringLiteral("V"), 0, 0}, 700, 0, 0},
        // The arithmetic rule on doubles: 1.005 is stored below the half.
        {"subtotal 1 x 1.005", {1, 1.005, 0, QStringLiteral("P"), 0, 0}, 0, 0, 100},
        {"IPI 12.5 % of 1.00", {1, 1, 12.5, QStringLiteral("P"), 0, 0}, 13, 1250, 100},
    };
    for (const Caso &c : casos) {
        const TotalItem t = calculaTotalItem(c.v);
        EXPECT_EQ(qRound64(t.valorIpi * 100), c.valorIpi) << c.nome;
        EXPECT_EQ(qRound64(t.percentualIpi * 100), c.percentualIpi) << c.nome;
        EXPECT_EQ(qRound64(t.valorTotal * 100), c.total) << c.nome;
    }
}

TEST(DivergenciaDistribuicao, TheSumMustEqualTheItemTotalToTheCent)
{
    EXPECT_EQ(divergenciaDistribuicao(100.00, 99.99).value_or(QString()),
              QStringLiteral("Valor da distribuição divergente!\nValor do Item: 100,00 , Valor distribuido: 99,99"));
    EXPECT_EQ(divergenciaDistribuicao(1234.56, 0).value_or(QString()),
              QStringLiteral("Valor da distribuição divergente!\nValor do Item: 1.234,56 , Valor distribuido: 0,00"));
    EXPECT_FALSE(divergenciaDistribuicao(100.00, 100.00));
    // Rows of 33.33 + 33.33 + 33.34 stored as doubles still add up.
    EXPECT_FALSE(divergenciaDistribuicao(100.00, 33.33 + 33.33 + 33.34));
    EXPECT_TRUE(divergenciaDistribuicao(100.00, 100.01));
}

TEST(UltrapassaADistribuir, TheChangeAgainstWhatIsLeftInHalfEvenCents)
{
    struct Caso {
        double aDistribuir, valor, antigo;
        bool ultrapassa;
    } casos[] = {
        {20, 20, 0, false},     // 80 of 100 distributed: a new row of 20 fits
        {20, 20.01, 0, true},   // 20.01 does not
        {20, 50, 30, false},    // a row of 30 raised to 50: a change of 20
        {20, 50.01, 30, true},
        // Halves to the even cent: 20.005 counts as 20.00, 20.015 as 20.02.
        {20, 20.005, 0, false},
        {20, 20.015, 0, true},
        {20.005, 20.01, 0, true}, // what is left, 20.005, counts as 20.00
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ultrapassaADistribuir(c.aDistribuir, c.valor, c.antigo), c.ultrapassa)
            << c.aDistribuir << " " << c.valor << " " << c.antigo;
}

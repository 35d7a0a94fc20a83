// The order's discount and surcharge over its items' total.
#include "purchasing/CalculoTotais.h"

#include <gtest/gtest.h>

using kolva::purchasing::calculaDescontoAcrescimo;

// Runs one table of orders through calculaDescontoAcrescimo and checks the effective discount
// percentage and the two amounts in money. Type "P" reads a figure as a percentage and "V" as an
// amount.
TEST(CalculoTotais, DiscountAndSurchargeTable)
{
    // The term discount applies to what the first one leaves: 10 % of 1000 is 100, 5 % of the
    // remaining 900 is 45, together 145.00 or 14.5 %. With a zero total the results are zero, even
    // for a discount of 50 in money.
    struct Caso {
        const char *nome;
        double total, desconto;
        const char *tipoDesconto;
        double descontoPrazo, acrescimos;
        const char *tipoAcrescimo;
        double percentual, valorDesconto, valorAcrescimo;
    } casos[] = {
        {"10 %", 1000, 10, "P", 0, 0, "P", 10, 100.00, 0},
        {"valor 50", 1000, 50, "V", 0, 0, "P", 5, 50.00, 0},
        {"10 % e prazo 5 %", 1000, 10, "P", 5, 0, "P", 14.5, 145.00, 0},
        {"valor 100 e prazo 5 %", 1000, 100, "V", 5, 0, "P", 14.5, 145.00, 0},
        {"só o prazo", 1000, 0, "P", 5, 0, "P", 5, 50.00, 0},
        {"acréscimo 2,5 %", 1234.56, 0, "P", 0, 2.5, "P", 0, 0, 30.86},
        {"acréscimo em valor", 1000, 0, "P", 0, 30, "V", 0, 0, 30},
        {"meio centavo arredonda para cima", 0.5, 1, "P", 0, 0, "P", 1, 0.01, 0},
        {"itens zerados: 0 %", 0, 10, "P", 5, 0, "P", 0, 0, 0},
        {"itens zerados, desconto em valor", 0, 50, "V", 0, 0, "P", 0, 0, 0},
    };
    for (const Caso &c : casos) {
        const auto r = calculaDescontoAcrescimo(c.total, c.desconto, QString::fromLatin1(c.tipoDesconto), c.descontoPrazo,
                                                c.acrescimos, QString::fromLatin1(c.tipoAcrescimo));
        // The percentage gets a small tolerance; the amounts must already be rounded to cents, as
        // 30.864 to 30.86.
        EXPECT_NEAR(r.percentualDesconto, c.percentual, 1e-9) << c.nome;
        EXPECT_DOUBLE_EQ(r.valorDesconto, c.valorDesconto) << c.nome;
        EXPECT_DOUBLE_EQ(r.valorAcrescimo, c.valorAcrescimo) << c.nome;
    }
}

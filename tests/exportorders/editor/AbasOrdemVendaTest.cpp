/*
 * Compares the complete answer of abasVisiveis with the expected set of tabs for a table of
 * hand-made order states, with no database or window, so a tab that appears or vanishes by mistake
 * fails its row.
 */
#include "exportorders/editor/AbasOrdemVenda.h"

#include <gtest/gtest.h>

using namespace kolva::exportorders;

TEST(AbasOrdemVenda, VisibilityByCategoryKindAndParameters)
{
    // Both structures are filled by position, and trailing values left out of a row take their
    // defaults: {true, 0} sets two members of EstadoAbas. A member inserted in the middle of
    // either one shifts the values after it, so these rows must change with it.
    struct Caso {
        const char *nome;
        EstadoAbas estado;
        AbasVisiveis abas;
    };
    // Fields of AbasVisiveis: venda, produtos, invoices, documentos, documentosAnexos,
    // ordensPagamento, financeiro, producao, ordemCompra, contraMarca, rtc.
    const Caso casos[] = {
        {"direta com contrato", {true, 0}, {true, true, true, true, true, true, false, true, false, false, false}},
        {"indireta de estoque", {true, 1}, {true, true, true, true, true, true, false, false, false, false, false}},
        {"indireta de compra", {true, 2}, {true, true, true, true, true, true, false, false, true, false, false}},
        {"fins de exportação, informa OC", {true, 3, true},
         {true, true, true, true, true, true, false, false, true, false, false}},
        {"controle financeiro", {true, 1, false, true},
         {true, true, true, true, true, true, true, false, false, false, false}},
        {"sem contrato esconde as do contrato", {false, 0, true, true},
         {true, true, false, false, false, false, false, false, false, false, false}},
        {"sem contrato mantém produção e OC", {false, 1, false, false, false, false, true, true},
         {true, true, false, false, false, false, false, true, true, false, false}},
        {"contra marca e RTC", {true, 1, false, false, true, true},
         {true, true, true, true, true, true, false, false, false, true, true}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(abasVisiveis(c.estado), c.abas) << c.nome;
}

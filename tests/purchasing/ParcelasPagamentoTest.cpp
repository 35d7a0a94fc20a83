// The instalment split of a payment condition and the completeness rule of a
// supplier's payment data.
#include "purchasing/ParcelasPagamento.h"

#include <QtGlobal>
#include <gtest/gtest.h>

using namespace kolva::purchasing;

namespace {

// Turns the amounts into whole cents, so the expected values can be compared exactly and without
// floating-point noise.
std::vector<qint64> centavos(const std::vector<ParcelaGerada> &p)
{
    std::vector<qint64> out;
    for (const ParcelaGerada &x : p)
        out.push_back(qRound64(x.valor * 100));
    return out;
}

// Builds one line of a condition. Without the last argument it is an ordinary instalment, not an
// advance.
LinhaCondicao linha(double percentual, int dias, bool adiantamento = false)
{
    LinhaCondicao l;
    l.percentual = percentual;
    l.dias = dias;
    l.adiantamento = adiantamento;
    return l;
}

} // namespace

TEST(DivideParcelas, TheLastLineTakesTheRemainder)
{
    // Today is passed in like the other dates, which keeps the results the same on whatever day
    // the test runs.
    const QDate emissao(2024, 3, 1), previsao(2024, 3, 11), hoje(2024, 3, 4);
    // In the last case 33.33 % of 3480 is 1159.884, rounded to 1159.88 twice. The last line takes
    // 3480 - 2319.76 = 1160.24, one cent more than its own 33.34 % would give. In the second case
    // the last line's 10 % is likewise overridden: it gets the remaining 500.00.
    struct Caso {
        std::vector<LinhaCondicao> linhas;
        double total;
        std::vector<qint64> esperado;
    } casos[] = {
        {{linha(33.33, 30), linha(33.33, 60), linha(33.33, 90)}, 1000, {33330, 33330, 33340}},
        // Percentages that do not add up to 100: the last still closes the total.
        {{linha(50, 0), linha(10, 30)}, 1000, {50000, 50000}},
        // Half a cent on the database's rule: 0.125 of 1 goes up.
        {{linha(12.5, 0), linha(87.5, 30)}, 1.00, {13, 87}},
        {{linha(100, 30)}, 3480, {348000}},
        {{linha(33.33, 30), linha(33.33, 60), linha(33.34, 90)}, 3480, {115988, 115988, 116024}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(centavos(divideParcelas(c.linhas, c.total, emissao, previsao, hoje)), c.esperado) << c.total;
}

TEST(DivideParcelas, AnAdvanceIsDueFromTheIssueDate)
{
    const QDate emissao(2024, 3, 1), previsao(2024, 3, 11), hoje(2024, 3, 4);
    const auto p = divideParcelas({linha(30, 5, true), linha(70, 30)}, 1000, emissao, previsao, hoje);
    ASSERT_EQ(p.size(), 2u);
    // Issue date 1 March plus 5 days; the delivery forecast plays no part in an advance.
    EXPECT_EQ(p[0].vencimentoBase, QDate(2024, 3, 6));
    // Forecast 11 March plus 30 days.
    EXPECT_EQ(p[1].vencimentoBase, QDate(2024, 4, 10));
    // No delivery forecast: the others are due from today.
    const auto semPrevisao = divideParcelas({linha(100, 30)}, 1000, emissao, QDate(), hoje);
    // A null forecast falls back to today: 4 March plus 30 days.
    EXPECT_EQ(semPrevisao.at(0).vencimentoBase, QDate(2024, 4, 3));
}

TEST(DadosPagamentoIncompletos, WhatEachKindNeeds)
{
    // A complete bank account without a branch digit. The cases below each change a copy of it, so
    // that a result can be traced to the altered fields.
    const DadosPagamento banco{.formaLancamento = QStringLiteral("C"), .tipoConta = QStringLiteral("1"),
                               .codigoBanco = QStringLiteral("341"), .agencia = QStringLiteral("0123"),
                               .conta = QStringLiteral("45678"), .digitoConta = QStringLiteral("9")};
    // Works on a copy, so one case cannot affect the next.
    auto com = [&](auto muda) {
        DadosPagamento d = banco;
        muda(d);
        return d;
    };
    // Fields holding only blanks count as empty, and the kind is recognised with blanks around it,
    // as in " B ". For a PIX account the key decides, except with key kind 05, where a filled key
    // does not make up for missing bank data.
    struct Caso {
        const char *nome;
        DadosPagamento dados;
        bool incompleto;
    } casos[] = {
        {"bank data complete", banco, false},
        {"branch digit may be empty", com([](auto &d) { d.digitoAgencia.clear(); }), false},
        {"no bank", com([](auto &d) { d.codigoBanco = QStringLiteral("  "); }), true},
        {"no branch", com([](auto &d) { d.agencia.clear(); }), true},
        {"no account", com([](auto &d) { d.conta.clear(); }), true},
        {"no account digit", com([](auto &d) { d.digitoConta = QStringLiteral(" "); }), true},
        {"kind B needs nothing", DadosPagamento{.formaLancamento = QStringLiteral(" B ")}, false},
        {"PIX with a key and no bank", DadosPagamento{.tipoConta = QStringLiteral("3"), .tipoChave = QStringLiteral("01"),
                                                      .chavePix = QStringLiteral("fornecedor@exemplo.com.br")},
         false},
        {"PIX without a key", DadosPagamento{.tipoConta = QStringLiteral("3"), .tipoChave = QStringLiteral("01"),
                                             .chavePix = QStringLiteral("  ")},
         true},
        // Key kind 05 goes by the bank data, key or not.
        {"PIX kind 05 without bank", DadosPagamento{.tipoConta = QStringLiteral("3"), .tipoChave = QStringLiteral("05"),
                                                    .chavePix = QStringLiteral("chave")},
         true},
        {"PIX kind 05 with bank", com([](auto &d) { d.tipoConta = QStringLiteral("3"); d.tipoChave = QStringLiteral("05"); }),
         false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DadosPagamentoIncompletos(c.dados), c.incompleto) << c.nome;
}

// Barcodes and typed lines for a batch of 100,000 slips.
#include "tests/banking/BancosDeTeste.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kolva::banking;
using namespace kolva::banking::teste;
using kolva::rtl::Currency;

namespace {

constexpr int kTitulos = 100000;

const RegistroBancos &registro()
{
    static RegistroBancos r;
    static const bool preenchido = [] {
        r.registrar(QStringLiteral("TslBanco341"), std::make_shared<Banco341>(), operacoesDeBoleto());
        return true;
    }();
    (void)preenchido;
    return r;
}

std::vector<std::unique_ptr<TslTitulo>> lote()
{
    std::vector<std::unique_ptr<TslTitulo>> titulos;
    titulos.reserve(kTitulos);
    for (int i = 0; i < kTitulos; ++i) {
        auto t = std::make_unique<TslTitulo>();
        preencherExemplo341(*t);
        t->NossoNumero = QString::number(10000000 + i);
        t->DataVencimento = QDate(2024, 1, 1).addDays(i % 800);
        t->ValorDocumento = Currency::fromRaw(qint64(100 + i) * 10000 + (i % 100) * 100);
        titulos.push_back(std::move(t));
    }
    return titulos;
}

void BM_CodigoBarras(benchmark::State &state)
{
    RegistroBancosEmUso uso(registro());
    auto titulos = lote();
    for (auto _ : state) {
        for (auto &t : titulos) {
            TslCobCodBar cb = t->CodigoBarra();
            benchmark::DoNotOptimize(cb.Codigo);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_CodigoBarras)->Unit(benchmark::kMillisecond);

void BM_CodigoBarrasELinhaDigitavel(benchmark::State &state)
{
    RegistroBancosEmUso uso(registro());
    auto titulos = lote();
    for (auto _ : state) {
        for (auto &t : titulos) {
            TslCobCodBar cb = t->CodigoBarra();
            QString linha = cb.LinhaDigitavel();
            benchmark::DoNotOptimize(linha);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_CodigoBarrasELinhaDigitavel)->Unit(benchmark::kMillisecond);

void BM_LinhaDigitavel(benchmark::State &state)
{
    RegistroBancosEmUso uso(registro());
    auto titulos = lote();
    std::vector<TslCobCodBar> codigos;
    codigos.reserve(titulos.size());
    for (auto &t : titulos)
        codigos.push_back(t->CodigoBarra());
    for (auto _ : state) {
        for (const TslCobCodBar &cb : codigos) {
            QString linha = cb.LinhaDigitavel();
            benchmark::DoNotOptimize(linha);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_LinhaDigitavel)->Unit(benchmark::kMillisecond);

} // namespace

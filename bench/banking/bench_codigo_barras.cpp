// Barcodes and typed lines for a batch of 100,000 slips.
// Runs through the module's registry and its bank 341.
#include "banking/BankRegistry.h"
#include "banking/Titulo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kolva::banking;
using kolva::rtl::Currency;

namespace {

// Sets both the size of the batch and the item count given to the library, so the reported rate is
// slips per second.
constexpr int kTitulos = 100000;

// Slips are held by pointer, so filling and returning the vector moves pointers and never the
// slips themselves.
std::vector<std::unique_ptr<TslTitulo>> lote()
{
    std::vector<std::unique_ptr<TslTitulo>> titulos;
    titulos.reserve(kTitulos);
    for (int i = 0; i < kTitulos; ++i) {
        auto t = std::make_unique<TslTitulo>();
        t->Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
        t->Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
        t->Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
        t->Carteira = QStringLiteral("109");
        t->NossoNumero = QString::number(10000000 + i);
        // Due dates cycle through 800 days: i = 0 falls on 2024-01-01, i = 799 on 2026-03-10, and
        // i = 800 starts over.
        t->DataVencimento = QDate(2024, 1, 1).addDays(i % 800);
        // The raw value carries four decimals: i = 7 gives 107 * 10000 + 700 = 1070700, that is
        // 107.07. The qint64 keeps the product out of 32-bit arithmetic, which would overflow once
        // 100 + i passed 214,748.
        t->ValorDocumento = Currency::fromRaw(qint64(100 + i) * 10000 + (i % 100) * 100);
        titulos.push_back(std::move(t));
    }
    return titulos;
}

// The batch is built before the timed loop, so only the CodigoBarra() calls are measured, on the
// same slips in every iteration.
void BM_CodigoBarras(benchmark::State &state)
{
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

// Times the barcode and the typed line derived from it as one step, the barcode being made anew
// for each slip.
void BM_CodigoBarrasELinhaDigitavel(benchmark::State &state)
{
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

// The barcodes are made before the loop, which leaves LinhaDigitavel() as the only work on the
// clock.
void BM_LinhaDigitavel(benchmark::State &state)
{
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

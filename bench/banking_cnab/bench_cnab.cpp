// Writing and reading a CNAB400 file of bank 341 with 100,000 slips, through
// the batch (each line written to the file as the layout builds it; the file
// loaded, then read slip by slip). Items processed are slips: one line each,
// plus the header and trailer, so the rate is lines per second too.
#include "banking/batch/Cobranca.h"
#include "banking/cnab/LinhasRetorno.h"
#include "bench/support/Yardstick.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kolva::banking;

namespace {

constexpr int kTitulos = 100000;

void preencher(TslTitulo &t, int i)
{
    t.Cedente.Nome = QStringLiteral("Frigorífico São João Ltda");
    t.Cedente.TipoInscricao = TTipoInscricao::tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("7");
    t.Sacado.Nome = QStringLiteral("José da Silva %1").arg(i);
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QString::number(i % 1000);
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    t.SeuNumero = QStringLiteral("FAT-%1").arg(i);
    t.NossoNumero = QString::number(10000000 + i);
    t.Carteira = QStringLiteral("109");
    t.NumeroDocumento = QString::number(i);
    t.DataVencimento = QDate(2024, 1, 15).addDays(i % 60);
    t.DataDocumento = QDate(2024, 1, 2);
    t.ValorDocumento = kolva::rtl::Currency::fromRaw(1234500 + i * 100LL);
}

void BM_EscreverRemessa341(benchmark::State &state)
{
    QTemporaryDir dir;
    TslCobranca c;
    c.NomeArquivo = dir.filePath(QStringLiteral("remessa.rem"));
    c.DataArquivo = QDate(2024, 1, 16);
    for (int i = 0; i < kTitulos; ++i) {
        TslTitulo t;
        preencher(t, i);
        c.Titulos.Add(t);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(c.GerarRemessa());
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_EscreverRemessa341)->Unit(benchmark::kMillisecond);

// The physical limit of the above: the remittance's bytes written to a file
// with one write and one fsync.
void BM_LimiteEscritaRemessa341(benchmark::State &state)
{
    QTemporaryDir dir;
    TslCobranca c;
    c.NomeArquivo = dir.filePath(QStringLiteral("remessa.rem"));
    c.DataArquivo = QDate(2024, 1, 16);
    for (int i = 0; i < kTitulos; ++i) {
        TslTitulo t;
        preencher(t, i);
        c.Titulos.Add(t);
    }
    QFile f(c.NomeArquivo);
    if (!c.GerarRemessa() || !f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the remittance was not written");
        return;
    }
    kolva::bench::measureWriteOnceAndSync(state, f.readAll());
}
BENCHMARK(BM_LimiteEscritaRemessa341)->Unit(benchmark::kMillisecond);

QString campo(QString linha, int pos, const QString &texto)
{
    return linha.replace(pos - 1, texto.size(), texto);
}

// A return file of bank 341 with kTitulos details.
void gravarRetorno341(const QString &caminho)
{
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        const QString brancos(400, QLatin1Char(' '));
        QString cab = campo(brancos, 1, QStringLiteral("02RETORNO01COBRANCA"));
        cab = campo(cab, 47, QStringLiteral("FRIGORIFICO SAO JOAO LTDA"));
        cab = campo(cab, 77, QStringLiteral("341"));
        cab = campo(cab, 95, QStringLiteral("150124"));
        cab = campo(cab, 109, QStringLiteral("00001"));
        f.write(cab.toLatin1() + "\r\n");
        QString det = campo(brancos, 1, QStringLiteral("102123456780001990057001234570"));
        det = campo(det, 83, QStringLiteral("109"));
        det = campo(det, 109, QStringLiteral("06"));
        det = campo(det, 174, QStringLiteral("01"));
        for (int pos : {153, 176, 215, 228, 241, 267, 280})
            det = campo(det, pos, QStringLiteral("0000000012345"));
        det = campo(det, 296, QStringLiteral("160124"));
        for (int i = 0; i < kTitulos; ++i) {
            QString d = campo(det, 38, QStringLiteral("FAT-%1").arg(i));
            d = campo(d, 63, QString::number(10000000 + i));
            d = campo(d, 325, QStringLiteral("JOSE DA SILVA %1").arg(i));
            f.write(d.toLatin1() + "\r\n");
        }
        f.write(campo(brancos, 1, QStringLiteral("9")).toLatin1() + "\r\n");
    }
}

// A batch whose NomeArquivo is a return of bank 341 in a temporary folder.
struct RetornoGravado {
    QTemporaryDir dir;
    TslCobranca c;
    RetornoGravado()
    {
        c.NomeArquivo = dir.filePath(QStringLiteral("retorno.ret"));
        gravarRetorno341(c.NomeArquivo);
    }
};

// Every slip kept in the batch's list.
void BM_LerRetorno341(benchmark::State &state)
{
    RetornoGravado retorno;
    TslCobranca &c = retorno.c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.LerRetorno());
        if (c.Titulos.Count() != kTitulos)
            state.SkipWithError("return read the wrong number of slips");
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_LerRetorno341)->Unit(benchmark::kMillisecond);

// The physical limit of reading a return: the same file read whole and split
// into lines by a plain loop.
void BM_LimiteLeituraRetorno341(benchmark::State &state)
{
    RetornoGravado retorno;
    kolva::bench::measureReadAndSplitLines(state, retorno.c.NomeArquivo);
}
BENCHMARK(BM_LimiteLeituraRetorno341)->Unit(benchmark::kMillisecond);

// Every slip kept, then every slip of the list asked for once (each made
// from what the list kept of it): the whole cost for a caller that looks at
// every slip of a return kept whole.
void BM_LerRetorno341EPercorrer(benchmark::State &state)
{
    RetornoGravado retorno;
    TslCobranca &c = retorno.c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.LerRetorno());
        qint64 soma = 0;
        for (int i = 0; i < c.Titulos.Count(); ++i)
            soma += c.Titulos[i].ValorDocumento.raw();
        benchmark::DoNotOptimize(soma);
        if (c.Titulos.Count() != kTitulos)
            state.SkipWithError("return read the wrong number of slips");
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_LerRetorno341EPercorrer)->Unit(benchmark::kMillisecond);

// Read one slip at a time and nothing kept: file load and reading alone.
void BM_LerRetorno341SemGuardar(benchmark::State &state)
{
    RetornoGravado retorno;
    TslCobranca &c = retorno.c;
    for (auto _ : state) {
        const kolva::banking::cnab::LinhasRetorno linhas = c.CarregarRetorno();
        int lidos = 0;
        c.LerRetorno(linhas, [&](const TslTitulo &) { ++lidos; });
        if (lidos != kTitulos)
            state.SkipWithError("return read the wrong number of slips");
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_LerRetorno341SemGuardar)->Unit(benchmark::kMillisecond);

// Read one slip at a time, each slip's report lines built and dropped, as the
// slips verb prints a return: file load, reading and report.
void BM_RelatorioRetorno341EmFluxo(benchmark::State &state)
{
    RetornoGravado retorno;
    TslCobranca &c = retorno.c;
    for (auto _ : state) {
        const kolva::banking::cnab::LinhasRetorno linhas = c.CarregarRetorno();
        int lidos = 0;
        QStringList r;
        TslTitulo copia;
        c.LerRetorno(linhas, [&](const TslTitulo &t) {
            copia.Assign(t);
            r.clear();
            TslCobranca::RelatorioTitulo(copia, r);
            ++lidos;
        });
        benchmark::DoNotOptimize(r);
        if (lidos != kTitulos)
            state.SkipWithError("return read the wrong number of slips");
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}
BENCHMARK(BM_RelatorioRetorno341EmFluxo)->Unit(benchmark::kMillisecond);

} // namespace

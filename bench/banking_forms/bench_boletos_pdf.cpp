// 1,000 slips of five banks (one with a PIX QR code) laid out on their forms
// and written to one PDF, as `kolva-host slips --pdf` does; and the layout
// alone, to tell the form work from the PDF writer's.
#include "banking/forms/ArquivoPdf.h"
#include "banking/forms/SaidaBoleto.h"
#include "bench/support/Yardstick.h"

#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kolva::banking;

namespace {

constexpr int Boletos = 1000;

// Has to run before any form is laid out, since Qt's font handling needs a QGuiApplication. Each
// benchmark here calls it first, and calls after the first one return at once.
void garantirAplicacao()
{
    // Qt allows one application object per process, so an existing one is kept.
    if (QGuiApplication::instance())
        return;
    // Qt reads the platform name while the application is being constructed, so the variable must
    // be set before that; offscreen lets the forms be laid out without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses the argv strings for as long as it lives,
    // hence static storage for all three.
    static int argc = 1;
    static char name[] = "bench_banking_forms";
    static char *argv[] = {name, nullptr};
    // Never deleted, so it stays valid for every benchmark until the process ends.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

// The list is built on the first call and then shared by all the benchmarks. Callers get the slips
// themselves, not copies, so a change made to one would carry over into later measurements.
std::vector<std::unique_ptr<TslTitulo>> &titulos()
{
    static std::vector<std::unique_ptr<TslTitulo>> lista = [] {
        const char *bancos[] = {"341", "237", "104", "021", "033"};
        std::vector<std::unique_ptr<TslTitulo>> v;
        for (int i = 0; i < Boletos; ++i) {
            auto t = std::make_unique<TslTitulo>();
            t->NossoNumero = QString::number(1000000 + i);
            t->NumeroDocumento = QStringLiteral("NF%1").arg(i);
            t->Carteira = QStringLiteral("09");
            t->DataVencimento = QDate(2026, 3, 15).addDays(i % 60);
            t->DataDocumento = QDate(2026, 3, 2);
            t->ValorDocumento = kolva::rtl::Currency::fromInt(100 + i);
            t->Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias do vencimento")};
            t->Cedente.Nome = QStringLiteral("Frigorífico São João Ltda");
            t->Cedente.CodigoCedente = QStringLiteral("12345");
            // Banks rotate with i % 5, which gives each of the five 200 of the 1,000 slips.
            t->Cedente.ContaBancaria.Banco.setCodigo(QString::fromLatin1(bancos[i % 5]));
            t->Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
            t->Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
            t->Sacado.Nome = QStringLiteral("Açougue Número %1").arg(i);
            t->Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
            // i % 5 == 0 picks the same slips that got bancos[0], so the QR code appears on the
            // bank 341 slips only, 200 in all.
            if (i % 5 == 0) {
                t->EmissaoQrCode.Gerar = 1;
                // i % 10 is always a single digit, so every payload has the same length.
                t->QRCodePix.QrCode = QStringLiteral(
                    "00020101021226830014br.gov.bcb.pix2561qrpix.itau.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"
                    "520400005303986540%1.005802BR5920FRIGORIFICO SAO JOAO6007GOIANIA62070503***6304ABCD")
                                          .arg(i % 10);
            }
            v.push_back(std::move(t));
        }
        return v;
    }();
    return lista;
}

// Lays out every slip afresh on each call and joins the pages in slip order. The pages are moved
// out of each slip's own result, so their content need not be copied into the joint document.
kolva::report::Document paginas()
{
    kolva::report::Document doc;
    for (auto &t : titulos())
        for (auto &p : forms::paginasDoBoleto(*t).pages)
            doc.pages.push_back(std::move(p));
    return doc;
}

// Each iteration covers both the layout and the PDF writing, over the same path.
void BM_MilBoletosEmUmPdf(benchmark::State &state)
{
    garantirAplicacao();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("boletos.pdf"));
    for (auto _ : state)
        forms::gravarPdf(paginas(), arquivo);
    state.SetItemsProcessed(state.iterations() * Boletos);
    // Read after the loop, so this is the size of the file left by the last iteration.
    state.counters["bytes_pdf"] = double(QFileInfo(arquivo).size());
}
BENCHMARK(BM_MilBoletosEmUmPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The physical limit of the above: the PDF's bytes written to a file with
// one write and one fsync.
void BM_LimiteEscritaMilBoletosPdf(benchmark::State &state)
{
    garantirAplicacao();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("boletos.pdf"));
    // The PDF is produced once, ahead of the measured part, only to obtain its bytes.
    forms::gravarPdf(paginas(), arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // SkipWithError only marks the run as failed; the return is what keeps the measurement
        // from starting.
        state.SkipWithError("the PDF was not written");
        return;
    }
    kolva::bench::measureWriteOnceAndSync(state, f.readAll());
}
BENCHMARK(BM_LimiteEscritaMilBoletosPdf)->Unit(benchmark::kMillisecond);

// The pages are dropped after each pass and no file is written.
void BM_MilBoletosSoFormularios(benchmark::State &state)
{
    garantirAplicacao();
    for (auto _ : state)
        benchmark::DoNotOptimize(paginas());
    state.SetItemsProcessed(state.iterations() * Boletos);
}
BENCHMARK(BM_MilBoletosSoFormularios)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

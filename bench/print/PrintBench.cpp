// Pages per second of the print component: 50 dense pages into the capture
// (recording plus the capture text) and into a PDF.
#include "platform/print/PdfOutput.h"
#include "platform/print/PrintComponent.h"
#include "platform/print/TextOutput.h"
#include <QBuffer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace kolva::print;

namespace {

constexpr int Pages = 50;

void ensureGui()
{
    static int argc = 1;
    static char name[] = "bench_print";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A compact certificate page filled edge to edge: 44 lines of item-row
// cells, a footer with the 16-flag date cells and one overprint a line.
void fillReport(PrintComponent &rd)
{
    rd.setTamanhoQteLinhas(44);
    rd.setTamanhoQteColunas(136);
    rd.setFonteTamanhoPadrao(3);
    rd.openReport();
    for (int page = 1; page <= Pages; ++page) {
        if (page > 1)
            rd.NovaPagina();
        for (int line = 1; line <= 44; ++line) {
            rd.ImpF(line, 4, QStringLiteral("CARNE BOVINA DESOSSADA CONGELADA - PALETA %1").arg(line), 64);
            rd.ImpF(line, 72, QStringLiteral("      1.234,500"), 64);
            rd.ImpF(line, 92, QStringLiteral("   123,00"), 64);
            rd.ImpF(line, 109, QStringLiteral("CAIXA PAPELÃO"), 64);
            rd.ImpF(line, 124, QStringLiteral("CONTINUA..."), 64);
            rd.ImpF(line, 130, QStringLiteral("Ç"), 16);
        }
    }
    rd.endReport();
}

void BM_CaptureFiftyPages(benchmark::State &state)
{
    for (auto _ : state) {
        PrintComponent rd;
        fillReport(rd);
        QString text = captureText(rd.document());
        benchmark::DoNotOptimize(text);
    }
    state.counters["pages/s"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CaptureFiftyPages)->Unit(benchmark::kMillisecond);

void BM_PdfFiftyPages(benchmark::State &state)
{
    ensureGui();
    for (auto _ : state) {
        PrintComponent rd;
        fillReport(rd);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writePdf(rd.document(), &buffer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
    state.counters["pages/s"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PdfFiftyPages)->Unit(benchmark::kMillisecond);

} // namespace

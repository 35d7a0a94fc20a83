// A guide printed the way `kolva-host print` prints it, for loads of 1,000
// to 16,000 items (ten to a page): the host's print form built from the
// database, the Pevrio guide run (its footer reopens the inspection numbers
// on every page) and the PDF written. The time should grow with the load,
// not with its square.
#include "enterprise/Enterprise.h"
#include "hostapp/HostPrintForm.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/print/PdfOutput.h"
#include "printing/compact/LayoutsCompactos.h"
#include "printing/midsize/Layouts.h"
#include "printing/hostform/CertificadoInspecaoMemoria.h"
#include "bench/BenchDatabase.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace kolva;

namespace {

// The demo database with `items` more items on load 2's invoice, each with
// its own order item, lot link and box of one of seven plants.
std::shared_ptr<db::Session> databaseWith(int items, bench::BenchDatabase &place)
{
    enterprise::registerRoutines();
    auto session = enterprise::createDatabase(place.location());
    const QString rows = QStringLiteral("WITH RECURSIVE K(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM K WHERE I < %1) ")
                             .arg(items);
    session->atomically([&] {
        session->execute(rows + QStringLiteral(
            "INSERT INTO KOLVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
            "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) SELECT 100000 + I, 61, 1 + I % 10, 10, 200.5 FROM K"));
        session->execute(rows + QStringLiteral(
            "INSERT INTO KOLVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
            "QUANTIDADE) SELECT 100000 + I, 7101, 1, 10 FROM K"));
        session->execute(rows + QStringLiteral(
            "INSERT INTO KOLVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
            "SELECT 100000 + I, 100000 + I FROM K"));
        session->execute(rows + QStringLiteral(
            "INSERT INTO KOLVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF, DATA_PRODUCAO) "
            "SELECT 100000 + I, 100000 + I, CAST(1000 + I % 7 AS VARCHAR(10)), '2024-03-01' FROM K"));
    });
    return session;
}

void BM_GuideOfALoadToPdf(benchmark::State &state)
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_hostprint";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    bench::BenchDatabase place;
    auto session = databaseWith(int(state.range(0)), place);
    db::Database dataBase{QStringLiteral("Data_Base")};
    dataBase.attach(session);
    int pages = 0;
    for (auto _ : state) {
        session->startTransaction();
        auto form = hostapp::buildHostPrintForm(session, 2, {});
        print::PrintComponent &rd = form->RDprint1();
        rd.openReport();
        printing::TF_CertificadoInspecao *variavel = form.get();
        printing::ImprimeGuiaTransitoPevrio(&variavel);
        rd.endReport();
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        print::writePdf(rd.document(), &pdf);
        session->rollback(); // the lot stamps are undone, so each run prints the same
        pages = rd.document().pageCount;
        benchmark::DoNotOptimize(pdf.size());
    }
    if (pages < state.range(0) / 10)
        state.SkipWithError("the guide printed fewer pages than the load needs");
    state.counters["pages"] = pages;
    state.counters["items/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GuideOfALoadToPdf)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The Quorlin and DrelvaNorte guides of demo load 2 with an observation
// memo of 1,000 to 16,000 lines (a form file's megabyte holds some 16,000):
// each keeps the first lines the memo shows, which takes time with the
// memo's length, not with its square.
void BM_GuideWithALongObservation(benchmark::State &state, void (*layout)(printing::TF_CertificadoInspecao **))
{
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench_hostprint";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    bench::BenchDatabase place;
    auto session = databaseWith(0, place);
    db::Database dataBase{QStringLiteral("Data_Base")};
    dataBase.attach(session);
    QStringList memo;
    for (int i = 0; i < state.range(0); ++i)
        memo << QStringLiteral("Linha %1 da observação do embarque, carga conferida").arg(i + 1);
    int pages = 0;
    for (auto _ : state) {
        session->startTransaction();
        auto form = hostapp::buildHostPrintForm(session, 2, {});
        form->Memo1().setLines(memo);
        print::PrintComponent &rd = form->RDprint2();
        rd.openReport();
        printing::TF_CertificadoInspecao *variavel = form.get();
        layout(&variavel);
        rd.endReport();
        session->rollback();
        pages = rd.document().pageCount;
    }
    state.counters["pages"] = pages;
    state.counters["lines/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_GuideWithALongObservation, quorlin, &printing::ImprimeGuiaTransitoQuorlin)
    ->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_GuideWithALongObservation, drelvanorte, &printing::ImprimeGuiaTransitoDrelvaNorte)
    ->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

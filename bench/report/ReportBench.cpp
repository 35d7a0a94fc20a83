// Prepares a 2,000-row listing and writes it as PDF; reports rows per second.
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kolva::report;

namespace {

// Times the layout of a five-column client list, once by itself and once together with writing the
// PDF to a temporary folder. Both benchmarks make the application first, then have buildListing()
// place the bands and bind the report to the dataset that rows() shares between them. All of this
// happens before the timed loop, so the loop measures only prepare() and, in the second benchmark,
// writePdf().
constexpr int Rows = 2000;

void ensureApp()
{
    // Qt allows one application object per process, and both benchmarks call this, so later calls
    // must return here.
    if (QGuiApplication::instance())
        return;
    // Qt picks its platform plugin while the application is constructed, so this must be set
    // before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to argc and the argv pointer for the application's whole life, hence
    // the statics.
    static int argc = 1;
    static char name[] = "bench_report";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing it down among the static destructors crashes.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

MemoryDataset &rows()
{
    static MemoryDataset data = [] {
        MemoryDataset d({"CODIGO", "NOME", "CIDADE", "EMISSAO", "VALOR"});
        // The date offset wraps each 365 rows: row 364 falls on 31 December 2026, row 365 on 1
        // January again. VALOR grows steadily, up to 24680 in row 2000.
        for (int i = 1; i <= Rows; ++i)
            d.append({i, QStringLiteral("Cliente São João %1").arg(i), QStringLiteral("São Paulo"),
                      QDate(2026, 1, 1).addDays(i % 365), i * 12.34});
        return d;
    }();
    return data;
}

// The shape of the grid listing: title and logo header, column titles, one
// detail line, footer with date and page.
void buildListing(Report &report)
{
    report.setDataset(&rows());
    report.setTitle("Listagem de Clientes");
    Band &header = report.addBand(BandKind::PageHeader, "QRBand2", 45);
    auto &title = header.add<Label>("QRLabel1", "Listagem de Clientes");
    title.setGeometry(300, 5, 418, 25);
    title.setAlignment(Qt::AlignRight);
    title.setFontSize(14);
    header.add<Shape>("QRShape1", Shape::Kind::HorizontalLine).setGeometry(0, 38, 718, 4);
    Band &columns = report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand1", 20);
    Band &detail = report.addBand(BandKind::Detail, "DetailBand1", 17);
    const char *titles[] = {"Código", "Nome", "Cidade", "Emissão", "Valor"};
    // Names must match the columns given to the dataset in rows(); titles, fields and widths are
    // read by the same index.
    const char *fields[] = {"CODIGO", "NOME", "CIDADE", "EMISSAO", "VALOR"};
    const double widths[] = {60, 260, 150, 90, 100};
    double left = 0;
    // A caption and its value share left and width, with a gap of 2 between columns: left runs 0,
    // 62, 324, 476, 568, and the last column ends at 668, inside the 718 of the header line.
    for (int c = 0; c < 5; ++c) {
        auto &label = columns.add<Label>(QStringLiteral("lbl%1").arg(c), QString::fromUtf8(titles[c]));
        label.setGeometry(left, 0, widths[c], 18);
        label.setBold(true);
        auto &text = detail.add<DataText>(QStringLiteral("txt%1").arg(c), fields[c]);
        text.setGeometry(left, 0, widths[c], 17);
        if (c == 4) {
            text.setDisplayFormat("#,##0.00");
            text.setAlignment(Qt::AlignRight);
            label.setAlignment(Qt::AlignRight);
        }
        left += widths[c] + 2;
    }
    Band &footer = report.addBand(BandKind::PageFooter, "QRBand4", 25);
    footer.add<Label>("QRLabel4", " KOLVA - Sistemas Corporativos").setGeometry(0, 4, 250, 18);
    auto &when = footer.add<SysData>("QRSysData1", SysData::Kind::DateTime);
    when.setPrefix("Emissão: ");
    when.setGeometry(300, 4, 200, 18);
    auto &page = footer.add<SysData>("QRSysData2", SysData::Kind::PageNumber);
    page.setPrefix("Página: ");
    page.setGeometry(600, 4, 118, 18);
}

void BM_PrepareListing(benchmark::State &state)
{
    ensureApp();
    Report report;
    buildListing(report);
    int pages = 0;
    for (auto _ : state) {
        pages = report.prepare().pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    // The library multiplies Rows by the iterations and divides by the time: 10 iterations in 0.5
    // s give 40,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrepareListing)->Unit(benchmark::kMillisecond);

void BM_PrepareAndWritePdf(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    Report report;
    buildListing(report);
    // The same path serves every iteration; the folder goes away with dir at the end.
    const QString path = dir.filePath("listagem.pdf");
    int pages = 0;
    for (auto _ : state) {
        const Document &doc = report.prepare();
        writePdf(doc, path);
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["rows/s"] = benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrepareAndWritePdf)->Unit(benchmark::kMillisecond);

} // namespace

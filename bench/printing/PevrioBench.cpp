// The Pevrio sanitary certificate of 500 edible rows (50 pages of 10 rows):
// the layout run into the capture, and into the capture plus the PDF.
#include "enterprise/Enterprise.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/print/PdfOutput.h"
#include "platform/print/TextOutput.h"
#include "printing/compact/CertificadoSanitarioPevrio.h"
#include "printing/hostform/CertificadoInspecaoMemoria.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kolva;

namespace {

// Times a 500-row sanitary certificate, once turned into capture text and once written as a PDF. A
// single Fixture, built on first use, holds a database with a handful of rows and a form whose
// report rows live in memory. Both benchmarks call its print() in every pass, then read the
// finished document from the form's print component. The row count and the page count belong
// together at ten rows a page, and each benchmark reports an error if the last print has another
// page count.
constexpr int Rows = 500;
constexpr int Pages = 50;

struct Fixture {
    Fixture()
    {
        if (!QGuiApplication::instance()) {
            // Qt keeps referring to argc and argv as long as the application lives, so they are
            // static rather than locals of the constructor.
            static int argc = 1;
            static char name[] = "bench_printing";
            static char *argv[] = {name, nullptr};
            qputenv("QT_QPA_PLATFORM", "offscreen");
            new QGuiApplication(argc, argv);
        }
        enterprise::CreateOptions options;
        // Without the demo data, the tables filled by the script below hold just the rows it
        // names.
        options.demoData = false;
        session = enterprise::createDatabase(dir.path(), options);
        dataBase.attach(session);
        // The rows form a chain: item 1 belongs to invoice 1, the invoice to order 10, and the
        // order to company 1. Product 1 is marked edible.
        session->executeScript(QStringLiteral(
            "INSERT INTO KOLVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, DESCRICAO_CIDADE, SIF) "
            "VALUES (1, 'Frigorífico', 'MS', 'Campo Grande', '1234');"
            "INSERT INTO KOLVA.CONFIG_KOLVA (CALCULO_FATURAMENTO) VALUES ('METODO_C');"
            "INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, COMESTIVEL) VALUES (1, 'PICANHA', 1);"
            "INSERT INTO KOLVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (10, 1);"
            "INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (1, 1, 10);"
            "INSERT INTO KOLVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) "
            "VALUES (1, 1, 1);"
            "INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 10);"));

        // The fields are declared before open(), and rows can be appended after it. Six of the
        // text fields, such as PONTO_EMBARQUE and PLACA_VEICULO, get no value in the loop.
        auto relatorio = std::make_unique<db::MemTable>();
        for (const char *nome : {"DESCRICAO", "NATUREZA_VOLUME", "CONSIGNATARIO", "DESTINO", "NOTAS", "PONTO_EMBARQUE",
                                 "MARCA", "ESTABELECIMENTO_ORIGEM", "SIF", "PLACA_VEICULO", "NUMERO_LACRE",
                                 "REMETENTE", "EMBARCADOR"})
            relatorio->addField(QString::fromLatin1(nome), db::FieldType::String, 100);
        relatorio->addField(QStringLiteral("PESO"), db::FieldType::Float);
        relatorio->addField(QStringLiteral("QUANTIDADE"), db::FieldType::Float);
        relatorio->open();
        for (int i = 0; i < Rows; ++i) {
            relatorio->append();
            relatorio->fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("CORTE BOVINO CONGELADO %1").arg(i));
            relatorio->fieldByName(QStringLiteral("NATUREZA_VOLUME")).setValue(QStringLiteral("CAIXA"));
            // The consignee changes from row to row in a cycle of three: rows 0, 1 and 2 differ,
            // and row 3 repeats row 0.
            relatorio->fieldByName(QStringLiteral("CONSIGNATARIO")).setValue(QStringLiteral("CONSIGNATÁRIO %1").arg(i % 3));
            relatorio->fieldByName(QStringLiteral("DESTINO")).setValue(QStringLiteral("SANTOS - SP"));
            relatorio->fieldByName(QStringLiteral("NOTAS")).setValue(QStringLiteral("1 a 9"));
            relatorio->fieldByName(QStringLiteral("MARCA")).setValue(QStringLiteral("BOA VISTA"));
            relatorio->fieldByName(QStringLiteral("SIF")).setValue(QStringLiteral("1234"));
            relatorio->fieldByName(QStringLiteral("PESO")).setValue(1234.5 + i);
            relatorio->fieldByName(QStringLiteral("QUANTIDADE")).setValue(10.0 + i);
            relatorio->post();
        }
        // The form takes the table over here, so relatorio must not be used after this line.
        form.setQ_Relatorio(std::move(relatorio));
        auto empresa = std::make_unique<db::MemTable>();
        empresa->addField(QStringLiteral("CIDADE"), db::FieldType::String, 60);
        empresa->open();
        empresa->append();
        empresa->fieldByName(QStringLiteral("CIDADE")).setValue(QStringLiteral("Campo Grande - MS"));
        empresa->post();
        form.setQ_Empresa(std::move(empresa));
        // Runs on the real database, unlike the two tables in memory, and is not opened here. The
        // script above adds no rows to LOTE_ENTRADA.
        auto sif = std::make_unique<db::Query>(dataBase);
        sif->sql() << "SELECT DISTINCT CODIGO_SIF SIF FROM KOLVA_PCP.LOTE_ENTRADA";
        form.setQ_SIF(std::move(sif));
        form.NumeroDocumentoLote = 1;
        form.ContadorDiversos = 2;
    }

    // One print into a freshly opened report.
    void print()
    {
        form.RDprint1().openReport();
        // Filling the table or an earlier print can leave the cursor elsewhere, so each print goes
        // back to the first row.
        form.Q_Relatorio().first();
        // The layout wants the address of a base class pointer; the address of a pointer to the
        // derived form would not convert, hence this variable.
        printing::TF_CertificadoInspecao *variavel = &form;
        printing::ImprimeCertificadoSanitarioPevrio(&variavel);
        form.RDprint1().endReport();
    }

    // Members are destroyed from the last to the first: the form with its query goes before the
    // database, and the directory goes last.
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    db::Database dataBase{QStringLiteral("Data_Base")};
    printing::CertificadoInspecaoMemoria form;
};

Fixture &fixture()
{
    // Built by whichever benchmark runs first, ahead of its timed loop, and then shared with the
    // other.
    static Fixture f;
    return f;
}

void BM_PevrioFiftyPagesCapture(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.print();
        const QString capture = print::captureText(f.form.RDprint1().document());
        benchmark::DoNotOptimize(capture.size());
    }
    if (f.form.RDprint1().document().pageCount != Pages)
        state.SkipWithError("the certificate did not print 50 pages");
    // The library multiplies the value by the number of passes and divides by the time: 2 passes
    // in 0.1 s give 1,000 pages/s.
    state.counters["pages/s"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PevrioFiftyPagesCapture)->Unit(benchmark::kMillisecond);

void BM_PevrioFiftyPagesPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.print();
        // A new buffer for each pass, so every PDF starts from empty and its size is that of one
        // certificate.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        print::writePdf(f.form.RDprint1().document(), &buffer);
        benchmark::DoNotOptimize(buffer.size());
    }
    if (f.form.RDprint1().document().pageCount != Pages)
        state.SkipWithError("the certificate did not print 50 pages");
    state.counters["pages/s"] = benchmark::Counter(Pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PevrioFiftyPagesPdf)->Unit(benchmark::kMillisecond);

} // namespace

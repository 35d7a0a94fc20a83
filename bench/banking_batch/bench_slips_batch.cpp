// The whole "slips --batch" run on a generated batch of slips of about 1 KB
// of JSON each: read, build, barcodes and typed lines, output. BM_SlipsBatch
// prints the barcodes only (bank 237); BM_SlipsBatchRemessa341 writes the
// CNAB400 remittance file of bank 341 slips as well; BM_SlipsBatchPdf writes
// every slip on its form into one PDF (`--pdf`).
// Each run happens in a child process so that its peak memory is its own:
// the counter peak_MiB is the child's maximum resident size.
#include "banking/cli/SlipsVerb.h"

#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray titulo(int i)
{
    return QStringLiteral(R"({
      "TipoOcorrencia": "toRemessaRegistrar",
      "SeuNumero": "FAT-%1", "NossoNumero": "%2", "Carteira": "09", "NumeroDocumento": "NF%1",
      "DataVencimento": "2024-%3-15", "DataDocumento": "2024-01-02", "DataProcessamento": "2024-01-02",
      "ValorDocumento": "%4.%5", "ValorMoraJuros": 0.5, "ValorDesconto": "1.25",
      "EspecieDocumento": "edDuplicataMercantil", "AceiteDocumento": "adNao",
      "LocalPagamento": "Pagável preferencialmente na rede Bradesco ou no Bradesco Expresso",
      "Instrucoes": ["Após o vencimento cobrar multa de 2%", "Juros de 1% ao mês", "Não receber após 30 dias"],
      "Cedente": {
        "Nome": "Frigorífico São João Ltda", "TipoInscricao": "tiPessoaJuridica", "NumeroCPFCGC": "12345678000199",
        "CodigoCedente": "1234567", "DigitoCodigoCedente": "8",
        "ContaBancaria": {"Banco": "237", "CodigoAgencia": "1234", "DigitoAgencia": "5", "NumeroConta": "0012345",
                          "DigitoConta": "6"}
      },
      "Sacado": {
        "Nome": "Cliente Atacadista Número %1 Ltda", "TipoInscricao": "tiPessoaJuridica",
        "NumeroCPFCGC": "98765432000188",
        "Endereco": {"Rua": "Avenida das Indústrias", "Numero": "%6", "Complemento": "Galpão 3", "Bairro": "Distrito Industrial",
                     "CEP": "01310100", "Cidade": "São Paulo", "Estado": "SP"}
      }
    })")
        .arg(i)
        .arg(10000000 + i)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(100 + i % 9000)
        .arg(i % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 1000)
        .toUtf8();
}

// The same slip of bank 341 (its account and portfolio as that bank takes them).
QByteArray titulo341(int i)
{
    return titulo(i)
        .replace(R"("Banco": "237")", R"("Banco": "341")")
        .replace(R"("Carteira": "09")", R"("Carteira": "109")")
        .replace(R"("NumeroConta": "0012345")", R"("NumeroConta": "12345")");
}

// Writes the batch piece by piece, so the parent stays small.
void gerarLote(const QString &caminho, int titulos, QByteArray (*gerarTitulo)(int) = titulo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(R"({"NumeroArquivo": 1, "DataArquivo": "2024-01-16T10:20:30", "Titulos": [)");
    for (int i = 0; i < titulos; ++i) {
        if (i > 0)
            f.write(",\n");
        f.write(gerarTitulo(i));
    }
    f.write("]}\n");
}

// Runs the verb on `args` in a child process, once per iteration.
void rodarFilhos(benchmark::State &state, const QStringList &args, const QString &lote, int titulos,
                 bool formularios = false)
{
    double picoMiB = 0;
    for (auto _ : state) {
        const pid_t filho = fork();
        if (filho == 0) {
            if (formularios) {
                // The slip forms need fonts: a GUI application, off screen.
                qputenv("QT_QPA_PLATFORM", "offscreen");
                static int argc = 1;
                static char nome[] = "bench_slips_batch";
                static char *argv[] = {nome, nullptr};
                new QGuiApplication(argc, argv);
            }
            QFile nulo(QStringLiteral("/dev/null"));
            nulo.open(QIODevice::WriteOnly);
            QTextStream out(&nulo);
            QTextStream err(stderr);
            _exit(kolva::banking::cli::runSlipsVerb(args, out, err));
        }
        int status = 0;
        rusage uso{};
        wait4(filho, &status, 0, &uso);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("slips --batch failed");
            break;
        }
        picoMiB = std::max(picoMiB, double(uso.ru_maxrss) / 1024.0);
    }
    state.counters["peak_MiB"] = picoMiB;
    state.counters["json_MiB"] = double(QFileInfo(lote).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * titulos);
}

void BM_SlipsBatch(benchmark::State &state)
{
    const int titulos = int(state.range(0));
    QTemporaryDir dir;
    const QString lote = dir.filePath(QStringLiteral("lote.json"));
    gerarLote(lote, titulos);
    rodarFilhos(state, {QStringLiteral("slips"), QStringLiteral("--batch"), lote}, lote, titulos);
}
BENCHMARK(BM_SlipsBatch)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SlipsBatchRemessa341(benchmark::State &state)
{
    const int titulos = int(state.range(0));
    QTemporaryDir dir;
    const QString lote = dir.filePath(QStringLiteral("lote.json"));
    gerarLote(lote, titulos, titulo341);
    rodarFilhos(state,
                {QStringLiteral("slips"), QStringLiteral("--batch"), lote, QStringLiteral("--remessa"),
                 dir.filePath(QStringLiteral("remessa.rem"))},
                lote, titulos);
}
BENCHMARK(BM_SlipsBatchRemessa341)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same batch with every slip laid out on its form and written to one PDF
// (`--pdf`), bank 237 slips: time, peak memory of the run and the PDF's size.
void BM_SlipsBatchPdf(benchmark::State &state)
{
    const int titulos = int(state.range(0));
    QTemporaryDir dir;
    const QString lote = dir.filePath(QStringLiteral("lote.json"));
    const QString pdf = dir.filePath(QStringLiteral("boletos.pdf"));
    gerarLote(lote, titulos);
    rodarFilhos(state, {QStringLiteral("slips"), QStringLiteral("--batch"), lote, QStringLiteral("--pdf"), pdf}, lote,
                titulos, true);
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SlipsBatchPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

/*
 * Runs the print command: it parses the arguments, finds the export, reads the form values and
 * claims the output files, then prints by one of two routes. Standalone exports are driven here,
 * with their own form and transaction; the others go to runHostPrint, which is given callbacks for
 * writing and placing the files. On both routes the files are written before the commit and placed
 * after it. The text grid goes to the output stream only when no file was asked for.
 */
#include "hostapp/PrintVerb.h"

#include "hostapp/HostPrintRun.h"
#include "hostapp/PrintFormFile.h"
#include "hostapp/PrintOutputs.h"
#include "hostapp/StandalonePrintForm.h"
#include "platform/db/Session.h"
#include "platform/print/TextOutput.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QScopeGuard>

#include <limits>
#include <optional>
#include <stdexcept>

namespace kolva::hostapp {

namespace {

using printing::TF_CertificadoInspecaoAvulsa;
using StandaloneExportProc = void (*)(TF_CertificadoInspecaoAvulsa **);

// The arguments once parsed, with the defaults used when an option is left out. An empty path
// means that output or form file was not given.
struct PrintArgs {
    QString exportName;
    qint64 load = 1;
    qint64 company = 1; // of the standalone documents
    QList<qint64> orders;
    // Given on the command line, they win over the form file.
    std::optional<qint64> document;
    // Optional because 0 is a real choice (the guide): a plain int could not tell "--kind 0" from
    // no option at all, and the form file's value would then be lost or wrongly kept.
    std::optional<int> kind;
    QString formFile;
    QString pdf, capture, escp;
};

// Marked noreturn so that callers can go on as if the value were good, without a return after each
// refusal.
[[noreturn]] void badArgs(const QString &message)
{
    throw UsageError(message.toStdString());
}

// Reads a whole decimal number, spaces around it allowed. Empty text, "4.5", "12a" and values
// beyond 64 bits all fail the conversion and are refused with the option's name.
qint64 number(const QString &option, const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        badArgs(QStringLiteral("A opção %1 precisa de um número: %2").arg(option, text));
    return n;
}

// Walks the arguments once, left to right. The first argument that is neither an option nor an
// option's value is the export name; a second one is refused.
PrintArgs parseArgs(const QStringList &args)
{
    PrintArgs a;
    QStringList given;  // the options read so far
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // An option given twice would keep its last value without a word.
        if (arg.startsWith(QLatin1String("--"))) {
            if (given.contains(arg))
                badArgs(QStringLiteral("A opção %1 foi dada mais de uma vez.").arg(arg));
            given << arg;
        }
        // Takes the argument after the option and moves i onto it, so the loop steps past it. For
        // "--load 7 X", i goes from 0 to 1 to return "7", and the loop then reads X as the export
        // name. The reference arg still names the option after i moves, which keeps the messages
        // right.
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                badArgs(QStringLiteral("A opção %1 precisa de um valor.").arg(arg));
            return args.at(++i);
        };
        if (arg == QLatin1String("--load")) a.load = number(arg, next());
        else if (arg == QLatin1String("--company")) a.company = number(arg, next());
        else if (arg == QLatin1String("--orders")) {
            // Empty parts are dropped, so "10,,12" gives 10 and 12, and "," alone leaves the list
            // as empty as if the option had not been given.
            for (const QString &o : next().split(u',', Qt::SkipEmptyParts))
                a.orders << number(arg, o);
        } else if (arg == QLatin1String("--document")) {
            // The number is stamped on the lots: it must fit the form's field
            // and the lots' column, and a document number is positive.
            const QString text = next();
            const qint64 n = number(arg, text);
            // Compared while still 64 bits wide, so 2147483648 is refused here instead of wrapping
            // when it is narrowed.
            if (n < 1 || n > std::numeric_limits<int>::max())
                badArgs(QStringLiteral("A opção --document aceita um número de 1 a %1: %2")
                            .arg(std::numeric_limits<int>::max())
                            .arg(text));
            a.document = n;
        }
        else if (arg == QLatin1String("--kind")) {
            a.kind = int(number(arg, next()));
            if (*a.kind < 0 || *a.kind > 2)
                badArgs(QStringLiteral("--kind aceita 0 (guia), 1 (certificado) ou 2 (certificado adicional)."));
        } else if (arg == QLatin1String("--form")) a.formFile = next();
        else if (arg == QLatin1String("--out")) a.pdf = next();
        else if (arg == QLatin1String("--capture")) a.capture = next();
        else if (arg == QLatin1String("--escp")) a.escp = next();
        else if (arg.startsWith(QLatin1String("--")))
            badArgs(QStringLiteral("Opção desconhecida do verbo print: %1").arg(arg));
        else if (a.exportName.isEmpty()) a.exportName = arg;
        else badArgs(QStringLiteral("Argumento a mais no verbo print: %1").arg(arg));
    }
    // Tested after the loop, because the export name may stand before, between or after the
    // options.
    if (a.exportName.isEmpty())
        badArgs(QStringLiteral("Uso: print EXPORTACAO [--load N] [--orders A,B] [--document N] [--kind 0|1|2] "
                               "[--company N] [--form ARQUIVO.json] [--out ARQUIVO.pdf] [--capture ARQUIVO] [--escp ARQUIVO]"));
    return a;
}

// The output files asked for, checked and given their temporary names.
std::unique_ptr<PrintOutputs> outputsOf(const PrintArgs &args)
{
    // All three kinds are passed every time; PrintOutputs leaves out those with an empty path, so
    // with no file options its write and place do nothing.
    return std::make_unique<PrintOutputs>(QList<PrintOutputs::Output>{{PrintOutputs::Kind::Pdf, args.pdf},
                                                                      {PrintOutputs::Kind::Capture, args.capture},
                                                                      {PrintOutputs::Kind::Escp, args.escp}});
}

bool noFiles(const PrintArgs &args)
{
    return args.pdf.isEmpty() && args.capture.isEmpty() && args.escp.isEmpty();
}

} // namespace

// Makes the checks that need neither a session nor the module, and throws on the first problem.
// The parsed values are dropped, and runPrintVerb parses again for itself.
void checkPrintArgs(const QStringList &args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return;
    const PrintArgs a = parseArgs(args);
    // Covers the file as a whole: readable, not too large, a JSON object, no key given twice.
    // Which keys are accepted depends on the route the export takes, so that is left to the run.
    if (!a.formFile.isEmpty())
        readPrintFormFile(a.formFile);
}

int runPrintVerb(const HostOptions &options, const std::shared_ptr<db::Session> &session,
                 const ExportLookup &exportByName, QTextStream &out)
{
    // Answered before parsing, so --help works without an export name and beside arguments that
    // would be refused.
    if (options.verbArgs.contains(QStringLiteral("--help")) || options.verbArgs.contains(QStringLiteral("-h"))) {
        out << "uso: print EXPORTACAO [--load N] [--orders A,B,...] [--document N] [--kind 0|1|2] [--company N]\n"
               "             [--form ARQ.json] [--out ARQ.pdf] [--capture ARQ] [--escp ARQ]\n"
               "  --load N       carga do banco de demonstração (todos os seus pedidos, salvo --orders)\n"
               "  --document N   número do documento gravado nos lotes (padrão 1)\n"
               "  --kind K       0 guia, 1 certificado, 2 certificado adicional (padrão 1)\n"
               "  --form ARQ     valores do formulário de impressão, um objeto JSON; --kind e\n"
               "                 --document, quando dados, valem sobre ele. Campos:\n"
               "    textos: edSerie edGrau1 edGrau2 edit_notas edit_consignatario edit_destino\n"
               "            edit_remetente edit_embarcador edObsGeral EdtSIF edtPontoEmbarque\n"
               "            edtMarca edtEstabelecimentoOrigem edtRemetente edtEmbarcador\n"
               "            (edGrau1, a temperatura: um número, como \"-18\" ou \"4,5\")\n"
               "    Memo1, DBMemo1: texto ou lista de linhas (DBMemo1 padrão: observação do pedido)\n"
               "    CheckBox1 (data de validade), CheckBox2 (desdobramento de transferência): true/false\n"
               "    AdrockRadioGroup1: 0, 1 ou 2; edVias: número de vias\n"
               "    AdrockDateTimeEdit3 (hora do lacre): \"HH:MM\" ou \"HH:MM:SS\"\n"
               "    edit_data_emissao: \"AAAA-MM-DD\" ou \"DD/MM/AAAA\"\n"
               "    inteiros: NumeroDocumentoLote DeslocamentoColuna ContadorDiversos LinhaInicialAlternativa\n"
               "    números: TotalQuantidadeAnterior TotalPesoAnterior\n"
               "  --company N    empresa emitente da guia e do certificado avulsos (padrão 1)\n"
               "  avulsos (ex_impressao_guia_transito_avulso_quorlin, ex_impressao_certificado_sanitario_avulso_quorlin):\n"
               "                 os itens da tabela KOLVA_VEN.TEMP_CERTIFICADO_AVULSA; --form com os campos\n"
               "    Edit2..Edit15 (textos), Memo1 (texto ou lista de linhas) e itens: lista de\n"
               "    {\"SEQUENCIAL_PRODUTO\": n, \"PESO\": x, \"VOLUME\": x, \"NATUREZA\": \"...\"}, que substitui os da tabela\n"
               "  --out/--capture/--escp  PDF, captura de células ou bytes ESC/P; sem eles, a grade de texto\n";
        return 0;
    }
    const PrintArgs args = parseArgs(options.verbArgs);
    // Looked up before the form file is read or an output name is claimed, so a mistyped export
    // touches no file.
    void *exportAddress = exportByName(args.exportName);
    if (!exportAddress)
        badArgs(QStringLiteral("O módulo não tem a exportação %1.").arg(args.exportName));

    // The form file is read and checked before anything is listed or printed.
    const QJsonObject formValues = args.formFile.isEmpty() ? QJsonObject() : readPrintFormFile(args.formFile);

    // Every output path is checked before anything is printed.
    const std::unique_ptr<PrintOutputs> outputs = outputsOf(args);

    // This route uses the company and the form values; the load, orders, kind and document options
    // play no part in it.
    if (isStandaloneExport(args.exportName)) {
        const StandaloneFormValues values = readStandaloneForm(formValues, *session);
        // The typed items are saved with the print: both or neither.
        session->startTransaction();
        // Covers every exception from here to the commit, whether from building the form, the
        // export or the file writing. The inTransaction test keeps it from rolling back when the
        // transaction is already over, as when place() throws after the commit.
        auto undo = qScopeGuard([&] {
            if (session->inTransaction())
                session->rollback();
        });
        auto form = buildStandalonePrintForm(session, args.company, values);
        print::PrintComponent &rd = form->RDprint1();
        // The report is opened before the export runs and ended after it, and the document is read
        // only then. rd belongs to the form, so the form has to outlive the last use of rd below.
        rd.openReport();
        // The export takes the address of a pointer, so it gets this local copy; the form object
        // stays owned by form.
        TF_CertificadoInspecaoAvulsa *variavel = form.get();
        // The address carries no type, and nothing checks the cast. isStandaloneExport must
        // therefore accept only exports with exactly this signature, since a call through another
        // one is undefined behaviour.
        reinterpret_cast<StandaloneExportProc>(exportAddress)(&variavel);
        rd.endReport();
        // Writing comes before the commit so that a full disk still rolls the items back; placing
        // comes after it so that no finished file appears for items that were not saved.
        outputs->write(rd.document());
        session->commit();
        outputs->place();
        if (noFiles(args))
            out << print::gridText(rd.document()) << '\n';
        undo.dismiss();
        out << QStringLiteral("Páginas: %1\n").arg(rd.document().pageCount);
        return 0;
    }

    // The export's lot stamps and the output files are one unit: the stamps
    // are committed only once every output is written whole under its
    // temporary name, and rolled back when an output cannot be (a missing
    // folder, a full disk); the files take their names after the commit.
    HostPrintRequest request{args.load, args.orders, formValues, args.kind, args.document};
    // The first callback writes the files and the second places them. Both capture outputs by
    // reference, which is sound because it lives until this function returns.
    const HostPrintResult result = runHostPrint(
        session, exportAddress, request, [&](const print::PrintDocument &doc) { outputs->write(doc); }, true,
        [&] { outputs->place(); });
    if (noFiles(args))
        out << print::gridText(result.document) << '\n';
    // The document number is taken from the result, not from the arguments, because it may have
    // come from the form file or a default.
    out << QStringLiteral("Páginas: %1\nLotes com o documento %2: %3\n")
               .arg(result.document.pageCount)
               .arg(result.documentNumber)
               .arg(result.stampedLots);
    return 0;
}

} // namespace kolva::hostapp

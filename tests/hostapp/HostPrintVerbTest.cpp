// End to end: kolva-host loads the module and prints the Pevrio sanitary
// certificate of a demo load into a PDF; the text of the PDF shows the item
// rows at the layout's columns and the own lots carry the document.
#include "enterprise/Enterprise.h"
#include "hostapp/PrintFormFile.h"
#include "platform/db/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Result of one finished host process. The two streams stay apart because the tests look for page
// counts in `out` and for refusals in `err`. `status` starts at -1, which no test here accepts as
// success, so an unfilled value cannot pass for a good run.
struct HostRun {
    int status = -1;
    QString out, err;
};

// Runs the real executable as a child process, with `--batch` put before the caller's arguments,
// and returns once it has ended. Callers can therefore open the same database or read the output
// files right after the call. The output is decoded as UTF-8, which the accented Portuguese
// messages in the checks depend on.
HostRun kolvaHost(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KOLVA_HOST_EXE), QStringList{QStringLiteral("--batch")} + args);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which googletest allows
    // only in functions returning void. A run longer than 60 seconds is recorded as a failure of
    // the calling test, which then goes on. QProcess buffers both streams while it waits, so they
    // can be read afterwards.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// pdftotext at the 17 cpi character width (4.2 points), so that one text
// column is one grid column.
QStringList pdfLines(const QString &pdf)
{
    QProcess p;
    // A point is 1/72 inch, so 17 characters per inch give 72 / 17, about 4.2 points each. The
    // final "-" sends the text to standard output, where it is read without a temporary file. The
    // tool has to be on the PATH of the machine that runs the tests.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-fixed"), QStringLiteral("4.2"), QStringLiteral("-layout"),
                                          pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    // Only line feeds split the text. The form feed that pdftotext writes after a page stays
    // inside the list, at the start of the next page's first line, and the invoice test relies on
    // this to cut the joined text back into pages.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
}

// Returns a lot's stamp as one string, type before number, so that a single comparison checks both
// columns: "C/4321" for a certificate, "G/88" for a guide. NULL columns become '-' and 0, so a lot
// without a document reads "-/0". The cast keeps decimals out of the text.
QString lot(kolva::db::Session &s, int id)
{
    kolva::db::Params p;
    p.add(QStringLiteral("L")).setAsInteger(id);
    return s.scalar(QStringLiteral("SELECT COALESCE(TIPO_DOCUMENTO, '-') || '/' || "
                                   "COALESCE(CAST(NUMERO_DOCUMENTO AS INTEGER), 0) "
                                   "FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :L"),
                    p)
        .toString();
}

// Prints load 2 through the whole chain and checks three results in turn: the page count the host
// reports, the position of the item cells in the PDF, and the stamps on the lots. No `--kind` is
// given, and the lots come out with type C.
TEST(HostPrintVerb, PevrioCertificateOfTheTwoPageLoadAsPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder does not exist yet; the first run of the host on it creates the demo database.
    // Each test uses its own temporary folder, so stamps left by one test cannot reach another,
    // and the demo lots start from known values.
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString pdf = dir.filePath(QStringLiteral("certificado.pdf"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                               QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                               QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("4321"),
                               QStringLiteral("--out"), pdf});
    // A fatal check: after a failed run there may be no PDF, and the failures below would only
    // hide the host's own message, which is printed here.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Páginas: 2"))) << run.out.toStdString();

    const QStringList lines = pdfLines(pdf);
    // Item rows: description at column 4, weight ",0.000" right-aligned in 15
    // from column 72, quantity ",0.00" in 9 from 92, kind of volume at 109.
    // Offsets are measured from the description, so the page margin drops out.
    struct Row {
        // Number texts are in Brazilian format, with a dot for thousands and a comma for decimals.
        // Their length matters as well as their value, because the expected column of a
        // right-aligned cell is computed from it.
        QString descricao, peso, quantidade;
    } rows[] = {
        {QStringLiteral("CONTRAFILÉ BOVINO CONGELADO"), QStringLiteral("2.000,500"), QStringLiteral("100,00")},
        {QStringLiteral("LAGARTO BOVINO CONGELADO"), QStringLiteral("3.800,000"), QStringLiteral("190,00")},
        {QStringLiteral("PICANHA BOVINA CONGELADA"), QStringLiteral("4.200,125"), QStringLiteral("210,00")},
    };
    for (const Row &r : rows) {
        // Description and weight have to be on the same line. This picks the item row even if the
        // description also occurs elsewhere in the document.
        auto it = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
            return l.contains(r.descricao) && l.contains(r.peso);
        });
        ASSERT_NE(it, lines.end()) << r.descricao.toStdString();
        const qsizetype d = it->indexOf(r.descricao);
        // A right-aligned text starts at field start + width - length, and the description's own
        // column 4 is taken off because offsets count from there. For "2.000,500", 9 characters,
        // that is 72 + 15 - 9 - 4 = 74.
        EXPECT_EQ(it->indexOf(r.peso) - d, 72 + 15 - r.peso.size() - 4) << it->toStdString();
        // Same sum for the quantity: "100,00" has 6 characters, so it starts 92 + 9 - 6 - 4 = 91
        // columns after the description.
        EXPECT_EQ(it->indexOf(r.quantidade) - d, 92 + 9 - r.quantidade.size() - 4) << it->toStdString();
        // The kind of volume is left-aligned, so its length plays no part: 109 - 4 = 105 columns
        // after the description.
        EXPECT_EQ(it->indexOf(QStringLiteral("CAIXA")) - d, 109 - 4) << it->toStdString();
    }
    // Page 1 ends with "CONTINUA..." after the footer; page 2 carries the
    // order's observation.
    EXPECT_EQ(lines.filter(QStringLiteral("CONTINUA...")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("OBS: Produto destinado à exportação; manter a -18 °C.****")).size(), 1);
    // Two matching lines for a document of two pages, in contrast to the two texts above, which
    // may occur only once.
    EXPECT_EQ(lines.filter(QStringLiteral("RODOVIARIO - XYZ9K87")).size(), 2);

    // The host has exited by now, so this session reads what the print left in the database rather
    // than any state held by the host.
    auto session = kolva::enterprise::openSession(db);
    EXPECT_EQ(lot(*session, 5), QStringLiteral("C/4321"));
    EXPECT_EQ(lot(*session, 6), QStringLiteral("C/4321"));
    EXPECT_EQ(lot(*session, 7), QStringLiteral("-/0")); // another plant's lot
    EXPECT_EQ(lot(*session, 1), QStringLiteral("-/0")); // an order of another load
}

// Load 3 gives the layout nothing to print. The host has to report this as a failure through its
// exit code, and no PDF may be left behind, not even an empty one.
TEST(HostPrintVerb, LoadWithoutProductEndsWithTheMessageAndNoOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("nada.pdf"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), dir.filePath(QStringLiteral("db")), QStringLiteral("print"),
                               QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                               QStringLiteral("3"), QStringLiteral("--out"), pdf});
    EXPECT_NE(run.status, 0);
    // Counts the message instead of just looking for it, so a message reported twice on its way to
    // the error stream fails the test too.
    EXPECT_EQ(run.err.count(QStringLiteral("Não há produtos para imprimir!")), 1) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// Differs from the test above in where the data ends: this load has no order at all. The outcome
// for the user is the same message and no file.
TEST(HostPrintVerb, LoadWithoutOrdersListsNothingAndEndsWithTheMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    // A first run creates the demo database; then a load with no order is added.
    ASSERT_EQ(kolvaHost({QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    {
        // The braces end this session before the next host run, so the inserted load is not held
        // in an open connection while another process uses the database.
        auto session = kolva::enterprise::openSession(db);
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CARGA (ID_CARGA, CODIGO_EMPRESA, DESCRICAO) "
                                        "VALUES (90, 1, 'Carga vazia')"));
    }
    const QString pdf = dir.filePath(QStringLiteral("vazia.pdf"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"),
                                   QStringLiteral("--load"), QStringLiteral("90"), QStringLiteral("--out"), pdf});
    // Checks for exactly 1, the status of a print that started and could not be completed. An
    // unacceptable command line gives 2 instead, as `DocumentNumberMustFitTheLots` shows.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("Não há produtos para imprimir!")), 1) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// Uses the text capture in place of a PDF, so cells can be compared with their coordinates and
// without pdftotext. It also covers `--kind 0`, which makes the document a guide: the stamped lots
// get type G where the PDF test, without the option, got C.
TEST(HostPrintVerb, CaptureOfTheOnePageLoadAsAGuide)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString capture = dir.filePath(QStringLiteral("captura.txt"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                               QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                               QStringLiteral("1"), QStringLiteral("--kind"), QStringLiteral("0"),
                               QStringLiteral("--document"), QStringLiteral("88"), QStringLiteral("--capture"), capture});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Páginas: 1")));
    QFile f(capture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // In a capture line the numbers come before the quoted text. The third one is 4 here, the same
    // column the PDF test names for the description, so both kinds of output agree on the layout.
    EXPECT_TRUE(text.contains(QStringLiteral("1 15 4 64 \"CONTRAFILÉ BOVINO CONGELADO\""))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 25 22 64 \"15230 a 15240\"")));
    // A load that fits on one page must not announce a continuation; the two-page load prints this
    // text once.
    EXPECT_FALSE(text.contains(QStringLiteral("CONTINUA...")));

    auto session = kolva::enterprise::openSession(db);
    // Lots 1, 3 and 4 take type and number together. Lot 2 already carries a document in the demo
    // data, so an unchanged "G/77" proves that a print does not overwrite it, which an empty lot
    // could not show.
    EXPECT_EQ(lot(*session, 1), QStringLiteral("G/88"));
    EXPECT_EQ(lot(*session, 3), QStringLiteral("G/88"));
    EXPECT_EQ(lot(*session, 4), QStringLiteral("G/88"));
    EXPECT_EQ(lot(*session, 2), QStringLiteral("G/77")); // another plant's lot keeps its old values
}

} // namespace

namespace {

// Writes a form file into the test's folder and returns its path, ready to be passed to `--form`.
// The local QFile closes when the function returns, so the content is on disk before the host
// starts. Callers that need several forms at the same time must give each its own `fileName`; with
// the default name the next call replaces the previous form.
QString writeForm(const QTemporaryDir &dir, const QByteArray &json, const QString &fileName = QStringLiteral("form.json"))
{
    const QString name = dir.filePath(fileName);
    QFile f(name);
    // Truncating matters when the default name is used again: without it, a shorter form could
    // keep the tail of a longer one and stop being valid JSON.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
    return name;
}

// Checks both directions of precedence in one run. The number is in the file (55) and on the
// command line (66), and 66 wins; the kind is only in the file, and its radio value 0 takes
// effect.
TEST(HostPrintVerb, FormFileSetsTheHostFormAndTheCommandLineWins)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    // The values mix JSON strings and numbers on purpose of coverage: "7" is text, while 2 and 55
    // are numbers, and the host has to accept both forms.
    const QString form = writeForm(dir, R"({"edSerie": "7", "edGrau1": "-18", "edVias": 2,
        "AdrockDateTimeEdit3": "06:40", "edit_consignatario": "CONSIGNATÁRIO DO FORMULÁRIO",
        "NumeroDocumentoLote": 55, "AdrockRadioGroup1": 0})");
    const QString capture = dir.filePath(QStringLiteral("captura.txt"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("1"), QStringLiteral("--form"), form, QStringLiteral("--document"),
                                   QStringLiteral("66"), QStringLiteral("--capture"), capture});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile f(capture);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The host's RDprint1 is 160 columns wide.
    EXPECT_TRUE(text.contains(QStringLiteral("columns=160"))) << text.left(200).toStdString();
    // Several cells show that the form's values are formatted before printing: 2 copies become
    // "02", "06:40" gains its seconds as "06:40:00", and "-18" gets its unit. Comparing the raw
    // form values would therefore miss them.
    for (const char *cell : {"1 25 55 64 \"7\"", "1 25 109 64 \"-18 GRAUS\"", "1 33 71 64 \"02\"",
                             "1 31 33 64 \"06:40:00\"", "1 28 89 64 \"CONSIGNATÁRIO DO FORMULÁRIO\""})
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell;
    // --document wins over the file's number; the file's radio item makes it a guide.
    auto session = kolva::enterprise::openSession(db);
    EXPECT_EQ(lot(*session, 1), QStringLiteral("G/66"));
}

// One unknown key refuses the whole file, although the key before it is valid. The message has to
// name the offending key so that the user can find it.
TEST(HostPrintVerb, RefusedFormFileNamesTheKeyAndPrintsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("1"), QStringLiteral("--form"),
                                   writeForm(dir, R"({"edSerie": "1", "CheckBox3": true})"), QStringLiteral("--out"), pdf});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("campo desconhecido \"CheckBox3\""))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    auto session = kolva::enterprise::openSession(db);
    // The capture test shows that a successful print of load 1 stamps lot 1. The lot being
    // untouched here means the refusal came before the stamping.
    EXPECT_EQ(lot(*session, 1), QStringLiteral("-/0"));
}

// Values far beyond what the form's places hold (a 400-character weight
// printed over the form), a key given twice and a form file whose name the
// system refuses: each is refused in Portuguese, naming the key or the
// option's file, and nothing is printed.
TEST(HostPrintVerb, AFormValueBeyondTheFormAKeyGivenTwiceOrAnUnreadableNameIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    // The name has 300 letters plus ".json", 305 characters in all, above the 255-byte limit for
    // one file name on the usual Linux file systems. The file is not created, since the system
    // would refuse that as well.
    const QString longo = dir.filePath(QString(300, u'f') + QStringLiteral(".json"));
    // One row per refusal: the export to print, the path of the form and the full message. All
    // forms are written while the array is being built, before the first run, which is why each
    // has its own file name. The values sit outside the allowed ranges, some narrowly: 100000
    // against a limit of 99.999,99. The index in `itens[0]` counts from zero.
    const struct {
        const char *exportName;
        QString form;
        QString message;
    } cases[] = {
        {"ex_impressao_guia_transito_avulso_quorlin",
         writeForm(dir, R"({"itens": [{"SEQUENCIAL_PRODUTO": 1, "PESO": 1e300, "VOLUME": 2}]})", QStringLiteral("form-1.json")),
         QStringLiteral("Formulário de impressão: o valor de \"itens[0].PESO\" precisa ser um número de 0 a "
                        "999.999.999,999.")},
        {"ex_impressao_certificado_sanitario_avulso_quorlin",
         writeForm(dir, R"({"itens": [{"SEQUENCIAL_PRODUTO": 1, "PESO": 1, "VOLUME": 100000}]})", QStringLiteral("form-2.json")),
         QStringLiteral("Formulário de impressão: o valor de \"itens[0].VOLUME\" precisa ser um número de 0 a 99.999,99.")},
        {"ex_impressao_certificado_sanitario_pevrio", writeForm(dir, R"({"edVias": 2147483647})", QStringLiteral("form-3.json")),
         QStringLiteral("Formulário de impressão: o valor de \"edVias\" precisa ser um número de 0 a 99.")},
        {"ex_impressao_certificado_sanitario_pevrio", writeForm(dir, R"({"edSerie": "1", "edSerie": "2"})", QStringLiteral("form-4.json")),
         QStringLiteral("Formulário de impressão: o campo \"edSerie\" aparece mais de uma vez.")},
        {"ex_impressao_certificado_sanitario_pevrio", longo,
         QStringLiteral("Formulário: Não foi possível ler o arquivo %1: o nome do arquivo é longo demais.").arg(longo)},
    };
    // The cases share one database and one PDF name. That works because no case may create the
    // PDF, so a file found after any of them belongs to the run just made.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"), QString::fromLatin1(c.exportName),
                                       QStringLiteral("--load"), QStringLiteral("1"), QStringLiteral("--form"), c.form,
                                       QStringLiteral("--out"), pdf});
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A temperature prints before its unit ("-18 GRAUS"): one that is not a
// number is refused as the print form's screen refuses it, naming the field.
TEST(HostPrintVerb, FormFileTemperatureMustBeANumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    // Four ways of not being a number: letters, an empty text, a number with its unit typed after
    // it, and a number with two decimal commas. The third matters because the layout adds the unit
    // itself.
    for (const char *grau : {"abc", "", "-18 C", "4,5,1"}) {
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                       QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                       QStringLiteral("1"), QStringLiteral("--form"),
                                       writeForm(dir, QStringLiteral(R"({"edGrau1": "%1"})").arg(QLatin1String(grau)).toUtf8()),
                                       QStringLiteral("--out"), pdf});
        // Each pass rewrites the same form file with the next value, so the value is appended to
        // every check; without it a failure would not tell which text was accepted.
        EXPECT_NE(run.status, 0) << grau;
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"edGrau1\" precisa ser uma temperatura em graus, como -18 ou 4,5")))
            << grau << ": " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << grau;
    }
    auto session = kolva::enterprise::openSession(db);
    // Checked before the accepted print below, which works on the same load and may change its
    // lots.
    EXPECT_EQ(lot(*session, 1), QStringLiteral("-/0"));
    // A number as a person types it prints.
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("1"), QStringLiteral("--form"), writeForm(dir, R"({"edGrau1": "4,5"})"),
                                   QStringLiteral("--out"), pdf});
    // The counterpart of the refusals: a decimal comma is valid input, so the check must not
    // accept only whole numbers or a decimal point.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// Takes the keys from `printFormKeys()` instead of a list of its own, so a key added there without
// a mention in the help text makes this test fail with no change here.
TEST(HostPrintVerb, HelpListsEveryFormKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostRun run = kolvaHost({QStringLiteral("--db"), dir.filePath(QStringLiteral("db")), QStringLiteral("print"),
                                   QStringLiteral("--help")});
    ASSERT_EQ(run.status, 0);
    // The word boundaries demand the key as a whole word; a longer key that merely contains it
    // does not count. The key goes into the pattern unescaped, so this check expects keys made of
    // plain word characters.
    for (const QString &key : kolva::hostapp::printFormKeys())
        EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(key)))) << key.toStdString();
}

// Prints every listed layout from one shared database and checks for each the first and last
// products, the ruler lines and the stamps. The lots are stamped again by each run, so a later
// layout replaces the number left by the one before.
TEST(HostPrintVerb, EveryFullPageExportPrintsTheEdibleLoadAsPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    // Load 2: edible rows of orders 7101 and 7102; own lots 5 (7101, product
    // 1) and 6 (7102, product 10), lot 7 of another plant.
    const struct {
        const char *exportacao;
        // Passed to `--kind` as it stands. "0" leads to type G on the lots; both "1" and "2" lead
        // to type C.
        const char *kind;
        bool regua; // ruler lines of "x": false when the rows fill the page
    } casos[] = {
        {"ex_ImpressaoGuiaTransitoMosquenDusken", "0", true},
        {"ex_impressao_guia_transito_mosquen_selvaro", "0", true},
        {"ex_impressao_guia_transito_mosquen", "0", true},
        // 13 rows and one observation line fill Kelvado's 14 item lines.
        {"ex_impressao_guia_transito_kelvado", "0", false},
        {"ex_impressao_certificado_sanitario_pelmira", "1", true},
        {"ex_impressao_certificado_sanitario_corvesa", "1", true},
        {"ex_ImpressaoCertificadoSanitarioMosquenDusken", "1", true},
        {"ex_impressao_certificado_sanitario_mosquen_morrel", "1", true},
        {"ex_impressao_certificado_sanitario_mosquen_selvaro", "1", true},
        {"ex_impressao_certificado_sanitario_mosquen", "2", true},
    };
    // A different number for each run is what makes the stamp check mean something: with one fixed
    // number, a layout that stamps nothing would pass on the value of the run before. The
    // increment comes before use, so the runs take 501 to 510.
    int documento = 500;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.exportacao);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(c.exportacao)));
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"), QLatin1String(c.exportacao),
                                       QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--kind"),
                                       QLatin1String(c.kind), QStringLiteral("--document"),
                                       QString::number(++documento), QStringLiteral("--out"), pdf});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QString pagina = pdfLines(pdf).join(u'\n');
        EXPECT_TRUE(pagina.contains(QStringLiteral("CONTRAFILÉ BOVINO CONGELADO")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("PICANHA BOVINA CONGELADA")));
        // Compares two booleans, so the ruler must be present where `regua` is true and absent
        // where it is false. A plain check for the text would not notice a ruler printed on a full
        // page.
        EXPECT_EQ(pagina.contains(QStringLiteral("xxxxxxxxxx")), c.regua);
        auto session = kolva::enterprise::openSession(db);
        // Only kind "0" gives G. The first guide expects "G/501", and the fifth case, the first
        // certificate, expects "C/505".
        const QString esperado = QStringLiteral("%1/%2").arg(QLatin1String(*c.kind == '0' ? "G" : "C")).arg(documento);
        EXPECT_EQ(lot(*session, 5), esperado);
        EXPECT_EQ(lot(*session, 6), esperado);
        EXPECT_EQ(lot(*session, 7), QStringLiteral("-/0"));
    }
}

} // namespace

namespace {

// Covers the smaller layouts with a load long enough to break over pages, so the page count checks
// how many rows each layout fits on a page. The form is the demo file from the source tree and not
// one written here, which keeps that file usable as well.
TEST(HostPrintVerb, EveryCompactExportPrintsTheDemoLoadWithTheDemoForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString form = QStringLiteral(KOLVA_SOURCE_DIR "/hostapp/demo/formulario-impressao.json");
    // Export, pages of demo load 4 (24 rows) and a text of its footer.
    const std::tuple<const char *, int, const char *> exports[] = {
        {"ex_ImpressaoGuiaTransitoPevrio", 3, "RODOVIARIO - SUB2B34"},
        {"ex_impressao_certificado_sanitario_harvel", 3, "RODOVIARIO - SUB2B34"},
        {"ex_impressao_certificado_sanitario_lumbra_alimentos", 3, "RODOVIARIO - SUB2B34"},
        {"ex_impressao_guia_transito_harvel", 4, "RODOVIARIO"},
        {"ex_impressao_guia_transito_lumbra_alimentos", 3, "RODOVIARIO - SUB2B34"},
        {"ex_impressao_certificado_sanitario_marquen", 3, "CARRETA GRANELEIRA SUB2B34"},
        {"ex_impressao_guia_transito_marquen", 3, "CARRETA GRANELEIRA SUB2B34"},
        {"ex_ImpressaoGuiaTransitoVelkir", 3, "CARRETA GRANELEIRA SUB2B34"},
        {"ex_impressao_guia_transito_velkir_fenwary", 3, "CARRETA GRANELEIRA SUB2B34"},
        {"ex_impressao_guia_transito_ostrel", 3, "CARRETA GRANELEIRA SUB2B34"},
        // Nine rows a page, the memo with the order's observation on a fourth.
        {"ex_impressao_guia_transito_dusken", 4, "CARRETA GRANELEIRA SUB2B34"},
        {"ex_impressao_certificado_sanitario_ostrel", 3, "CARRETA GRANELEIRA SUB2B34"},
    };
    // A failed run stops the whole loop through the ASSERT below. The softer checks only record a
    // failure, with the export's name, and let the remaining layouts print.
    for (const auto &[name, pages, footer] : exports) {
        const QString pdf = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"), QString::fromLatin1(name),
                                       QStringLiteral("--load"), QStringLiteral("4"), QStringLiteral("--form"), form,
                                       QStringLiteral("--out"), pdf});
        ASSERT_EQ(run.status, 0) << name << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Páginas: %1").arg(pages))) << name << run.out.toStdString();
        const QString text = pdfLines(pdf).join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("SEBO BOVINO INDUSTRIAL"))) << name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(footer))) << name;
        // The temperature comes from the demo form, so finding it shows that the form reached this
        // layout.
        EXPECT_TRUE(text.contains(QStringLiteral("-18 GRAUS"))) << name;
        // The guides of the ruler flow print the memo lines after their
        // label (pdftotext spreads the wider pitch over several blanks).
        if (QByteArray(name).contains("elkir") || QByteArray(name) == "ex_impressao_guia_transito_ostrel") {
            // `simplified()` turns each run of blanks into one, so the spread label matches. The
            // condition above looks for "elkir" to accept both "Velkir" and "velkir" in the export
            // names; for ostrel it compares the full name, because its certificate does not take
            // part in this check.
            EXPECT_TRUE(text.simplified().contains(QStringLiteral("OBS : Lacre conferido na expedição."))) << name;
        }
    }
}

} // namespace

// Uses the same load and document number as the first test, which ends with lots 5 and 6 at
// "C/4321". The only difference is the output path, so lots still at "-/0" show that a document
// that was not written is not recorded.
TEST(HostPrintVerb, AnOutputThatCannotBeWrittenLeavesTheLotsUnstamped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    // The folder is never created, which makes the failure independent of file permissions: it
    // happens in the same way for a user who may write anywhere.
    const QString missing = dir.filePath(QStringLiteral("nao-existe/certificado.pdf"));
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("4321"),
                                   QStringLiteral("--out"), missing});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não existe.").arg(missing)))
        << run.err.toStdString();
    auto session = kolva::enterprise::openSession(db);
    EXPECT_EQ(lot(*session, 5), QStringLiteral("-/0"));
    EXPECT_EQ(lot(*session, 6), QStringLiteral("-/0"));
}

// A print with several outputs is whole or nothing: one output that cannot
// be written leaves every other previous file as it was and stamps nothing.
TEST(HostPrintVerb, SeveralOutputsAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString pdf = dir.filePath(QStringLiteral("certificado.pdf"));
    const QString escp = dir.filePath(QStringLiteral("certificado.prn"));
    // Both good outputs exist beforehand with a known content. This tells an untouched file from
    // one that was written, removed or emptied during the failed print.
    for (const QString &file : {pdf, escp}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    const QString missing = dir.filePath(QStringLiteral("nao-existe/captura.txt"));
    // The impossible output stands between two possible ones on the command line. Writing the
    // files one after the other and stopping at the error would already have replaced the PDF.
    const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("4321"),
                                   QStringLiteral("--out"), pdf, QStringLiteral("--capture"), missing,
                                   QStringLiteral("--escp"), escp});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível gravar o arquivo %1: a pasta não existe.").arg(missing)))
        << run.err.toStdString();
    for (const QString &file : {pdf, escp}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "anterior") << file.toStdString();
    }
    // Hidden files are listed too, so temporary files left by the failed print would show up. The
    // database does not appear because it is a folder, and the list comes back sorted by name,
    // which the comparison needs.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("certificado.pdf"), QStringLiteral("certificado.prn")}));
    {
        // The session ends with this block, before the second print opens the same database from
        // another process.
        auto session = kolva::enterprise::openSession(db);
        EXPECT_EQ(lot(*session, 5), QStringLiteral("-/0"));
    }

    // All three written: every file is in place and the lots carry the number.
    const QString capture = dir.filePath(QStringLiteral("captura.txt"));
    // The same command with a capture path that can be written. Its success shows that the failed
    // attempt left nothing behind that blocks a repeat.
    const HostRun whole = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                     QStringLiteral("ex_impressao_certificado_sanitario_pevrio"),
                                     QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--document"),
                                     QStringLiteral("4321"), QStringLiteral("--out"), pdf, QStringLiteral("--capture"),
                                     capture, QStringLiteral("--escp"), escp});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    for (const QString &file : {pdf, escp, capture}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The old content "anterior" has 8 bytes, so a size above 100 cannot be the previous file.
        EXPECT_GT(f.size(), 100) << file.toStdString();
    }
    EXPECT_TRUE(pdfLines(pdf).join(u'\n').contains(QStringLiteral("CONTRAFILÉ BOVINO CONGELADO")));
    // Again with hidden files: the three outputs and nothing more, so a successful print also
    // clears up after itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    auto session = kolva::enterprise::openSession(db);
    EXPECT_EQ(lot(*session, 5), QStringLiteral("C/4321"));
}

// An output is a regular file or a new name: a special file (a pipe here; a
// test never risks a device node), a folder and any file of the open
// database's folder are refused before anything is printed or stamped.
TEST(HostPrintVerb, OutputsOnlyOnRegularFilesOutsideTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    // The database has to exist before the prints, because one of the refused outputs is a file
    // inside it and its bytes are kept for comparison.
    ASSERT_EQ(kolvaHost({QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    const QString pipe = dir.filePath(QStringLiteral("fila"));
    // Nothing reads from this pipe. A host that opened it for writing in the ordinary way would
    // block until the 60-second wait in `kolvaHost` fails, so the type has to be checked before
    // the file is opened. `encodeName` turns the Qt string into the bytes the system call expects.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString database = QDir(db).filePath(QStringLiteral("kolva_pcp.db"));
    QFile original(database);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Kept to show at the end that the refused prints changed nothing in this file. It is closed
    // right after, since the same QFile object is opened again for the second reading.
    const QByteArray before = original.readAll();
    original.close();
    // Each output path with the reason its refusal must give. The last two lie in the database
    // folder: one is an existing file, the other a new name, so the rule covers the folder and not
    // just the files present in it. The reason shows the canonical folder path, which can differ
    // from the one given when the temporary folder is reached through a link.
    const struct {
        QString path, reason;
    } refused[] = {
        {pipe, QStringLiteral("o nome é o de um dispositivo ou arquivo especial, não de um arquivo comum")},
        {dir.path(), QStringLiteral("o nome é o de uma pasta")},
        {database, QStringLiteral("o arquivo ficaria na pasta do banco de dados aberto (%1)")
                       .arg(QFileInfo(db).canonicalFilePath())},
        {QDir(db).filePath(QStringLiteral("certificado.pdf")),
         QStringLiteral("o arquivo ficaria na pasta do banco de dados aberto (%1)").arg(QFileInfo(db).canonicalFilePath())},
    };
    for (const auto &r : refused) {
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                       QStringLiteral("ex_impressao_certificado_sanitario_pevrio"),
                                       QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--document"),
                                       QStringLiteral("4321"), QStringLiteral("--out"), r.path});
        EXPECT_EQ(run.status, 1) << r.path.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(r.path, r.reason)))
            << run.err.toStdString();
    }
    // One file for two outputs, here through a link to it.
    const QString pdf = dir.filePath(QStringLiteral("certificado.pdf"));
    // The two names differ as text and meet only once the link is followed, so comparing the two
    // options as strings would let this pair through and one output would overwrite the other.
    const QString link = dir.filePath(QStringLiteral("atalho.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    ASSERT_TRUE(QFile::link(pdf, link));
    const HostRun twice = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                     QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                     QStringLiteral("2"), QStringLiteral("--out"), pdf, QStringLiteral("--capture"), link});
    EXPECT_EQ(twice.status, 1);
    // The message names the second path, the link, since the file was already taken by the first
    // output when the link was examined.
    EXPECT_TRUE(twice.err.contains(
        QStringLiteral("Não foi possível gravar o arquivo %1: o mesmo arquivo foi dado para duas saídas.").arg(link)))
        << twice.err.toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier content is still there, so neither of the two outputs was written before the
    // clash was noticed.
    EXPECT_EQ(kept.readAll(), "anterior");

    // The pipe was not replaced by a regular file, which could happen if an output were written
    // under another name and renamed into place.
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Compared byte for byte, and before this process opens its own session on the database below,
    // so any difference would come from the refused prints.
    EXPECT_EQ(original.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(QDir(db).filePath(QStringLiteral("certificado.pdf"))));
    auto session = kolva::enterprise::openSession(db);
    EXPECT_EQ(lot(*session, 5), QStringLiteral("-/0"));
}

TEST(HostPrintVerb, DocumentNumberMustFitTheLots)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    // Values on both sides of the range 1 to 2147483647: far above it, negative, zero, and
    // 2147483648, which is exactly one more than the largest signed 32-bit number. The message
    // repeats the text given, so "-5" has to be read as the option's value and not as another
    // option.
    for (const char *numero : {"99999999999", "-5", "0", "2147483648"}) {
        SCOPED_TRACE(numero);
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                                       QStringLiteral("ex_impressao_certificado_sanitario_pevrio"),
                                       QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--document"),
                                       QString::fromLatin1(numero), QStringLiteral("--capture"),
                                       dir.filePath(QStringLiteral("c.txt"))});
        // Status 2 marks an unacceptable command line; a print that fails later, such as one with
        // an output that cannot be written, gives 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(
            QStringLiteral("A opção --document aceita um número de 1 a 2147483647: %1").arg(QLatin1String(numero))))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.txt"))));
    }
    // Refused before anything was opened: no database was even made.
    EXPECT_FALSE(QFileInfo::exists(db));
}

namespace {

// The invoice-by-invoice layouts on demo load 2 (invoices 15300 and 15301 of
// orders 7101 and 7102): one document per invoice, each footer with its own
// invoice's number.
TEST(HostPrintVerb, EveryInvoiceLayoutPrintsEachInvoiceOfTheLoadOnItsOwnPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString form = QStringLiteral(KOLVA_SOURCE_DIR "/hostapp/demo/formulario-impressao.json");
    // The page number within the document is not enough to tell the invoices apart, so each layout
    // is checked by the invoice number and the products on its page.
    for (const char *name : {"ex_impressao_certificado_sanitario_drelvanorte", "ex_impressao_certificado_sanitario_quorlin",
                             "ex_impressao_guia_transito_quorlinbeef"}) {
        const QString pdf = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"), QString::fromLatin1(name),
                                       QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--form"), form,
                                       QStringLiteral("--out"), pdf});
        ASSERT_EQ(run.status, 0) << name << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Páginas: 2"))) << name << run.out.toStdString();
        // Joining the lines restores pdftotext's text, form feeds included, and the split gives
        // one entry per page. A form feed also follows the last page, so two pages give three
        // entries with an empty one at the end; hence the check for at least 2.
        const QStringList pages = pdfLines(pdf).join(u'\n').split(u'\f');
        ASSERT_GE(pages.size(), 2) << name;
        // The certificate description of product 1, the two parts of the
        // composed product on the first invoice only.
        EXPECT_TRUE(pages.at(0).contains(QStringLiteral("CARNE BOVINA DESOSSADA CONGELADA - CONTRAFILÉ"))) << name;
        EXPECT_TRUE(pages.at(0).contains(QStringLiteral("COSTELA BOVINA JANELA CONGELADA"))) << name;
        EXPECT_TRUE(pages.at(0).contains(QStringLiteral("15300"))) << name;
        // The absence matters as much as the presence: a layout that printed the numbers of the
        // whole load in each footer would pass the check above and fail here.
        EXPECT_FALSE(pages.at(0).contains(QStringLiteral("15301"))) << name;
        EXPECT_TRUE(pages.at(1).contains(QStringLiteral("15301"))) << name;
        EXPECT_TRUE(pages.at(1).contains(QStringLiteral("LAGARTO BOVINO CONGELADO"))) << name;
        EXPECT_TRUE(pages.at(1).contains(QStringLiteral("LAC-0002"))) << name;
    }
}

// The standalone documents read the work table; a form file's items replace
// its rows with the print, an unknown product is refused before anything is
// written.
TEST(HostPrintVerb, StandaloneDocumentsPrintTheTypedItems)
{
    // The steps build on each other through one database: print the demo rows as PDF and as
    // printer bytes, replace them through a form, then try a replacement that must fail and leave
    // the previous one in place. Changing their order changes what the later checks find.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString guia = dir.filePath(QStringLiteral("guia.pdf"));
    // No `--load` and no `--form`: the rows come from the work table as the demo database fills
    // it. The variable is not const because each later step assigns its own run to it.
    HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                             QStringLiteral("ex_impressao_guia_transito_avulso_quorlin"), QStringLiteral("--out"), guia});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Páginas: 1"))) << run.out.toStdString();
    QString text = pdfLines(guia).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("PICANHA BOVINA CONGELADA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("26.500,750"))) << text.toStdString(); // 12.500,5 + 8.000,25 + 6.000
    EXPECT_TRUE(text.contains(QStringLiteral("CARIMBO OFICIAL")));
    EXPECT_TRUE(text.contains(QStringLiteral("Campo Grande - MS")));
    // The standalone form prints without accents: the product's "CONTRAFILÉ"
    // and the designed sender's "LOGÍSTICA", in the PDF and in the printer's bytes.
    EXPECT_TRUE(text.contains(QStringLiteral("CARNE BOVINA DESOSSADA CONGELADA - CONTRAFILE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LOGISTICA")));
    EXPECT_FALSE(text.contains(QStringLiteral("CONTRAFILÉ")));
    EXPECT_FALSE(text.contains(QStringLiteral("LOGÍSTICA")));
    const QString prn = dir.filePath(QStringLiteral("guia.prn"));
    run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                     QStringLiteral("ex_impressao_guia_transito_avulso_quorlin"), QStringLiteral("--escp"), prn});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile escp(prn);
    ASSERT_TRUE(escp.open(QIODevice::ReadOnly));
    // Compared as raw bytes and not decoded, since the printer file is not UTF-8 and the accented
    // letters are single bytes of its code page.
    const QByteArray bytes = escp.readAll();
    EXPECT_TRUE(bytes.contains("CARNE BOVINA DESOSSADA CONGELADA - CONTRAFILE"));
    EXPECT_TRUE(bytes.contains("LOGISTICA"));
    for (const char *acentuada : {"CONTRAFIL\x90", "LOG\xd6STICA"}) // É and Í in the printer's code page 850
        EXPECT_FALSE(bytes.contains(acentuada)) << acentuada;

    const QString certificado = dir.filePath(QStringLiteral("certificado.pdf"));
    // The form carries a single item, product 3 with 10.5 as a JSON number, and two memo lines.
    // The checks below expect that product on the page, none of the demo rows, and the memo lines
    // joined by two blanks.
    run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                     QStringLiteral("ex_impressao_certificado_sanitario_avulso_quorlin"), QStringLiteral("--form"),
                     writeForm(dir, R"({"Edit8": "4567", "Memo1": ["UM", "DOIS"],
                                        "itens": [{"SEQUENCIAL_PRODUTO": 3, "PESO": 10.5, "VOLUME": 2, "NATUREZA": "SACO"}]})"),
                     QStringLiteral("--out"), certificado});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    text = pdfLines(certificado).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("ALCATRA BOVINA CONGELADA"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("PICANHA BOVINA CONGELADA")));
    EXPECT_TRUE(text.contains(QStringLiteral("4567")));
    EXPECT_TRUE(text.contains(QStringLiteral("UM  DOIS")));
    auto session = kolva::enterprise::openSession(db);
    // One row is left where the demo table had several: the form's items took the place of the old
    // rows and were not added to them.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.TEMP_CERTIFICADO_AVULSA")).toInt(), 1);
    // Closes the connection before the host runs again on the same database; the variable is
    // filled with a new session after that run.
    session.reset();

    const QString recusado = dir.filePath(QStringLiteral("recusado.pdf"));
    // The valid product 1 comes before the unknown 999. An implementation that replaced the rows
    // while still checking them would have stored product 1 by the time it met the error.
    run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"),
                     QStringLiteral("ex_impressao_certificado_sanitario_avulso_quorlin"), QStringLiteral("--form"),
                     writeForm(dir, R"({"itens": [{"SEQUENCIAL_PRODUTO": 1}, {"SEQUENCIAL_PRODUTO": 999}]})"),
                     QStringLiteral("--out"), recusado});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("o produto 999 de \"itens\" não está cadastrado"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(recusado));
    session = kolva::enterprise::openSession(db);
    // Still product 3 from the previous step, so the refused form neither emptied the table nor
    // stored its valid first item.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM KOLVA_VEN.TEMP_CERTIFICADO_AVULSA")).toInt(), 3);
}

} // namespace

namespace {

// The mid-size guides and certificates on demo load 4 (24 inedible rows of
// two clients, the order's long observation joined to the demo form's memo):
// each prints from the host's report query and stamps no lot.
TEST(HostPrintVerb, EveryMidSizeExportPrintsTheDemoLoadWithTheDemoForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString form = QStringLiteral(KOLVA_SOURCE_DIR "/hostapp/demo/formulario-impressao.json");
    // Export, pages, a text only that layout prints (the column of the
    // report query it needs, or a cell of its own).
    const std::tuple<const char *, int, const char *> exports[] = {
        // "OBS:" keeps its colon where the 10 cpi label reaches the line.
        {"ex_impressao_guia_transito_tarvel_para", 3, "OBS: Lacre conferido na expedição."},
        // The company's trade name.
        {"ex_impressao_guia_transito_tarvel", 4, "Boa Vista - S.I.F.: 1234"},
        {"ex_impressao_certificado_sanitario_tarvel", 3, "Boa Vista - S.I.F.: 1234"},
        {"ex_impressao_certificado_sanitario_tarvel_para", 2, "Temp.: -18 GRAUS"},
        {"ex_impressao_certificado_sanitario_drelva", 3, "CONTINUA..."},
        {"ex_impressao_guia_transito_tolvane", 4, "TOLVANE - S.I.F.: 4613"},
        // The volumes and their package.
        {"ex_impressao_guia_transito_brandol", 2, "3.780,000 21,00 TAMBOR METÁLICO 200 L"},
        {"ex_impressao_guia_transito_drelvanorte", 3, "Temperatura registrada no embarque. X X X"},
        // Its own grouped query: one row per product and client.
        {"ex_impressao_guia_transito_drelva", 1, "CARRETA GRANELEIRA PLACA: SUB2B34"},
        {"ex_impressao_certificado_sanitario_sandrel", 3, "SANDREL - SIF 1234"},
    };
    for (const auto &[name, pages, own] : exports) {
        const QString pdf = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        const HostRun run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("print"), QString::fromLatin1(name),
                                       QStringLiteral("--load"), QStringLiteral("4"), QStringLiteral("--form"), form,
                                       QStringLiteral("--document"), QStringLiteral("900"), QStringLiteral("--out"), pdf});
        ASSERT_EQ(run.status, 0) << name << run.err.toStdString();
        // The line break after the number is part of the match; without it an expected 2 would
        // also accept 20 or more pages.
        EXPECT_TRUE(run.out.contains(QStringLiteral("Páginas: %1\n").arg(pages))) << name << run.out.toStdString();
        // The document number is given and accepted, yet no lot takes it. The host states the
        // count, so the check needs no session on the database.
        EXPECT_TRUE(run.out.contains(QStringLiteral("Lotes com o documento 900: 0"))) << name;
        // Runs of blanks and line breaks become single blanks. This lets one expected text cover
        // neighbouring cells, such as weight, quantity and package in "3.780,000 21,00 TAMBOR
        // METÁLICO 200 L", whatever the gap between their columns.
        const QString text = pdfLines(pdf).join(u'\n').simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("SEBO BOVINO INDUSTRIAL"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("FARINHA DE OSSOS"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("15400 a 15401"))) << name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(own))) << name << '\n' << text.toStdString();
    }
}

} // namespace

// The print dialog is a window: without a display the host says so.
TEST(HostPrintVerb, PrintDialogNeedsADisplay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostRun run = kolvaHost({QStringLiteral("--db"), dir.filePath(QStringLiteral("db")), QStringLiteral("print-dialog")});
    // The same status as for an unacceptable option. The missing folder below shows that the
    // refusal comes before the database is created, as with a bad document number.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("O verbo print-dialog abre uma janela"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("db")))) << "refused before the database was made";
}

// kolva-host end to end: a real process on a demo database in a temporary folder.
#include "hostapp/HostOptions.h"
#include "hostapp/HostReport.h"
#include "platform/db/DbError.h"
#include "hostapp/HostSession.h"
#include "enterprise/Enterprise.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/stat.h>

using namespace kolva;

namespace {

// What one finished run of the program left behind: its exit status and its two output streams
// decoded from UTF-8, so that accented Portuguese messages can be compared with literals.
struct HostRun {
    // Set to -1 by runHost when the run did not finish, a value that satisfies neither the == 0
    // nor the == 2 checks below. A check for "not zero" alone would accept it, which is why those
    // tests also look for a message in err.
    int status;
    QString out;
    QString err;
};

// Starts the program with the given arguments, waits for its end and collects both streams. The
// environment defaults to that of the test process; a test that depends on a variable passes its
// own copy, so the test process and the other tests are not changed.
HostRun runHost(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOLVA_HOST_PATH), args);
    // The wait is also false when the program could not be started at all, so "timeout" in err can
    // mean a wrong KOLVA_HOST_PATH as well as two minutes gone by. A process still running is
    // killed when p is destroyed on return.
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timeout")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Three runs share one database folder: the first makes it, the second opens it with default
// options, and the third leaves out both the verb and --batch. Each step needs the folder left by
// the one before, so their order matters.
TEST(HostProgram, CheckAttachesPrintsTheParametersMaskedAndUnloads)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the program through the environment, not the command line. It repeats
    // "hunter2", so the search for that word below also catches an output that shows just half of
    // it.
    env.insert(QStringLiteral("KOLVA_DB_PASSWORD"), QStringLiteral("hunter2hunter2"));
    const QString db = dir.filePath(QStringLiteral("db"));
    const HostRun first = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("--language"),
                               QStringLiteral("2"), QStringLiteral("check")}, env);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("LANGUAGE=2"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("PASSWORD=********")));
    EXPECT_FALSE(first.out.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("Idioma: 2 (Espanhol)")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("conectado à sessão do host")));

    // The second run opens the database the first one created.
    const HostRun second = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}, env);
    // The first run asked for language 2 and this one gives no --language. Reading 1 here shows
    // that the choice held for that run and was not kept in the database.
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Idioma: 1 (Português)")));

    // Without a verb and without a screen the host checks, as a newcomer's first run on a server.
    QProcessEnvironment noScreen = env;
    // All three variables must go: any one left over from the desktop running the tests could make
    // the program find a screen, and a workspace window would then wait until the time limit.
    noScreen.remove(QStringLiteral("DISPLAY"));
    noScreen.remove(QStringLiteral("WAYLAND_DISPLAY"));
    noScreen.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const HostRun plain = runHost({QStringLiteral("--db"), db}, noScreen);
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains(QStringLiteral("conectado à sessão do host"))) << plain.out.toStdString();
}

// Calls the parser directly, without a process or a database. A verb that is given stays whatever
// --batch says and wherever it stands; --batch changes just the default, from "workspace" to
// "check".
TEST(HostOptions, WithoutAVerbAScreenOpensTheWorkspaceAndBatchModeChecks)
{
    struct Caso {
        QStringList args;
        const char *verbo;
    } casos[] = {
        {{}, "workspace"},
        {{QStringLiteral("--db"), QStringLiteral("/tmp/x")}, "workspace"},
        {{QStringLiteral("--batch")}, "check"},
        {{QStringLiteral("--batch"), QStringLiteral("workspace")}, "workspace"},
        {{QStringLiteral("check")}, "check"},
        {{QStringLiteral("print-dialog"), QStringLiteral("--batch")}, "print-dialog"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(hostapp::parseHostOptions(c.args).verb, QString::fromLatin1(c.verbo));
    }
}

// Makes a good database, then replaces the content of its mark file, so the mark is the single
// difference between the run that succeeds and the one that must fail.
TEST(HostProgram, ADatabaseOfAnotherBuildIsRefusedWithAClearMessage)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    ASSERT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    QFile version(db + QStringLiteral("/kolva-schema.sha256"));
    // WriteOnly empties the file first, so the old digest is gone and "0000" is the whole content.
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("0000\n");
    // Closing flushes the buffered bytes to disk. Without it the next process could still read an
    // empty file.
    version.close();
    const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("foi criado por outra versão"))) << run.err.toStdString();
}

TEST(HostProgram, TheDatabaseIsMarkedWithTheDigestOfEverythingItIsBuiltFrom)
{
    // The mark covers the document models too, so a build with other models
    // refuses a database made with the old ones.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    ASSERT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    QFile version(db + QStringLiteral("/kolva-schema.sha256"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    // The expected digest comes from the code linked into this test, so the test and the program
    // have to be built from the same sources. The trim drops a line end after the digest.
    EXPECT_EQ(version.readAll().trimmed(), enterprise::sourceDigest());
}

// The mark file stays in place while one schema file is taken away, so the folder still looks like
// a finished database of this build. The refusal must therefore come from looking for the file
// itself.
TEST(HostProgram, ADatabaseWithASchemaFileMissingIsRefusedAndNotRecreated)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    ASSERT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    const QString missing = db + QStringLiteral("/kolva_ven.db");
    ASSERT_TRUE(QFile::remove(missing));
    const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("está incompleto: falta o arquivo \"kolva_ven.db\"")))
        << run.err.toStdString();
    // Checked after the run: a file made anew here would be empty of the user's data and would
    // hide the loss from the next start.
    EXPECT_FALSE(QFile::exists(missing));
}

// Three processes race to create the same database. Each must end with status 0, whether it made
// the folder or found it made by another.
TEST(HostProgram, FirstRunsStartedTogetherOnANewFolderAllSucceed)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    // QProcess can be neither copied nor moved, so the vector holds pointers. start() returns
    // without waiting for the program to end, which lets the three runs overlap.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(KOLVA_HOST_PATH),
                           {QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")});
    }
    for (auto &p : runs) {
        // The waits are one after another, but the other processes go on running meanwhile, so
        // this does not put the runs in sequence.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // One database in place, no work folder left beside it.
    EXPECT_TRUE(QFile::exists(db + QStringLiteral("/kolva-schema.sha256")));
    // Hidden entries are listed too, because the work folder of a creation has a name that starts
    // with a dot, such as ".db-novo-...", and a plain listing would miss it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("db")});
}

// Qt warns on standard error when XDG_RUNTIME_DIR is not set. The run must stay quiet about it and
// have a private folder of its own instead, which the end of the test looks for.
TEST(HostProgram, WithoutARuntimeFolderInTheEnvironmentARunPrintsNoToolkitWarning)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // Pointing TMPDIR at this test's folder makes the "runtime-*" folder easy to find and keeps
    // those of other runs on the machine out of the count.
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), dir.filePath(QStringLiteral("db")),
                                 QStringLiteral("check")}, env);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << run.err.toStdString();
    const QStringList runtime = QDir(dir.path()).entryList({QStringLiteral("runtime-*")}, QDir::Dirs);
    // An assertion, because runtime[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(runtime.size(), 1);
    // In Qt's flags the group bits are 0x0070 and the bits for others 0x0007, so the mask 0x0077
    // keeps exactly those. A folder with mode 0700 gives 0 here; one with 0755 gives 0x0055 and
    // fails.
    EXPECT_EQ(QFile::permissions(dir.filePath(runtime[0])) & 0x0077, QFileDevice::Permissions()); // owner only
}

// Three kinds of refusal: a verb that does not exist, an option that does not exist and a module
// file that is not there. Each must name what was wrong on standard error, since a script sees
// little more than the status.
TEST(HostProgram, BadCommandLinesEndWithAMessageAndAStatus)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    const HostRun unknownVerb = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("fly")});
    EXPECT_NE(unknownVerb.status, 0);
    EXPECT_TRUE(unknownVerb.err.contains(QStringLiteral("Verbo desconhecido: fly")));

    const HostRun badOption = runHost({QStringLiteral("--batch"), QStringLiteral("--nope")});
    EXPECT_EQ(badOption.status, 2);
    EXPECT_TRUE(badOption.err.contains(QStringLiteral("Opção desconhecida: --nope")));

    const HostRun missingModule = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("--module"),
                                       dir.filePath(QStringLiteral("none.so")), QStringLiteral("check")});
    EXPECT_NE(missingModule.status, 0);
    EXPECT_TRUE(missingModule.err.contains(QStringLiteral("Não foi possível carregar o módulo")));
}

// The name before the "=" decides: "PASSWORD" and "Role Password" are both masked, so neither
// letter case nor a word in front matters. One character becomes eight asterisks, which does not
// give away the length, while an empty value stays empty, so a password that was not set can still
// be seen as such.
TEST(HostOptions, MaskPasswordsHidesEveryPasswordValue)
{
    EXPECT_EQ(hostapp::maskPasswords({QStringLiteral("PASSWORD=x"), QStringLiteral("USER NAME=u"),
                                      QStringLiteral("Role Password=y"), QStringLiteral("PASSWORD=")}),
              QStringList({QStringLiteral("PASSWORD=********"), QStringLiteral("USER NAME=u"),
                           QStringLiteral("Role Password=********"), QStringLiteral("PASSWORD=")}));
}

// Here --batch stands after the slips verb and is the verb's own option, taking the batch file as
// its value. No --db is given: the verb works from the file alone.
TEST(HostProgram, SlipsVerbWritesTheRemittanceOfTheDemoBatch)
{
    QTemporaryDir dir;
    const QString remessa = dir.filePath(QStringLiteral("remessa.rem"));
    const HostRun run = runHost({QStringLiteral("slips"), QStringLiteral("--batch"), QStringLiteral(KOLVA_DEMO_BATCH),
                                 QStringLiteral("--remessa"), remessa, QStringLiteral("--layout"),
                                 QStringLiteral("cnab400")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The worked example of bank 341: its typed line, and a second slip.
    EXPECT_TRUE(run.out.contains(QStringLiteral("34191.09123 34567.800056 71234.570001 6 95960000012345")))
        << run.out.toStdString();
    QFile file(remessa);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // split() keeps empty parts, so a text of four lines that each end in LF gives five elements,
    // the last one empty. A missing final line end or an extra blank line changes the count.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // header, two slips, trailer, and nothing after the last CR LF
    for (int i = 0; i < 4; ++i) {
        // The size is counted in bytes, so an accented letter written as two UTF-8 bytes would
        // make its record too long and fail here.
        EXPECT_EQ(lines[i].size(), 401) << i; // 400 characters and the CR
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    EXPECT_TRUE(lines[4].isEmpty());
}

// The two usage texts are told apart by their beginning, and the comparison respects case: the
// host's starts with "Uso:", the verbs' with "uso:". Help is a success, so the status is 0 and the
// text goes to standard output.
TEST(HostProgram, HelpBeforeTheVerbIsTheHostsAfterItTheVerbs)
{
    const HostRun host = runHost({QStringLiteral("--help")});
    EXPECT_EQ(host.status, 0);
    EXPECT_TRUE(host.out.contains(QStringLiteral("Uso: kolva-host"))) << host.out.toStdString();
    // An option that takes a value before --help.
    const HostRun afterValue = runHost({QStringLiteral("--db"), QStringLiteral("/nowhere"), QStringLiteral("--help")});
    EXPECT_EQ(afterValue.status, 0) << afterValue.err.toStdString();
    EXPECT_TRUE(afterValue.out.contains(QStringLiteral("Uso: kolva-host")));
    const HostRun slips = runHost({QStringLiteral("slips"), QStringLiteral("--help")});
    EXPECT_EQ(slips.status, 0);
    EXPECT_TRUE(slips.out.contains(QStringLiteral("uso: slips --batch"))) << slips.out.toStdString();
    EXPECT_FALSE(slips.out.contains(QStringLiteral("Uso: kolva-host")));
    QTemporaryDir dir;
    const HostRun print = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), dir.filePath(QStringLiteral("db")),
                                   QStringLiteral("print"), QStringLiteral("--help")});
    EXPECT_EQ(print.status, 0) << print.err.toStdString();
    EXPECT_TRUE(print.out.contains(QStringLiteral("uso: print EXPORTACAO"))) << print.out.toStdString();
}

// The remittance file must not exist afterwards, not even empty: someone who finds it could take
// it for a finished one.
TEST(HostProgram, SlipsVerbRefusesAMissingBatchWithoutOutput)
{
    QTemporaryDir dir;
    const QString remessa = dir.filePath(QStringLiteral("remessa.rem"));
    const HostRun run = runHost({QStringLiteral("slips"), QStringLiteral("--batch"), dir.filePath(QStringLiteral("none.json")),
                                 QStringLiteral("--remessa"), remessa});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("none.json"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(remessa));
}

namespace {

// Runs an outside reader and returns what it wrote on standard output. A tool that is not
// installed or takes over a minute gives an empty string, and so do its error messages, since
// neither status nor standard error is looked at. The callers' searches for expected text then
// fail.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Width and height of a PNG file, from its header.
QPair<int, int> pngSize(const QString &path)
{
    // A size of 0 by 0 stands for a file that is missing, too short or not a PNG, so a comparison
    // with a real size fails without a separate error path.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    // A PNG starts with an 8-byte signature, then the IHDR chunk: 4 bytes of length, 4 of type,
    // the width at offset 16 and the height at 20. So 24 bytes are enough, and fewer mean a broken
    // file.
    const QByteArray h = f.read(24);
    if (h.size() < 24 || !h.startsWith("\x89PNG"))
        return {0, 0};
    // PNG numbers are big-endian. The bytes 00 00 03 1A give 3 * 256 + 26 = 794.
    auto be32 = [&](int at) {
        // The casts to uchar matter where char is signed: a byte of 0x80 or more would otherwise
        // turn negative and spoil the bits above it.
        return (uchar(h[at]) << 24) | (uchar(h[at + 1]) << 16) | (uchar(h[at + 2]) << 8) | uchar(h[at + 3]);
    };
    return {int(be32(16)), int(be32(20))};
}

} // namespace

// Checks the slips with programs that know nothing of this one: pdftotext for the text, pdftoppm
// to draw the page and zbarimg to read the symbols from the picture. All three have to be on the
// PATH of the machine running the tests. The second half breaks one slip of the batch and expects
// the whole output to be withheld.
TEST(HostProgram, SlipsAsPdfAndPicturesReadBackByRealReaders)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("boletos.pdf"));
    const QString png = dir.filePath(QStringLiteral("imagens"));
    // One run writes both the PDF and the folder of pictures, so the two are made from the same
    // batch.
    const HostRun run = runHost({QStringLiteral("slips"), QStringLiteral("--batch"), QStringLiteral(KOLVA_DEMO_SLIPS),
                                 QStringLiteral("--pdf"), pdf, QStringLiteral("--png"), png});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("PDF gravado: ") + pdf + QStringLiteral(" (5 páginas)")))
        << run.out.toStdString();

    // Each slip's barcode and typed line, as the verb printed them.
    QStringList codes, lines;
    // The values to look for are taken from what the program printed, not written down here, so
    // this test compares the paper with the console. That the typed line itself is right is
    // covered by the remittance test above.
    for (const QString &l : run.out.split(u'\n')) {
        if (l.startsWith(QStringLiteral("Código de barras : ")))
            codes << l.mid(19);
        if (l.startsWith(QStringLiteral("Linha digitável  : ")))
            lines << l.mid(19);
    }
    // The loop below indexes the list up to 4, so a shorter list must stop the test here.
    ASSERT_EQ(codes.size(), 5);
    // In the order of the batch: payers[i] belongs on page i + 1. The accented names also show
    // that the PDF's fonts map back to the right letters when the text is extracted.
    const QStringList payers{QStringLiteral("AÇOUGUE BOA CARNE LTDA"), QStringLiteral("MERCADO PÃO DE MEL"),
                             QStringLiteral("CHURRASCARIA GAÚCHA"), QStringLiteral("FRIGORÍFICO VALE VERDE"),
                             QStringLiteral("CASA DE CARNES ESPÍRITO SANTO")};
    const QString payload = QStringLiteral(
        "00020101021226830014br.gov.bcb.pix2561qrpix.itau.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca2552040000"
        "53039865802BR5920FRIGORIFICO SAO JOAO6007GOIANIA62070503***63041E61");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const QString page = QString::number(i + 1);
        // The same number for -f and -l limits the tool to one page, so a text found here cannot
        // come from another slip. The final "-" sends the text to standard output.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), page,
                                                                  QStringLiteral("-l"), page, pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(lines[i])) << text.toStdString();
        EXPECT_TRUE(text.contains(payers[i]));
        // With -singlefile pdftoppm adds ".png" to this prefix and no page number, which gives the
        // name that zbarimg is handed below.
        const QString prefix = dir.filePath(QStringLiteral("pagina-") + page);
        // The compensation section at the foot of the page, at 200 dpi.
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), QStringLiteral("-f"), page,
                                             QStringLiteral("-l"), page, QStringLiteral("-y"), QStringLiteral("1250"),
                                             QStringLiteral("-H"), QStringLiteral("1089"), QStringLiteral("-W"),
                                             QStringLiteral("1654"), pdf, prefix});
        const QStringList symbols =
            runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), prefix + QStringLiteral(".png")})
                .split(u'\n', Qt::SkipEmptyParts);
        // zbarimg prints one symbol per line as its type, a colon and the data. Whole lines are
        // compared, so a barcode with a digit too many or too few does not pass.
        EXPECT_TRUE(symbols.contains(QStringLiteral("I2/5:") + codes[i])) << symbols.join(u'|').toStdString();
        // Only the slip with a PIX charge carries a QR code, holding the payload unchanged.
        EXPECT_EQ(symbols.contains(QStringLiteral("QR-Code:") + payload), i == 0) << symbols.join(u'|').toStdString();
    }
    // A whole A4 page at 96 dpi: 210 mm / 25.4 * 96 is about 794 pixels and 297 mm about 1123. The
    // "ficha" picture has the same width and only part of the height.
    EXPECT_EQ(pngSize(png + QStringLiteral("/boleto-001.png")), qMakePair(794, 1123));
    EXPECT_EQ(pngSize(png + QStringLiteral("/ficha-005.png")), qMakePair(794, 404));

    // A refused slip: its position and message, and no PDF at all.
    QFile batch(QStringLiteral(KOLVA_DEMO_SLIPS));
    ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
    QByteArray json = batch.readAll();
    // The spelling, blanks included, must be the one in the demo file. If it is not, nothing is
    // replaced, the batch stays good and the status check below fails. The slip changed is the
    // third, which the message counts from 1.
    json.replace("\"NossoNumero\": \"1234567\"", "\"NossoNumero\": \"0\"");
    const QString bad = dir.filePath(QStringLiteral("ruim.json"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(json);
    out.close();
    const QString pdf2 = dir.filePath(QStringLiteral("nao.pdf"));
    // The slips in front of the bad one are in order, yet no PDF may appear: the batch is accepted
    // as a whole or not at all.
    const HostRun refused = runHost({QStringLiteral("slips"), QStringLiteral("--batch"), bad, QStringLiteral("--pdf"), pdf2});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("título 3 (nosso número 0): Nosso Número em branco ou Inválido (0)!")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf2));
}

// These verbs need windows, which --batch rules out, so each case must end with status 2. The
// cases with bad arguments expect the message about the argument rather than the one about the
// screen, which fixes the order of the checks: arguments first, then the screen.
TEST(HostProgram, WindowVerbsRefuseBadArgumentsOnStandardErrorAndRunOnlyWithAScreen)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    struct Caso {
        QStringList args;
        const char *mensagem;
    } casos[] = {
        {{QStringLiteral("purchases"), QStringLiteral("--export-order"), QStringLiteral("abc")},
         "kolva-host: Número de ordem de venda inválido: abc\nUso: kolva-host purchases [--export-order N]\n"},
        {{QStringLiteral("purchases"), QStringLiteral("--todas")},
         "kolva-host: Argumento desconhecido do verbo purchases: --todas\nUso: kolva-host purchases [--export-order N]\n"},
        {{QStringLiteral("purchases")},
         "kolva-host: O verbo purchases abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.\n"},
        {{QStringLiteral("workspace"), QStringLiteral("--todas")},
         "kolva-host: Argumento desconhecido do verbo workspace: --todas\nUso: kolva-host workspace [--modal]\n"},
        {{QStringLiteral("workspace"), QStringLiteral("--modal")},
         "kolva-host: O verbo workspace abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const HostRun r = runHost(QStringList{QStringLiteral("--batch"), QStringLiteral("--db"), db} + c.args);
        EXPECT_EQ(r.status, 2);
        // Usage errors go to standard error, as in every other verb; nothing on standard output.
        EXPECT_TRUE(r.err.endsWith(QString::fromUtf8(c.mensagem))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// A database failure is split in two: a short text for the box, and details made of the database's
// own message and the statement. An exception of another kind has just its text, with the details
// left empty.
TEST(HostReport, AMessageBoxShowsTheDatabaseFailureShortWithTheStatementBehindDetails)
{
    const db::DbError failure(QStringLiteral("Erro ao executar o comando SQL"),
                              QStringLiteral("  SELECT * FROM KOLVA_VEN.NADA "), QStringLiteral("no such table: NADA"));
    const hostapp::ErrorParts parts = hostapp::errorParts(failure);
    EXPECT_EQ(parts.text, QStringLiteral("Erro ao executar o comando SQL"));
    // The statement was given with blanks around it and appears without them, on a line of its own
    // after "SQL: ".
    EXPECT_EQ(parts.details, QStringLiteral("no such table: NADA\nSQL: SELECT * FROM KOLVA_VEN.NADA"));

    const std::runtime_error plain("Verbo desconhecido: fly");
    EXPECT_EQ(hostapp::errorParts(plain).text, QStringLiteral("Verbo desconhecido: fly"));
    EXPECT_TRUE(hostapp::errorParts(plain).details.isEmpty());
}

namespace {

// The id of a real process that has ended.
qint64 endedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    EXPECT_TRUE(p.waitForStarted(10000));
    // The id has to be read while QProcess still holds it, because processId() gives 0 once the
    // end has been noticed.
    const qint64 pid = p.processId();
    // Waiting also collects the ended child. Until that is done it stays in the process table as a
    // zombie and its id would still count as in use.
    p.waitForFinished(10000);
    return pid;
}

// Makes a folder with one file in it, so removing the folder takes more than deleting an empty
// directory, and a kept folder can be checked by its content. It returns void because the ASSERT
// macros need that; a failure leaves this function but not the test that called it.
void folderWithFile(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(path));
    QFile f(path + QStringLiteral("/certificado.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 dados de pessoas");
}

} // namespace

// Four leftovers are laid out, one dead and one live in each of the two places, and a single
// normal start must remove the dead pair only. The process id inside the folder name is what tells
// them apart.
TEST(HostProgram, AtStartFoldersLeftByKilledRunsOfThisUserAreRemovedAndLiveOnesKept)
{
    // A killed database creation leaves its hidden work folder beside the
    // database; a killed run leaves its private folder (with PDFs) in the
    // temporary folder.
    QTemporaryDir dir, temp;
    const qint64 dead = endedProcessId();
    ASSERT_GT(dead, 0);
    // The test's own process serves as the live one: it is sure to be running for as long as the
    // program looks.
    const qint64 alive = QCoreApplication::applicationPid();
    // The work folder's name is a dot, the database folder's name, "-novo-", the process id and a
    // random ending. The "db" in it must match the --db given below for the folder to belong to
    // this database.
    const QString deadWork = dir.filePath(QStringLiteral(".db-novo-%1-Ab12Cd").arg(dead));
    const QString liveWork = dir.filePath(QStringLiteral(".db-novo-%1-Ef34Gh").arg(alive));
    const QString deadPrivate = temp.filePath(QStringLiteral("kolva-tester-%1-Ij56Kl").arg(dead));
    const QString livePrivate = temp.filePath(QStringLiteral("kolva-tester-%1-Mn78Op").arg(alive));
    for (const QString &f : {deadWork, liveWork, deadPrivate, livePrivate})
        folderWithFile(f);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    // The private folder's name carries the user's name, so USER is set to the "tester" used in
    // the names above.
    env.insert(QStringLiteral("USER"), QStringLiteral("tester"));
    const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), dir.filePath(QStringLiteral("db")),
                                 QStringLiteral("check")},
                                env);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(deadWork));
    EXPECT_FALSE(QFileInfo::exists(deadPrivate));
    // Looks for the file and not just the folder: a folder kept but emptied would also be damage
    // to the run that is still using it.
    EXPECT_TRUE(QFileInfo::exists(liveWork + QStringLiteral("/certificado.pdf")));
    EXPECT_TRUE(QFileInfo::exists(livePrivate + QStringLiteral("/certificado.pdf")));
}

// A database's name is a name, not a pattern: with "[" or "*" in it, the
// folders its killed creations left are still found, and only they.
TEST(HostProgram, LeftoversOfADatabaseWhoseNameHasWildcardCharactersAreRemoved)
{
    QTemporaryDir dir;
    const qint64 dead = endedProcessId();
    ASSERT_GT(dead, 0);
    // "db[1" is an invalid pattern because its bracket is not closed, and would bring a
    // QRegularExpression warning. "db[a-z]*" is a valid one, and as a wildcard it also matches
    // "dbx".
    for (const QString &name : {QStringLiteral("db[1"), QStringLiteral("db[a-z]*")}) {
        const QString deadWork = dir.filePath(QStringLiteral(".%1-novo-%2-Ab12Cd").arg(name).arg(dead));
        // Matched by the name read as a pattern, but another database's.
        const QString otherWork = dir.filePath(QStringLiteral(".dbx-novo-%1-Ef34Gh").arg(dead));
        folderWithFile(deadWork);
        folderWithFile(otherWork);
        const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), dir.filePath(name),
                                     QStringLiteral("check")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("QRegularExpression"))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(deadWork)) << name.toStdString();
        // Removing this folder would delete the work of a different database, "dbx", that merely
        // has a similar name.
        EXPECT_TRUE(QFileInfo::exists(otherWork + QStringLiteral("/certificado.pdf"))) << name.toStdString();
    }
}

// Each case must be refused with status 2 by looking at the arguments alone. The missing database
// folder is the proof that the check came first.
TEST(HostProgram, BadOptionsAreRefusedNamingThemBeforeTheDatabaseIsMade)
{
    struct Case {
        // Placed after --batch and --db, so each list starts with either another host option or
        // the verb.
        QStringList args;
        const char *named; // what the message must name
    } cases[] = {
        {{QStringLiteral("--company"), QStringLiteral("abc"), QStringLiteral("check")}, "--company"},
        {{QStringLiteral("--company"), QStringLiteral("-1"), QStringLiteral("check")}, "--company"},
        {{QStringLiteral("--language"), QStringLiteral("9"), QStringLiteral("check")}, "--language"},
        {{QStringLiteral("imprimir")}, "Verbo desconhecido: imprimir"},
        {{QStringLiteral("print"), QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
          QStringLiteral("abc")},
         "--load"},
        {{QStringLiteral("order-print"), QStringLiteral("--order"), QStringLiteral("99999999999999999999"),
          QStringLiteral("--out"), QStringLiteral("/tmp/x.pdf")},
         "--order"},
        {{QStringLiteral("print"), QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--form"),
          QStringLiteral("/dev/zero")},
         "/dev/zero não é um arquivo comum"},
    };
    for (const Case &c : cases) {
        // A new folder for each case: with a shared one, a database made by mistake in one case
        // would make all the later ones fail too.
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("db"));
        const HostRun run = runHost(QStringList{QStringLiteral("--batch"), QStringLiteral("--db"), db} + c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 2) << what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.named))) << what << ": " << run.err.toStdString();
        // "99999999999999999999" has twenty digits and fits no 64-bit integer, so the order case
        // shows that a number too large is refused here and not cut down to some other order.
        EXPECT_FALSE(QFileInfo::exists(db)) << what << ": the database was made before the refusal";
    }
    // An empty --db is not the default folder.
    const HostRun empty = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), QString(), QStringLiteral("check")});
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("--db"))) << empty.err.toStdString();
}

// A print form that is no regular file: a FIFO without a writer (once waited
// on for ever) and a folder are refused at once, saying what the name is,
// before the database is made.
TEST(HostProgram, APrintFormThatIsNoFileIsRefusedSayingWhatItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("formulario.json"));
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // A program that opens the form before asking what it is would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString form;
        const char *kind;
    } cases[] = {{fifo, "um FIFO (pipe)"}, {folder, "uma pasta"}};
    for (const auto &c : cases) {
        const QString db = dir.filePath(QStringLiteral("db"));
        // Uses its own QProcess instead of runHost for the shorter limit of 20 seconds and a
        // message that says what a run still going means.
        QProcess p;
        p.start(QStringLiteral(KOLVA_HOST_PATH),
                {QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("print"),
                 QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--form"), c.form});
        ASSERT_TRUE(p.waitForFinished(20000)) << c.kind << ": still waiting on the form";
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("%1 não é um arquivo comum: é %2. Indique o arquivo certo.")
                                     .arg(c.form, QString::fromUtf8(c.kind))))
            << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(db));
    }
}

// Neither file can be read whole into memory: one has no end and the other is too large. The
// program must find that out from the file's kind and size, and say so.
TEST(HostProgram, ASlipBatchThatIsNoBatchEndsWithAMessageNotAnAbort)
{
    // A device that never ends, and a (sparse) file of 2 GB.
    QTemporaryDir dir;
    QFile huge(dir.filePath(QStringLiteral("lote.json")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The qint64 is needed because 2 << 30 is 2147483648, one more than a 32-bit int holds. The
    // file has that size but hardly takes up any disk space.
    ASSERT_TRUE(huge.resize(qint64(2) << 30));
    huge.close();
    const struct {
        QString file;
        const char *said;
    } cases[] = {{QStringLiteral("/dev/zero"), "não é um arquivo comum"}, {huge.fileName(), "é grande demais"}};
    for (const auto &c : cases) {
        // The two --batch mean different things: the one before the verb is the host's batch mode,
        // the one after it names the slip file.
        const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("slips"), QStringLiteral("--batch"), c.file});
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("bad_alloc"))) << run.err.toStdString();
    }
}

// Each case damages one file of a copied database and then asks for a print. The message must name
// that file and its folder in Portuguese, and the file must stay as it was, since a repair by
// someone else needs the bytes that are left.
TEST(HostProgram, ADamagedSchemaFileIsNamedInPortugueseAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    ASSERT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    auto bytesOf = [](const QString &path) {
        QFile f(path);
        // An unreadable file gives a marker text instead of empty bytes, so it is not mistaken for
        // the case of the emptied file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ilegível)");
    };
    auto overwrite = [](const QString &path, const QByteArray &bytes, qint64 at) {
        QFile f(path);
        // ReadWrite keeps the existing content, unlike WriteOnly. That is what lets a patch be
        // written into the middle of the file while the rest stays.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A negative offset empties the file, so the bytes written next become all of it; with no
        // bytes it ends up at size 0. Otherwise the bytes replace those from the offset on: 16384
        // bytes at 4096 cover 4096 up to 20480.
        if (at < 0)
            ASSERT_TRUE(f.resize(0));
        else
            ASSERT_TRUE(f.seek(at));
        f.write(bytes);
    };
    // A schema file emptied, one that is no database at all, and one whose
    // pages past the header were overwritten.
    const struct {
        const char *file;
        QByteArray bytes;
        qint64 at; // -1: the file is replaced by the bytes
    } cases[] = {
        {"kolva_ven.db", QByteArray(), -1},
        {"kolva_pcp.db", QByteArray(4096, 'x'), -1},
        {"kolva_ven.db", QByteArray(16384, '\xff'), 4096},
        // A page of the stamps' own file that the print never reads: found
        // at the start, before the print writes into the file.
        {"kolva_pcp.db", QByteArray(4096, '\0'), 2 * 4096},
    };
    for (const auto &c : cases) {
        // A copy for each case keeps the damages apart: two of the cases touch the same file as an
        // earlier one and would otherwise find it already broken.
        QTemporaryDir copy;
        const QString folder = copy.filePath(QStringLiteral("db"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &name : QDir(db).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(db + u'/' + name, folder + u'/' + name));
        const QString damaged = folder + u'/' + QString::fromLatin1(c.file);
        overwrite(damaged, c.bytes, c.at);
        // Taken after the damage and before the run, so the comparison at the end sees just what
        // the program did.
        const QByteArray before = bytesOf(damaged);
        const HostRun run = runHost({QStringLiteral("--batch"), QStringLiteral("--db"), folder, QStringLiteral("print"),
                                     QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                     QStringLiteral("2"), QStringLiteral("--out"), copy.filePath(QStringLiteral("c.pdf"))});
        const std::string what = std::string(c.file) + " at " + std::to_string(c.at) + ": " + run.err.toStdString();
        EXPECT_NE(run.status, 0) << what;
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.file)))) << what;
        EXPECT_TRUE(run.err.contains(QStringLiteral("danificado"))) << what;
        // The database's folder, not the folder the program was started in.
        EXPECT_TRUE(run.err.contains(QStringLiteral("do banco de dados em \"%1\"").arg(folder))) << what;
        // Pieces of SQLite's own English messages. Finding one means that the database's text was
        // passed on instead of the Portuguese one.
        for (const char *english : {"malformed", "not a database", "no such table"})
            EXPECT_FALSE(run.err.contains(QLatin1String(english))) << what;
        EXPECT_EQ(bytesOf(damaged), before) << what << ": the damaged file was written";
    }
}

namespace {

// The environment of a run without a display, and of a run with a display
// nobody sits at (windows are real, offscreen, and wait for ever).
QProcessEnvironment withoutDisplay()
{
    // Starts from the full environment, because the program still needs variables such as PATH and
    // HOME, and takes out those that point to a screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

QProcessEnvironment displayNobodyClicks()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display server has to exist at :97. The variable makes the program believe in a screen,
    // and Qt's offscreen platform draws the windows in memory.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

// Every verb with --batch (before the verb, after it, after another
// option), on its error paths, ends by itself with a message on standard
// error and a non-zero status: nothing waits for a click, with no display
// and with a display nobody clicks. The runs go together, each with a time
// limit: one that is still running then is waiting for input.
TEST(HostBatchMode, EveryVerbEndsOnItsErrorPathsWithoutWaitingForAClick)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    // The database has to exist first: the init cases rely on a folder that is not empty, and the
    // print cases on its demo data.
    ASSERT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    const QString pdf = dir.filePath(QStringLiteral("saida.pdf"));
    // QStringLiteral accepts literals only and makes the long table hard to read; this short
    // helper decodes the UTF-8 text at run time.
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    struct Case {
        QStringList args;
        // Compared exactly. A form file that does not exist ends with 2, for instance, while a
        // load number that is not found ends with 1.
        int status;
        QString message;  // in standard error
    };
    const Case cases[] = {
        {{s("--db"), db, s("init"), s("--batch")}, 1, s("não está vazia: nada foi criado")},
        {{s("--db"), db, s("init"), s("--demo"), s("--batch")}, 1, s("não está vazia: nada foi criado")},
        {{s("--db"), s("/proc/nao"), s("check"), s("--batch")}, 1,
         s("Não foi possível criar o banco de demonstração em \"/proc/nao\" (--db): ")},
        {{s("--user"), s("--batch"), s("check")}, 2, s("A opção --user precisa de um valor.")},
        {{s("--module"), s("--batch"), s("check")}, 2, s("A opção --module precisa de um valor.")},
        {{s("--db"), db, s("--module"), s("/dev/zero"), s("check"), s("--batch")}, 1,
         s("Não foi possível carregar o módulo indicado em --module, /dev/zero: não é um arquivo comum.")},
        {{s("--db"), db, s("workspace"), s("--batch")}, 2, s("O verbo workspace abre janelas")},
        {{s("--db"), db, s("workspace"), s("--modal"), s("--batch")}, 2, s("O verbo workspace abre janelas")},
        {{s("--db"), db, s("print-dialog"), s("--batch"), s("--load"), s("2")}, 2, s("O verbo print-dialog abre uma janela")},
        {{s("--db"), db, s("purchases"), s("--batch")}, 2, s("O verbo purchases abre janelas")},
        {{s("--db"), db, s("print"), s("--batch")}, 2, s("Uso: print EXPORTACAO")},
        {{s("--db"), db, s("print"), s("ex_nao_existe"), s("--batch")}, 2, s("O módulo não tem a exportação ex_nao_existe.")},
        {{s("--db"), db, s("print"), s("ex_impressao_certificado_sanitario_pevrio"), s("--load"), s("999999"), s("--batch")},
         1, s("Carga 999999 não encontrada.")},
        {{s("--db"), db, s("print"), s("ex_impressao_certificado_sanitario_pevrio"), s("--form"), s("/nao/existe.json"),
          s("--batch")},
         2, s("/nao/existe.json")},
        {{s("--db"), db, s("order-print"), s("--order"), s("9999"), s("--out"), pdf, s("--batch")}, 1,
         s("Ordem de venda 9999 não encontrada.")},
        // Orders whose products have no technical sheet: the sheet's question
        // is told and the run ends.
        {{s("--db"), db, s("order-print"), s("--order"), s("1"), s("--sheets"), s("--out"), pdf, s("--batch")}, 1,
         s("kolva-host: Atenção! É necessário informar um produto.")},
        {{s("--db"), db, s("order-print"), s("--order"), s("2"), s("--sheets"), s("--out"), pdf, s("--batch")}, 1,
         s("kolva-host: Atenção! É necessário informar um produto.")},
        {{s("--db"), db, s("order-print"), s("--order"), s("119"), s("--batch")}, 2, s("informe --out ARQ.pdf")},
        {{s("slips"), s("--batch"), dir.filePath(s("nao-existe.json"))}, 1, s("nao-existe.json")},
        {{s("--db"), db, s("--db"), db, s("check"), s("--batch")}, 2, s("A opção --db foi dada mais de uma vez.")},
        {{s("--batch"), s("--db"), db, s("voar")}, 2, s("Verbo desconhecido: voar")},
    };
    // The runs form a sliding window. With 21 cases, 0 to 7 start at once, the end of case 0
    // starts case 8, and the end of case 12 starts case 20, the last.
    constexpr size_t kTogether = 8;  // runs at a time
    const size_t n = std::size(cases);
    for (const QProcessEnvironment &env : {withoutDisplay(), displayNobodyClicks()}) {
        // The pointers begin empty and start() fills them. The loop below depends on entry i being
        // filled before it gets there, which holds because entry i - 8 starts it.
        std::vector<std::unique_ptr<QProcess>> runs(n);
        const auto start = [&](size_t i) {
            runs[i] = std::make_unique<QProcess>();
            runs[i]->setProcessEnvironment(env);
            runs[i]->start(QStringLiteral(KOLVA_HOST_PATH), cases[i].args);
        };
        for (size_t i = 0; i < std::min(kTogether, n); ++i)
            start(i);
        for (size_t i = 0; i < n; ++i) {
            const Case &c = cases[i];
            SCOPED_TRACE((env.contains(QStringLiteral("DISPLAY")) ? "display nobody clicks: " : "no display: ")
                         + c.args.join(u' ').toStdString());
            QProcess &p = *runs[i];
            // The limit counts from when the loop reaches this run, not from its start, so a run
            // from later in the window has had more time already.
            if (!p.waitForFinished(180000)) {
                ADD_FAILURE() << "still running: waiting for an answer";
                // The second wait collects the killed process before its successor is started, so
                // the number of runs going on stays at eight.
                p.kill();
                p.waitForFinished();
                // The successor must be started on this path too. Without it the window would
                // shrink, and the loop would later use an empty pointer in runs.
                if (i + kTogether < n)
                    start(i + kTogether);
                continue;
            }
            if (i + kTogether < n)
                start(i + kTogether);
            // Read after the next run was started: the output is already held by this QProcess, so
            // the order costs nothing and keeps the window full.
            const QString err = QString::fromUtf8(p.readAllStandardError());
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
            EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();
            EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
            // All cases with --out share this one path, so a file written by any of them shows up
            // here, at the latest in the check of a following case.
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

// A repeated option would keep its last value without a word; a value that
// is another option is missing. Each is refused naming the option.
TEST(HostOptions, ARepeatedOptionOrAMissingValueIsRefusedNamingTheOption)
{
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    const std::pair<QStringList, const char *> cases[] = {
        {{s("--db"), s("/a"), s("--db"), s("/b"), s("check")}, "A opção --db foi dada mais de uma vez."},
        {{s("--user"), s("u"), s("--company"), s("2"), s("--user"), s("v")}, "A opção --user foi dada mais de uma vez."},
        {{s("--module"), s("--batch"), s("check")}, "A opção --module precisa de um valor."},
        {{s("--db"), s("--user"), s("u")}, "A opção --db precisa de um valor."},
        {{s("--company")}, "A opção --company precisa de um valor."},
        {{s("--x\x1b[2J")}, "Opção desconhecida: --x\\x1B[2J"},
    };
    for (const auto &[args, message] : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        try {
            hostapp::parseHostOptions(args);
            // Reached when the parser returned normally. An exception of another type is not
            // caught here, and the test framework reports it as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(message));
        }
    }
    // --batch after the verb is batch mode; the slips verb's own --batch is its batch file.
    EXPECT_TRUE(hostapp::parseHostOptions({s("init"), s("--batch")}).batch);
    EXPECT_TRUE(hostapp::parseHostOptions({s("--db"), s("/tmp/x"), s("order-print"), s("--batch"), s("--order"), s("1")}).batch);
    const hostapp::HostOptions slips = hostapp::parseHostOptions({s("slips"), s("--batch"), s("lote.json")});
    // The slips verb is the exception to the two lines above: its --batch stays in verbArgs with
    // the file name behind it, and the host's own flag remains false.
    EXPECT_FALSE(slips.batch);
    EXPECT_EQ(slips.verbArgs, (QStringList{s("--batch"), s("lote.json")}));
}

// A verb's option given twice would keep its last value without a word (a
// second --out chosen over the first, another load printed): each is refused
// naming the option, before the database is opened or anything written.
TEST(HostProgram, AVerbOptionGivenTwiceIsRefusedNamingTheOption)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString a = dir.filePath(QStringLiteral("a.pdf"));
    const QString b = dir.filePath(QStringLiteral("b.pdf"));
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    const std::pair<QStringList, const char *> cases[] = {
        {{s("print"), s("ex_impressao_certificado_sanitario_pevrio"), s("--load"), s("1"), s("--out"), a, s("--out"), b},
         "--out"},
        {{s("print"), s("ex_impressao_certificado_sanitario_pevrio"), s("--load"), s("1"), s("--load"), s("2"), s("--out"), a},
         "--load"},
        {{s("print"), s("ex_impressao_certificado_sanitario_pevrio"), s("--load"), s("1"), s("--document"), s("7"),
          s("--document"), s("8"), s("--out"), a},
         "--document"},
        {{s("order-print"), s("--order"), s("1"), s("--out"), a, s("--out"), b}, "--out"},
        {{s("order-print"), s("--order"), s("1"), s("--order"), s("2"), s("--out"), a}, "--order"},
        {{s("print-dialog"), s("--load"), s("1"), s("--load"), s("2")}, "--load"},
        {{s("purchases"), s("--export-order"), s("1"), s("--export-order"), s("2")}, "--export-order"},
    };
    for (const auto &[args, option] : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const HostRun run = runHost(QStringList{s("--batch"), s("--db"), db} + args);
        EXPECT_EQ(run.status, 2);
        // The message must be the first thing on standard error, with its line end right after it,
        // so nothing may be printed ahead of it.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kolva-host: A opção %1 foi dada mais de uma vez.\n")
                                           .arg(QString::fromLatin1(option))))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(a));
        EXPECT_FALSE(QFile::exists(b));
    }
    // Nothing was opened: the database folder was not made.
    EXPECT_FALSE(QFileInfo::exists(db));
}

// What --db and --module name and cannot be used is told in Portuguese,
// naming the option and the path given (not the working folder, not the
// loader's English).
TEST(HostProgram, ADatabaseFolderOrAModuleThatCannotBeUsedIsToldNamingTheOptionAndThePath)
{
    QTemporaryDir dir;
    // A name of 300 characters is longer than the 255 bytes that common Linux file systems accept.
    // It is given as a relative path, so whatever was made from it would land in the current
    // folder, where the end of the test looks.
    const QString longName = QString(300, u'p');
    QFile text(dir.filePath(QStringLiteral("texto.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A file that exists and can be read but is no shared library, which separates this case from
    // the one of the missing file.
    text.write("não é uma biblioteca\n");
    text.close();
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    struct Case {
        QStringList args;
        int status;
        QString message;
    } cases[] = {
        {{s("--db"), s("/dev/null"), s("check")}, 2, s("A opção --db precisa de uma pasta: /dev/null não é uma pasta.")},
        {{s("--db"), s("/dev/null/db"), s("check")}, 2, s("A opção --db indica /dev/null/db, mas /dev/null não é uma pasta.")},
        {{s("--db"), longName, s("check")}, 2,
         s("A opção --db indica um nome de pasta longo demais (o sistema aceita até 234 bytes num nome): ")
             + QString(80, u'p') + QChar(u'…')},
        {{s("--db"), dir.filePath(s("db")), s("--module"), s("/dev/zero"), s("check")}, 1,
         s("Não foi possível carregar o módulo indicado em --module, /dev/zero: não é um arquivo comum.")},
        {{s("--db"), dir.filePath(s("db")), s("--module"), dir.filePath(s("nada.so")), s("check")}, 1,
         s("Não foi possível carregar o módulo indicado em --module, %1: o arquivo não existe.").arg(dir.filePath(s("nada.so")))},
        {{s("--db"), dir.filePath(s("db")), s("--module"), text.fileName(), s("check")}, 1,
         s("Não foi possível carregar o módulo indicado em --module, %1: o arquivo não é uma biblioteca que este "
           "computador carregue (libkolvaexp.so).")
             .arg(text.fileName())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const HostRun run = runHost(QStringList{s("--batch")} + c.args);
        EXPECT_EQ(run.status, c.status);
        // A bad option is followed by the usage.
        EXPECT_TRUE(run.err.startsWith(s("kolva-host: ") + c.message + u'\n')) << run.err.toStdString();
    }
    // The long name made no folder, and no work folder beside it.
    for (const QString &name : QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.contains(QString(40, u'p'))) << name.toStdString();
}

// An amount as a JSON number beyond what an amount holds (or a double) is
// refused naming the slip and the field, by both programs that read batches:
// it aborted the program (9.2e14, 1e300) or made a slip of R$ 0,00 (1e999).
TEST(HostProgram, AnAmountBeyondAnyAmountIsRefusedNotAbortedNorReadAsZero)
{
    QTemporaryDir dir;
    QFile demo(QStringLiteral(KOLVA_DEMO_BATCH));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray batch = demo.readAll();
    // The replacement below needs this exact text. Without this check, a changed demo batch would
    // be left as it is and the failure would seem to be in the program.
    ASSERT_TRUE(batch.contains("\"ValorDocumento\": \"123.45\"")) << "the demo batch changed";
    // 1e300 still fits a double but no amount, while 1e999 is past the largest double, about
    // 1.8e308, and must not turn into infinity or zero. The negative one checks the other end.
    for (const char *value : {"922337203685478", "1e300", "1e999", "-1e999"}) {
        const QString file = dir.filePath(QStringLiteral("lote-%1.json").arg(QString::fromLatin1(value)));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Works on a copy, so batch keeps the original text for the next value. The new value is
        // written without quotes, which makes it a JSON number where the demo has a string.
        f.write(QByteArray(batch).replace("\"ValorDocumento\": \"123.45\"", QByteArray("\"ValorDocumento\": ") + value));
        f.close();
        for (const QStringList &program :
             {QStringList{QStringLiteral(KOLVA_HOST_PATH), QStringLiteral("slips")}, QStringList{QStringLiteral(KOLVA_SLIPS_PATH)}}) {
            SCOPED_TRACE(program.join(u' ').toStdString() + " " + value);
            QProcess p;
            // mid(1) passes "slips" on for the host and nothing for the separate program, so both
            // get the same --batch and file.
            p.start(program.front(), program.mid(1) + QStringList{QStringLiteral("--batch"), file});
            ASSERT_TRUE(p.waitForFinished(120000));
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 1);
            // The whole of standard error is compared, so both programs must use the same words.
            // The value is quoted as it stands in the file, not as the number it was read into,
            // and the index counts from 0.
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
                      QStringLiteral("slips: %1: Titulos[0].ValorDocumento: '%2' é grande demais para um valor (no "
                                     "máximo 922337203685477.5807)\n")
                          .arg(file, QString::fromLatin1(value)));
            EXPECT_EQ(p.readAllStandardOutput(), QByteArray());
        }
    }
}

// No verb writes an output over another workstation's database or among its
// files: the program that made that database is not this one, so nothing
// here has it open. Refused with a Portuguese message and a status, every
// file of that database left byte for byte.
TEST(HostProgram, NoOutputReplacesAnotherDatabaseOrLandsAmongItsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath(QStringLiteral("a"));
    const QString other = dir.filePath(QStringLiteral("b"));
    for (const QString &db : {ours, other})
        ASSERT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), db, QStringLiteral("check")}).status, 0);
    // A copy of a schema file under a name of no database.
    const QString copied = dir.filePath(QStringLiteral("copia.bak"));
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("/kolva_pcp.db"), copied));
    // Reads every file of the folder into a map by name. A changed byte, a missing file and a new
    // one each make the maps differ. Hidden files are included, so a temporary file left behind is
    // noticed too.
    const auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(other).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(other + u'/' + name);
            files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ilegível)");
        }
        QFile f(copied);
        files[QStringLiteral("copia.bak")] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return files;
    };
    const auto before = snapshot();
    const QString print = QStringLiteral("ex_impressao_certificado_sanitario_pevrio");
    const QStringList slips = {QStringLiteral("slips"), QStringLiteral("--batch"), QStringLiteral(KOLVA_DEMO_BATCH)};
    // Some targets do not exist yet, like "remessa.rem" and "ordem.pdf" in the other folder.
    // Refusing to overwrite existing files would not be enough for those: the folder itself has to
    // be recognised as a database.
    const QStringList cases[] = {
        slips + QStringList{QStringLiteral("--remessa"), other + QStringLiteral("/kolva_ven.db"), QStringLiteral("--layout"),
                            QStringLiteral("cnab400")},
        slips + QStringList{QStringLiteral("--remessa"), other + QStringLiteral("/remessa.rem"), QStringLiteral("--layout"),
                            QStringLiteral("cnab400")},
        slips + QStringList{QStringLiteral("--remessa"), copied, QStringLiteral("--layout"), QStringLiteral("cnab400")},
        {QStringLiteral("slips"), QStringLiteral("--batch"), QStringLiteral(KOLVA_DEMO_SLIPS), QStringLiteral("--pdf"),
         other + QStringLiteral("/kolva_main.db")},
        {QStringLiteral("slips"), QStringLiteral("--batch"), QStringLiteral(KOLVA_DEMO_SLIPS), QStringLiteral("--png"),
         other},
        {QStringLiteral("--db"), ours, QStringLiteral("print"), print, QStringLiteral("--load"), QStringLiteral("2"),
         QStringLiteral("--out"), other + QStringLiteral("/kolva_pcp.db")},
        {QStringLiteral("--db"), ours, QStringLiteral("print"), print, QStringLiteral("--load"), QStringLiteral("2"),
         QStringLiteral("--escp"), copied},
        {QStringLiteral("--db"), ours, QStringLiteral("order-print"), QStringLiteral("--order"), QStringLiteral("119"),
         QStringLiteral("--out"), other + QStringLiteral("/ordem.pdf")},
    };
    for (const QStringList &args : cases) {
        const HostRun run = runHost(QStringList{QStringLiteral("--batch")} + args);
        const std::string what = args.join(u' ').toStdString() + ": " + run.err.toStdString();
        EXPECT_NE(run.status, 0) << what;
        EXPECT_TRUE(run.err.contains(QStringLiteral("banco de dados"))) << what;
        // Compared after each command and not once at the end, so a failure names the command that
        // changed something.
        EXPECT_EQ(snapshot(), before) << what;
    }
    // The other workstation's database still opens, untouched.
    EXPECT_EQ(runHost({QStringLiteral("--batch"), QStringLiteral("--db"), other, QStringLiteral("check")}).status, 0);
}

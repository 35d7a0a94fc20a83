// Every verb of kolva-host that writes a file, on a real full disk (a 64 KB
// tmpfs filled to the last byte, tests/support/on-full-disk.sh): the verb
// ends with a non-zero status and the Portuguese reason, the previous file
// keeps its bytes, no temporary file stays beside it, and a print stamps no
// lot. The demo database lies outside the full disk.
#include "enterprise/Enterprise.h"
#include "platform/db/Session.h"
#include "tests/support/FullDisk.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using kolva::testing::FullDiskFolder;
using kolva::testing::fileBytes;
using kolva::testing::putFile;

const QByteArray kPrevious("arquivo anterior, que tem de ficar\n");
const QString kFull = QStringLiteral("não há espaço livre no disco");
// Room for the first slip's two pictures of the demo batch, not for all ten.
constexpr qint64 kPngRoom = 24 * 1024;

// The program under test: the one built beside this test, or another given
// in KOLVA_HOST (an older build, to see the faults these tests catch).
QString hostProgram()
{
    const QString other = qEnvironmentVariable("KOLVA_HOST");
    return other.isEmpty() ? QStringLiteral(KOLVA_HOST_EXE) : other;
}

struct HostRun {
    int status = -1;
    QString out, err;
};

HostRun kolvaHost(const QStringList &args)
{
    QProcess p;
    p.start(hostProgram(), QStringList{QStringLiteral("--batch")} + args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The document stamped on the lots of demo load 2 (lots 5 and 6), and the
// standalone print's saved items.
QString stamps(const QString &db)
{
    auto session = kolva::enterprise::openSession(db);
    return session
        ->scalar(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(TIPO_DOCUMENTO, '-') || '/' || "
                                "COALESCE(CAST(NUMERO_DOCUMENTO AS INTEGER), 0), ' ') "
                                "FROM (SELECT * FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA IN (5, 6) "
                                "ORDER BY ID_LOTE_ENTRADA)"))
        .toString()
           + QStringLiteral(" itens avulsos: ")
           + session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.TEMP_CERTIFICADO_AVULSA")).toString();
}

struct Verb {
    const char *name;
    QStringList args;   // "@" stands for the folder on the full disk, "%" for one on an ordinary disk
    QStringList files;  // previous files on the full disk, relative to its folder
    qint64 room = 0;    // bytes left free on the full disk
    QStringList elsewhere = {};  // previous files in the ordinary folder
};

const std::vector<Verb> &verbs()
{
    const QString source = QStringLiteral(KOLVA_SOURCE_DIR);
    const QString print = QStringLiteral("print"), pevrio = QStringLiteral("ex_impressao_certificado_sanitario_pevrio");
    const QStringList load2 = {QStringLiteral("--load"), QStringLiteral("2"), QStringLiteral("--document"),
                               QStringLiteral("4321")};
    static const std::vector<Verb> all = {
        {"slips remittance",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-341.json"),
          QStringLiteral("--remessa"), QStringLiteral("@/r.rem"), QStringLiteral("--layout"),
          QStringLiteral("cnab400")},
         {QStringLiteral("r.rem")}},
        {"slips pdf",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-boletos.json"),
          QStringLiteral("--pdf"), QStringLiteral("@/boletos.pdf")},
         {QStringLiteral("boletos.pdf")}},
        // Written as the batch is read: no file at all under a new name.
        {"slips pdf new name",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-boletos.json"),
          QStringLiteral("--pdf"), QStringLiteral("@/novos.pdf")},
         {}},
        {"slips png",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-boletos.json"),
          QStringLiteral("--png"), QStringLiteral("@")},
         {QStringLiteral("boleto-001.png")}},
        // The outputs of one run whole or nothing together: the remittance
        // fits in the room left, the PDF does not; or the remittance lies on
        // an ordinary disk.
        {"slips remittance and pdf",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-341.json"),
          QStringLiteral("--remessa"), QStringLiteral("@/r.rem"), QStringLiteral("--pdf"),
          QStringLiteral("@/boletos.pdf")},
         {QStringLiteral("boletos.pdf"), QStringLiteral("r.rem")},
         8192},
        {"slips remittance elsewhere and pdf",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-341.json"),
          QStringLiteral("--remessa"), QStringLiteral("%/r.rem"), QStringLiteral("--pdf"),
          QStringLiteral("@/boletos.pdf")},
         {QStringLiteral("boletos.pdf")},
         0,
         {QStringLiteral("r.rem")}},
        // A set of pictures is one output: the first pictures fit, the later
        // ones do not, and not one is replaced or added.
        {"slips png set with room",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-boletos.json"),
          QStringLiteral("--png"), QStringLiteral("@")},
         {QStringLiteral("boleto-001.png"), QStringLiteral("ficha-001.png")},
         kPngRoom},
        {"slips remittance elsewhere and png",
         {QStringLiteral("slips"), QStringLiteral("--batch"), source + QStringLiteral("/hostapp/demo/lote-341.json"),
          QStringLiteral("--remessa"), QStringLiteral("%/r.rem"), QStringLiteral("--png"), QStringLiteral("@/imagens")},
         {},
         0,
         {QStringLiteral("r.rem")}},
        {"print pdf", QStringList{print, pevrio} + load2 + QStringList{QStringLiteral("--out"), QStringLiteral("@/c.pdf")},
         {QStringLiteral("c.pdf")}},
        {"print capture",
         QStringList{print, pevrio} + load2 + QStringList{QStringLiteral("--capture"), QStringLiteral("@/c.txt")},
         {QStringLiteral("c.txt")}},
        {"print escp", QStringList{print, pevrio} + load2 + QStringList{QStringLiteral("--escp"), QStringLiteral("@/c.prn")},
         {QStringLiteral("c.prn")}},
        {"print three outputs",
         QStringList{print, pevrio} + load2
             + QStringList{QStringLiteral("--out"), QStringLiteral("@/c.pdf"), QStringLiteral("--capture"),
                           QStringLiteral("@/c.txt"), QStringLiteral("--escp"), QStringLiteral("@/c.prn")},
         {QStringLiteral("c.pdf"), QStringLiteral("c.prn"), QStringLiteral("c.txt")}},
        {"print standalone",
         {print, QStringLiteral("ex_impressao_guia_transito_avulso_quorlin"), QStringLiteral("--form"),
          source + QStringLiteral("/hostapp/demo/formulario-avulso.json"), QStringLiteral("--out"),
          QStringLiteral("@/avulsa.pdf")},
         {QStringLiteral("avulsa.pdf")}},
        {"order print",
         {QStringLiteral("order-print"), QStringLiteral("--order"), QStringLiteral("119"), QStringLiteral("--sheets"),
          QStringLiteral("--out"), QStringLiteral("@/ordem.pdf")},
         {QStringLiteral("ordem.pdf")}},
    };
    return all;
}

class HostFullDisk : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite()
    {
        s_work = new QTemporaryDir;
        s_db = s_work->filePath(QStringLiteral("db"));
        const HostRun made = kolvaHost({QStringLiteral("--db"), s_db, QStringLiteral("check")});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_work;
        s_work = nullptr;
    }
    static QTemporaryDir *s_work;
    static QString s_db;
};
QTemporaryDir *HostFullDisk::s_work = nullptr;
QString HostFullDisk::s_db;

TEST_P(HostFullDisk, EndsWithTheReasonKeepsThePreviousFileAndStampsNothing)
{
    const Verb &v = verbs().at(GetParam());
    FullDiskFolder disk;
    ASSERT_TRUE(disk.valid()) << "run under tests/support/on-full-disk.sh";
    for (const QString &file : v.files)
        putFile(disk.filePath(file), kPrevious);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const QString &file : v.elsewhere)
        putFile(elsewhere.filePath(file), kPrevious);
    ASSERT_TRUE(disk.fill(v.room));

    QStringList args = {QStringLiteral("--db"), s_db};
    for (const QString &a : v.args)
        args << (a.startsWith(u'@') ? disk.path() + a.mid(1) : a.startsWith(u'%') ? elsewhere.path() + a.mid(1) : a);
    const QString before = stamps(s_db);
    const HostRun run = kolvaHost(args);
    EXPECT_NE(run.status, 0) << v.name << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(kFull)) << v.name << ": " << run.err.toStdString();
    for (const QString &file : v.files)
        EXPECT_EQ(fileBytes(disk.filePath(file)), kPrevious) << v.name << ": " << file.toStdString();
    EXPECT_EQ(disk.names(), v.files) << v.name;
    for (const QString &file : v.elsewhere)
        EXPECT_EQ(fileBytes(elsewhere.filePath(file)), kPrevious) << v.name << ": " << file.toStdString();
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), v.elsewhere) << v.name;
    EXPECT_EQ(stamps(s_db), before) << v.name;
    // The slips verb says what went wrong once, in Portuguese: no line of a
    // library's own (libpng's "Write Error") reaches the person.
    if (v.args.front() == u"slips") {
        for (const QString &line : run.err.split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(u"slips: ")) << v.name << ": " << run.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVerb, HostFullDisk, ::testing::Range(size_t(0), verbs().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name = verbs().at(info.param).name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

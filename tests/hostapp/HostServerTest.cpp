// kolva-host on a PostgreSQL server: the database is made only by init, every
// verb then runs on it, and a refused login says so.
#include "tests/support/DemoDatabase.h"
#include "tests/support/EngineDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kolva::test::Engine;
using kolva::test::EngineDatabase;

namespace {

struct HostRun {
    int status;
    QString out;
    QString err;
};

// Starts kolva-host in batch mode (the password, when given, in the environment).
std::unique_ptr<QProcess> startHost(const QStringList &args, const QString &password = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (password.isEmpty())
        env.remove(QStringLiteral("KOLVA_DB_PASSWORD"));
    else
        env.insert(QStringLiteral("KOLVA_DB_PASSWORD"), password);
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KOLVA_HOST_PATH), QStringList{QStringLiteral("--batch")} + args);
    return p;
}

HostRun finished(QProcess &p)
{
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timeout")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

HostRun runHost(const QStringList &args, const QString &password = QString())
{
    return finished(*startHost(args, password));
}

// The URI of the test database with a login (and a password the private
// socket does not ask for, to see it never shown).
QString uri(const EngineDatabase &db, const QString &user)
{
    QString location = db.location();
    return location.replace(QStringLiteral("postgresql:///"), QStringLiteral("postgresql://%1:segredo-uri@/").arg(user));
}

} // namespace

TEST(HostServer, InitMakesTheDatabaseOnlyWhenAskedAndTheVerbsRunOnIt)
{
    EngineDatabase db(Engine::PostgreSQL);
    const QString location = uri(db, QStringLiteral("kolva_admin"));
    QTemporaryDir out;

    const HostRun before = runHost({QStringLiteral("--db"), location, QStringLiteral("check")});
    EXPECT_EQ(before.status, 1);
    EXPECT_TRUE(before.err.contains(QStringLiteral("ainda não tem as tabelas do sistema"))) << before.err.toStdString();

    const HostRun init = runHost({QStringLiteral("--db"), location, QStringLiteral("init"), QStringLiteral("--demo")});
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(QStringLiteral("dados de demonstração"))) << init.out.toStdString();

    const HostRun again = runHost({QStringLiteral("--db"), location, QStringLiteral("init")});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já contém as tabelas do sistema"))) << again.err.toStdString();

    const HostRun check = runHost({QStringLiteral("--db"), location, QStringLiteral("check")});
    ASSERT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("conectado à sessão do host")));
    EXPECT_TRUE(check.out.contains(QStringLiteral("SERVER NAME=postgresql://kolva_admin@/"))) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains(QStringLiteral("segredo-uri")));

    // A print stamps the load's lots on the server, where any session sees them.
    const HostRun print = runHost({QStringLiteral("--db"), location, QStringLiteral("print"),
                                   QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
                                   QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("4321"),
                                   QStringLiteral("--out"), out.filePath(QStringLiteral("c.pdf"))});
    ASSERT_EQ(print.status, 0) << print.err.toStdString();
    EXPECT_TRUE(print.out.contains(QStringLiteral("Lotes com o documento 4321: 3"))) << print.out.toStdString();
}

TEST(HostServer, AWrongPasswordIsRefusedWithAMessage)
{
    EngineDatabase db(Engine::PostgreSQL);
    QString location = db.location();
    location.replace(QStringLiteral("postgresql:///"), QStringLiteral("postgresql://kolva_senha@/"));
    const HostRun wrong = runHost({QStringLiteral("--db"), location, QStringLiteral("init")}, QStringLiteral("errada"));
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("errada")));
}

// Six workstations print documents of load 2 at the same time, each under a
// number of its own, with a full-page layout (it stamps the lots of each
// printed row in turn): every print ends well, and the lots the load's print
// stamps all carry one of the numbers (each print stamps them in its
// transaction; a print waits for the lots another holds and then stamps them
// over, as a reprint does): none is left with an earlier number or a mix.
TEST(HostServer, PrintsOfOneLoadAtOnceLeaveItsLotsStampedAlike)
{
    EngineDatabase db(Engine::PostgreSQL);
    const QString location = uri(db, QStringLiteral("kolva_admin"));
    ASSERT_EQ(runHost({QStringLiteral("--db"), location, QStringLiteral("init"), QStringLiteral("--demo")}).status, 0);
    QTemporaryDir out;
    auto print = [&](const QString &exportName, const QString &kind, int numero) {
        return startHost({QStringLiteral("--db"), location, QStringLiteral("print"), exportName, QStringLiteral("--load"),
                          QStringLiteral("2"), QStringLiteral("--kind"), kind, QStringLiteral("--document"),
                          QString::number(numero), QStringLiteral("--out"), out.filePath(QStringLiteral("%1.pdf").arg(numero))});
    };
    const QString paginaInteira = QStringLiteral("ex_impressao_certificado_sanitario_pelmira");
    const HostRun primeira = finished(*print(paginaInteira, QStringLiteral("1"), 7000));
    ASSERT_EQ(primeira.status, 0) << primeira.err.toStdString();

    std::vector<std::unique_ptr<QProcess>> prints;
    for (int i = 1; i <= 6; ++i)
        prints.push_back(print(paginaInteira, QStringLiteral("1"), 7000 + i));
    for (auto &p : prints) {
        const HostRun r = finished(*p);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
    }
    auto session = db.open(QStringLiteral("kolva_admin"));
    auto numeros = [&](const QString &sql) {
        QList<qlonglong> r;
        for (const QString &v : session->scalar(sql).toString().split(u',', Qt::SkipEmptyParts))
            r << v.toLongLong();
        return r;
    };
    const QString daCarga = QStringLiteral(
        "SELECT string_agg(CAST(COALESCE(LE.NUMERO_DOCUMENTO, 0) AS TEXT), ',' ORDER BY LE.ID_LOTE_ENTRADA)"
        "  FROM KOLVA_PCP.LOTE_ENTRADA LE"
        "  JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"
        "  JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
        "  JOIN KOLVA_VEN.CARGA_PEDIDO CP ON CP.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO"
        " WHERE CP.ID_CARGA = 2 AND LE.NUMERO_DOCUMENTO BETWEEN 7000 AND 7006");
    const QList<qlonglong> carimbados = numeros(daCarga);
    ASSERT_FALSE(carimbados.isEmpty());
    EXPECT_EQ(carimbados.count(carimbados.first()), carimbados.size()) << session->scalar(daCarga).toString().toStdString();
    EXPECT_GT(carimbados.first(), 7000);
}

namespace {

// The text of a PDF page by page, as pdftotext lays it out.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QStringLiteral("<pdftotext did not end>");
    // The moment of the print ("Emissão: 18/12/2026 02:03:01") is the run's own.
    static const QRegularExpression hora(QStringLiteral("(\\d\\d/\\d\\d/\\d{4}) \\d\\d:\\d\\d:\\d\\d"));
    return QString::fromUtf8(p.readAllStandardOutput()).replace(hora, QStringLiteral("\\1 hh:mm:ss"));
}

} // namespace

// The prints as real kolva-host processes, on the demo database made on the
// embedded engine and on its copy on the server: each writes the same
// document, word for word where pdftotext reads it.
TEST(HostServer, EachPrintOnTheServerReadsAsOnTheEmbeddedEngine)
{
    kolva::test::DemoDatabase servidor(Engine::PostgreSQL);
    QString uriServidor = servidor.location();
    uriServidor.replace(QStringLiteral("postgresql:///"), QStringLiteral("postgresql://KOLVA@/")); // the folder's user
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pasta = dir.filePath(QStringLiteral("db"));
    struct Caso {
        const char *nome;
        QStringList args;
    } casos[] = {
        {"order print with its products' sheets",
         {QStringLiteral("order-print"), QStringLiteral("--order"), QStringLiteral("119"), QStringLiteral("--sheets")}},
        {"sanitary certificate, compact layout",
         {QStringLiteral("print"), QStringLiteral("ex_impressao_certificado_sanitario_pevrio"), QStringLiteral("--load"),
          QStringLiteral("2"), QStringLiteral("--document"), QStringLiteral("1234")}},
        {"sanitary certificate, full page",
         {QStringLiteral("print"), QStringLiteral("ex_impressao_certificado_sanitario_pelmira"), QStringLiteral("--load"),
          QStringLiteral("2"), QStringLiteral("--kind"), QStringLiteral("1"), QStringLiteral("--document"),
          QStringLiteral("1234")}},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString naPasta = dir.filePath(QStringLiteral("pasta%1.pdf").arg(n));
        const QString noServidor = dir.filePath(QStringLiteral("servidor%1.pdf").arg(n));
        ++n;
        const HostRun embutido = runHost(QStringList{QStringLiteral("--db"), pasta} + c.args
                                         + QStringList{QStringLiteral("--out"), naPasta});
        ASSERT_EQ(embutido.status, 0) << embutido.err.toStdString();
        const HostRun servidorRun = runHost(QStringList{QStringLiteral("--db"), uriServidor} + c.args
                                            + QStringList{QStringLiteral("--out"), noServidor});
        ASSERT_EQ(servidorRun.status, 0) << servidorRun.err.toStdString();
        EXPECT_EQ(QString(servidorRun.out).replace(noServidor, naPasta).toStdString(), embutido.out.toStdString());
        const QString texto = pdfText(naPasta);
        EXPECT_GT(texto.trimmed().size(), 100) << texto.toStdString();
        EXPECT_EQ(pdfText(noServidor).toStdString(), texto.toStdString());
    }
}

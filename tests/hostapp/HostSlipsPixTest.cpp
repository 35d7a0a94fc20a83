// kolva-host slips with the PIX step: a bank-341 slip with Gerar 1 gets its
// charge with due date from the bank's API mock over TLS, and the slip PDF
// carries the charge's payload as a QR code that zbarimg reads back.
#include "MockPix.h"

#include <QJsonArray>
#include <QProcess>

#include <functional>
#include <gtest/gtest.h>

using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;

namespace {

// The program under test: the one built beside this test, or another given
// in KOLVA_HOST (an older build, to see the faults these tests catch).
QString hostProgram()
{
    const QString other = qEnvironmentVariable("KOLVA_HOST");
    return other.isEmpty() ? QStringLiteral(KOLVA_HOST_PATH) : other;
}

struct Execucao {
    int status;
    QString out, err;
};

Execucao executar(const QString &programa, const QStringList &args,
                  const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, args);
    if (!p.waitForFinished(120000))
        return {-1, {}, u"timeout"_s};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The first slip of the demo batch (bank 341) with its PIX settings and no
// QR code of its own, as a batch file; returns the file's name.
QString loteComPix(const CertificadosDeTeste &certificados)
{
    QFile demo(QStringLiteral(KOLVA_DEMO_SLIPS));
    if (!demo.open(QIODevice::ReadOnly))
        return QString();
    QJsonObject lote = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonObject titulo = lote[u"Titulos"_s].toArray().first().toObject();
    titulo.remove(u"QRCodePix"_s);
    titulo[u"EmissaoQrCode"_s] = QJsonObject{{u"Gerar"_s, 1},
                                             {u"Ambiente"_s, 1},
                                             {u"ChavePIX"_s, u"pix@frigorificosaojoao.com.br"_s},
                                             {u"RecebedorNome"_s, u"Frigorífico São João"_s},
                                             {u"RecebedorCidade"_s, u"Goiânia"_s},
                                             {u"RecebedorUF"_s, u"GO"_s}};
    lote[u"Titulos"_s] = QJsonArray{titulo};
    const QString arquivo = certificados.caminho(u"lote-pix.json"_s);
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(QJsonDocument(lote).toJson());
    return arquivo;
}

// The workstation's PIX settings pointing at the mock, client certificate and key.
QProcessEnvironment ambientePix(const MockPix &mock, const CertificadosDeTeste &certificados)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"KOLVA_PIX_ITAU_API", "KOLVA_PIX_ITAU_SEGURANCA", "KOLVA_PIX_ITAU_PORTAL"})
        env.insert(QString::fromLatin1(v), mock.endereco());
    env.insert(u"KOLVA_PIX_CA"_s, certificados.caminho(u"ca.pem"_s));
    env.insert(u"KOLVA_PIX_CLIENT_ID"_s, u"kolva"_s);
    env.insert(u"KOLVA_PIX_CLIENT_SECRET"_s, u"segredo-1"_s);
    env.insert(u"KOLVA_PIX_CERTIFICADO"_s, certificados.caminho(u"cliente.pem"_s));
    env.insert(u"KOLVA_PIX_CHAVE_PRIVADA"_s, certificados.caminho(u"cliente.key"_s));
    env.insert(u"KOLVA_PIX_LOG"_s, certificados.caminho(u"pix.log"_s));
    env.insert(u"KOLVA_PIX_NIVEL_LOG"_s, u"4"_s);
    env.insert(u"KOLVA_CONFIG_DIR"_s, certificados.pasta());
    return env;
}

// Makes the mock misbehave (an empty mode ends it), through python3 as the
// mock itself runs on it.
void falhaDoBanco(const MockPix &mock, const CertificadosDeTeste &certificados, const QString &modo)
{
    const QString script = u"import ssl, sys, urllib.request\n"
                           u"ctx = ssl.create_default_context(cafile=sys.argv[1])\n"
                           u"req = urllib.request.Request(sys.argv[2], data=sys.argv[3].encode(), method='PUT')\n"
                           u"urllib.request.urlopen(req, context=ctx).read()\n"_s;
    const Execucao r = executar(u"python3"_s, {u"-c"_s, script, certificados.caminho(u"ca.pem"_s),
                                               mock.endereco() + u"/__mock/falha"_s,
                                               QString::fromUtf8(QJsonDocument(QJsonObject{{u"modo"_s, modo}}).toJson())});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
}

TEST(HostSlipsPix, CobrancaCriadaNoBancoEQrCodeNoPdf)
{
    CertificadosDeTeste certificados;
    MockPix mock(certificados);

    // The first slip of the demo batch (bank 341), with its PIX settings and no QR code of its own.
    QFile demo(QStringLiteral(KOLVA_DEMO_SLIPS));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    QJsonObject lote = QJsonDocument::fromJson(demo.readAll()).object();
    QJsonObject titulo = lote[u"Titulos"_s].toArray().first().toObject();
    titulo.remove(u"QRCodePix"_s);
    titulo[u"EmissaoQrCode"_s] = QJsonObject{{u"Gerar"_s, 1},
                                             {u"Ambiente"_s, 1},
                                             {u"ChavePIX"_s, u"pix@frigorificosaojoao.com.br"_s},
                                             {u"RecebedorNome"_s, u"Frigorífico São João"_s},
                                             {u"RecebedorCidade"_s, u"Goiânia"_s},
                                             {u"RecebedorUF"_s, u"GO"_s}};
    lote[u"Titulos"_s] = QJsonArray{titulo};
    const QString arquivo = certificados.caminho(u"lote-pix.json"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(lote).toJson());
    f.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"KOLVA_PIX_ITAU_API", "KOLVA_PIX_ITAU_SEGURANCA", "KOLVA_PIX_ITAU_PORTAL"})
        env.insert(QString::fromLatin1(v), mock.endereco());
    env.insert(u"KOLVA_PIX_CA"_s, certificados.caminho(u"ca.pem"_s));
    env.insert(u"KOLVA_PIX_CLIENT_ID"_s, u"kolva"_s);
    env.insert(u"KOLVA_PIX_CLIENT_SECRET"_s, u"segredo-1"_s);
    env.insert(u"KOLVA_PIX_CERTIFICADO"_s, certificados.caminho(u"cliente.pem"_s));
    env.insert(u"KOLVA_PIX_CHAVE_PRIVADA"_s, certificados.caminho(u"cliente.key"_s));
    env.insert(u"KOLVA_CONFIG_DIR"_s, certificados.pasta());
    const QString pdf = certificados.caminho(u"boletos-pix.pdf"_s);
    const Execucao run = executar(hostProgram(),
                                  {u"slips"_s, u"--batch"_s, arquivo, u"--pdf"_s, pdf}, env);
    ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();

    QString payload;
    for (const QString &l : run.out.split(u'\n'))
        if (l.startsWith(u"PIX copia e cola  : "_s))
            payload = l.mid(20);
    ASSERT_FALSE(payload.isEmpty()) << run.out.toStdString();

    // The bank received the charge with due date, over the client certificate.
    QJsonObject cobranca;
    for (const QJsonObject &p : mock.pedidos())
        if (p[u"method"_s].toString() == u"PUT"_s)
            cobranca = p;
    ASSERT_FALSE(cobranca.isEmpty());
    EXPECT_TRUE(cobranca[u"path"_s].toString().startsWith(u"/pix_recebimentos/v2/cobv/"_s));
    EXPECT_TRUE(cobranca[u"client_cert"_s].toBool());
    const QJsonObject corpo = QJsonDocument::fromJson(cobranca[u"body"_s].toString().toUtf8()).object();
    EXPECT_EQ(corpo[u"valor"_s][u"original"_s].toString(), u"1234.50"_s);
    EXPECT_EQ(corpo[u"calendario"_s][u"dataDeVencimento"_s].toString(), u"2026-03-15"_s);
    EXPECT_EQ(corpo[u"devedor"_s][u"nome"_s].toString(), u"Açougue Boa Carne Ltda"_s);
    EXPECT_EQ(corpo[u"chave"_s].toString(), u"pix@frigorificosaojoao.com.br"_s);

    // The compensation section at 200 dpi holds the payload as a QR code.
    const QString prefixo = certificados.caminho(u"pagina-pix"_s);
    const Execucao ppm = executar(u"pdftoppm"_s, {u"-r"_s, u"200"_s, u"-png"_s, u"-singlefile"_s, u"-f"_s, u"1"_s,
                                                  u"-l"_s, u"1"_s, u"-y"_s, u"1250"_s, u"-H"_s, u"1089"_s, u"-W"_s,
                                                  u"1654"_s, pdf, prefixo});
    ASSERT_EQ(ppm.status, 0) << ppm.err.toStdString();
    const Execucao zbar = executar(u"zbarimg"_s, {u"-q"_s, prefixo + u".png"_s});
    EXPECT_TRUE(zbar.out.split(u'\n').contains(u"QR-Code:"_s + payload)) << zbar.out.toStdString();

    // A batch refused further on makes no charge: the slip with Gerar 1
    // comes first, the bad amount of the second is read after it.
    const auto cobrancasFeitas = [&mock] {
        int n = 0;
        for (const QJsonObject &p : mock.pedidos())
            n += p[u"method"_s].toString() == u"PUT"_s;
        return n;
    };
    const int antes = cobrancasFeitas();
    QJsonObject ruim = titulo;
    ruim[u"ValorDocumento"_s] = u"mil"_s;
    lote[u"Titulos"_s] = QJsonArray{titulo, ruim};
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(lote).toJson());
    f.close();
    for (const QStringList &args : {QStringList{u"slips"_s, u"--batch"_s, arquivo},
                                    QStringList{u"slips"_s, u"--batch"_s, arquivo, u"--pdf"_s, pdf}}) {
        const Execucao recusado = executar(hostProgram(), args, env);
        EXPECT_EQ(recusado.status, 1) << recusado.out.toStdString();
        EXPECT_TRUE(recusado.err.contains(u"Titulos[1].ValorDocumento"_s)) << recusado.err.toStdString();
        EXPECT_FALSE(recusado.out.contains(u"cobrança PIX"_s)) << recusado.out.toStdString();
    }
    EXPECT_EQ(cobrancasFeitas(), antes);
}

// A bank that answers a new charge with what cannot be paid: the run stops
// with a status and a message naming the slip, says no charge was made,
// prints no payload and writes no PDF.
TEST(HostSlipsPix, RespostaDoBancoQueNaoServeNaoImprimeNada)
{
    CertificadosDeTeste certificados;
    MockPix mock(certificados);
    const QString arquivo = loteComPix(certificados);
    ASSERT_FALSE(arquivo.isEmpty());
    const QProcessEnvironment env = ambientePix(mock, certificados);
    const QString pdf = certificados.caminho(u"nao-deve-existir.pdf"_s);
    struct Caso {
        const char *modo;
        const char *motivo;  // part of the message
    };
    const Caso casos[] = {
        {"cob-nao-json", "não pôde ser lida"},
        {"cob-sem-location", "sem a location"},
        {"cob-crc-quebrado", "CRC"},
        {"cob-location-longa", "77 caracteres"},
        {"cob-location-acentuada", "fora dos que o QR Code PIX comporta"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        falhaDoBanco(mock, certificados, QString::fromLatin1(c.modo));
        const Execucao run = executar(hostProgram(),
                                      {u"slips"_s, u"--batch"_s, arquivo, u"--pdf"_s, pdf}, env);
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(u"título 1 (nosso número 12345678)"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.motivo))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(u"PIX copia e cola"_s)) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(u"cobrança PIX"_s)) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    falhaDoBanco(mock, certificados, QString());
}

// Transport failures say their cause in Portuguese, never a secret, never
// "Erro HTTP: 0".
TEST(HostSlipsPix, FalhaDeTransporteDizACausa)
{
    CertificadosDeTeste certificados;
    MockPix mock(certificados);
    const QString arquivo = loteComPix(certificados);
    ASSERT_FALSE(arquivo.isEmpty());
    // A client certificate no authority of the bank signed.
    CertificadosDeTeste::openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                                  u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s,
                                  certificados.caminho(u"intruso.key"_s), u"-out"_s,
                                  certificados.caminho(u"intruso.pem"_s), u"-days"_s, u"2"_s, u"-subj"_s,
                                  u"/CN=intruso"_s});
    struct Caso {
        const char *nome;
        std::function<void(QProcessEnvironment &)> ajustar;
        const char *causa;
    };
    const Caso casos[] = {
        {"certificado recusado",
         [&](QProcessEnvironment &e) {
             e.insert(u"KOLVA_PIX_CERTIFICADO"_s, certificados.caminho(u"intruso.pem"_s));
             e.insert(u"KOLVA_PIX_CHAVE_PRIVADA"_s, certificados.caminho(u"intruso.key"_s));
         },
         "recusou o certificado do cliente"},
        {"senha errada",
         [&](QProcessEnvironment &e) {
             e.remove(u"KOLVA_PIX_CERTIFICADO"_s);
             e.remove(u"KOLVA_PIX_CHAVE_PRIVADA"_s);
             e.insert(u"KOLVA_PIX_PFX"_s, certificados.caminho(u"cliente.pfx"_s));
             e.insert(u"KOLVA_PIX_SENHA_PFX"_s, u"senha-errada-do-pfx"_s);
         },
         "senha"},
        {"conexão recusada",
         [&](QProcessEnvironment &e) {
             for (const char *v : {"KOLVA_PIX_ITAU_API", "KOLVA_PIX_ITAU_SEGURANCA", "KOLVA_PIX_ITAU_PORTAL"})
                 e.insert(QString::fromLatin1(v), u"https://127.0.0.1:1"_s);
         },
         "recusou a conexão"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QProcessEnvironment env = ambientePix(mock, certificados);
        c.ajustar(env);
        QFile::remove(certificados.caminho(u"pix.log"_s));
        const Execucao run = executar(hostProgram(), {u"slips"_s, u"--batch"_s, arquivo}, env);
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(u"título 1 (nosso número 12345678)"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.causa))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(u"Erro HTTP: 0"_s)) << run.err.toStdString();
        QFile log(certificados.caminho(u"pix.log"_s));
        const QString registro = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        for (const QString &segredo : {u"segredo-1"_s, u"senha-errada-do-pfx"_s}) {
            EXPECT_FALSE(run.err.contains(segredo)) << run.err.toStdString();
            EXPECT_FALSE(run.out.contains(segredo));
            EXPECT_FALSE(registro.contains(segredo));
        }
    }
}

// A bank that quotes a credential back: a 401 whose detail says "token
// Bearer <token> expirado", and a token answer's 400 whose detail quotes the
// token issued before and the client secret. Neither the person (stderr,
// stdout) nor the log file ever reads them.
TEST(HostSlipsPix, SegredoQueOBancoRepeteNuncaAparece)
{
    CertificadosDeTeste certificados;
    MockPix mock(certificados);
    QString arquivo = loteComPix(certificados);
    ASSERT_FALSE(arquivo.isEmpty());
    const QProcessEnvironment env = ambientePix(mock, certificados);
    const QString log = certificados.caminho(u"pix.log"_s);
    auto lerLog = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    QFile::remove(log);
    falhaDoBanco(mock, certificados, u"401-eco"_s);
    Execucao run = executar(hostProgram(), {u"slips"_s, u"--batch"_s, arquivo}, env);
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(u"HTTP 401"_s)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"token Bearer **** expirado"_s)) << run.err.toStdString();
    for (const QString &segredo : {u"tok-"_s, u"segredo-1"_s}) {
        EXPECT_FALSE(run.err.contains(segredo)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(segredo)) << run.out.toStdString();
        EXPECT_FALSE(lerLog().contains(segredo)) << lerLog().toStdString();
    }

    // Two slips: the first one's token is issued, the second one's request
    // is refused quoting it.
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject lote = QJsonDocument::fromJson(f.readAll()).object();
        QJsonArray titulos = lote[u"Titulos"_s].toArray();
        QJsonObject segundo = titulos.first().toObject();
        segundo[u"NossoNumero"_s] = u"12345679"_s;
        titulos.append(segundo);
        lote[u"Titulos"_s] = titulos;
        arquivo = certificados.caminho(u"lote-pix-2.json"_s);
        QFile g(arquivo);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QJsonDocument(lote).toJson());
    }
    QFile::remove(log);
    falhaDoBanco(mock, certificados, u"token-400-eco"_s);
    run = executar(hostProgram(), {u"slips"_s, u"--batch"_s, arquivo}, env);
    EXPECT_EQ(run.status, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(u"título 2"_s)) << run.err.toStdString();
    const QString registro = lerLog();
    EXPECT_TRUE(registro.contains(u"o token **** ainda vale; client secret recebido: ****"_s))
        << registro.toStdString();
    for (const QString &segredo : {u"tok-"_s, u"ref-"_s, u"segredo-1"_s}) {
        EXPECT_FALSE(run.err.contains(segredo)) << run.err.toStdString();
        EXPECT_FALSE(registro.contains(segredo)) << registro.toStdString();
    }
    falhaDoBanco(mock, certificados, QString());
}

} // namespace

// Bank 341's provider through the libcurl transport against the API mock on
// loopback over TLS: the token form and its errors, the client certificate
// per address and environment, the correlation ids, the certificate
// service, the CSR, a server certificate for another name.
#include "MockPix.h"
#include "banking/pix/EndPointsPix.h"
#include "banking/pix/PixCDPSPItau.h"
#include "banking/pix/SchemasPix.h"
#include "banking/pix/TransporteCurl.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace kolva::banking;
using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;

namespace {

// Drives the provider as a caller would, then reads back from the mock's recorded requests what
// went over the wire: path, headers, body and client certificate. One set of test certificates and
// one mock serve the whole suite, while the client and its provider are built anew for each test,
// so a token does not carry over to the next test but a failure mode left in the mock would. No
// test asks for a token directly: the provider fetches it when a call needs one, which is why a
// token request heads several of the recorded lists.
const QString kTxId = u"KOLVATESTE000000000000000000001"_s;

class ItauTls : public ::testing::Test {
protected:
    // The certificates come first because the mock is built from them; teardown deletes in the
    // reverse order.
    static void SetUpTestSuite()
    {
        certificados = new CertificadosDeTeste;
        mock = new MockPix(*certificados);
    }
    static void TearDownTestSuite()
    {
        delete mock;
        delete certificados;
    }
    void SetUp() override
    {
        // The mock outlives the test, so its list is emptied here and each test can count requests
        // from zero.
        mock->esquecerPedidos();
        const QString e = mock->endereco();
        // One mock stands in for all three addresses, so the path of a recorded request is what
        // tells which service was called.
        psp = std::make_unique<TPixCDPSPItau>(EnderecosItau{e, e, e});
        // The fixture keeps ownership; the client gets a bare pointer, which TearDown takes back.
        cliente.setPSP(psp.get());
        cliente.TimeOut = 5000;
        // Production is the starting point; the tests for sandbox and pre-production switch it
        // themselves.
        cliente.Ambiente = TCbxPixCDAmbienteLoc::ambProducao;
        cliente.Recebedor.setNome(u"Frigorífico Kolva"_s);
        cliente.Recebedor.setCidade(u"Curitiba"_s);
        cliente.Recebedor.setUF(u"PR"_s);
        cliente.DadosAutomacao.NomeAplicacao = u"Kolva ERP"_s;
        // The mock's server certificate is checked against this authority. Without the file the
        // connection is refused, as the end of ServidorComCertificadoDeOutroNomeRecusado shows.
        psp->ArquivoCA = certificados->caminho(u"ca.pem"_s);
        psp->setChavePIX(u"pix@kolva.com.br"_s);
        psp->setClientID(u"kolva"_s);
        psp->setClientSecret(u"segredo-1"_s);
        psp->setArquivoCertificado(certificados->caminho(u"cliente.pem"_s));
        psp->setArquivoChavePrivada(certificados->caminho(u"cliente.key"_s));
    }
    void TearDown() override
    {
        // The failure mode lives in the shared mock, so one left on would break the tests that
        // follow.
        falha(QString());
        // Members are destroyed in reverse order of declaration, psp before cliente. Detaching
        // here keeps the client from holding a pointer to a provider that is gone.
        cliente.setPSP(nullptr);
    }

    // Makes the mock misbehave; an empty mode ends it.
    void falha(const QString &modo)
    {
        // A transport of its own keeps this control request apart from the provider under test,
        // its token and its settings.
        TransporteCurl t;
        RequisicaoHttp r;
        r.metodo = "PUT";
        r.url = mock->endereco() + u"/__mock/falha"_s;
        r.corpo = QJsonDocument(QJsonObject{{u"modo"_s, modo}}).toJson();
        r.tls.arquivoCA = certificados->caminho(u"ca.pem"_s);
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(t.enviar(r).codigo, 200);
    }

    // Looks the name up in lower case, the form of the mock's keys. A header that was not sent
    // gives an empty string, which is how the tests check for absence; one sent empty looks the
    // same.
    static QString header(const QJsonObject &pedido, const QString &nome)
    {
        return pedido[u"headers"_s].toObject()[nome.toLower()].toString();
    }

    static inline CertificadosDeTeste *certificados = nullptr;
    static inline MockPix *mock = nullptr;
    TPixCDLoc cliente;
    std::unique_ptr<TPixCDPSPItau> psp;
};

// Six API calls after one token request make seven recorded requests: 0 token, 1 POST loc, 2 GET
// loc, 3 PUT cob, 4 GET cob, 5 PUT cobv, 6 PATCH cobv. The indexes below rely on this order of
// calls.
TEST_F(ItauTls, ProducaoTokenLocCobECobvComCertificadoDoCliente)
{
    ASSERT_TRUE(psp->epLoc().CriarLocation(kTxId)) << psp->epLoc().Problema.detail.toStdString();
    const QString id = QString::number(psp->epLoc().LocCompleta.id);
    EXPECT_TRUE(psp->epLoc().CopiaECola.contains(psp->epLoc().LocCompleta.location));
    ASSERT_TRUE(psp->epLoc().ConsultarLocation(id));
    psp->epCob().CobSolicitada.chave = psp->ChavePIX();
    psp->epCob().CobSolicitada.original = Currency::fromDecimalString(u"10.5"_s);
    // The initialiser's order is CPF, CNPJ, name. The accents are there to prove that UTF-8
    // survives both the request body and the answer read back below.
    psp->epCob().CobSolicitada.devedor = {u"52998224725"_s, QString(), u"José Conceição"_s};
    ASSERT_TRUE(psp->epCob().CriarCobrancaImediata(kTxId)) << psp->epCob().Problema.detail.toStdString();
    ASSERT_TRUE(psp->epCob().ConsultarCobrancaImediata(kTxId));
    EXPECT_EQ(psp->epCob().CobCompleta.Status(), TCbxPIXStatusCobranca::stcATIVA);
    EXPECT_EQ(psp->epCob().CobCompleta.Dados[u"devedor"_s][u"nome"_s].toString(), u"José Conceição"_s);
    psp->epCobV().CobVSolicitada.chave = psp->ChavePIX();
    psp->epCobV().CobVSolicitada.dataDeVencimento = QDate(2024, 6, 1);
    ASSERT_TRUE(psp->epCobV().CriarCobranca(kTxId));
    // Only the status is set, and the body check at the end expects a PATCH with that one field
    // and nothing else.
    psp->epCobV().CobVRevisada.status = TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(psp->epCobV().RevisarCobranca(kTxId));
    EXPECT_EQ(psp->epCobV().CobVGerada.Status(), TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR);

    const QList<QJsonObject> p = mock->pedidos();
    // ASSERT rather than EXPECT, because the lines below index up to p[6].
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[0][u"path"_s].toString(), u"/as/token.oauth2"_s);
    EXPECT_EQ(p[0][u"body"_s].toString(), u"grant_type=client_credentials&client_id=kolva&client_secret=segredo-1"_s);
    EXPECT_EQ(header(p[0], u"Content-Type"_s), u"application/x-www-form-urlencoded"_s);
    // The token request identifies itself through the form fields, not through an Authorization
    // header.
    EXPECT_TRUE(header(p[0], u"Authorization"_s).isEmpty());
    // Expected values for the API calls only. The token request has no entry, so request i matches
    // paths[i - 1] and metodos[i - 1].
    const QString paths[] = {u"/pix_recebimentos/v2/loc"_s, u"/pix_recebimentos/v2/loc/"_s + id,
                             u"/pix_recebimentos/v2/cob/"_s + kTxId, u"/pix_recebimentos/v2/cob/"_s + kTxId,
                             u"/pix_recebimentos/v2/cobv/"_s + kTxId, u"/pix_recebimentos/v2/cobv/"_s + kTxId};
    const char *metodos[] = {"POST", "GET", "PUT", "GET", "PUT", "PATCH"};
    QSet<QString> correlacoes;
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(p[i][u"client_cert"_s].toBool()) << i;
        EXPECT_EQ(p[i][u"client_cn"_s].toString(), u"cliente-kolva"_s);
        const QString c = header(p[i], u"x-correlationID"_s);
        // The braced text form of a UUID: 32 lower-case hex digits and 4 hyphens make the 36
        // characters.
        EXPECT_TRUE(QRegularExpression(u"^\\{[0-9a-f-]{36}\\}$"_s).match(c).hasMatch()) << c.toStdString();
        correlacoes.insert(c);
        EXPECT_TRUE(header(p[i], u"x-sandbox-token"_s).isEmpty());
        if (i == 0)
            continue;
        EXPECT_EQ(p[i][u"path"_s].toString(), paths[i - 1]);
        EXPECT_EQ(p[i][u"method"_s].toString(), QString::fromLatin1(metodos[i - 1]));
        EXPECT_EQ(header(p[i], u"Authorization"_s), header(p[1], u"Authorization"_s));  // one token
        EXPECT_TRUE(header(p[i], u"Authorization"_s).startsWith(u"Bearer tok-"_s));
    }
    // Seven distinct values for seven requests: the id is made anew each time, for the token
    // request too.
    EXPECT_EQ(correlacoes.size(), 7);
    EXPECT_EQ(p[3][u"body"_s].toString().contains(u"José Conceição"_s), true);
    EXPECT_EQ(p[6][u"body"_s].toString(), u"{\"status\":\"REMOVIDA_PELO_USUARIO_RECEBEDOR\"}"_s);
}

// The four stages share one provider, so a token obtained in one may serve the next; the recorded
// list is emptied between them to keep the counts separate.
TEST_F(ItauTls, CertificadoDoClienteConformeEnderecoEAmbiente)
{
    // Production: the certificate request goes without it, the renewal with it.
    const QByteArray certificado = psp->SolicitarCertificado(u"temporario-1"_s);
    EXPECT_EQ(certificado, "-----BEGIN CERTIFICATE-----\nMOCKCERT\n-----END CERTIFICATE-----\n");
    EXPECT_EQ(psp->RenovarCertificado(), certificado);
    QList<QJsonObject> p = mock->pedidos();
    ASSERT_EQ(p.size(), 3);  // request, token, renewal
    EXPECT_EQ(p[0][u"path"_s].toString(), u"/seguranca/v1/certificado/solicitacao"_s);
    EXPECT_FALSE(p[0][u"client_cert"_s].toBool());
    // The temporary token passed in is used as the bearer, so no token request comes before this
    // one.
    EXPECT_EQ(header(p[0], u"Authorization"_s), u"Bearer temporario-1"_s);
    EXPECT_EQ(header(p[0], u"Content-Type"_s), u"text/plain"_s);
    EXPECT_TRUE(p[0][u"body"_s].toString().startsWith(u"-----BEGIN CERTIFICATE REQUEST-----"_s));
    // The renewal takes no temporary token, so the provider authenticates first.
    EXPECT_EQ(p[1][u"path"_s].toString(), u"/as/token.oauth2"_s);
    EXPECT_EQ(p[2][u"path"_s].toString(), u"/seguranca/v1/certificado/renovacao"_s);
    EXPECT_TRUE(p[2][u"client_cert"_s].toBool());
    EXPECT_TRUE(header(p[2], u"Authorization"_s).startsWith(u"Bearer tok-"_s));

    // Sandbox: sandbox addresses, never the certificate, the token also as x-sandbox-token.
    mock->esquecerPedidos();
    cliente.Ambiente = TCbxPixCDAmbienteLoc::ambTeste;
    psp->setClientID(u"kolva-sandbox"_s);
    ASSERT_TRUE(psp->epLoc().CriarLocation(QString()));
    EXPECT_FALSE(psp->SolicitarCertificado(QString()).isEmpty());
    p = mock->pedidos();
    // The changed client id brings a new token request, this time at the sandbox's own token path;
    // the certificate request then reuses that token.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0][u"path"_s].toString(), u"/api/jwt"_s);
    EXPECT_EQ(p[1][u"path"_s].toString(), u"/sandboxapi/pix_recebimentos_ext_v2/v2/loc"_s);
    EXPECT_EQ(p[2][u"path"_s].toString(), u"/sandboxapi/seguranca/v1/certificado/solicitacao"_s);
    // Drops the seven characters of "Bearer ", leaving the bare token to compare with
    // x-sandbox-token.
    const QString token = header(p[1], u"Authorization"_s).mid(7);
    EXPECT_TRUE(token.startsWith(u"tok-"_s));
    EXPECT_EQ(header(p[1], u"x-sandbox-token"_s), token);
    EXPECT_EQ(header(p[2], u"Authorization"_s), u"Bearer "_s + token);  // blank temporary token: the current one
    for (const QJsonObject &q : p)
        EXPECT_FALSE(q[u"client_cert"_s].toBool()) << q[u"path"_s].toString().toStdString();

    // Pre-production: sandbox addresses without x-sandbox-token.
    mock->esquecerPedidos();
    cliente.Ambiente = TCbxPixCDAmbienteLoc::ambPreProducao;
    ASSERT_TRUE(psp->epLoc().CriarLocation(QString()));
    p = mock->pedidos();
    // A single request: going from sandbox to pre-production with the same client id keeps the
    // token already held.
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][u"path"_s].toString(), u"/sandboxapi/pix_recebimentos_ext_v2/v2/loc"_s);
    EXPECT_TRUE(header(p[0], u"x-sandbox-token"_s).isEmpty());

    // A PFX goes with every request, sandbox included.
    mock->esquecerPedidos();
    psp->setArquivoPFX(certificados->caminho(u"cliente.pfx"_s));
    psp->setSenhaPFX(u"senha-do-pfx"_s);
    ASSERT_TRUE(psp->epLoc().CriarLocation(QString()));
    p = mock->pedidos();
    ASSERT_EQ(p.size(), 1);
    // The environment is still pre-production, with sandbox addresses. The certificate now comes
    // from the PFX, which is not held back there as the PEM pair was in the sandbox stage.
    EXPECT_TRUE(p[0][u"client_cert"_s].toBool());
    EXPECT_EQ(p[0][u"client_cn"_s].toString(), u"cliente-kolva"_s);
}

// The client id selects how the mock's token service answers, so each stage sets another id before
// calling. ConsultarLocation is just a call that needs a token.
TEST_F(ItauTls, FormularioDoTokenESeusErros)
{
    psp->setClientID(u"recusado"_s);
    try {
        psp->epLoc().ConsultarLocation(u"1"_s);
        // Reached only if no exception came, which would mean the bad token answer was accepted.
        ADD_FAILURE();
    } catch (const ECbxPixHttpException &e) {
        // The error names the token request, POST and its URL, not the location query the caller
        // asked for.
        EXPECT_EQ(e.mensagem(), u"Erro HTTP: 401, Metodo: POST, URL: "_s + mock->endereco() + u"/as/token.oauth2"_s);
    }
    // A redirect of the token request to another host is not followed, and
    // the operator is told so, not "Erro HTTP: 307".
    psp->setClientID(u"redireciona"_s);
    try {
        psp->epLoc().ConsultarLocation(u"1"_s);
        ADD_FAILURE();
    } catch (const ECbxPixHttpException &e) {
        EXPECT_EQ(e.mensagem(), u"Falha na comunicação com o banco (POST "_s + mock->endereco()
                                    + u"/as/token.oauth2): o banco redirecionou a requisição para outro endereço "
                                      u"(https://outro-host.test/as/token.oauth2), que não foi seguido"_s);
    }
    psp->setClientID(u"token-vazio"_s);
    try {
        psp->epLoc().ConsultarLocation(u"1"_s);
        ADD_FAILURE();
    } catch (const ECbxPixHttpException &e) {
        // An answer without a usable token has no HTTP error to report, so the message carries
        // neither status nor URL.
        EXPECT_EQ(e.mensagem(), u"Erro de Autenticação"_s);
    }

    // An empty secret is left out of the form; without "expires_in" every
    // later request authenticates again; a fixed correlation id goes as set.
    mock->esquecerPedidos();
    psp->setClientID(u"sem-validade"_s);
    psp->setClientSecret(QString());
    // The surrounding blanks are trimmed before sending: the header is expected as "corr-fixa" on
    // all four requests, token requests included.
    psp->xCorrelationID = u"  corr-fixa  "_s;
    // Sent as the query "status_code=422" on the API request, although the environment here is
    // production.
    psp->SandboxStatusCode = u"422"_s;
    // The results are ignored on purpose; what counts is which requests the two calls produce.
    psp->epLoc().ConsultarLocation(u"1"_s);
    psp->epLoc().ConsultarLocation(u"1"_s);
    const QList<QJsonObject> p = mock->pedidos();
    // Token, query, token, query: with no known validity the first token is not reused, and the
    // two queries carry different ones.
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0][u"body"_s].toString(), u"grant_type=client_credentials&client_id=sem-validade"_s);
    EXPECT_EQ(p[2][u"path"_s].toString(), u"/as/token.oauth2"_s);
    EXPECT_NE(header(p[1], u"Authorization"_s), header(p[3], u"Authorization"_s));
    for (const QJsonObject &q : p)
        EXPECT_EQ(header(q, u"x-correlationID"_s), u"corr-fixa"_s);
    EXPECT_EQ(p[1][u"query"_s].toString(), u"status_code=422"_s);
}

// The second mock presents a certificate for another name, while the authority file stays the
// right one, so the name alone is what must make the connection fail.
TEST_F(ItauTls, ServidorComCertificadoDeOutroNomeRecusado)
{
    MockPix outro(*certificados, u"outro"_s);
    const QString e = outro.endereco();
    TPixCDPSPItau p2(EnderecosItau{e, e, e});
    // Declared after p2 and therefore destroyed before it, so the client does not outlive the
    // provider it points to.
    TPixCDLoc c2;
    c2.setPSP(&p2);
    c2.TimeOut = 5000;
    p2.ArquivoCA = certificados->caminho(u"ca.pem"_s);
    p2.setClientID(u"kolva"_s);
    try {
        p2.epLoc().ConsultarLocation(u"1"_s);
        ADD_FAILURE() << "token obtido de um servidor de outro nome";
    } catch (const ECbxPixHttpException &ex) {
        // The cause in words, not an HTTP status the bank never sent.
        EXPECT_TRUE(ex.mensagem().startsWith(u"Falha na comunicação com o banco (POST "_s)) << ex.mensagem().toStdString();
        EXPECT_TRUE(ex.mensagem().contains(u"o certificado do servidor do banco não é confiável"_s))
            << ex.mensagem().toStdString();
    }
    EXPECT_FALSE(p2.UltimoErro().isEmpty());
    // Nothing was recorded: the TLS handshake fails before the form with the client id is sent.
    EXPECT_TRUE(outro.pedidos().isEmpty());

    // Our own server, but without the test authority: the system's do not know it.
    psp->ArquivoCA.clear();
    EXPECT_THROW(psp->epLoc().ConsultarLocation(u"1"_s), ECbxPixHttpException);
    EXPECT_TRUE(mock->pedidos().isEmpty());
}

// Lets the openssl command line judge the request as an independent reader, then checks the
// required properties and the way the key is obtained.
TEST_F(ItauTls, PedidoDeCertificadoVerificadoPeloOpenssl)
{
    const QByteArray csr = psp->GerarCertificadoCSR();
    QFile f(certificados->caminho(u"pedido.csr"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(csr);
    // Closing flushes the file; openssl reads it from disk in the next step.
    f.close();
    EXPECT_NO_THROW(CertificadosDeTeste::openssl({"req", "-verify", "-noout", "-in", f.fileName()}));
    const QString sujeito = QString::fromUtf8(
        CertificadosDeTeste::openssl({"req", "-noout", "-subject", "-nameopt", "RFC2253", "-in", f.fileName()}));
    // RFC2253 prints the name in reverse, so the request itself begins with CN and ends with C. CN
    // is the client id, O the receiver's name with its accent removed, OU the application name, L
    // the city and ST the state.
    EXPECT_EQ(sujeito.trimmed(), u"subject=C=BR,ST=PR,L=Curitiba,OU=Kolva ERP,O=Frigorifico Kolva,CN=kolva"_s);
    const QString texto = QString::fromUtf8(CertificadosDeTeste::openssl({"req", "-noout", "-text", "-in", f.fileName()}));
    // The comparison is case-sensitive. OpenSSL writes ecdsa-with-SHA512 for an EC key but
    // sha512WithRSAEncryption for an RSA one, so another type of test key could fail here.
    EXPECT_TRUE(texto.contains(u"SHA512"_s)) << texto.toStdString();
    // The public key is the client key's.
    const QByteArray chaveCsr = CertificadosDeTeste::openssl({"req", "-noout", "-pubkey", "-in", f.fileName()});
    const QByteArray chaveCliente =
        CertificadosDeTeste::openssl({"pkey", "-pubout", "-in", certificados->caminho(u"cliente.key"_s)});
    EXPECT_EQ(chaveCsr, chaveCliente);

    // The checks in their order.
    struct Caso {
        std::function<void()> tirar;
        QString propriedade;
    };
    // The cases build on each other and must keep this order: each puts back what the one before
    // removed and takes away the next property. The first and third remove more than one, so the
    // property named in the error shows which check runs first. A client id of one blank counts as
    // missing.
    const Caso casos[] = {
        {[&] { psp->setClientID(u" "_s); cliente.Recebedor.setNome(QString()); }, u"ClientID"_s},
        {[&] { psp->setClientID(u"kolva"_s); }, u"CbxPixCD.Recebedor.Nome"_s},
        {[&] { cliente.Recebedor.setNome(u"Kolva"_s); cliente.Recebedor.setCidade(QString()); cliente.Recebedor.setUF(QString()); },
         u"CbxPixCD.Recebedor.Cidade"_s},
        {[&] { cliente.Recebedor.setCidade(u"Curitiba"_s); }, u"CbxPixCD.Recebedor.UF"_s},
        {[&] { cliente.Recebedor.setUF(u"PR"_s); cliente.DadosAutomacao.NomeAplicacao.clear(); },
         u"CbxPixCD.DadosAutomacao.NomeAplicacao"_s},
    };
    for (const Caso &c : casos) {
        c.tirar();
        try {
            psp->GerarCertificadoCSR();
            ADD_FAILURE() << c.propriedade.toStdString();
        } catch (const ECbxPSPException &e) {
            EXPECT_EQ(e.mensagem(), u"Propriedade %1 não atribuida"_s.arg(c.propriedade));
        }
    }
    // Without a key file the key is asked for.
    cliente.DadosAutomacao.NomeAplicacao = u"Kolva ERP"_s;
    psp->setArquivoChavePrivada(QString());
    bool perguntado = false;
    // The provider asks through this callback and takes the key from resposta, here the PEM text
    // of the same client key.
    psp->QuandoNecessitarCredenciais = [&](TCbxOpenSSLCredential tipo, QByteArray &resposta) {
        perguntado = tipo == TCbxOpenSSLCredential::crePrivKey;
        QFile k(certificados->caminho(u"cliente.key"_s));
        k.open(QIODevice::ReadOnly);
        resposta = k.readAll();
    };
    EXPECT_TRUE(psp->GerarCertificadoCSR().startsWith("-----BEGIN CERTIFICATE REQUEST-----"));
    EXPECT_TRUE(perguntado);
}

// Exercises the secrets a run handles: client secret, tokens, private key and PFX password.
TEST_F(ItauTls, LogNoNivelQuatroSemSegredos)
{
    cliente.ArqLOG = certificados->caminho(u"pix-nivel4.log"_s);
    cliente.NivelLog = 4;
    psp->setPFX(QByteArray());
    ASSERT_TRUE(psp->epLoc().CriarLocation(kTxId));
    // The second request uses the PFX, so its password also has a chance to reach the log.
    psp->setArquivoPFX(certificados->caminho(u"cliente.pfx"_s));
    psp->setSenhaPFX(u"senha-do-pfx"_s);
    psp->SolicitarCertificado(QString());
    QFile f(cliente.ArqLOG);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // These masks prove that the sensitive fields were logged at all; without them the absence
    // checks below would pass on an empty log.
    EXPECT_TRUE(log.contains(u"client_secret=****"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"\"access_token\": \"****\""_s));
    EXPECT_TRUE(log.contains(u"Authorization: ****"_s));
    // "tok-" and "ref-" are prefixes of the tokens the mock issues, so one search covers whichever
    // was given out.
    for (const QString &segredo : {u"segredo-1"_s, u"tok-"_s, u"ref-"_s, u"senha-do-pfx"_s, u"PRIVATE KEY"_s})
        EXPECT_FALSE(log.contains(segredo)) << segredo.toStdString();
}

// A bank that quotes a credential back, in a 401's detail (the token after
// "Bearer") and in a token answer's 400 (the token issued before and the
// client secret, bare): the problem a caller shows, the exception and every
// log line carry a mask in their place.
TEST_F(ItauTls, SegredoQueOBancoRepeteNuncaAparece)
{
    cliente.ArqLOG = certificados->caminho(u"pix-eco.log"_s);
    QFile::remove(cliente.ArqLOG);
    cliente.NivelLog = 4;
    psp->setClientSecret(u"segredo-do-eco"_s);

    falha(u"401-eco"_s);
    // An API request refused with 401 returns false and fills Problema, whereas a refused token
    // request throws, as further down.
    ASSERT_FALSE(psp->epLoc().CriarLocation(kTxId));
    const TCbxPIXProblema &p = psp->epLoc().Problema;
    EXPECT_EQ(p.status, 401);
    EXPECT_EQ(p.detail, u"token Bearer **** expirado"_s);
    // The 401 discards the token, so the next call has to authenticate again and meets the token
    // service's failure mode.
    EXPECT_FALSE(psp->Autenticado());

    falha(u"token-400-eco"_s);
    ASSERT_TRUE(psp->epLoc().CriarLocation(kTxId));  // the one token the mode issues
    psp->setClientSecret(u"segredo-do-eco-2"_s);     // the next request authenticates again
    // Stays empty if nothing is thrown, and the startsWith check then fails.
    QString mensagem;
    try {
        psp->epLoc().CriarLocation(kTxId);
    } catch (const ECbxPixHttpException &e) {
        mensagem = e.mensagem();
    }
    EXPECT_TRUE(mensagem.startsWith(u"Erro HTTP: 400"_s)) << mensagem.toStdString();

    QFile f(cliente.ArqLOG);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.contains(u"o token **** ainda vale; client secret recebido: ****"_s)) << log.toStdString();
    // "segredo-do-eco" is also the beginning of the second secret, so one search covers both.
    for (const QString &segredo : {u"tok-"_s, u"ref-"_s, u"segredo-do-eco"_s})
        EXPECT_FALSE(log.contains(segredo)) << segredo.toStdString() << "\n" << log.toStdString();
}

} // namespace

// The PIX operations of a slip against the bank's API mock over TLS.
#include "MockPix.h"
#include "banking/pix/BrCode.h"
#include "banking/pix/PixErros.h"
#include "banking/pix/PixTitulo.h"
#include "banking/pix/TransporteCurl.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QMap>
#include <QTimeZone>

#include <sys/stat.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;

namespace {

// Exercises the functions that create and query charges and locations for a slip, each called with
// the slip and the station's configuration. They take their input from EmissaoQrCode and leave the
// result in QRCodePix, and a caller feeds a stored result back through EmissaoQrCode to reuse or
// replace a charge. The tests check both that result and the requests the mock recorded, taking
// the QR code payload apart by its fields to find the location URL inside. Failures reach the
// caller in two ways, as a thrown exception or as a returned text, and the tests pin down which
// applies.
QMap<QString, QString> campos(const QString &tlv)
{
    QMap<QString, QString> m;
    for (const auto &[id, valor] : LerCamposTlv(tlv))
        m.insert(id, valor);
    return m;
}

// The URL sits two levels deep: field 26 is itself a list of fields, and its field 25 holds the
// URL. A missing field at either level gives an empty string.
QString urlDoPayload(const QString &payload)
{
    return campos(campos(payload).value(u"26"_s)).value(u"25"_s);
}

// Keeps no provider: the functions under test get only titulo and estacao, both new for each test,
// while the certificates and the mock are shared by the suite.
class PixTitulo : public ::testing::Test {
protected:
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
        mock->esquecerPedidos();
        const QString e = mock->endereco();
        // The same mock address fills all three slots, so the paths are what tell the services
        // apart.
        estacao.itau = {e, e, e};
        estacao.arquivoCA = certificados->caminho(u"ca.pem"_s);
        estacao.arquivoLog = certificados->caminho(u"pix-titulo.log"_s);
        // All tests write to the same log path, so it is removed first and a test that reads it
        // sees only its own lines.
        QFile::remove(estacao.arquivoLog);
        TEmissaoQrCode &q = titulo.EmissaoQrCode;
        // This switch and the bank code below are the two conditions for anything to be sent; the
        // first test turns each off in turn.
        q.Gerar = 1;
        q.CodigoBanco = 341;
        // With 1 the requests go to the production paths, the ones pedidosApi looks for.
        q.Ambiente = 1;
        // In milliseconds: the timeout test sets 1000 and is told 1 s.
        q.TimeOut = 5000;
        q.ChavePIX = u"pix@kolva.com.br"_s;
        q.RecebedorNome = u"Frigorífico Kolva"_s;
        q.RecebedorCidade = u"Curitiba"_s;
        q.RecebedorCEP = u"80010-000"_s;
        q.RecebedorUF = u"PR"_s;
        q.ClientID = u"kolva"_s;
        q.ClientSecret = u"segredo-1"_s;
        q.ArqCertificado = certificados->caminho(u"cliente.pem"_s);
        q.ArqChavePrivada = certificados->caminho(u"cliente.key"_s);
        q.CompradorNome = u"José da Silva"_s;
        // Kept with punctuation on purpose; the request must carry only the digits, 52998224725.
        q.CompradorDocumento = u"529.982.247-25"_s;
        q.Vencimento = QDate(2024, 6, 10);
        q.ValorOriginal = 10.5;
        q.TempoExpiracao = 3600;
    }
    // The requests to the PIX API (the token requests left out).
    static QList<QJsonObject> pedidosApi()
    {
        QList<QJsonObject> l;
        // The slash after the name matters: the sandbox path uses pix_recebimentos_ext_v2 and
        // would not match. Control requests under /__mock/ are left out as well.
        for (const QJsonObject &p : mock->pedidos())
            if (p[u"path"_s].toString().contains(u"/pix_recebimentos/"_s))
                l.append(p);
        return l;
    }
    static QJsonObject corpo(const QJsonObject &pedido)
    {
        // A body that is not a JSON object becomes an empty one, so a comparison fails instead of
        // crashing.
        return QJsonDocument::fromJson(pedido[u"body"_s].toString().toUtf8()).object();
    }
    // Sets a charge's state in the mock.
    void definir(const QString &tipo, const QString &txId, const QJsonObject &cob)
    {
        TransporteCurl t;
        RequisicaoHttp r;
        r.metodo = "PUT";
        // The path names the kind of charge and its id, for example /__mock/cob/ followed by the
        // txid.
        r.url = mock->endereco() + u"/__mock/"_s + tipo + u"/"_s + txId;
        r.corpo = QJsonDocument(cob).toJson();
        r.tls.arquivoCA = estacao.arquivoCA;
        ASSERT_EQ(t.enviar(r).codigo, 200);
    }

    // Makes the mock misbehave; an empty mode ends it.
    void falha(const QString &modo)
    {
        TransporteCurl t;
        RequisicaoHttp r;
        r.metodo = "PUT";
        r.url = mock->endereco() + u"/__mock/falha"_s;
        r.corpo = QJsonDocument(QJsonObject{{u"modo"_s, modo}}).toJson();
        r.tls.arquivoCA = estacao.arquivoCA;
        ASSERT_EQ(t.enviar(r).codigo, 200);
    }
    // Runs even after a failed ASSERT, so a failure mode does not leak into the next test through
    // the shared mock.
    void TearDown() override { falha(QString()); }

    static inline CertificadosDeTeste *certificados = nullptr;
    static inline MockPix *mock = nullptr;
    ConfiguracaoEstacaoPix estacao;
    TslTitulo titulo;
};

// An unreadable file gives an empty string, just like an empty one, so a caller must first check
// for something that has to be there.
QString lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(PixTitulo, DesligadoOuOutroBancoNadaEnvia)
{
    // Stale values in the order idLocation, Location, QrCode, IdTX, so that clearing them can be
    // seen. They are set again before each call for the same reason.
    titulo.QRCodePix = {u"9"_s, u"loc"_s, u"payload"_s, u"tx"_s};
    titulo.EmissaoQrCode.Gerar = 0;
    GerarCobrancaImediataPix(titulo, estacao);
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty() && titulo.QRCodePix.idLocation.isEmpty() &&
                titulo.QRCodePix.Location.isEmpty() && titulo.QRCodePix.IdTX.isEmpty());
    titulo.QRCodePix = {u"9"_s, u"loc"_s, u"payload"_s, u"tx"_s};
    GerarCobrancaPix(titulo, estacao);
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty() && titulo.QRCodePix.IdTX.isEmpty());
    titulo.QRCodePix = {u"9"_s, u"loc"_s, u"payload"_s, u"tx"_s};
    GerarLocationPix(titulo, estacao);
    EXPECT_TRUE(titulo.QRCodePix.Location.isEmpty());
    titulo.QRCodePix = {u"9"_s, u"loc"_s, u"payload"_s, u"tx"_s};
    // A valid numeric id, so that only the switch being off can hold the query back.
    titulo.EmissaoQrCode.idLocation = u"9"_s;
    ConsultarLocation(titulo, estacao);
    EXPECT_EQ(titulo.QRCodePix.QrCode, u"payload"_s);  // untouched
    // The result is a separate object: when nothing is sent it comes back with an empty QR code
    // and the status stcNENHUM.
    auto r = ConsultarCobrancaImediataTXId(titulo, estacao);
    EXPECT_TRUE(r->QrCodePIX.QrCode.isEmpty());
    EXPECT_EQ(r->DadosPagamento.Status, TCbxPIXStatusCobranca::stcNENHUM);

    titulo.EmissaoQrCode.Gerar = 1;
    titulo.EmissaoQrCode.CodigoBanco = 237;
    titulo.EmissaoQrCode.idLocation.clear();
    GerarCobrancaImediataPix(titulo, estacao);
    GerarCobrancaPix(titulo, estacao);
    GerarLocationPix(titulo, estacao);
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty() && titulo.QRCodePix.idLocation.isEmpty() &&
                titulo.QRCodePix.Location.isEmpty() && titulo.QRCodePix.IdTX.isEmpty());
    // Looks at the full list rather than pedidosApi, so a token request would be caught too.
    EXPECT_TRUE(mock->pedidos().isEmpty());
}

// Follows one charge through its life: created, reused while active, replaced once paid.
TEST_F(PixTitulo, CobrancaImediataCriadaEReaproveitada)
{
    titulo.EmissaoQrCode.AlterarValor = true;
    GerarCobrancaImediataPix(titulo, estacao);
    QList<QJsonObject> p = pedidosApi();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][u"method"_s].toString(), u"PUT"_s);
    // The last path segment. The id is made on this side and travels in the PUT's path.
    const QString txId = p[0][u"path"_s].toString().section(u'/', -1);
    EXPECT_EQ(txId.size(), 32);
    const QJsonObject b = corpo(p[0]);
    EXPECT_EQ(b[u"calendario"_s][u"expiracao"_s].toInt(), 3600);
    // The amount goes as text with two decimals, 10.5 as "10.50", and AlterarValor becomes
    // modalidadeAlteracao 1.
    EXPECT_EQ(b[u"valor"_s].toObject(), (QJsonObject{{u"original"_s, u"10.50"_s}, {u"modalidadeAlteracao"_s, 1}}));
    EXPECT_EQ(b[u"devedor"_s].toObject(), (QJsonObject{{u"cpf"_s, u"52998224725"_s}, {u"nome"_s, u"José da Silva"_s}}));
    EXPECT_EQ(b[u"chave"_s].toString(), u"pix@kolva.com.br"_s);
    // The mock answers without a copy-and-paste text: the payload comes from the location.
    EXPECT_EQ(titulo.QRCodePix.IdTX, txId);
    EXPECT_FALSE(titulo.QRCodePix.idLocation.isEmpty());
    EXPECT_TRUE(titulo.QRCodePix.Location.startsWith(u"pix.mock.test/qr/v2/cob"_s));
    EXPECT_EQ(urlDoPayload(titulo.QRCodePix.QrCode), titulo.QRCodePix.Location);
    // This payload is built here from the slip's receiver name, hence the name without its accent.
    EXPECT_EQ(campos(titulo.QRCodePix.QrCode).value(u"59"_s), u"Frigorifico Kolva"_s);
    // The new id is left in QRCodePix only; to reuse the charge a caller has to copy it into
    // EmissaoQrCode, as done below.
    EXPECT_TRUE(titulo.EmissaoQrCode.TXID.isEmpty());

    // Active and with its location stored: one GET, the same payload.
    mock->esquecerPedidos();
    // A copy, because the next call overwrites QRCodePix.
    const TQrCodePIX anterior = titulo.QRCodePix;
    titulo.EmissaoQrCode.TXID = anterior.IdTX;
    titulo.EmissaoQrCode.idLocation = anterior.idLocation;
    titulo.EmissaoQrCode.Location = anterior.Location;
    GerarCobrancaImediataPix(titulo, estacao);
    p = pedidosApi();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][u"method"_s].toString(), u"GET"_s);
    EXPECT_EQ(titulo.QRCodePix.IdTX, anterior.IdTX);
    EXPECT_EQ(titulo.QRCodePix.QrCode, anterior.QrCode);

    // Paid meanwhile: a new charge with a new id.
    mock->esquecerPedidos();
    // Replaces the charge in the mock with a concluded one. The slip still holds the location, so
    // only the status can lead to a new charge.
    definir(u"cob"_s, anterior.IdTX, {{u"txid"_s, anterior.IdTX}, {u"status"_s, u"CONCLUIDA"_s}});
    titulo.EmissaoQrCode.TXID = anterior.IdTX;
    GerarCobrancaImediataPix(titulo, estacao);
    p = pedidosApi();
    // The query that finds the charge concluded, then the PUT that creates its replacement.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[1][u"method"_s].toString(), u"PUT"_s);
    EXPECT_NE(titulo.QRCodePix.IdTX, anterior.IdTX);
    EXPECT_EQ(titulo.QRCodePix.IdTX.size(), 32);
}

TEST_F(PixTitulo, DevedorDaCobranca)
{
    // Eleven digits go out as cpf; 14 digits, and also 12, as cnpj. A blank name means no debtor
    // even with a document given, while a name needs a document with at least one digit: "../-" is
    // left with none and is refused like an empty one.
    const struct {
        QString nome, documento;
        QJsonObject devedor;  // empty: no debtor sent
        bool recusado;
    } casos[] = {
        {u"José"_s, u"529.982.247-25"_s, {{u"cpf"_s, u"52998224725"_s}, {u"nome"_s, u"José"_s}}, false},
        {u" Kolva "_s, u"11.222.333/0001-81"_s, {{u"cnpj"_s, u"11222333000181"_s}, {u"nome"_s, u"Kolva"_s}}, false},
        {u"Kolva"_s, u"123456789012"_s, {{u"cnpj"_s, u"123456789012"_s}, {u"nome"_s, u"Kolva"_s}}, false},
        {u"  "_s, u"529.982.247-25"_s, {}, false},
        {u"José"_s, u""_s, {}, true},
        {u"José"_s, u"../-"_s, {}, true},
    };
    for (const auto &c : casos) {
        mock->esquecerPedidos();
        titulo.EmissaoQrCode.CompradorNome = c.nome;
        titulo.EmissaoQrCode.CompradorDocumento = c.documento;
        if (c.recusado) {
            try {
                GerarCobrancaImediataPix(titulo, estacao);
                ADD_FAILURE() << c.documento.toStdString();
            } catch (const ECbxPixException &e) {
                EXPECT_EQ(e.mensagem(), u"Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"_s);
            }
            // The refusal comes before any charge is sent to the bank.
            EXPECT_TRUE(pedidosApi().isEmpty());
            continue;
        }
        GerarCobrancaImediataPix(titulo, estacao);
        const QList<QJsonObject> p = pedidosApi();
        ASSERT_EQ(p.size(), 1);
        const QJsonObject b = corpo(p[0]);
        // Checked apart from the content because a missing field and an empty object both read as
        // an empty object in the next line.
        EXPECT_EQ(b.contains(u"devedor"_s), !c.devedor.isEmpty()) << c.documento.toStdString();
        EXPECT_EQ(b[u"devedor"_s].toObject(), c.devedor) << c.documento.toStdString();
    }
}

// A due-date charge is not reused as an immediate one is: given a stored id, the function removes
// that charge and creates another.
TEST_F(PixTitulo, CobrancaComVencimentoRemoveAAnteriorAntes)
{
    // A reference into the slip, so later changes to q act on the next call.
    TEmissaoQrCode &q = titulo.EmissaoQrCode;
    q.DiasPagarAposVenc = 30;
    q.MultaModaliade = 2;
    q.MultaValorPerc = 2;
    q.JurosModaliade = 3;
    q.JurosValorPerc = 1.5;
    q.DescontoModaliade = 1;
    q.DescontoValorPerc = 0.5;
    GerarCobrancaPix(titulo, estacao);
    QList<QJsonObject> p = pedidosApi();
    ASSERT_EQ(p.size(), 1);
    QJsonObject b = corpo(p[0]);
    EXPECT_EQ(b[u"calendario"_s].toObject(),
              (QJsonObject{{u"dataDeVencimento"_s, u"2024-06-10"_s}, {u"validadeAposVencimento"_s, 30}}));
    // Percentages too are sent as text with two decimals: 2 becomes "2.00" and 1.5 becomes "1.50".
    EXPECT_EQ(b[u"valor"_s][u"multa"_s].toObject(), (QJsonObject{{u"modalidade"_s, 2}, {u"valorPerc"_s, u"2.00"_s}}));
    EXPECT_EQ(b[u"valor"_s][u"juros"_s].toObject(), (QJsonObject{{u"modalidade"_s, 3}, {u"valorPerc"_s, u"1.50"_s}}));
    // The discount's shape depends on its modality. With 1 it is a list with one dated entry,
    // whose date is the due date; with 3, further down, a single valorPerc without a date.
    EXPECT_EQ(b[u"valor"_s][u"desconto"_s].toObject(),
              (QJsonObject{{u"modalidade"_s, 1},
                           {u"descontoDataFixa"_s,
                            QJsonArray{QJsonObject{{u"data"_s, u"2024-06-10"_s}, {u"valorPerc"_s, u"0.50"_s}}}}}));
    const QString primeiro = titulo.QRCodePix.IdTX;
    // The mock's own copy-and-paste text is the payload.
    EXPECT_EQ(urlDoPayload(titulo.QRCodePix.QrCode), titulo.QRCodePix.Location);
    // The name is the mock's, not the slip's "Frigorifico Kolva", which proves the bank's text was
    // taken over rather than rebuilt here.
    EXPECT_EQ(campos(titulo.QRCodePix.QrCode).value(u"59"_s), u"KOLVA"_s);

    // Again with the charge's id: removal first, then the new charge.
    mock->esquecerPedidos();
    q.TXID = primeiro;
    q.DescontoModaliade = 3;
    GerarCobrancaPix(titulo, estacao);
    p = pedidosApi();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0][u"method"_s].toString(), u"PATCH"_s);
    EXPECT_EQ(p[0][u"path"_s].toString(), u"/pix_recebimentos/v2/cobv/"_s + primeiro);
    EXPECT_EQ(corpo(p[0]), (QJsonObject{{u"status"_s, u"REMOVIDA_PELO_USUARIO_RECEBEDOR"_s}}));
    EXPECT_EQ(p[1][u"method"_s].toString(), u"PUT"_s);
    EXPECT_EQ(corpo(p[1])[u"valor"_s][u"desconto"_s].toObject(),
              (QJsonObject{{u"modalidade"_s, 3}, {u"valorPerc"_s, u"0.50"_s}}));
    EXPECT_NE(titulo.QRCodePix.IdTX, primeiro);
    // The removed charge's id is cleared from the input, so another call does not try to remove it
    // again.
    EXPECT_TRUE(q.TXID.isEmpty());

    // A removal that fails (unknown charge) does not stop the new one.
    mock->esquecerPedidos();
    q.TXID = u"DESCONHECIDA00000000000000000001"_s;
    GerarCobrancaPix(titulo, estacao);
    p = pedidosApi();
    // The failed PATCH is still recorded as the first request; the PUT follows it.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[1][u"method"_s].toString(), u"PUT"_s);
    EXPECT_FALSE(titulo.QRCodePix.QrCode.isEmpty());
}

// Walks through creation, rebuilding from stored data and consultation, including the cases in
// which no request may leave.
TEST_F(PixTitulo, LocationCriadaRemontadaEConsultada)
{
    GerarLocationPix(titulo, estacao);
    QList<QJsonObject> p = pedidosApi();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][u"method"_s].toString(), u"POST"_s);
    // Compared as raw text, so the blanks around the colon count.
    EXPECT_EQ(p[0][u"body"_s].toString(), u"{\"tipoCob\" : \"cob\"}"_s);
    const TQrCodePIX criada = titulo.QRCodePix;
    EXPECT_FALSE(criada.idLocation.isEmpty());
    EXPECT_EQ(urlDoPayload(criada.QrCode), criada.Location);
    // A location on its own belongs to no charge yet, so there is no id to report.
    EXPECT_TRUE(criada.IdTX.isEmpty());

    // Stored location: rebuilt without a request.
    mock->esquecerPedidos();
    titulo.EmissaoQrCode.idLocation = criada.idLocation;
    titulo.EmissaoQrCode.Location = criada.Location;
    // Emptied first, so the values checked below can only come from the rebuild.
    titulo.QRCodePix = TQrCodePIX();
    GerarLocationPix(titulo, estacao);
    EXPECT_EQ(titulo.QRCodePix.QrCode, criada.QrCode);
    EXPECT_EQ(titulo.QRCodePix.Location, criada.Location);
    // Stored id without its URL: nothing sent, the three fields cleared.
    titulo.EmissaoQrCode.Location.clear();
    GerarLocationPix(titulo, estacao);
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty() && titulo.QRCodePix.idLocation.isEmpty() &&
                titulo.QRCodePix.Location.isEmpty());
    // Covers both calls above, and token requests as well.
    EXPECT_TRUE(mock->pedidos().isEmpty());

    // Consultation: a non-numeric id sends nothing and only clears the payload.
    titulo.QRCodePix = {u"x"_s, u"y"_s, u"z"_s, u"w"_s};
    // "0" is numeric but is refused like "abc". Only the payload is cleared; idLocation keeps its
    // old "x".
    for (const QString &id : {u"abc"_s, u"0"_s}) {
        titulo.EmissaoQrCode.idLocation = id;
        EXPECT_TRUE(ConsultarLocation(titulo, estacao).isEmpty());
        EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty());
        EXPECT_EQ(titulo.QRCodePix.idLocation, u"x"_s);
    }
    EXPECT_TRUE(mock->pedidos().isEmpty());
    titulo.EmissaoQrCode.idLocation = criada.idLocation;
    titulo.EmissaoQrCode.TXID = u"ANTIGO"_s;
    // An empty return means no failure, not that a location was found: the refused ids above
    // return the same. Whether there is a payload has to be read from QrCode.
    EXPECT_TRUE(ConsultarLocation(titulo, estacao).isEmpty());
    EXPECT_EQ(titulo.QRCodePix.QrCode, criada.QrCode);
    EXPECT_EQ(titulo.QRCodePix.idLocation, criada.idLocation);
    // A successful consultation drops the charge id held before, here "ANTIGO".
    EXPECT_TRUE(titulo.EmissaoQrCode.TXID.isEmpty());
    EXPECT_EQ(pedidosApi().size(), 1);

    // An unknown location: the failure is returned and logged.
    titulo.EmissaoQrCode.idLocation = u"99999"_s;
    // This failure is not thrown: a caller that ignores the returned text would miss it.
    const QString erro = ConsultarLocation(titulo, estacao);
    EXPECT_TRUE(erro.contains(u"HTTP 404"_s)) << erro.toStdString();
    QFile log(estacao.arquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"Consulta da location 99999 falhou: HTTP 404"_s));
}

TEST_F(PixTitulo, ConsultaDaCobrancaConcluidaPreencheOPagamento)
{
    GerarCobrancaImediataPix(titulo, estacao);
    const QString txId = titulo.QRCodePix.IdTX;
    // Two payments are stored; the checks below expect the first one's amount and id, so the
    // second must be neither added nor preferred.
    definir(u"cob"_s, txId,
            {{u"txid"_s, txId},
             {u"status"_s, u"CONCLUIDA"_s},
             {u"pix"_s, QJsonArray{QJsonObject{{u"endToEndId"_s, u"E60701190202405101830ABCDEF12345"_s},
                                                {u"txid"_s, txId},
                                                {u"valor"_s, u"10.50"_s},
                                                {u"horario"_s, u"2024-05-10T18:30:00.000-03:00"_s}},
                                    QJsonObject{{u"endToEndId"_s, u"segundo"_s}, {u"valor"_s, u"1.00"_s}}}}});
    mock->esquecerPedidos();
    // The id comes from QRCodePix.IdTX, where the creation left it, and is copied into
    // EmissaoQrCode.TXID, as checked below.
    auto r = ConsultarCobrancaImediataTXId(titulo, estacao);
    EXPECT_TRUE(r->Erro.isEmpty()) << r->Erro.toStdString();
    EXPECT_EQ(r->DadosPagamento.Status, TCbxPIXStatusCobranca::stcCONCLUIDA);
    EXPECT_EQ(r->DadosPagamento.Valor, 10.5);
    EXPECT_EQ(r->DadosPagamento.endToEndId, u"E60701190202405101830ABCDEF12345"_s);
    // 18:30 at offset -03:00 is 21:30 UTC; comparing in UTC makes the test independent of the
    // machine's time zone.
    EXPECT_EQ(r->DadosPagamento.DataHora.dataHora().toUTC(), QDateTime(QDate(2024, 5, 10), QTime(21, 30), Qt::UTC));
    EXPECT_EQ(r->CobCompleta.Status(), TCbxPIXStatusCobranca::stcCONCLUIDA);
    EXPECT_TRUE(r->RetornoJson.contains(u"E60701190202405101830ABCDEF12345"_s));
    EXPECT_EQ(titulo.EmissaoQrCode.TXID, txId);
    const QList<QJsonObject> p = pedidosApi();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][u"method"_s].toString(), u"GET"_s);

    // A charge the bank does not know: "not paid", and the failure said.
    titulo.QRCodePix.IdTX = u"DESCONHECIDA00000000000000000002"_s;
    r = ConsultarCobrancaImediataTXId(titulo, estacao);
    EXPECT_EQ(r->DadosPagamento.Status, TCbxPIXStatusCobranca::stcNENHUM);
    // The result is a new one, with nothing left over from the paid charge.
    EXPECT_EQ(r->DadosPagamento.Valor, 0.0);
    EXPECT_TRUE(r->Erro.contains(u"HTTP 404"_s)) << r->Erro.toStdString();
}

// A token answer cut inside the refresh token: the run fails, and the log
// at its most detailed level shows no token at all; it is the owner's only.
TEST_F(PixTitulo, TokenCortadoNaoDeixaSegredoNoLog)
{
    estacao.nivelLog = 4;
    falha(u"token-cortado"_s);
    // A token failure surfaces from the slip functions as ErroCobranca.
    EXPECT_THROW(GerarCobrancaPix(titulo, estacao), ErroCobranca);
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty());
    const QString log = lerArquivo(estacao.arquivoLog);
    // Proves that the cut answer was logged. Without it the checks for missing secrets would pass
    // on an empty or unreadable log.
    ASSERT_TRUE(log.contains(u"refresh_token"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"ref-segredo"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"tok-"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"segredo-1"_s));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(estacao.arquivoLog).constData(), &st), 0);
    // The mask keeps just the permission bits. SetUp removed the file, so this is the mode it was
    // given when the run created it: read and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A location URL with accented letters is outside the code's character set:
// no payload is made of it (readers would find a wrong CRC).
TEST_F(PixTitulo, LocationComAcentoNaoViraQrCode)
{
    falha(u"cob-location-acentuada"_s);
    try {
        GerarCobrancaPix(titulo, estacao);
        ADD_FAILURE() << "location acentuada aceita: " << titulo.QRCodePix.QrCode.toStdString();
    } catch (const ErroCobranca &e) {
        // The message has to give both the cause, characters outside the code's set, and what was
        // being made, the charge.
        EXPECT_TRUE(e.mensagem().contains(u"fora dos que o QR Code PIX comporta"_s)) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(u"cobrança"_s)) << e.mensagem().toStdString();
    }
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty());
}

// An answer bigger than the limit, and a bank that does not answer: the
// charge fails with the cause in words, after a bounded wait.
TEST_F(PixTitulo, RespostaGrandeDemaisEBancoEmSilencio)
{
    falha(u"cob-enorme"_s);
    // The oversized answer is reported through the returned text, with no exception, unlike the
    // silent bank below. A caller has to handle both ways.
    const QString recusa = GerarCobrancaPix(titulo, estacao);
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty());
    EXPECT_TRUE(recusa.contains(u"passa do limite de 1 MiB"_s)) << recusa.toStdString();

    falha(u"silencio"_s);
    // Shortened from 5000 to keep the test quick; the message turns the 1000 ms into "1 s".
    titulo.EmissaoQrCode.TimeOut = 1000;
    try {
        GerarCobrancaPix(titulo, estacao);
        ADD_FAILURE() << "um banco mudo foi aceito";
    } catch (const ErroCobranca &e) {
        EXPECT_TRUE(e.mensagem().contains(u"não respondeu dentro do tempo limite de 1 s"_s)) << e.mensagem().toStdString();
    }
}

// A location created without its URL gives no payload (one without the URL
// would be a QR code nobody can pay).
TEST_F(PixTitulo, LocationSemUrlNaoViraQrCode)
{
    // The mock answers the creation but leaves the URL out, so the missing field has to be noticed
    // on this side.
    falha(u"loc-sem-location"_s);
    try {
        GerarLocationPix(titulo, estacao);
        ADD_FAILURE() << "location sem URL aceita: " << titulo.QRCodePix.QrCode.toStdString();
    } catch (const ErroCobranca &e) {
        EXPECT_TRUE(e.mensagem().contains(u"sem a URL"_s)) << e.mensagem().toStdString();
    }
    // The failure leaves no payload behind for a caller to print after catching it.
    EXPECT_TRUE(titulo.QRCodePix.QrCode.isEmpty());
}

} // namespace

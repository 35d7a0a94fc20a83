// The provider core on a scripted transport: URL building, redirects,
// decompression, the token life cycle, problem objects, the log and the
// end points' requests.
#include "TransporteFalso.h"
#include "banking/pix/EndPointsPix.h"
#include "banking/pix/LogPix.h"
#include "banking/pix/PixCDPSP.h"
#include "banking/pix/PixCDPSPItau.h"
#include "banking/pix/PixErros.h"
#include "banking/pix/TransporteCurl.h"
#include "platform/rtl/Clock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace kolva::banking;
using kolva::banking::teste::TransporteFalso;
using kolva::rtl::Clock;
using namespace Qt::StringLiterals;

namespace {

// Within the accepted txid length: IdsInvalidosNaoChegamAoCaminho shows 25 and 36 characters
// refused, and this one accepted.
const QString kTxId = u"KOLVA0000000000000000000000001"_s;  // 30

// A provider whose token comes without a request: token "tokN", valid 300 s.
class PSPDeTeste : public TCbxPSPCertificate {
public:
    // Ends in a slash, while the end point names start with one; the URL tests check that a single
    // slash is left between them.
    QString base = u"https://pix.banco.test/api/v2/"_s;
    int autenticacoes = 0;
    // Gives the same address for every environment, so a test can point the provider elsewhere by
    // writing to base, as TempoEsgotadoDevolveFalso does.
    QString ObterURLAmbiente(TCbxPixCDAmbienteLoc) override { return base; }
    void Autenticar() override
    {
        // The count becomes part of the token, so an Authorization header shows which
        // authentication it came from: "Bearer tok2" means the second one.
        ++autenticacoes;
        m_token = u"tok%1"_s.arg(autenticacoes);
        // Reckoned from Clock and not the system time, so a test ages the token by moving Clock
        // forward, without waiting.
        m_validadeToken = Clock::now().addSecs(300);
        m_autenticado = true;
    }
};

// Wires a client, a provider and a scripted transport together. A test queues answers with
// http->enfileirar, calls an end point through psp, then reads the requests in http->enviadas and
// the outcome in that end point's Problema or result object. Authentication stays out of
// http->enviadas, because PSPDeTeste makes its token locally; the counts there are of end point
// requests and followed redirects.
class Provedor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the time fixed at 09:00:00, a token made in a test expires at 09:05:00 exactly, and
        // does not age however slowly the test runs.
        Clock::setNow(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        auto t = std::make_unique<TransporteFalso>();
        // The raw pointer must be taken before the move below, which hands ownership to the
        // provider. It is for looking and scripting; the fixture must not delete it.
        http = t.get();
        psp.setTransporte(std::move(t));
        cliente.setPSP(&psp);
        // The Pix copy-and-paste code has mandatory fields for the receiver's name and city, so
        // they are set before a location is created and its code built.
        cliente.Recebedor.setNome(u"Kolva"_s);
        cliente.Recebedor.setCidade(u"Curitiba"_s);
    }
    // Clock is shared by the whole process: without the reset, the fixed time would leak into
    // tests that run later.
    void TearDown() override { Clock::reset(); }

    TPixCDLoc cliente;
    PSPDeTeste psp;
    TransporteFalso *http = nullptr;
};

TEST_F(Provedor, UrlDaBaseDoCaminhoEDosParametros)
{
    // Nothing is queued here, so the result rests on the answer TransporteFalso gives when its
    // queue is empty. Many calls below that matter for their request alone do the same.
    EXPECT_TRUE(psp.epLoc().ConsultarLocation(u"123"_s));
    ASSERT_EQ(http->enviadas.size(), 1);
    EXPECT_EQ(http->enviadas[0].url, u"https://pix.banco.test/api/v2/loc/123"_s);
    EXPECT_EQ(http->enviadas[0].metodo, "GET");

    // Path parameters lose trailing slashes and are percent-encoded.
    psp.PrepararHTTP();
    // "a b/c//" loses the two slashes at its end and becomes a%20b%2Fc: the inner slash is
    // encoded, so the value stays one path segment. "ç" is encoded from its two UTF-8 bytes, C3
    // A7.
    psp.ParametrosCaminho() = {u"a b/c//"_s, u"ç"_s};
    // The plus sign of the time zone must become %2B, since a bare plus in a query is commonly
    // read as a space.
    psp.ParametrosConsulta().Add(u"inicio"_s, u"2024-05-10T00:00:00+03:00"_s);
    // A parameter with an empty name is dropped, value included; the expected URL has no trace of
    // it.
    psp.ParametrosConsulta().Add(QString(), u"ignorado"_s);
    // The blanks around the end point name are trimmed before it is joined to the base.
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", u" /cob "_s),
              u"https://pix.banco.test/api/v2/cob/a%20b%2Fc/%C3%A7?inicio=2024-05-10T00%3A00%3A00%2B03%3A00"_s);

    TCbxQueryParams q;
    // The leading blank and question mark are skipped and the values are decoded. "c" has no
    // equals sign, yet it counts as a third item with an empty value, which is why AsURL writes it
    // back as "c=".
    q.setAsURL(u" ?a=1&b=x%20y&c"_s);
    ASSERT_EQ(q.Itens().size(), 3);
    EXPECT_EQ(q.Itens()[1].second, u"x y"_s);
    EXPECT_EQ(q.AsURL(), u"a=1&b=x%20y&c="_s);
}

TEST_F(Provedor, IdsInvalidosNaoChegamAoCaminho)
{
    // One reason for refusal each: a climb out of the path, 25 characters, a percent sign in an id
    // whose length lies between the two refused ones, and 36 characters.
    const QString ids[] = {u"../../token"_s, u"KOLVA000000000000000000000"_s.left(25), u"KOLVA%2F000000000000000000001"_s,
                           QString(36, u'A')};
    for (const QString &id : ids) {
        EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(id)) << id.toStdString();
        EXPECT_FALSE(psp.epCobV().CriarCobranca(id)) << id.toStdString();
        // The refusal is local, but the caller still finds its reason in Problema, just as after a
        // refusal by the bank.
        EXPECT_FALSE(psp.epCobV().Problema.detail.isEmpty());
    }
    // Location ids pass a check of their own. The empty id is refused too: with no last segment,
    // the address would be that of the end point itself.
    EXPECT_FALSE(psp.epLoc().ConsultarLocation(u"12/../3"_s));
    EXPECT_FALSE(psp.epLoc().ConsultarLocation(QString()));
    // The refusals above must come before the transport is reached; a false result alone could
    // also come from a failed answer.
    EXPECT_TRUE(http->enviadas.isEmpty());
    // The valid id shows that the check does not refuse everything, and that a revision number
    // goes into the query, not the path.
    EXPECT_TRUE(psp.epCob().ConsultarCobrancaImediata(kTxId, 2));
    EXPECT_EQ(http->enviadas.last().url, u"https://pix.banco.test/api/v2/cob/"_s + kTxId + u"?revisao=2"_s);
}

TEST_F(Provedor, Redirecionamentos)
{
    // The exact bytes CriarLocation sends for an untouched LocSolicitada, blank before the colon
    // included; a followed 307 must repeat them.
    const QByteArray corpo = R"({"tipoCob" : "cob"})";
    // A 301, 302 or 303 turns the POST into a GET without a body, while a 307 repeats method and
    // body. "outro; charset=x" is cut at the semicolon and resolved beside /api/v2/loc, giving
    // /api/v2/outro; "/raiz/loc" starts at the host's root. The origin check ignores letter case
    // and takes :443 as the https default, yet the address is requested as the bank spelled it.
    const struct {
        int codigo;
        QByteArray location;
        QString url;      // the second request's address; empty: not followed
        QByteArray metodo;
        bool comCorpo;
    } casos[] = {
        {301, "https://pix.banco.test/api/v2/novo", u"https://pix.banco.test/api/v2/novo"_s, "GET", false},
        {302, "outro; charset=x", u"https://pix.banco.test/api/v2/outro"_s, "GET", false},
        {303, "/raiz/loc", u"https://pix.banco.test/raiz/loc"_s, "GET", false},
        {307, "HTTPS://PIX.BANCO.TEST/api/v2/loc2", u"HTTPS://PIX.BANCO.TEST/api/v2/loc2"_s, "POST", true},
        {307, "https://pix.banco.test:443/api/v2/loc3", u"https://pix.banco.test:443/api/v2/loc3"_s, "POST", true},
        // Never to another origin, nor back to plain http.
        {307, "https://atacante.test/loc", QString(), "", false},
        {302, "http://pix.banco.test/api/v2/loc", QString(), "", false},
        {307, "//atacante.test/loc", QString(), "", false},
        {301, "www.atacante.test/loc", QString(), "", false},
        {307, "https://pix.banco.test:8443/loc", QString(), "", false},
    };
    for (const auto &c : casos) {
        http->enviadas.clear();
        http->enfileirar(c.codigo, "", {{"Location", c.location}});
        // Queued for the refused cases as well: if such a redirect were followed, this 201 would
        // make the call succeed and the checks below fail.
        http->enfileirar(201, R"({"id": 7, "location": "pix.banco.test/qr/7"})");
        const bool ok = psp.epLoc().CriarLocation(QString());
        if (c.url.isEmpty()) {
            EXPECT_FALSE(ok) << c.location.toStdString();
            EXPECT_EQ(http->enviadas.size(), 1) << c.location.toStdString();
            // The refused address is put in the problem's detail, so the log or the user can tell
            // where the bank tried to send the request.
            EXPECT_TRUE(psp.epLoc().Problema.detail.contains(QString::fromLatin1(c.location)))
                << psp.epLoc().Problema.detail.toStdString();
            EXPECT_EQ(psp.epLoc().Problema.status, c.codigo);
            // The 201 was not consumed, and would otherwise answer the first request of the next
            // case.
            http->respostas.clear();
            continue;
        }
        ASSERT_EQ(http->enviadas.size(), 2) << c.location.toStdString();
        EXPECT_TRUE(ok) << c.location.toStdString();
        const RequisicaoHttp &segunda = http->enviadas[1];
        EXPECT_EQ(segunda.url, c.url);
        EXPECT_EQ(segunda.metodo, c.metodo);
        EXPECT_EQ(segunda.corpo, c.comCorpo ? corpo : QByteArray());
        // The second request carries the bearer token again, which is why a redirect to another
        // origin must not be followed.
        EXPECT_EQ(TransporteFalso::cabecalho(segunda, "Authorization"), "Bearer tok1");
        // Counts the header rather than looking it up: preparing the second request must not
        // append the standard headers a second time.
        EXPECT_EQ(segunda.cabecalhos.count("Accept-Encoding: gzip, compress, deflate"), 1);
    }
}

TEST_F(Provedor, NoMaximoOnzeRedirecionamentos)
{
    // Twelve redirects for a limit of eleven: the first request takes one, the eleven followed
    // requests take the rest, and the last of them is not followed.
    for (int i = 0; i < 12; ++i)
        http->enfileirar(302, "", {{"Location", "/api/v2/loc"}});
    // Would turn the call into a success if a thirteenth request were sent, so a looser limit
    // cannot pass unnoticed.
    http->enfileirar(201, "{}");
    EXPECT_FALSE(psp.epLoc().CriarLocation(QString()));
    EXPECT_EQ(http->enviadas.size(), 12);  // the first request and 11 followed
    // Once the limit is reached, the last redirect is itself the failed answer, and its code goes
    // into Problema.
    EXPECT_EQ(psp.epLoc().Problema.status, 302);
}

// Deflates the data in one go. Despite the name, windowBits picks the wrapping, by zlib's
// convention: 15 + 16 writes gzip, 15 writes zlib, and -15 writes a bare deflate stream with no
// header or checksum.
QByteArray gzip(const QByteArray &dados, int windowBits)
{
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case plus some spare room, so that the single deflate call with Z_FINISH
    // below can complete; there is no loop to supply more output space.
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes really written; the zeros left over would otherwise be sent as
    // part of the body.
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return saida;
}

// Builds a ZIP local file header followed by the deflated data, with no central directory after
// it. A reader that looks for the directory at the end finds none, so the "compress" case needs
// one that works from the local header.
QByteArray zipDeUmArquivo(const QByteArray &dados)
{
    // ZIP entries hold a bare deflate stream, hence the negative window size.
    const QByteArray cru = gzip(dados, -15);
    QByteArray z("PK\x03\x04", 4);
    // ZIP numbers are little-endian: the low byte goes first, and u32 builds on this by writing
    // its low half first.
    auto u16 = [&](quint16 v) { z.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); };
    // Version needed 2.0, no flags, method 8 (deflate), then time and date zero.
    u16(20); u16(0); u16(8); u16(0); u16(0);
    // The checksum is taken over the data before compression, as ZIP requires, not over the
    // deflated bytes.
    u32(quint32(crc32(0, reinterpret_cast<const Bytef *>(dados.constData()), uInt(dados.size()))));
    // Compressed size first, then the original size.
    u32(quint32(cru.size())); u32(quint32(dados.size()));
    // The name length must match the 8 bytes of "cert.pem" appended below; the second number says
    // there is no extra field. With a wrong length, the reader would start inflating at the wrong
    // byte.
    u16(8); u16(0);
    z.append("cert.pem");
    return z + cru;
}

TEST_F(Provedor, DescompressaoSoQuandoOCabecalhoPede)
{
    const QByteArray json = R"({"id": 55, "location": "pix.banco.test/qr/55", "txid": "ABC"})";
    const struct {
        QByteArray corpo, codificacao;
        // Whether the body reaches the JSON reader as text. When false, the provider must leave
        // the bytes alone even though they start with a gzip signature.
        bool legivel;
    } casos[] = {
        {gzip(json, 15 + 16), "gzip", true},
        {gzip(json, 15), "deflate", true},
        {zipDeUmArquivo(json), "compress", true},
        {json, "gzip", true},             // not compressed after all: unchanged
        {gzip(json, 15 + 16), "", false},  // no header: raw bytes, which no JSON reader reads
        {gzip(json, 15 + 16), "identity", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codificacao.toStdString());
        QList<QPair<QByteArray, QByteArray>> cab;
        // An empty coding stands for an answer with no Content-Encoding header at all, not for one
        // with an empty value.
        if (!c.codificacao.isEmpty())
            cab.append({"Content-Encoding", c.codificacao});
        http->enfileirar(200, c.corpo, cab);
        if (c.legivel) {
            ASSERT_TRUE(psp.epLoc().ConsultarLocation(u"55"_s));
            EXPECT_EQ(psp.epLoc().LocCompleta.id, 55);
        } else {
            // A 200 whose body cannot be read as JSON is raised as an exception; false is kept for
            // failures that Problema describes.
            EXPECT_THROW(psp.epLoc().ConsultarLocation(u"55"_s), ECbxPixException);
            // The case before left 55 here, so 0 shows that a failed query clears the old result
            // instead of leaving it to be mistaken for a new one.
            EXPECT_EQ(psp.epLoc().LocCompleta.id, 0);
        }
    }
}

TEST_F(Provedor, TokenRenovadoNaValidadeENaoAntes)
{
    // The first request finds no token and authenticates at 09:00:00, which makes tok1 valid until
    // 09:05:00.
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 1);
    // 09:04:59, one second before the end: the token is still used.
    Clock::setNow(Clock::now().addSecs(299));
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 1);
    EXPECT_EQ(TransporteFalso::cabecalho(http->enviadas.last(), "authorization"), "Bearer tok1");
    // 09:05:00, exactly the expiry time: it already counts as expired, so the token is renewed at
    // the limit and not one second after it.
    Clock::setNow(Clock::now().addSecs(1));
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 2);
    EXPECT_EQ(TransporteFalso::cabecalho(http->enviadas.last(), "authorization"), "Bearer tok2");

    // A 401 makes the next request authenticate again.
    http->enfileirar(401, R"({"title":"Não autorizado","status":401,"detail":"token expirado"})");
    // The refused request is not repeated on its own. It returns false and drops the token; the
    // next call makes the third authentication.
    EXPECT_FALSE(psp.epLoc().ConsultarLocation(u"1"_s));
    EXPECT_FALSE(psp.Autenticado());
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 3);

    // The same ClientID keeps the token; another forces a new one.
    psp.setClientID(u"cliente-a"_s);
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 4);
    // Setting the value it already has must not cost a new token: the count stays at 4.
    psp.setClientID(u"cliente-a"_s);
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 4);
    // The secret counts as a credential as well: changing it alone discards the token, while the
    // ClientID set earlier stays.
    psp.setClientSecret(u"outro"_s);
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 5);
    EXPECT_EQ(psp.ClientID(), u"cliente-a"_s);
    EXPECT_EQ(psp.ClientSecret(), u"outro"_s);
}

TEST_F(Provedor, AutenticacaoManualAntesDoPedido)
{
    // The handler's token, valid until 09:01 on the fixed clock, is accepted as it is, so
    // Autenticar is not called and the count stays at zero.
    psp.OnAntesAutenticar = [](QString &token, QDateTime &validade) {
        token = u"manual"_s;
        validade = Clock::now().addSecs(60);
    };
    psp.epLoc().ConsultarLocation(u"1"_s);
    EXPECT_EQ(psp.autenticacoes, 0);
    EXPECT_EQ(TransporteFalso::cabecalho(http->enviadas.last(), "Authorization"), "Bearer manual");
}

TEST_F(Provedor, ObjetoDeProblema)
{
    http->enfileirar(400, R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida",
        "title":"Cobrança inválida.","status":400,"detail":"A requisição não respeita o schema.",
        "violacoes":[{"razao":"O campo valor.original não respeita o schema.","propriedade":"cob.valor.original"}]})");
    EXPECT_FALSE(psp.epCob().CriarCobrancaImediata(kTxId));
    // A reference into the end point, not a copy: the next epCob request overwrites it, so these
    // checks must come before one is sent.
    const TCbxPIXProblema &p = psp.epCob().Problema;
    EXPECT_EQ(p.status, 400);
    EXPECT_EQ(p.title, u"Cobrança inválida."_s);
    ASSERT_EQ(p.violacoes.size(), 1);
    EXPECT_EQ(p.violacoes[0].propriedade, u"cob.valor.original"_s);

    // A body of blanks counts as empty: the problem is then made up from the HTTP status, with the
    // fixed title "Status".
    http->enfileirar(503, "   ");
    EXPECT_FALSE(psp.epCob().ConsultarCobrancaImediata(kTxId));
    EXPECT_EQ(psp.epCob().Problema.status, 503);
    EXPECT_EQ(psp.epCob().Problema.title, u"Status"_s);

    // An error body that is not JSON does not throw. The status comes from the HTTP code and the
    // text is kept whole in detail, so a gateway's page still reaches the caller.
    http->enfileirar(502, "<html>Bad gateway</html>");
    EXPECT_FALSE(psp.epCobV().ConsultarCobranca(kTxId));
    EXPECT_EQ(psp.epCobV().Problema.status, 502);
    EXPECT_EQ(psp.epCobV().Problema.detail, u"<html>Bad gateway</html>"_s);

    // A location answered 200 instead of 201 is a failure.
    http->enfileirar(200, R"({"id": 1})");
    EXPECT_FALSE(psp.epLoc().CriarLocation(QString()));
}

TEST_F(Provedor, CorposDasCobrancas)
{
    psp.epLoc().LocSolicitada.Clear();
    http->enfileirar(201, R"({"id": 9, "location": "pix.banco.test/qr/v2/9", "tipoCob": "cob"})");
    ASSERT_TRUE(psp.epLoc().CriarLocation(kTxId));
    // The txid handed to CriarLocation is not part of what the bank receives; the body holds just
    // the kind of charge.
    EXPECT_EQ(http->enviadas.last().corpo, R"({"tipoCob" : "cob"})");
    EXPECT_EQ(http->enviadas.last().tipoMime, "application/json");
    EXPECT_EQ(psp.epLoc().LocCompleta.id, 9);
    // A Pix code starts with field 00, length 02, value 01, the payload format indicator, hence
    // 000201. The location from the answer must appear further on.
    EXPECT_TRUE(psp.epLoc().CopiaECola.startsWith(u"000201"_s));
    EXPECT_TRUE(psp.epLoc().CopiaECola.contains(u"pix.banco.test/qr/v2/9"_s));

    TCbxPIXCobVSolicitada &v = psp.epCobV().CobVSolicitada;
    v.dataDeVencimento = QDate(2024, 6, 1);
    v.validadeAposVencimento = 30;
    v.devedor.cpf = u"52998224725"_s;
    v.devedor.nome = u"José Conceição"_s;
    v.original = Currency::fromDecimalString(u"10.5"_s);
    // Kind 2 with the value 2 goes out as modalidade 2 and valorPerc "2.00": amounts and
    // percentages are sent as text with two decimals.
    v.multa = {2, Currency::fromDecimalString(u"2"_s)};
    // A kind of zero means no interest: the whole juros object is left out of the body, as is
    // abatimento, which is never set here.
    v.juros = {0, Currency()};
    v.desconto.modalidade = 1;
    v.descontoDataFixa.append({QDate(2024, 6, 1), Currency::fromDecimalString(u"0.3"_s)});
    v.chave = u"pix@kolva.com.br"_s;
    http->enfileirar(201, "{}");
    ASSERT_TRUE(psp.epCobV().CriarCobranca(kTxId));
    // Refers to an element of the request list, which may move when another request is appended;
    // it is last used before RevisarCobranca sends one.
    const RequisicaoHttp &r = http->enviadas.last();
    EXPECT_EQ(r.metodo, "PUT");
    EXPECT_EQ(r.url, u"https://pix.banco.test/api/v2/cobv/"_s + kTxId);
    const QJsonObject o = QJsonDocument::fromJson(r.corpo).object();
    EXPECT_EQ(o[u"calendario"_s][u"dataDeVencimento"_s].toString(), u"2024-06-01"_s);
    EXPECT_EQ(o[u"calendario"_s][u"validadeAposVencimento"_s].toInt(), 30);
    EXPECT_EQ(o[u"devedor"_s][u"nome"_s].toString(), u"José Conceição"_s);
    EXPECT_TRUE(r.corpo.contains("José Conceição"));  // UTF-8 on the wire
    EXPECT_EQ(o[u"valor"_s][u"original"_s].toString(), u"10.50"_s);
    EXPECT_EQ(o[u"valor"_s][u"multa"_s].toObject(),
              (QJsonObject{{u"modalidade"_s, 2}, {u"valorPerc"_s, u"2.00"_s}}));
    EXPECT_FALSE(o[u"valor"_s].toObject().contains(u"juros"_s));
    EXPECT_FALSE(o[u"valor"_s].toObject().contains(u"abatimento"_s));
    EXPECT_EQ(o[u"valor"_s][u"desconto"_s][u"descontoDataFixa"_s][0][u"valorPerc"_s].toString(), u"0.30"_s);
    EXPECT_EQ(o[u"chave"_s].toString(), u"pix@kolva.com.br"_s);

    // Only the status is filled in, and the PATCH must carry only that: a field left empty is
    // omitted rather than sent as a blank that would alter the charge.
    psp.epCobV().CobVRevisada.status = TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(psp.epCobV().RevisarCobranca(kTxId));
    EXPECT_EQ(http->enviadas.last().metodo, "PATCH");
    EXPECT_EQ(http->enviadas.last().corpo, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");

    TCbxPIXCobSolicitada &c = psp.epCob().CobSolicitada;
    c.expiracao = 3600;
    c.original = Currency::fromDecimalString(u"0.5"_s);
    // The flag becomes modalidadeAlteracao 1 inside valor, beside the amount, which goes from 0.5
    // to "0.50".
    c.alterarValor = true;
    c.chave = u"pix@kolva.com.br"_s;
    http->enfileirar(201, "{}");
    ASSERT_TRUE(psp.epCob().CriarCobrancaImediata(kTxId));
    const QJsonObject cob = QJsonDocument::fromJson(http->enviadas.last().corpo).object();
    EXPECT_EQ(cob[u"calendario"_s][u"expiracao"_s].toInt(), 3600);
    EXPECT_EQ(cob[u"valor"_s].toObject(),
              (QJsonObject{{u"original"_s, u"0.50"_s}, {u"modalidadeAlteracao"_s, 1}}));
    // With neither name nor document filled in, the debtor object is left out instead of being
    // sent empty.
    EXPECT_FALSE(cob.contains(u"devedor"_s));
}

TEST_F(Provedor, LogPorNivelSemCredenciais)
{
    QTemporaryDir dir;
    cliente.ArqLOG = dir.filePath(u"pix.log"_s);
    psp.setClientSecret(u"segredo-do-cliente"_s);
    psp.setPFX("PFXBYTES-PFXBYTES");
    psp.setSenhaPFX(u"senha-do-pfx"_s);
    // A log that cannot be opened reads as an empty string, which would satisfy the checks for
    // absence; the checks for lines that must be there guard against that.
    auto lerLog = [&] {
        QFile f(cliente.ArqLOG);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // Level 1 keeps the generated QR code line but neither the end point method nor the
    // transmission.
    cliente.NivelLog = 1;
    http->enfileirar(201, R"({"id": 3, "location": "pix.banco.test/qr/3"})");
    psp.epLoc().CriarLocation(kTxId);
    const QString n1 = lerLog();
    EXPECT_TRUE(n1.contains(u"GerarQRCodeDinamico( pix.banco.test/qr/3 )"_s)) << n1.toStdString();
    EXPECT_FALSE(n1.contains(u"CriarLocation"_s));
    EXPECT_FALSE(n1.contains(u"TransmitirHttp"_s));

    // Lines are appended to the file, so it is removed to leave n4 with the level 4 lines alone.
    QFile::remove(cliente.ArqLOG);
    cliente.NivelLog = 4;
    // Puts tokens in the answer, so that masking is tested on the logged response as well as on
    // the request's headers.
    http->enfileirar(200, R"({"access_token":"tok-secreto","refresh_token":"ref-secreto","id": 3})");
    psp.epLoc().ConsultarLocation(u"3"_s);
    const QString n4 = lerLog();
    for (const char *linha : {"ConsultarLocation( 3 )", "TransmitirHttp( GET, https://pix.banco.test/api/v2/loc/3 )",
                              "CalcularURLEndPoint( GET, /loc )", "Http.Sock.SSL.PFX: ****", "Req.Headers:",
                              "Authorization: ****", "\"access_token\":\"****\"", "ResultCode: 200 - OK"})
        EXPECT_TRUE(n4.contains(QString::fromUtf8(linha))) << linha << "\n" << n4.toStdString();
    // The token sent, the two received, the client secret, the certificate's bytes and its
    // password: none may appear, even at the most detailed level used here.
    for (const char *segredo : {"tok1", "tok-secreto", "ref-secreto", "segredo-do-cliente", "PFXBYTES", "senha-do-pfx"})
        EXPECT_FALSE(n4.contains(QString::fromUtf8(segredo))) << segredo;
    // Day, month or year in two digits each, then the time with a colon before the milliseconds.
    // The anchor matches the start of the text, so this checks the first line.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d\\d\\d - "_s).match(n4).hasMatch());

    // The handler that treats a line keeps it out of the file.
    QFile::remove(cliente.ArqLOG);
    QStringList vistas;
    cliente.QuandoGravarLog = [&](const QString &linha, bool &tratado) {
        vistas << linha;
        tratado = true;
    };
    psp.epLoc().ConsultarLocation(u"3"_s);
    EXPECT_FALSE(QFile::exists(cliente.ArqLOG));
    EXPECT_FALSE(vistas.isEmpty());
}

// A provider that sets the end point hooks only a subclass reaches.
class PSPComGanchos : public PSPDeTeste {
public:
    using TPixCDPSP::QuandoAcessarEndPoint;
    using TPixCDPSP::QuandoReceberRespostaEndPoint;
};

// The four events change the request before it goes and the answer before
// the caller reads it, and the log tells what each changed: a marker at
// level 3, the text it replaced at level 4.
TEST(ProvedorPix, EventosMudamPedidoERespostaENoLogFicaOQueMudou)
{
    // These tests use no fixture, so the clock is fixed here and reset at the end of the test.
    Clock::setNow(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    QTemporaryDir dir;
    for (const int nivel : {3, 4}) {
        SCOPED_TRACE(nivel);
        TPixCDLoc cliente;
        cliente.ArqLOG = dir.filePath(u"eventos-%1.log"_s.arg(nivel));
        cliente.NivelLog = nivel;
        PSPComGanchos psp;
        auto t = std::make_unique<TransporteFalso>();
        TransporteFalso *http = t.get();
        psp.setTransporte(std::move(t));
        cliente.setPSP(&psp);
        QStringList chamadas;
        // This event has no body parameter, so the handler changes the body through psp.Http().
        // The URL it gets already holds the path, here .../loc/8.
        psp.QuandoAcessarEndPoint = [&](const QString &endPoint, QString &url, QByteArray &metodo) {
            chamadas << u"end point "_s + endPoint;
            url += u"?origem=kolva"_s;
            metodo = "POST";
            psp.Http().corpo = "{\"pedido\":1}";
        };
        // Runs after the end point event and sees its changes: the method is already POST and the
        // URL ends in ?origem=kolva. What it leaves behind is what the transport sends.
        psp.QuandoTransmitirHttp = [&](QString &url, QByteArray &metodo, QList<QByteArray> &cabecalhos,
                                       QByteArray &corpo) {
            chamadas << u"transmitir "_s + QString::fromLatin1(metodo) + u' ' + url;
            url.replace(u"pix.banco.test"_s, u"pix2.banco.test"_s);
            cabecalhos.append("X-Kolva: sim");
            corpo = "{\"pedido\":2}";
        };
        // URL and method are const here, since the request has gone; the code and the body can
        // still be replaced. The 404 becomes 201 before the end point event sees it.
        psp.QuandoReceberRespostaHttp = [&](const QString &url, const QByteArray &metodo,
                                            const QList<QPair<QByteArray, QByteArray>> &cabecalhos, int &codigo,
                                            QByteArray &resposta) {
            chamadas << u"resposta http %1 %2 %3"_s.arg(codigo).arg(QString::fromLatin1(metodo), url);
            EXPECT_EQ(cabecalhos.size(), 1);
            codigo = 201;
            resposta = "{\"id\": 7}";
        };
        // The last to run, so its 200 and its body with id 8 are what ConsultarLocation judges and
        // parses; the bank's 404 never reaches the caller.
        psp.QuandoReceberRespostaEndPoint = [&](const QString &endPoint, const QString &, const QByteArray &,
                                                int &codigo, QByteArray &resposta) {
            chamadas << u"resposta end point %1 %2"_s.arg(endPoint).arg(codigo);
            codigo = 200;
            resposta = "{\"id\": 8, \"location\": \"pix.banco.test/qr/8\"}";
        };
        // The single header is what the count in the HTTP answer event checks.
        http->enfileirar(404, "{\"detail\": \"nao achei\"}", {{"X-Banco", "1"}});

        ASSERT_TRUE(psp.epLoc().ConsultarLocation(u"8"_s));
        EXPECT_EQ(psp.epLoc().LocCompleta.id, 8);
        EXPECT_EQ(psp.epLoc().LocCompleta.location, u"pix.banco.test/qr/8"_s);
        ASSERT_EQ(http->enviadas.size(), 1);
        const RequisicaoHttp &r = http->enviadas[0];
        EXPECT_EQ(r.url, u"https://pix2.banco.test/api/v2/loc/8?origem=kolva"_s);
        EXPECT_EQ(r.metodo, "POST");
        EXPECT_EQ(r.corpo, "{\"pedido\":2}");
        EXPECT_EQ(TransporteFalso::cabecalho(r, "X-Kolva"), "sim");
        // Fixes the order of the four events and shows that each receives what the one before it
        // left, such as the changed host in the third entry.
        EXPECT_EQ(chamadas, (QStringList{u"end point /loc"_s,
                                         u"transmitir POST https://pix.banco.test/api/v2/loc/8?origem=kolva"_s,
                                         u"resposta http 404 POST https://pix2.banco.test/api/v2/loc/8?origem=kolva"_s,
                                         u"resposta end point /loc 201"_s}));

        QFile f(cliente.ArqLOG);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        // These lines appear at both levels: each event with the values it received, then the old
        // and new value of the URL, method or code it changed.
        const QStringList sempre = {
            u"ChamarEventoQuandoAcessarEndPoint( /loc, https://pix.banco.test/api/v2/loc/8, GET )"_s,
            u"  URL modificada: https://pix.banco.test/api/v2/loc/8 -> https://pix.banco.test/api/v2/loc/8?origem=kolva"_s,
            u"  Method modificado: GET -> POST"_s,
            u"ChamarEventoQuandoTransmitirHttp( https://pix.banco.test/api/v2/loc/8?origem=kolva, POST )"_s,
            u"  URL modificada: https://pix.banco.test/api/v2/loc/8?origem=kolva -> "
            u"https://pix2.banco.test/api/v2/loc/8?origem=kolva"_s,
            u"  ResultCode modificado: 404 -> 201"_s,
            u"  ResultCode modificado: 201 -> 200"_s,
        };
        for (const QString &linha : sempre)
            EXPECT_TRUE(log.contains(linha)) << linha.toStdString() << "\n" << log.toStdString();
        // The last two differ only in the capitals of "Http", and the comparison is
        // case-sensitive, so they are two separate markers; both spellings must be kept.
        const QStringList marcas = {u"  Body Modificado"_s, u"  RespostaHttp Modificada:"_s,
                                    u"  RespostaHTTP Modificada:"_s};
        // The texts as they stood before being replaced: the body set by the end point event, the
        // bank's answer, and the answer set by the HTTP event.
        const QStringList originais = {u"  Body Original:\r\n{\"pedido\":1}"_s,
                                       u"  RespostaHttp Original:\r\n{\"detail\": \"nao achei\"}"_s,
                                       u"  RespostaHttp Original:\r\n{\"id\": 7}"_s};
        // Compared with the level instead of merely expected, so each group must also be absent at
        // the other level: a marker or the full text, not both.
        for (const QString &linha : marcas)
            EXPECT_EQ(log.contains(linha), nivel == 3) << linha.toStdString() << "\n" << log.toStdString();
        for (const QString &linha : originais)
            EXPECT_EQ(log.contains(linha), nivel == 4) << linha.toStdString() << "\n" << log.toStdString();
        // The provider is declared after the client and so destroyed first; the link is cut before
        // that happens.
        cliente.setPSP(nullptr);
    }
    Clock::reset();
}

// The scopes a provider holds at creation and their texts, the bank-341
// provider's API version, and the provider's name in the link lines.
TEST(ProvedorPix, EscoposVersaoENomeDoComponente)
{
    TPixCDPSPItau itau(EnderecosItau{u"https://a.test"_s, u"https://b.test"_s, u"https://c.test"_s});
    // A new provider asks for charges and payments, read and write; due-date charges, batches,
    // webhooks and locations must be added by the caller.
    EXPECT_EQ(itau.Scopes, (TCbxPSPScopes{TCbxPSPScope::scCobWrite, TCbxPSPScope::scCobRead,
                                          TCbxPSPScope::scPixWrite, TCbxPSPScope::scPixRead}));
    const std::pair<TCbxPSPScope, const char *> textos[] = {
        {TCbxPSPScope::scCobWrite, "cob.write"},
        {TCbxPSPScope::scCobRead, "cob.read"},
        {TCbxPSPScope::scCobVWrite, "cobv.write"},
        {TCbxPSPScope::scCobVRead, "cobv.read"},
        {TCbxPSPScope::scLoteCobVWrite, "lotecobv.write"},
        {TCbxPSPScope::scLoteCobVRead, "lotecobv.read"},
        {TCbxPSPScope::scPixWrite, "pix.write"},
        {TCbxPSPScope::scPixRead, "pix.read"},
        {TCbxPSPScope::scWebhookWrite, "webhook.write"},
        {TCbxPSPScope::scWebhookRead, "webhook.read"},
        {TCbxPSPScope::scPayloadLocationWrite, "payloadlocation.write"},
        {TCbxPSPScope::scPayloadLocationRead, "payloadlocation.read"},
    };
    for (const auto &[escopo, texto] : textos)
        EXPECT_EQ(itau.EscopoComoTexto(escopo), QString::fromLatin1(texto));
    EXPECT_EQ(itau.APIVersion(), TCbxPIXAPIVersion::ver262);

    QStringList linhas;
    TPixCDLoc cliente;
    // No log file is set: the handler alone collects the lines, and it leaves the flag untouched.
    cliente.QuandoGravarLog = [&](const QString &linha, bool &) { linhas << linha; };
    itau.Name = u"PSPItau1"_s;
    PSPDeTeste outro;
    outro.Name = u"PSPTeste"_s;
    cliente.setPSP(&itau);
    // Replacing a provider logs the removal of the old one before the assignment of the new one.
    cliente.setPSP(&outro);
    cliente.setPSP(nullptr);
    // PSPDeTeste gives no class name of its own, so its lines show the one inherited from
    // TCbxPSPCertificate. Setting null logs the removal and then "Nil".
    EXPECT_EQ(linhas, (QStringList{u"Atribuindo PSP: TPixCDPSPItau, Nome: PSPItau1"_s,
                                   u"Removendo PSP: TPixCDPSPItau, Nome: PSPItau1"_s,
                                   u"Atribuindo PSP: TCbxPSPCertificate, Nome: PSPTeste"_s,
                                   u"Removendo PSP: TCbxPSPCertificate, Nome: PSPTeste"_s,
                                   u"Atribuindo PSP: Nil"_s}));
}

TEST(LogPix, MascaraDeCredenciais)
{
    // Input and expected output. A header's value ends at the line break, a form value at the next
    // ampersand, so "s%26x" is masked whole, and a JSON string at its first unescaped quote, so
    // a\"b does not leak its tail. The client_id stays readable. A header written without a blank
    // after the colon gains one.
    const std::pair<QString, QString> casos[] = {
        {u"Authorization: Bearer abc.def"_s, u"Authorization: ****"_s},
        {u"x\r\nx-sandbox-token:abc\r\ny"_s, u"x\r\nx-sandbox-token: ****\r\ny"_s},
        {u"grant_type=client_credentials&client_id=id1&client_secret=s%26x"_s,
         u"grant_type=client_credentials&client_id=id1&client_secret=****"_s},
        {u"{\"access_token\": \"a\\\"b\", \"expires_in\": 3600}"_s, u"{\"access_token\": \"****\", \"expires_in\": 3600}"_s},
        // An answer cut inside the refresh token: masked to the end.
        {u"Resp.Body:\r\n{\"access_token\": \"tok-1\", \"refresh_token\": \"ref-segr"_s,
         u"Resp.Body:\r\n{\"access_token\": \"****\", \"refresh_token\": \"****\""_s},
        {u"{\"refresh_token\":\"abc\\"_s, u"{\"refresh_token\":\"****\""_s},
        // A bare value, the JSON quoted inside a string, a token after "Bearer".
        {u"{\"client_secret\": s3cr3t}"_s, u"{\"client_secret\": \"****\"}"_s},
        {u"{\"detail\": \"{\\\"access_token\\\":\\\"tok-9\\\"}\"}"_s,
         u"{\"detail\": \"{\\\"access_token\\\":\\\"****\\\"}\"}"_s},
        {u"token usado: Bearer tok-77 recusado"_s, u"token usado: Bearer **** recusado"_s},
        {u"refresh_token=ref-1&x=2"_s, u"refresh_token=****&x=2"_s},
        {u"sem segredo"_s, u"sem segredo"_s},
    };
    for (const auto &[entrada, saida] : casos)
        EXPECT_EQ(MascararCredenciais(entrada), saida);
}

TEST(LogPix, ArquivoSoDoDono)
{
    QTemporaryDir dir;
    const QString novo = dir.filePath(u"pix.log"_s);
    // Gives the permission bits alone, or -1 when the file cannot be read by stat, so a missing
    // file cannot pass for one with mode 0600.
    const auto modo = [](const QString &arquivo) {
        struct stat st {};
        return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    AnexarLinhaLog(novo, u"linha 1"_s);
    EXPECT_EQ(modo(novo), 0600);
    // A log left readable by others is made the owner's only.
    const QString antigo = dir.filePath(u"antigo.log"_s);
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antes\r\n");
    f.close();
    // Sets the mode explicitly, because the one the file was created with depends on the umask of
    // whoever runs the test.
    ASSERT_EQ(::chmod(QFile::encodeName(antigo).constData(), 0644), 0);
    AnexarLinhaLog(antigo, u"linha 2"_s);
    EXPECT_EQ(modo(antigo), 0600);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    // Tightening the mode must not recreate the file: the old content stays and the new line goes
    // after it, ending in CR LF.
    EXPECT_TRUE(conteudo.startsWith("antes\r\n"));
    EXPECT_TRUE(conteudo.endsWith(" - linha 2\r\n"));
}

TEST_F(Provedor, SemTimeOutOPedidoTemTrintaSegundos)
{
    // Zero means not set and becomes 30000 ms instead of waiting for ever; another value passes
    // unchanged. Both the connection limit and the limit for the whole request follow it.
    for (const auto &[timeOut, esperado] : {std::pair{0, 30000}, std::pair{5000, 5000}}) {
        cliente.TimeOut = timeOut;
        psp.epLoc().ConsultarLocation(u"3"_s);
        ASSERT_FALSE(http->enviadas.isEmpty());
        EXPECT_EQ(http->enviadas.last().timeoutMs, esperado);
        EXPECT_EQ(http->enviadas.last().timeoutConexaoMs, esperado);
    }
}

TEST_F(Provedor, RespostaComprimidaGrandeDemaisERecusada)
{
    // 3 MiB of blanks compress to a few kilobytes: the limit is on what is inflated.
    const QByteArray grande(3 * 1024 * 1024, ' ');
    QByteArray comprimido(int(compressBound(uLong(grande.size()))), '\0');
    // In and out: compress takes the room available from it and leaves the size written, which the
    // buffer is cut to below.
    uLongf tamanho = uLongf(comprimido.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef *>(comprimido.data()), &tamanho,
                       reinterpret_cast<const Bytef *>(grande.constData()), uLong(grande.size())),
              Z_OK);
    comprimido.resize(qsizetype(tamanho));
    http->enfileirar(200, comprimido, {{"Content-Encoding", "deflate"}});
    // Too large an answer returns false with the reason in Problema, unlike an unreadable one,
    // which throws.
    EXPECT_FALSE(psp.epLoc().ConsultarLocation(u"3"_s));
    EXPECT_TRUE(psp.epLoc().Problema.detail.contains(u"limite"_s)) << psp.epLoc().Problema.detail.toStdString();
    EXPECT_EQ(psp.epLoc().LocCompleta.id, 0);
}

TEST_F(Provedor, SucessoQueNaoEJsonNaoEResposta)
{
    // The same kind of page that gives a Problema with a 502 must throw with a 201: the bank may
    // have created the charge, but its data cannot be read.
    http->enfileirar(201, "<html>erro</html>");
    try {
        psp.epCobV().CriarCobranca(kTxId);
        // Reached only if no exception came; without it, a silently accepted page would let the
        // test pass.
        ADD_FAILURE() << "aceita";
    } catch (const ECbxPixException &e) {
        EXPECT_TRUE(e.mensagem().contains(u"não pôde ser lida"_s)) << e.mensagem().toStdString();
    }
}

TEST(TransporteCurl, TempoEsgotadoDevolveFalso)
{
    // A listening socket that never answers: the TLS handshake waits.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one at bind. getsockname then reads it back
    // for the URL.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    // The system completes TCP connections to a listening socket without an accept, so the client
    // connects and is left waiting for the handshake's answer.
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);

    // No TransporteFalso is installed here, so the request goes through the provider's own
    // transport to a real socket.
    TPixCDLoc cliente;
    // In milliseconds: short enough not to slow the suite, since the test has to wait it out.
    cliente.TimeOut = 300;
    PSPDeTeste psp;
    psp.base = u"https://127.0.0.1:%1/api"_s.arg(ntohs(a.sin_port));
    cliente.setPSP(&psp);
    EXPECT_FALSE(psp.epLoc().ConsultarLocation(u"1"_s));
    // Status 0 marks a request that got no HTTP answer; the cause is found as text in UltimoErro
    // and in the problem's detail.
    EXPECT_EQ(psp.epLoc().Problema.status, 0);
    EXPECT_FALSE(psp.UltimoErro().isEmpty());
    EXPECT_FALSE(psp.epLoc().Problema.detail.isEmpty());
    ::close(s);
}

} // namespace

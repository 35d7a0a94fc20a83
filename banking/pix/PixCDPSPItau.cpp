/*
 * Runs three kinds of exchange with the bank over one shared Http() request: token, certificate
 * request and certificate renewal. Autenticar stores the token and its expiry in inherited
 * members, which ConfigurarHeaders and SolicitarCertificado read later. Both certificate calls
 * build the CSR first, so missing data raises before anything is sent to the certificate service,
 * then reset Http(), add the authorization and leave body and transmission to enviarCsr. The
 * environment decides the host and path of each address and whether the client certificate may be
 * used.
 */
#include "banking/pix/PixCDPSPItau.h"

#include "banking/pix/OpenSslPix.h"
#include "platform/rtl/Clock.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

namespace kolva::banking {

TPixCDPSPItau::TPixCDPSPItau(const EnderecosItau &enderecos) : m_enderecos(enderecos) {}

void TPixCDPSPItau::LevantarErroHttp(int codigo, const QString &url) const
{
    // No answer at all, or a redirect that was not followed: the cause of
    // the failure, not an "HTTP 0" or "HTTP 307".
    if ((codigo == 0 || (codigo >= 300 && codigo < 400)) && !UltimoErro().isEmpty())
        Levantar<ECbxPixHttpException>(
            QStringLiteral("Falha na comunicação com o banco (POST %1): %2").arg(url, UltimoErro()));
    // arg(codigo) fills %1 first; the two-argument call then fills %2 and %3 in one pass, so
    // percent escapes inside the URL are not taken for place markers.
    Levantar<ECbxPixHttpException>(
        QStringLiteral("Erro HTTP: %1, Metodo: %2, URL: %3").arg(codigo).arg(QStringLiteral("POST"), url));
}

bool TPixCDPSPItau::producao() const
{
    // ambPreProducao counts as not production, so it shares the portal addresses with ambTeste.
    return AmbienteCliente() == TCbxPixCDAmbienteLoc::ambProducao;
}

QString TPixCDPSPItau::ObterURLAmbiente(TCbxPixCDAmbienteLoc ambiente)
{
    if (ambiente == TCbxPixCDAmbienteLoc::ambProducao)
        return m_enderecos.apiPix + QStringLiteral("/pix_recebimentos/v2");
    return m_enderecos.portal + QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2");
}

QString TPixCDPSPItau::URLToken() const
{
    return producao() ? m_enderecos.seguranca + QStringLiteral("/as/token.oauth2")
                      : m_enderecos.portal + QStringLiteral("/api/jwt");
}

QString TPixCDPSPItau::URLSolicitacao() const
{
    return producao() ? m_enderecos.seguranca + QStringLiteral("/seguranca/v1/certificado/solicitacao")
                      : m_enderecos.portal + QStringLiteral("/sandboxapi/seguranca/v1/certificado/solicitacao");
}

QString TPixCDPSPItau::URLRenovacao() const
{
    return producao() ? m_enderecos.seguranca + QStringLiteral("/seguranca/v1/certificado/renovacao")
                      : m_enderecos.portal + QStringLiteral("/sandboxapi/seguranca/v1/certificado/renovacao");
}

void TPixCDPSPItau::ConfigurarHeaders(const QByteArray &metodo, const QString &url)
{
    TCbxPSPCertificate::ConfigurarHeaders(metodo, url);
    QString correlacao = xCorrelationID.trimmed();
    // The generated id stays in the local variable; storing it in xCorrelationID would repeat it
    // on later requests.
    if (correlacao.isEmpty())
        correlacao = QUuid::createUuid().toString(QUuid::WithBraces);
    Http().cabecalhos.append("x-correlationID: " + correlacao.toUtf8());
    // Tied to ambTeste alone, unlike the addresses. The first token request goes without this
    // header because m_token is still empty.
    if (AmbienteCliente() == TCbxPixCDAmbienteLoc::ambTeste && !m_token.isEmpty())
        Http().cabecalhos.append("x-sandbox-token: " + m_token.toUtf8());
}

void TPixCDPSPItau::PrepararParametrosConsulta(const QByteArray &metodo, const QString &endPoint)
{
    TCbxPSPCertificate::PrepararParametrosConsulta(metodo, endPoint);
    if (!SandboxStatusCode.isEmpty())
        ParametrosConsulta().Add(QStringLiteral("status_code"), SandboxStatusCode);
}

// The request that obtains a certificate cannot present one, so it is recognised by "/solicitacao"
// in its URL and left out. The renewal path has no such part, so in production it may use the
// current certificate. UsarChavePrivada has to keep the same conditions, since a certificate
// without its key is no use in a TLS handshake.
bool TPixCDPSPItau::UsarCertificado(const QByteArray &metodo, const QString &url)
{
    return TCbxPSPCertificate::UsarCertificado(metodo, url) && producao() &&
           !url.contains(QStringLiteral("/solicitacao"));
}

bool TPixCDPSPItau::UsarChavePrivada(const QByteArray &metodo, const QString &url)
{
    return TCbxPSPCertificate::UsarChavePrivada(metodo, url) && producao() &&
           !url.contains(QStringLiteral("/solicitacao"));
}

void TPixCDPSPItau::Autenticar()
{
    ClienteRequerido();
    LimparHTTP();
    const QString url = URLToken();
    TCbxQueryParams formulario;
    const std::pair<QString, QString> campos[] = {{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                                  {QStringLiteral("client_id"), ClientID()},
                                                  {QStringLiteral("client_secret"), ClientSecret()}};
    for (const auto &[nome, valor] : campos)
        if (!valor.isEmpty())
            formulario.Add(nome, valor);
    Http().corpo = formulario.AsURL().toUtf8();
    Http().tipoMime = "application/x-www-form-urlencoded";
    QByteArray resposta;
    int codigo = 0;
    TransmitirHttp("POST", url, resposta, codigo);
    if (codigo != 200)
        LevantarErroHttp(codigo, url);
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(resposta, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        Levantar<ECbxPixHttpException>(
            QStringLiteral("Resposta de autenticação inválida: %1").arg(erro.errorString()));
    const QJsonObject o = doc.object();
    const QString token = o.value(QStringLiteral("access_token")).toString().trimmed();
    if (token.isEmpty())
        Levantar<ECbxPixHttpException>(QStringLiteral("Erro de Autenticação"));
    // The members are written only after the status, the JSON and the token have passed, so a
    // refused attempt does not overwrite the token held before.
    m_token = token;
    m_refreshToken = o.value(QStringLiteral("refresh_token")).toString();
    LembrarSegredo(m_token);
    LembrarSegredo(m_refreshToken);
    // expires_in counts seconds: 300 puts the expiry 300,000 ms from now. A missing or non-numeric
    // value reads as 0, which makes the expiry the present moment.
    const qint64 segundos = o.value(QStringLiteral("expires_in")).toInteger();
    m_validadeToken = kolva::rtl::Clock::now().addMSecs(segundos * 1000);
    m_autenticado = true;
}

// The key comes from the first source present: key file, then the key already set, then the
// callback. A key file that exists but cannot be opened does not fall through to the others; chave
// stays empty and the method raises.
QByteArray TPixCDPSPItau::GerarCertificadoCSR()
{
    TPixCDLoc &cliente = ClienteRequerido();
    QByteArray chave;
    if (!ArquivoChavePrivada().isEmpty() && QFile::exists(ArquivoChavePrivada())) {
        QFile f(ArquivoChavePrivada());
        if (f.open(QIODevice::ReadOnly))
            chave = ChavePrivadaComoPem(f.readAll(), SenhaPFX().toUtf8());
    } else if (!ChavePrivada().isEmpty()) {
        chave = ChavePrivadaComoPem(ChavePrivada(), SenhaPFX().toUtf8());
    } else if (QuandoNecessitarCredenciais) {
        QByteArray resposta;
        QuandoNecessitarCredenciais(TCbxOpenSSLCredential::crePrivKey, resposta);
        if (!resposta.trimmed().isEmpty())
            chave = ChavePrivadaComoPem(resposta, SenhaPFX().toUtf8());
    }
    const std::pair<QString, QString> exigidos[] = {
        {ClientID().trimmed(), QStringLiteral("ClientID")},
        {cliente.Recebedor.Nome(), QStringLiteral("CbxPixCD.Recebedor.Nome")},
        {cliente.Recebedor.Cidade(), QStringLiteral("CbxPixCD.Recebedor.Cidade")},
        {cliente.Recebedor.UF(), QStringLiteral("CbxPixCD.Recebedor.UF")},
        {cliente.DadosAutomacao.NomeAplicacao, QStringLiteral("CbxPixCD.DadosAutomacao.NomeAplicacao")},
    };
    // Checked before the key, so when both are missing the message names the field, the first
    // empty one in table order.
    for (const auto &[valor, nome] : exigidos)
        if (valor.isEmpty())
            Levantar<ECbxPSPException>(QStringLiteral("Propriedade %1 não atribuida").arg(nome));
    if (chave.isEmpty())
        Levantar<ECbxPSPException>(QStringLiteral("Chave privada não informada ou ilegível"));
    SujeitoCsr s;
    s.commonName = ClientID();
    s.organizacao = cliente.Recebedor.Nome();
    s.unidade = cliente.DadosAutomacao.NomeAplicacao;
    s.localidade = cliente.Recebedor.Cidade();
    s.estado = cliente.Recebedor.UF();
    s.pais = QStringLiteral("BR");
    return CriarCsr(chave, s);
}

// Expects the caller to have reset Http() and added the authorization; only body and MIME type are
// set here. Any code but 200 raises, 201 included.
QByteArray TPixCDPSPItau::enviarCsr(const QString &url, const QByteArray &csr)
{
    Http().corpo = csr;
    Http().tipoMime = "text/plain";
    QByteArray resposta;
    int codigo = 0;
    TransmitirHttp("POST", url, resposta, codigo);
    if (codigo != 200)
        LevantarErroHttp(codigo, url);
    return resposta;
}

QByteArray TPixCDPSPItau::SolicitarCertificado(const QString &tokenTemporario)
{
    ClienteRequerido();
    // Outside production m_token is secured here; in production the caller's temporary token is
    // used, with an m_token already held as the fallback.
    if (!producao())
        VerificarAutenticacao();
    const QString url = URLSolicitacao();
    const QByteArray csr = GerarCertificadoCSR();
    // Has to come after VerificarAutenticacao, since the token exchange uses the same Http(), and
    // before the Authorization header is added.
    LimparHTTP();
    const QString token = tokenTemporario.trimmed().isEmpty() ? m_token : tokenTemporario;
    LembrarSegredo(tokenTemporario.trimmed());
    if (!token.isEmpty())
        Http().cabecalhos.prepend("Authorization: Bearer " + token.toUtf8());
    return enviarCsr(url, csr);
}

// Takes no temporary token: authorization is left to the inherited ConfigurarAutenticacao, called
// once Http() has been reset.
QByteArray TPixCDPSPItau::RenovarCertificado()
{
    ClienteRequerido();
    if (!producao())
        VerificarAutenticacao();
    const QString url = URLRenovacao();
    const QByteArray csr = GerarCertificadoCSR();
    LimparHTTP();
    PrepararHTTP();
    ConfigurarAutenticacao("POST", QStringLiteral("/renovacao"));
    return enviarCsr(url, csr);
}

} // namespace kolva::banking

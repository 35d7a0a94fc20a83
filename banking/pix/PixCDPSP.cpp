/*
 * Runs the HTTP requests to a bank, with one request, one answer and the token as state shared by
 * the steps. PrepararHTTP authenticates and then empties the request; the end point fills it;
 * AcessarEndPoint adds the bearer header, builds the URL and leaves the send, its redirects and
 * the decompression to TransmitirHttp. A failed answer goes to TratarRetornoComErro, where a 401
 * makes the next PrepararHTTP authenticate again. Messages raised through Levantar and texts put
 * in a problem pass through MascararSegredos, which also draws on a store of secrets common to the
 * process. The certificate subclass adds its TLS credentials in the header step.
 */
#include "banking/pix/PixCDPSP.h"

#include "banking/pix/Descompressao.h"
#include "banking/pix/EndPointsPix.h"
#include "banking/pix/LogPix.h"
#include "banking/pix/SchemasPix.h"
#include "banking/pix/TransporteCurl.h"
#include "platform/rtl/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace kolva::banking {

// ---- query parameters and scrambled values ----

QString TCbxQueryParams::AsURL() const
{
    QStringList pares;
    for (const auto &[nome, valor] : m_itens) {
        if (nome.isEmpty())
            continue;
        // The name "a b" with the value "1&2" gives "a%20b=1%262", so a "&" or "=" inside a value
        // is not taken for a separator.
        pares << QString::fromLatin1(QUrl::toPercentEncoding(nome)) + u'=' +
                     QString::fromLatin1(QUrl::toPercentEncoding(valor));
    }
    return pares.join(u'&');
}

void TCbxQueryParams::setAsURL(const QString &texto)
{
    m_itens.clear();
    QString t = texto.trimmed();
    if (t.startsWith(u'?'))
        t.remove(0, 1);
    for (const QString &par : t.split(u'&', Qt::SkipEmptyParts)) {
        // The first "=" separates: "a=b=c" gives the name "a" and the value "b=c". Without one,
        // the whole piece is the name and the value is empty.
        const qsizetype igual = par.indexOf(u'=');
        const QString nome = igual < 0 ? par : par.left(igual);
        const QString valor = igual < 0 ? QString() : par.mid(igual + 1);
        // Decoding after the splits keeps an encoded "%26" or "%3D" inside its value instead of
        // cutting it there. A "+" stays a plus sign.
        m_itens.append({QUrl::fromPercentEncoding(nome.toLatin1()), QUrl::fromPercentEncoding(valor.toLatin1())});
    }
}

void SegredoEmMemoria::set(const QString &valor)
{
    const QByteArray claro = valor.toUtf8();
    // One key byte for each UTF-8 byte, not for each character: "ção" has 3 characters but 5
    // bytes. get() indexes both arrays together and relies on their equal length; an empty value
    // leaves both empty.
    m_chave.resize(claro.size());
    QRandomGenerator::system()->generate(m_chave.begin(), m_chave.end());
    m_dados = claro;
    for (qsizetype i = 0; i < m_dados.size(); ++i)
        m_dados[i] = char(m_dados[i] ^ m_chave[i]);
}

QString SegredoEmMemoria::get() const
{
    // XOR with the same key undoes set(). It runs on a copy, so the member itself stays scrambled.
    QByteArray claro = m_dados;
    for (qsizetype i = 0; i < claro.size(); ++i)
        claro[i] = char(claro[i] ^ m_chave[i]);
    return QString::fromUtf8(claro);
}

// ---- provider ----

TPixCDPSP::TPixCDPSP()
    : m_transporte(std::make_unique<TransporteCurl>()),
      m_epLoc(std::make_unique<TCbxPixEndPointLoc>(this)),
      m_epCob(std::make_unique<TCbxPixEndPointCob>(this)),
      m_epCobV(std::make_unique<TCbxPixEndPointCobV>(this))
{
}

TPixCDPSP::~TPixCDPSP()
{
    // The client outlives this provider here, so its pointer back is cleared; otherwise PSP()
    // would return a destroyed object.
    if (m_cliente)
        m_cliente->m_psp = nullptr;
}

void TPixCDPSP::setCbxPixCD(TPixCDLoc *cliente)
{
    // The link is changed through TPixCDLoc::setPSP, which handles both pointers; assigning
    // m_cliente here as well would let the two sides disagree. A null client on an unlinked
    // provider does nothing.
    if (cliente)
        cliente->setPSP(this);
    else if (m_cliente)
        m_cliente->setPSP(nullptr);
}

void TPixCDPSP::setChavePIX(const QString &chave)
{
    // The stored key starts empty, so setting an empty key on a new provider returns here, before
    // the type check.
    if (chave == m_chave)
        return;
    // The type is found before anything is stored: a refused key raises and leaves the former key
    // and its type in place, still matching each other.
    const TCbxPIXTipoChave tipo = DetectarTipoChave(chave);
    if (tipo == TCbxPIXTipoChave::tchNenhuma)
        Levantar<ECbxPixException>(QStringLiteral("Chave Inválida: %1").arg(chave));
    m_chave = chave.trimmed();
    m_tipoChave = tipo;
}

void TPixCDPSP::setTransporte(std::unique_ptr<TransporteHttp> transporte)
{
    // Takes ownership and destroys the former transport. It must not be null, because Transmitir
    // calls it without a check.
    m_transporte = std::move(transporte);
}

void TPixCDPSP::RegistrarLog(const QString &linha, int nivel) const
{
    // A line passes when its level is at or below the client's: NivelLog 2 lets levels 1 and 2
    // through and drops 3 and 4. Without a client the line is dropped, so Levantar still raises
    // but leaves no log line.
    if (m_cliente && m_cliente->NivelLog >= nivel)
        m_cliente->RegistrarLog(linha, nivel);
}

void TPixCDPSP::SegredosAtuais(QStringList &segredos) const
{
    // Empty values may be added, since MascararSegredos skips them. An override has to call this
    // one too, or the tokens would no longer be masked by value.
    segredos << m_token << m_refreshToken;
}

namespace {

// The secrets this process was given or issued, scrambled: a bank may quote
// one to a provider other than the one that held it (each slip's charge has
// its own provider, and they share one log).
struct SegredosDoProcesso {
    QMutex mutex;
    std::vector<SegredoEmMemoria> valores;
};

SegredosDoProcesso &segredosDoProcesso()
{
    // A local static is built once, on first use, even when several threads arrive together;
    // providers on different threads then share it under its mutex.
    static SegredosDoProcesso segredos;
    return segredos;
}

} // namespace

void TPixCDPSP::LembrarSegredo(const QString &valor)
{
    if (valor.trimmed().isEmpty())
        return;
    SegredosDoProcesso &s = segredosDoProcesso();
    // QMutex is not recursive, and MascararSegredos takes this same one: calling it, or Levantar,
    // while the lock is held would block for ever.
    QMutexLocker trava(&s.mutex);
    for (const SegredoEmMemoria &conhecido : s.valores)
        if (conhecido.get() == valor)
            return;
    // The latest ones: enough for every token of a long batch to be known
    // while its answers come.
    constexpr size_t kLembrados = 64;
    // New values go to the end, so the first element is the one stored longest ago. With 64
    // stored, a new secret removes that one and the count stays at 64.
    if (s.valores.size() >= kLembrados)
        s.valores.erase(s.valores.begin());
    s.valores.emplace_back().set(valor);
}

QString TPixCDPSP::MascararSegredos(const QString &texto) const
{
    // Masking by name comes first and needs no known secret; the passes below then catch known
    // values wherever they stand.
    QString s = MascararCredenciais(texto);
    QStringList segredos;
    SegredosAtuais(segredos);
    {
        SegredosDoProcesso &conhecidos = segredosDoProcesso();
        // The lock covers just the copying of the values, not the slower encoding and replacing
        // that follow.
        QMutexLocker trava(&conhecidos.mutex);
        for (const SegredoEmMemoria &conhecido : conhecidos.valores)
            segredos << conhecido.get();
    }
    // Each value as it may be quoted: as it is, percent-encoded (a form) and
    // JSON-escaped; the longest first, so that a secret holding another is
    // masked whole.
    QStringList formas;
    for (const QString &segredo : std::as_const(segredos)) {
        // Blank values are left out: replacing a single space, for instance, would put the mask
        // between the words of the text.
        if (segredo.trimmed().isEmpty())
            continue;
        formas << segredo << QString::fromLatin1(QUrl::toPercentEncoding(segredo));
        // A one-element array lets Qt do the escaping; dropping two characters at each end leaves
        // the bare text. The secret a"b becomes ["a\"b"], 8 characters, and mid(2, 4) gives a\"b.
        QString json = QString::fromUtf8(QJsonDocument(QJsonArray{segredo}).toJson(QJsonDocument::Compact));
        formas << json.mid(2, json.size() - 4);
    }
    // With the secrets "abc" and "abcdef", replacing "abc" first would leave "def" readable.
    // removeDuplicates keeps the first of equal entries, so the order by length survives it.
    std::sort(formas.begin(), formas.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    formas.removeDuplicates();
    for (const QString &forma : std::as_const(formas))
        if (!forma.isEmpty())
            s.replace(forma, MascaraCredencial());
    return s;
}

TPixCDLoc &TPixCDPSP::ClienteRequerido() const
{
    // Levantar does not return, so the reference below is never made from a null pointer.
    if (!m_cliente)
        Levantar<ECbxPixException>(QStringLiteral("Componente CbxPSP não atribuido"));
    return *m_cliente;
}

TCbxPixCDAmbienteLoc TPixCDPSP::AmbienteCliente() const
{
    // An unlinked provider counts as being in the test environment, so production is used only
    // when a client asks for it.
    return m_cliente ? m_cliente->Ambiente : TCbxPixCDAmbienteLoc::ambTeste;
}

void TPixCDPSP::Clear()
{
    // The token, its validity and the authenticated flag are not touched: clearing the data does
    // not cost a new authentication.
    m_requisicao.limpar();
    m_parametrosConsulta.Clear();
    m_epLoc->Clear();
    m_epCob->Clear();
    m_epCobV->Clear();
}

// ---- token life cycle ----

void TPixCDPSP::Autenticar()
{
    // The base obtains no token, so requests go without an Authorization header. An override has
    // to set this flag itself once it succeeds, or each PrepararHTTP would authenticate again.
    m_autenticado = true;
}

void TPixCDPSP::RenovarToken()
{
    // OnAntesAutenticar is not asked here: when a token supplied by that handler expires, its
    // replacement comes from Autenticar.
    Autenticar();
    if (OnDepoisAutenticar)
        OnDepoisAutenticar(m_token, m_validadeToken);
}

void TPixCDPSP::VerificarValidadeToken()
{
    // A token without a valid date is taken as not expiring. The limit itself counts as expired: a
    // token valid until 10:00:00 is renewed at 10:00:00.
    if (m_validadeToken.isValid() && kolva::rtl::Clock::now() >= m_validadeToken) {
        RegistrarLog(QStringLiteral("RenovarToken"), 3);
        RenovarToken();
    }
}

void TPixCDPSP::VerificarAutenticacao()
{
    if (!m_autenticado) {
        QString token;
        QDateTime validade;
        if (OnAntesAutenticar)
            OnAntesAutenticar(token, validade);
        // Both parts are needed: a token offered without a valid date is ignored and Autenticar
        // runs instead.
        if (!token.isEmpty() && validade.isValid()) {
            // Remembered before first use, so the value can be masked from then on, even after
            // another token replaces it.
            LembrarSegredo(token);
            m_token = token;
            m_validadeToken = validade;
            m_autenticado = true;
            RegistrarLog(QStringLiteral("Efetuada autenticação manual\r\n - Token: %1\r\n - Validade: %2")
                             .arg(MascaraCredencial(), validade.toString(Qt::ISODate)),
                         2);
        } else {
            RegistrarLog(QStringLiteral("Autenticar"), 3);
            Autenticar();
            if (OnDepoisAutenticar)
                OnDepoisAutenticar(m_token, m_validadeToken);
        }
        return;  // a token just obtained is not checked again in the same call
    }
    VerificarValidadeToken();
}

// ---- request steps ----

QString TPixCDPSP::ObterURLAmbiente(TCbxPixCDAmbienteLoc)
{
    // A subclass must override this, since CalcularURLEndPoint needs an address. No return follows
    // because Levantar does not come back.
    Levantar<ECbxPixHttpException>(
        QStringLiteral("Método %1 não implementado na Classe %2").arg(QStringLiteral("ObterURLAmbiente"), NomeClasse()));
}

void TPixCDPSP::ConfigurarHTTP()
{
    RegistrarLog(QStringLiteral("ConfigurarHTTP"), 3);
    // Read again at each attempt, redirects included, so a change to the client's proxy or
    // time-out applies from the next send.
    const TPixCDLoc &cliente = ClienteRequerido();
    RegistrarLog(QStringLiteral("ConfigurarProxy"), 4);
    m_requisicao.proxy = {cliente.Proxy.Host, cliente.Proxy.Port, cliente.Proxy.User, cliente.Proxy.Pass};
    RegistrarLog(QStringLiteral("ConfigurarTimeOut"), 4);
    // No time-out set is no reason to wait for ever on a silent bank.
    const int limite = cliente.TimeOut > 0 ? cliente.TimeOut : kTimeOutPadraoPixMs;
    m_requisicao.timeoutMs = limite;
    m_requisicao.timeoutConexaoMs = limite;
    m_requisicao.tls.arquivoCA = ArquivoCA;
}

void TPixCDPSP::ConfigurarHeaders(const QByteArray &metodo, const QString &url)
{
    RegistrarLog(QStringLiteral("ConfigurarHeaders( %1, %2 )").arg(QString::fromLatin1(metodo), url), 3);
    // TransmitirHttp undoes these same three encodings; one added here needs support there too.
    // The line is appended at each attempt, which is why TransmitirHttp restores the header list
    // before a redirect.
    m_requisicao.cabecalhos.append("Accept-Encoding: gzip, compress, deflate");
}

void TPixCDPSP::ConfigurarAutenticacao(const QByteArray &metodo, const QString &endPoint)
{
    RegistrarLog(QStringLiteral("ConfigurarAutenticacao( %1, %2 )").arg(QString::fromLatin1(metodo), endPoint), 3);
    // With no token the request simply goes without the header, as happens with the base
    // Autenticar.
    if (!m_token.isEmpty())
        m_requisicao.cabecalhos.prepend("Authorization: Bearer " + m_token.toUtf8());
}

void TPixCDPSP::LimparHTTP()
{
    RegistrarLog(QStringLiteral("LimparHTTP"), 3);
    m_requisicao.limpar();
    // TLS credentials of the former request must not reach the next one. TCbxPSPCertificate puts
    // its own back in ConfigurarHeaders.
    m_requisicao.tls = CredenciaisTls();
    m_parametrosCaminho.clear();
    m_parametrosConsulta.Clear();
}

void TPixCDPSP::PrepararHTTP()
{
    RegistrarLog(QStringLiteral("PrepararHTTP"), 3);
    // Checked first, so that no token is requested for a provider without a client.
    ClienteRequerido();
    // Authentication must come before the cleaning: an Autenticar override may use the same
    // request object, and its leftovers would otherwise go out with the end point's request. For
    // the same reason, what an end point sets before PrepararHTTP is lost.
    VerificarAutenticacao();
    LimparHTTP();
}

QString TPixCDPSP::CaminhoEndPoint(const QByteArray &, const QString &endPoint)
{
    return endPoint.trimmed();
}

QString TPixCDPSP::CalcularURLEndPoint(const QByteArray &metodo, const QString &endPoint)
{
    RegistrarLog(QStringLiteral("CalcularURLEndPoint( %1, %2 )").arg(QString::fromLatin1(metodo), endPoint), 4);
    const QString caminho = CaminhoEndPoint(metodo, endPoint);
    QString url = ObterURLAmbiente(AmbienteCliente()).trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    url += caminho;
    // Both hooks may still add parameters, so they run before the lists are read below.
    PrepararParametrosCaminho(metodo, endPoint);
    PrepararParametrosConsulta(metodo, endPoint);
    // Taken by value because it is shortened. "abc/" adds "/abc", while a slash in the middle is
    // encoded: "a/b" adds "/a%2Fb" and remains one path segment.
    for (QString parametro : std::as_const(m_parametrosCaminho)) {
        while (parametro.endsWith(u'/'))
            parametro.chop(1);
        url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(parametro));
    }
    if (const QString consulta = m_parametrosConsulta.AsURL(); !consulta.isEmpty())
        url += u'?' + consulta;
    RegistrarLog(QStringLiteral("  ") + url, 4);
    return url;
}

QString TPixCDPSP::EscopoComoTexto(TCbxPSPScope escopo) const
{
    // No default label, so a compiler can warn when a new scope has no text here.
    switch (escopo) {
    case TCbxPSPScope::scCobWrite: return QStringLiteral("cob.write");
    case TCbxPSPScope::scCobRead: return QStringLiteral("cob.read");
    case TCbxPSPScope::scCobVWrite: return QStringLiteral("cobv.write");
    case TCbxPSPScope::scCobVRead: return QStringLiteral("cobv.read");
    case TCbxPSPScope::scLoteCobVWrite: return QStringLiteral("lotecobv.write");
    case TCbxPSPScope::scLoteCobVRead: return QStringLiteral("lotecobv.read");
    case TCbxPSPScope::scPixWrite: return QStringLiteral("pix.write");
    case TCbxPSPScope::scPixRead: return QStringLiteral("pix.read");
    case TCbxPSPScope::scWebhookWrite: return QStringLiteral("webhook.write");
    case TCbxPSPScope::scWebhookRead: return QStringLiteral("webhook.read");
    case TCbxPSPScope::scPayloadLocationWrite: return QStringLiteral("payloadlocation.write");
    case TCbxPSPScope::scPayloadLocationRead: return QStringLiteral("payloadlocation.read");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

// ---- event hooks ----

void TPixCDPSP::RegistrarMudancas(const QString &urlAntes, const QString &url, const QByteArray &metodoAntes,
                                  const QByteArray &metodo, const QByteArray &corpoAntes, const QByteArray &corpo)
{
    // Only differences are logged. Header changes are not compared here; Transmitir logs the
    // header list as it is sent.
    if (url != urlAntes)
        RegistrarLog(QStringLiteral("  URL modificada: %1 -> %2").arg(urlAntes, url), 3);
    if (metodo != metodoAntes)
        RegistrarLog(QStringLiteral("  Method modificado: %1 -> %2")
                         .arg(QString::fromLatin1(metodoAntes), QString::fromLatin1(metodo)),
                     3);
    if (corpo != corpoAntes) {
        // The former text at the level that shows texts replaced, else only
        // that it changed.
        if (m_cliente && m_cliente->NivelLog >= 4)
            RegistrarLog(QStringLiteral("  Body Original:\r\n") + QString::fromUtf8(corpoAntes), 4);
        else
            RegistrarLog(QStringLiteral("  Body Modificado"), 3);
    }
}

void TPixCDPSP::RegistrarMudancasResposta(int codigoAntes, int codigo, const QByteArray &respostaAntes,
                                          const QByteArray &resposta, const QString &marca)
{
    // At level 4 the former answer is logged and `marca` goes unused; below that, `marca` just
    // tells that the answer changed and which event did it.
    if (codigo != codigoAntes)
        RegistrarLog(QStringLiteral("  ResultCode modificado: %1 -> %2").arg(codigoAntes).arg(codigo), 3);
    if (resposta != respostaAntes) {
        if (m_cliente && m_cliente->NivelLog >= 4)
            RegistrarLog(QStringLiteral("  RespostaHttp Original:\r\n") + QString::fromUtf8(respostaAntes), 4);
        else
            RegistrarLog(marca, 3);
    }
}

void TPixCDPSP::ChamarEventoQuandoAcessarEndPoint(const QString &endPoint, QString &url, QByteArray &metodo)
{
    if (!QuandoAcessarEndPoint)
        return;
    RegistrarLog(QStringLiteral("ChamarEventoQuandoAcessarEndPoint( %1, %2, %3 )")
                     .arg(endPoint, url, QString::fromLatin1(metodo)),
                 3);
    const QString urlAntes = url;
    // The handler does not receive the body but can change it through Http(), so the copy is taken
    // from the request itself.
    const QByteArray metodoAntes = metodo, corpoAntes = m_requisicao.corpo;
    QuandoAcessarEndPoint(endPoint, url, metodo);
    RegistrarMudancas(urlAntes, url, metodoAntes, metodo, corpoAntes, m_requisicao.corpo);
}

void TPixCDPSP::ChamarEventoQuandoTransmitirHttp(QString &url, QByteArray &metodo)
{
    if (!QuandoTransmitirHttp)
        return;
    RegistrarLog(QStringLiteral("ChamarEventoQuandoTransmitirHttp( %1, %2 )").arg(url, QString::fromLatin1(metodo)),
                 3);
    const QString urlAntes = url;
    const QByteArray metodoAntes = metodo, corpoAntes = m_requisicao.corpo;
    // Called at each attempt: after a redirect the handler gets the restored headers and body,
    // without its earlier changes, and may apply them again.
    QuandoTransmitirHttp(url, metodo, m_requisicao.cabecalhos, m_requisicao.corpo);
    RegistrarMudancas(urlAntes, url, metodoAntes, metodo, corpoAntes, m_requisicao.corpo);
}

void TPixCDPSP::ChamarEventoQuandoReceberRespostaEndPoint(const QString &endPoint, const QString &url,
                                                          const QByteArray &metodo, int &codigo, QByteArray &resposta)
{
    if (!QuandoReceberRespostaEndPoint)
        return;
    const int codigoAntes = codigo;
    const QByteArray respostaAntes = resposta;
    QuandoReceberRespostaEndPoint(endPoint, url, metodo, codigo, resposta);
    RegistrarMudancasResposta(codigoAntes, codigo, respostaAntes, resposta, QStringLiteral("  RespostaHTTP Modificada:"));
}

void TPixCDPSP::ChamarEventoQuandoReceberRespostaHttp(const QString &url, const QByteArray &metodo, int &codigo,
                                                      QByteArray &resposta)
{
    if (!QuandoReceberRespostaHttp)
        return;
    const int codigoAntes = codigo;
    const QByteArray respostaAntes = resposta;
    // The handler may change the code and the answer that the caller gets, but m_resposta keeps
    // what the bank sent, and PreencherProblemaHttp reads from there.
    QuandoReceberRespostaHttp(url, metodo, m_resposta.cabecalhos, codigo, resposta);
    RegistrarMudancasResposta(codigoAntes, codigo, respostaAntes, resposta, QStringLiteral("  RespostaHttp Modificada:"));
}

bool TPixCDPSP::AcessarEndPoint(const QByteArray &metodoPedido, const QString &endPoint, QByteArray &resposta,
                                int &codigo)
{
    resposta.clear();
    RegistrarLog(QStringLiteral("AcessarEndPoint( %1, %2 )").arg(QString::fromLatin1(metodoPedido), endPoint), 2);
    // Must precede TransmitirHttp, which copies the header list on entry and restores it for each
    // redirect; a bearer header added later would be missing from the repeated requests.
    ConfigurarAutenticacao(metodoPedido, endPoint);
    QString url = CalcularURLEndPoint(metodoPedido, endPoint);
    QByteArray metodo = metodoPedido;
    ChamarEventoQuandoAcessarEndPoint(endPoint, url, metodo);
    // The result tells whether the exchange was completed, not whether the bank accepted it: the
    // code takes no part in it, so callers have to check `codigo` as well.
    const bool ok = TransmitirHttp(metodo, url, resposta, codigo);
    ChamarEventoQuandoReceberRespostaEndPoint(endPoint, url, metodo, codigo, resposta);
    RegistrarLog(QStringLiteral("  ResultCode:%1").arg(codigo), 2);
    RegistrarLog(QStringLiteral("  RespostaHttp: ") + QString::fromUtf8(resposta), 3);
    return ok;
}

namespace {

bool ehRedirecionamento(int codigo)
{
    // Other 3xx codes, such as 304, go back to the caller as ordinary answers.
    return codigo == 301 || codigo == 302 || codigo == 303 || codigo == 307;
}

// The next address of a redirect: an absolute value replaces the URL, any
// other is resolved against it.
QString proximaUrl(const QString &atual, const QString &location)
{
    // Lower case serves the comparison only; the address is returned as received, since paths may
    // depend on case.
    const QString l = location.toLower();
    if (l.startsWith(u"http://") || l.startsWith(u"https://") || l.startsWith(u"ftp://") || l.startsWith(u"www."))
        return location;
    return QUrl(atual).resolved(QUrl(location)).toString();
}

bool mesmaOrigemHttps(const QString &a, const QString &b)
{
    const QUrl ua(a), ub(b);
    return ua.isValid() && ub.isValid() && ua.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
           ub.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
           ua.host().compare(ub.host(), Qt::CaseInsensitive) == 0 && ua.port(443) == ub.port(443);
}

QString descricaoTls(const CredenciaisTls &tls)
{
    // Paths and the certificate are written out, the PFX and private key contents appear as the
    // mask, and the password is not mentioned. With no credentials the text is empty and nothing
    // is logged.
    QString s;
    if (!tls.pfx.isEmpty())
        s += QStringLiteral("Http.Sock.SSL.PFX: ") + MascaraCredencial() + QStringLiteral("\r\n");
    if (!tls.arquivoPfx.isEmpty())
        s += QStringLiteral("Http.Sock.SSL.PFXfile: ") + tls.arquivoPfx + QStringLiteral("\r\n");
    if (!tls.chavePrivada.isEmpty())
        s += QStringLiteral("Http.Sock.SSL.PrivateKey: ") + MascaraCredencial() + QStringLiteral("\r\n");
    if (!tls.certificado.isEmpty())
        s += QStringLiteral("Http.Sock.SSL.Certificate: ") + QString::fromLatin1(tls.certificado) +
             QStringLiteral("\r\n");
    if (!tls.arquivoChavePrivada.isEmpty())
        s += QStringLiteral("Http.Sock.SSL.PrivateKeyFile: ") + tls.arquivoChavePrivada + QStringLiteral("\r\n");
    if (!tls.arquivoCertificado.isEmpty())
        s += QStringLiteral("Http.Sock.SSL.CertificateFile: ") + tls.arquivoCertificado + QStringLiteral("\r\n");
    return s;
}

} // namespace

void TPixCDPSP::Transmitir(QByteArray &metodo, QString &url)
{
    ConfigurarHTTP();
    ConfigurarHeaders(metodo, url);
    // The handler runs after the standard setup, so it has the last word on what is sent. Its
    // changes return through the references, and a later redirect is resolved against the address
    // really used.
    ChamarEventoQuandoTransmitirHttp(url, metodo);
    m_requisicao.metodo = metodo;
    m_requisicao.url = url;
    RegistrarLog(QStringLiteral("  Req.Headers:\r\n") +
                     QString::fromUtf8(m_requisicao.cabecalhos.join("\r\n")),
                 3);
    RegistrarLog(QStringLiteral("  Req.Body:\r\n") + QString::fromUtf8(m_requisicao.corpo), 3);
    if (const QString tls = descricaoTls(m_requisicao.tls); !tls.isEmpty())
        RegistrarLog(tls, 4);
    m_resposta = m_transporte->enviar(m_requisicao);
    // Replaced at each send, so an error from an earlier attempt does not outlive a later one
    // without error.
    m_ultimoErro = m_resposta.erro;
    RegistrarLog(QStringLiteral("  ResultCode: %1 - %2")
                     .arg(m_resposta.codigo)
                     .arg(QString::fromUtf8(m_resposta.textoStatus)),
                 2);
    if (!m_resposta.erro.isEmpty())
        RegistrarLog(QStringLiteral("  Sock.LastError: ") + m_resposta.erro, 2);
    RegistrarLog(QStringLiteral("  Resp.Headers:\r\n") + m_resposta.cabecalhosComoTexto(), 4);
}

bool TPixCDPSP::TransmitirHttp(const QByteArray &metodoInicial, const QString &urlInicial, QByteArray &resposta,
                               int &codigo)
{
    resposta.clear();
    ClienteRequerido();
    RegistrarLog(QStringLiteral("TransmitirHttp( %1, %2 )").arg(QString::fromLatin1(metodoInicial), urlInicial), 2);
    // Kept as they were before the first send, because Transmitir appends headers and its event
    // may rewrite both headers and body.
    const QList<QByteArray> cabecalhos = m_requisicao.cabecalhos;
    const QByteArray corpo = m_requisicao.corpo;
    const QByteArray tipoMime = m_requisicao.tipoMime;

    QByteArray metodo = metodoInicial;
    QString url = urlInicial;
    Transmitir(metodo, url);
    int redirecionamentos = 0;
    // The counter goes from 0 to 10, so at most 11 redirects are followed, 12 sends in all. If the
    // last answer is still a redirect, it is returned like any other.
    while (m_resposta.transmitido && redirecionamentos <= 10 && ehRedirecionamento(m_resposta.codigo)) {
        ++redirecionamentos;
        RegistrarLog(QStringLiteral("  Redirect: %1").arg(redirecionamentos), 3);
        QString location = QString::fromUtf8(m_resposta.cabecalho("Location"));
        // Drops what follows a ";": "/v2/cob;x=1" gives "/v2/cob". Without one, indexOf returns -1
        // and left(-1) keeps the whole text.
        location = location.left(location.indexOf(u';')).trimmed();
        const QString destino = proximaUrl(url, location);
        if (!mesmaOrigemHttps(url, destino)) {
            // Credentials and bodies never leave the bank's own address.
            m_resposta.transmitido = false;
            codigo = 0;
            m_ultimoErro = QStringLiteral("o banco redirecionou a requisição para outro endereço (%1), que não foi "
                                          "seguido")
                               .arg(location);
            RegistrarLog(m_ultimoErro, 1);
            break;
        }
        url = destino;
        // Starts again from the original lists; otherwise Accept-Encoding would be added a second
        // time.
        m_requisicao.cabecalhos = cabecalhos;
        m_requisicao.corpo = corpo;
        m_requisicao.tipoMime = tipoMime;
        // A 303 turns any method into GET; a 301 or 302 does so for POST alone. A PUT answered
        // with 302, or a POST answered with 307, is sent again unchanged with its body.
        if (m_resposta.codigo == 303 || ((m_resposta.codigo == 301 || m_resposta.codigo == 302) && metodo == "POST")) {
            metodo = "GET";
            m_requisicao.corpo.clear();
            m_requisicao.tipoMime.clear();
        }
        Transmitir(metodo, url);
    }
    codigo = m_resposta.codigo;
    const QByteArray codificacao = m_resposta.cabecalho("Content-Encoding").toLower();
    // A search inside the text, since the header may list several encodings, as in "gzip,
    // deflate".
    if (codificacao.contains("gzip") || codificacao.contains("compress") || codificacao.contains("deflate")) {
        RegistrarLog(QStringLiteral("    Decompress Content"), 3);
        bool excedeu = false;
        // The limit applies to the expanded size, because a small compressed body can grow
        // enormously.
        resposta = DescomprimirSeNecessario(m_resposta.corpo, m_requisicao.limiteResposta, &excedeu);
        if (excedeu) {
            // The call now counts as failed although the bank's code stays. With the answer
            // emptied, TratarRetornoComErro falls back on m_ultimoErro for its texts.
            m_resposta.transmitido = false;
            m_ultimoErro = QStringLiteral("a resposta do banco, descomprimida, passa do limite de %1 KiB")
                               .arg(m_requisicao.limiteResposta / 1024);
            RegistrarLog(m_ultimoErro, 1);
            resposta.clear();
        }
    } else {
        resposta = m_resposta.corpo;
    }
    RegistrarLog(QStringLiteral("Resp.Body:\r\n") + QString::fromUtf8(resposta), 3);
    // Comes after decompression, so the handler works on plain content.
    ChamarEventoQuandoReceberRespostaHttp(url, metodo, codigo, resposta);
    return m_resposta.transmitido;
}

void TPixCDPSP::PreencherProblemaHttp(TCbxPIXProblema &problema)
{
    // Fills gaps only; what was read from the bank's JSON stays.
    if (problema.status == 0)
        problema.status = m_resposta.codigo;
    // A failure of the exchange explains more than the status text, so it wins for both title and
    // detail. With no such failure, the bank's status text and raw body are used.
    if (problema.title.isEmpty())
        problema.title = m_ultimoErro.isEmpty() ? QString::fromUtf8(m_resposta.textoStatus) : m_ultimoErro;
    if (problema.detail.isEmpty())
        problema.detail = m_ultimoErro.isEmpty() ? QString::fromUtf8(m_resposta.corpo) : m_ultimoErro;
    mascarar(problema);
}

void TPixCDPSP::mascarar(TCbxPIXProblema &problema) const
{
    // What the bank wrote goes to messages and logs: never a secret in it.
    for (QString *texto : {&problema.type, &problema.title, &problema.detail, &problema.correlationId})
        *texto = MascararSegredos(*texto);
    for (TCbxPIXProblema::Violacao &v : problema.violacoes) {
        v.razao = MascararSegredos(v.razao);
        v.propriedade = MascararSegredos(v.propriedade);
    }
}

void TPixCDPSP::TratarRetornoComErro(int codigo, const QByteArray &resposta, TCbxPIXProblema &problema)
{
    RegistrarLog(QStringLiteral("TratarRetornoComErro( %1 )").arg(codigo), 3);
    // The refused request is not repeated; the next PrepararHTTP gets a new token.
    if (codigo == 401)
        m_autenticado = false;
    problema.Clear();
    if (resposta.trimmed().isEmpty()) {
        PreencherProblemaHttp(problema);
        return;
    }
    problema.LerJson(resposta);
    // Also covers an answer that is not a problem object, such as an HTML page: if it yields no
    // detail, the raw body becomes the detail.
    if (problema.detail.isEmpty())
        PreencherProblemaHttp(problema);
    mascarar(problema);
}

// ---- certificate variant ----

void TCbxPSPCertificate::setClientID(const QString &valor)
{
    // Leaving early keeps the current token when a caller sets the same configuration again.
    if (valor == m_clientId.get())
        return;
    m_clientId.set(valor);
    m_autenticado = false;
}

void TCbxPSPCertificate::setClientSecret(const QString &valor)
{
    if (valor == m_clientSecret.get())
        return;
    // The former secret was remembered when it was set, so an answer quoting it can still be
    // masked after the change.
    LembrarSegredo(valor);
    m_clientSecret.set(valor);
    m_autenticado = false;
}

void TCbxPSPCertificate::setSenhaPFX(const QString &senha)
{
    LembrarSegredo(senha);
    m_senhaPfx.set(senha);
}

void TCbxPSPCertificate::SegredosAtuais(QStringList &segredos) const
{
    // The base adds the tokens; without this call only the credentials below would be listed.
    TPixCDPSP::SegredosAtuais(segredos);
    segredos << ClientSecret() << SenhaPFX();
}

void TCbxPSPCertificate::setArquivoCertificado(const QString &caminho)
{
    m_arqCertificado = caminho.trimmed();
    // ConfigurarHeaders prefers content to a path, so old content left here would hide the new
    // file. An empty path clears both and turns the certificate off.
    m_certificado.clear();
}

void TCbxPSPCertificate::setArquivoChavePrivada(const QString &caminho)
{
    m_arqChave = caminho.trimmed();
    m_chave.clear();
}

void TCbxPSPCertificate::setArquivoPFX(const QString &caminho)
{
    m_arqPfx = caminho.trimmed();
    m_pfx.clear();
}

void TCbxPSPCertificate::setCertificado(const QByteArray &conteudo)
{
    m_certificado = conteudo;
    m_arqCertificado.clear();
}

void TCbxPSPCertificate::setChavePrivada(const QByteArray &conteudo)
{
    // This m_chave is the private key's content; the base class has a private member of the same
    // name that holds the PIX key.
    m_chave = conteudo;
    m_arqChave.clear();
}

void TCbxPSPCertificate::setPFX(const QByteArray &conteudo)
{
    m_pfx = conteudo;
    m_arqPfx.clear();
}

bool TCbxPSPCertificate::UsarPFX(const QByteArray &, const QString &)
{
    // The method and URL are ignored here; an override can use them to choose credentials for
    // particular requests.
    return !m_pfx.isEmpty() || !m_arqPfx.isEmpty();
}

bool TCbxPSPCertificate::UsarCertificado(const QByteArray &, const QString &)
{
    return !m_certificado.isEmpty() || !m_arqCertificado.isEmpty();
}

bool TCbxPSPCertificate::UsarChavePrivada(const QByteArray &, const QString &)
{
    return !m_chave.isEmpty() || !m_arqChave.isEmpty();
}

void TCbxPSPCertificate::ConfigurarHeaders(const QByteArray &metodo, const QString &url)
{
    // The base step adds the Accept-Encoding line; skipping it would stop the bank from being
    // offered compression.
    TPixCDPSP::ConfigurarHeaders(metodo, url);
    CredenciaisTls &tls = Http().tls;
    const QByteArray senha = SenhaPFX().toUtf8();
    // A PFX bundle takes precedence: when one is set, the separate certificate and key are not
    // passed on.
    if (UsarPFX(metodo, url)) {
        tls.pfx = m_pfx;
        // Just one source is filled in, with content before path, so the transport does not
        // receive two.
        tls.arquivoPfx = m_pfx.isEmpty() ? m_arqPfx : QString();
        tls.senha = senha;
        return;
    }
    if (UsarCertificado(metodo, url)) {
        tls.certificado = m_certificado;
        tls.arquivoCertificado = m_certificado.isEmpty() ? m_arqCertificado : QString();
    }
    if (UsarChavePrivada(metodo, url)) {
        tls.chavePrivada = m_chave;
        tls.arquivoChavePrivada = m_chave.isEmpty() ? m_arqChave : QString();
        // The password given through setSenhaPFX also serves the separate private key. A
        // certificate alone sets none.
        tls.senha = senha;
    }
}

} // namespace kolva::banking

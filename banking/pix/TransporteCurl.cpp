/*
 * Carries out one HTTPS exchange with libcurl and returns the answer, or the cause of the failure
 * in the operator's words. enviar sets up a handle of its own, and while the transfer runs the two
 * callbacks fill the answer through a shared Coleta. An HTTP error status such as 404 is still a
 * completed exchange; erro is for those that failed below HTTP. Calls share nothing here but the
 * one-time start of libcurl.
 */
#include "banking/pix/TransporteCurl.h"

#include <QFile>

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace kolva::banking {

QByteArray RespostaHttp::cabecalho(const QByteArray &nome) const
{
    // Header names are case-insensitive in HTTP. The first of several equal names wins, and an
    // absent header looks the same as an empty one.
    for (const auto &[n, v] : cabecalhos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return QByteArray();
}

QString RespostaHttp::cabecalhosComoTexto() const
{
    QString s;
    for (const auto &[n, v] : cabecalhos)
        s += QString::fromUtf8(n) + QStringLiteral(": ") + QString::fromUtf8(v) + QStringLiteral("\r\n");
    return s;
}

namespace {

// What both callbacks receive as their user pointer. It borrows the answer from enviar, so it must
// not outlive that call; excedeu tells a stop at the limit from other write errors.
struct Coleta {
    RespostaHttp *resposta;
    qsizetype limite;
    bool excedeu = false;
};

// libcurl calls this once for each piece of the body. Returning a count other than the one
// received makes it end with CURLE_WRITE_ERROR.
size_t aoReceberCorpo(char *dados, size_t tamanho, size_t n, void *usuario)
{
    Coleta &c = *static_cast<Coleta *>(usuario);
    const qsizetype bytes = qsizetype(tamanho * n);
    // Tested before appending, so the body never grows past the limit: with a limit of 1000 and
    // 900 stored, a piece of 200 is refused whole.
    if (c.resposta->corpo.size() + bytes > c.limite) {
        c.excedeu = true;
        return 0;  // stops the transfer
    }
    c.resposta->corpo.append(dados, bytes);
    return tamanho * n;
}

QString tamanhoLegivel(qsizetype bytes)
{
    // Whole mebibytes are shown as MiB, the rest as KiB rounded down: 2097152 gives "2 MiB",
    // 1572864 gives "1536 KiB".
    if (bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    return QStringLiteral("%1 KiB").arg(bytes / 1024);
}

// The cause of a failed exchange in the operator's words. libcurl's own text
// names files and hosts, never a password, but it is English: only the
// cause goes to the operator.
QString causaDaFalha(CURLcode rc, const QString &detalhe, const RequisicaoHttp &req, const Coleta &coleta)
{
    // Needed below to read a dropped connection as a refused certificate, which makes sense only
    // if the request carried one.
    const bool credencialCliente = !req.tls.pfx.isEmpty() || !req.tls.arquivoPfx.isEmpty() ||
                                   !req.tls.certificado.isEmpty() || !req.tls.arquivoCertificado.isEmpty();
    const QString d = detalhe.toLower();
    switch (rc) {
    case CURLE_WRITE_ERROR:
        if (coleta.excedeu)
            return QStringLiteral("a resposta do banco passa do limite de %1").arg(tamanhoLegivel(coleta.limite));
        // A write error for a reason other than the limit gets the general text at the end.
        break;
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor do banco recusou a conexão ou não está acessível");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o endereço do servidor do banco não foi encontrado");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o endereço do proxy não foi encontrado");
    case CURLE_OPERATION_TIMEDOUT:
        // Rounded up to whole seconds, so 1500 ms is shown as 2 and 2000 ms also as 2.
        return QStringLiteral("o banco não respondeu dentro do tempo limite de %1 s").arg((req.timeoutMs + 999) / 1000);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("o certificado do servidor do banco não é confiável ou não é deste endereço");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("o arquivo das autoridades certificadoras (KOLVA_PIX_CA) não pôde ser lido");
    case CURLE_SSL_CERTPROBLEM:
        // One code covers both a wrong password and an unreadable file, so libcurl's text has to
        // tell them apart. The words are in lower case because d is.
        if (d.contains(u"password") || d.contains(u"mac verify") || d.contains(u"private key"))
            return QStringLiteral("o certificado ou a chave privada do cliente não abre: senha errada ou arquivo inválido");
        return QStringLiteral("o certificado do cliente não pôde ser lido (arquivo inválido ou ausente)");
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CIPHER:
        return QStringLiteral("falha na negociação TLS com o servidor do banco");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // The bank ends the TLS session when it does not accept the client's
        // certificate; with TLS 1.3 this shows only on the first read or write.
        if (credencialCliente && rc != CURLE_SSL_CONNECT_ERROR && coleta.resposta->textoStatus.isEmpty())
            return QStringLiteral("o servidor do banco recusou o certificado do cliente e encerrou a conexão");
        // CURLE_SSL_CONNECT_ERROR, left out of the test above, is sorted here by its text: "alert
        // unknown ca" means a refused certificate, while "alert handshake failure" falls through
        // to the TLS failure below.
        if (d.contains(u"alert") && (d.contains(u"certificate") || d.contains(u"unknown ca")))
            return QStringLiteral("o servidor do banco recusou o certificado do cliente");
        if (rc == CURLE_SSL_CONNECT_ERROR)
            return QStringLiteral("falha na negociação TLS com o servidor do banco");
        return QStringLiteral("a conexão com o banco caiu durante a troca");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("o endereço do banco não é https");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("o endereço do banco é inválido");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("o banco encerrou a conexão sem responder");
    default:
        break;
    }
    // The number is kept so that a cause without words of its own can still be looked up.
    return QStringLiteral("falha de comunicação com o banco (código %1 do cliente HTTP)").arg(int(rc));
}

// libcurl hands over one complete header line at a time, the status line and the closing blank
// line included. The blank one has no colon and is passed over.
size_t aoReceberCabecalho(char *dados, size_t tamanho, size_t n, void *usuario)
{
    RespostaHttp &r = *static_cast<Coleta *>(usuario)->resposta;
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho * n)).trimmed();
    if (linha.startsWith("HTTP/")) {
        // A new status line (after a 100 Continue, say): start over.
        r.cabecalhos.clear();
        const QList<QByteArray> partes = linha.split(' ');
        // The text is all that follows the second space: in "HTTP/1.1 404 Not Found" it starts at
        // 8 + 3 + 2 = 13. "HTTP/2 200" has two parts and gives an empty text.
        r.textoStatus = partes.size() > 2 ? linha.mid(partes[0].size() + partes[1].size() + 2) : QByteArray();
    } else if (const qsizetype doisPontos = linha.indexOf(':'); doisPontos > 0) {
        // Split at the first colon, so a value with colons of its own, such as a time, stays
        // whole.
        r.cabecalhos.append({linha.left(doisPontos).trimmed(), linha.mid(doisPontos + 1).trimmed()});
    }
    return tamanho * n;
}

bool ehPem(const QByteArray &conteudo)
{
    return conteudo.contains("-----BEGIN");
}

QByteArray tipoDoArquivo(const QString &caminho)
{
    // The marker is looked for in the first 4096 bytes. A file that cannot be opened is reported
    // as "DER", and the failure appears later, when libcurl loads it.
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly) && ehPem(f.read(4096)))
        return "PEM";
    return "DER";
}

// The global start is not thread-safe in every libcurl build; call_once makes simultaneous first
// requests wait for a single one.
void iniciarUmaVez()
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

RespostaHttp TransporteCurl::enviar(const RequisicaoHttp &req)
{
    iniciarUmaVez();
    RespostaHttp resposta;
    // The smart pointer releases the handle on each way out of the method.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        resposta.erro = QStringLiteral("não foi possível iniciar o cliente HTTP");
        return resposta;
    }
    CURL *h = curl.get();
    // A limit of 0 or less selects the default one.
    Coleta coleta{&resposta, req.limiteResposta > 0 ? req.limiteResposta : kLimiteRespostaPix};
    // libcurl writes here during the transfer, so the buffer must live as long as the handle is in
    // use. It starts empty, which later shows whether a detailed text was written.
    char erro[CURL_ERROR_SIZE] = {0};

    const QByteArray url = req.url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Another scheme fails with CURLE_UNSUPPORTED_PROTOCOL before anything is sent.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    // A redirect comes back to the caller as the answer; the request is not repeated at the new
    // address.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host in the URL; the option above checks
    // its chain up to a known authority.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &aoReceberCorpo);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &coleta);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &aoReceberCabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &coleta);

    // The method and its body.
    if (req.metodo == "GET" && req.corpo.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        // The size is given explicitly because the body may contain zero bytes. libcurl does not
        // copy the data set by CURLOPT_POSTFIELDS, so req.corpo must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req.corpo.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, req.corpo.constData());
        // The body options already make the request a POST; this replaces just the verb, for PATCH
        // or for a GET with a body.
        if (req.metodo != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, req.metodo.constData());
    }

    curl_slist *lista = nullptr;
    QList<QByteArray> cabecalhos = req.cabecalhos;
    // A header with nothing after the colon tells libcurl to omit it. Otherwise a body without a
    // type would be announced as form data.
    if (!req.tipoMime.isEmpty())
        cabecalhos.append("Content-Type: " + req.tipoMime);
    else if (req.metodo != "GET")
        cabecalhos.append("Content-Type:");
    // Drops the "Expect: 100-continue" libcurl may add, so a large body is sent without waiting
    // for an interim answer.
    cabecalhos.append("Expect:");
    for (const QByteArray &c : std::as_const(cabecalhos))
        lista = curl_slist_append(lista, c.constData());
    // libcurl keeps only the pointer to the list, so the guard must hold it until the transfer is
    // over.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> guardaLista(lista, &curl_slist_free_all);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista);

    // TLS: the authorities, then the client's credentials.
    const QByteArray ca = req.tls.arquivoCA.toLocal8Bit();
    // Without a file, libcurl's default authorities apply.
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    const QByteArray arqPfx = req.tls.arquivoPfx.toLocal8Bit();
    const QByteArray arqCert = req.tls.arquivoCertificado.toLocal8Bit();
    const QByteArray arqChave = req.tls.arquivoChavePrivada.toLocal8Bit();
    const QByteArray tipoCertArq = arqCert.isEmpty() ? QByteArray() : tipoDoArquivo(req.tls.arquivoCertificado);
    const QByteArray tipoChaveArq = arqChave.isEmpty() ? QByteArray() : tipoDoArquivo(req.tls.arquivoChavePrivada);
    curl_blob blobCert{}, blobChave{};
    // A PFX holds certificate and key together, so it takes precedence and the separate ones are
    // ignored. Within each choice, contents in memory win over a file.
    if (!req.tls.pfx.isEmpty() || !arqPfx.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "P12");
        if (!req.tls.pfx.isEmpty()) {
            // CURL_BLOB_COPY makes libcurl take its own copy; the const_cast only satisfies the
            // type of the field.
            blobCert = {const_cast<char *>(req.tls.pfx.constData()), size_t(req.tls.pfx.size()), CURL_BLOB_COPY};
            curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &blobCert);
        } else {
            curl_easy_setopt(h, CURLOPT_SSLCERT, arqPfx.constData());
        }
    } else {
        if (!req.tls.certificado.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, ehPem(req.tls.certificado) ? "PEM" : "DER");
            blobCert = {const_cast<char *>(req.tls.certificado.constData()), size_t(req.tls.certificado.size()),
                        CURL_BLOB_COPY};
            curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &blobCert);
        } else if (!arqCert.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, tipoCertArq.constData());
            curl_easy_setopt(h, CURLOPT_SSLCERT, arqCert.constData());
        }
        // Chosen independently of the certificate, so a certificate in memory can go with a key
        // from a file.
        if (!req.tls.chavePrivada.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, ehPem(req.tls.chavePrivada) ? "PEM" : "DER");
            blobChave = {const_cast<char *>(req.tls.chavePrivada.constData()), size_t(req.tls.chavePrivada.size()),
                         CURL_BLOB_COPY};
            curl_easy_setopt(h, CURLOPT_SSLKEY_BLOB, &blobChave);
        } else if (!arqChave.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, tipoChaveArq.constData());
            curl_easy_setopt(h, CURLOPT_SSLKEY, arqChave.constData());
        }
    }
    // The one password serves the PFX or an encrypted private key, whichever was set above.
    if (!req.tls.senha.isEmpty())
        curl_easy_setopt(h, CURLOPT_KEYPASSWD, req.tls.senha.constData());

    // Host "proxy" with port "3128" gives "proxy:3128"; without a port libcurl picks its default.
    const QByteArray proxy = req.proxy.host.isEmpty()
                                 ? QByteArray()
                                 : (req.proxy.host + (req.proxy.porta.isEmpty() ? QString() : u':' + req.proxy.porta))
                                       .toUtf8();
    const QByteArray proxyUsuario = req.proxy.usuario.toUtf8();
    const QByteArray proxySenha = req.proxy.senha.toUtf8();
    // With no host the option stays unset, and libcurl may still follow the proxy variables of the
    // environment.
    if (!proxy.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
        // Set as two options instead of one joined text, so a colon in the user name is not taken
        // for the separator.
        if (!proxyUsuario.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUsuario.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxySenha.constData());
        }
    }
    // With 0 or less libcurl's own defaults remain: no limit for the whole transfer and 300
    // seconds for connecting.
    if (req.timeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(req.timeoutMs));
    if (req.timeoutConexaoMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(req.timeoutConexaoMs));

    // Blocks until the exchange ends; both callbacks run inside this call.
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        // The detailed text is preferred; the general one for the code is used when the buffer
        // stayed empty.
        resposta.erro = causaDaFalha(rc, QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc)), req, coleta);
        resposta.codigo = 0;
        // A body cut off midway is dropped, so it cannot be taken for a full answer. Headers
        // already received stay.
        resposta.corpo.clear();
        return resposta;
    }
    long codigo = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &codigo);
    resposta.codigo = int(codigo);
    resposta.transmitido = true;
    return resposta;
}

} // namespace kolva::banking

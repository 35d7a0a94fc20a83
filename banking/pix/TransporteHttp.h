#pragma once
// One HTTP exchange of the PIX client: the request as the provider built it
// and the answer as the server sent it. Redirects and compressed bodies are
// the provider's business, never the transport's.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kolva::banking {

// The largest answer read from the bank (the PIX answers are a few
// kilobytes): a bigger one is cut off and the exchange fails.
inline constexpr qsizetype kLimiteRespostaPix = 1024 * 1024;

struct CredenciaisTls {
    QByteArray certificado;         // PEM or DER content
    QString arquivoCertificado;
    QByteArray chavePrivada;        // PEM or DER content
    QString arquivoChavePrivada;
    QByteArray pfx;                 // PKCS#12 content
    QString arquivoPfx;
    QByteArray senha;               // of the key or of the PFX
    QString arquivoCA;              // empty: the system's authorities
};

struct ProxyHttp {
    QString host, porta, usuario, senha;
};

struct RequisicaoHttp {
    QByteArray metodo = "GET";
    QString url;
    QList<QByteArray> cabecalhos;   // "Name: value"
    QByteArray corpo;
    QByteArray tipoMime;            // Content-Type of the body; empty: none
    CredenciaisTls tls;
    ProxyHttp proxy;
    int timeoutMs = 0;              // whole exchange; 0: no limit of ours
    int timeoutConexaoMs = 0;       // connection; 0: the library's own
    qsizetype limiteResposta = kLimiteRespostaPix;  // bytes of the answer's body

    void limpar() {
        cabecalhos.clear();
        corpo.clear();
        tipoMime.clear();
    }
};

struct RespostaHttp {
    bool transmitido = false;       // the exchange ended with an answer
    int codigo = 0;                 // HTTP status; 0 without answer
    QByteArray textoStatus;         // "OK", "Created", ...
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;               // raw, as received
    QString erro;                   // transport failure in Portuguese, empty otherwise

    // Value of the first header of that name (any case); empty when absent.
    QByteArray cabecalho(const QByteArray &nome) const;
    QString cabecalhosComoTexto() const;
};

class TransporteHttp {
public:
    virtual ~TransporteHttp() = default;
    virtual RespostaHttp enviar(const RequisicaoHttp &requisicao) = 0;
};

} // namespace kolva::banking

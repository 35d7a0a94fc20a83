#pragma once
// The payment-service provider core: token life cycle, URL of each request,
// headers, TLS credentials, the exchange with its redirects and compressed
// answers, the log, and failed answers turned into a problem object. What
// depends on the bank lives in a subclass.
#include "banking/pix/BrCode.h"
#include "banking/pix/PixCDLoc.h"
#include "banking/pix/PixErros.h"
#include "banking/pix/TransporteHttp.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace kolva::banking {

struct TCbxPIXProblema;
class TCbxPixEndPointLoc;
class TCbxPixEndPointCob;
class TCbxPixEndPointCobV;

// Query parameters, name and value in order.
class TCbxQueryParams {
public:
    void Add(const QString &nome, const QString &valor) { m_itens.append({nome, valor}); }
    void Clear() { m_itens.clear(); }
    const QList<QPair<QString, QString>> &Itens() const { return m_itens; }
    // "name=value" pairs joined with "&", both percent-encoded; pairs
    // without a name are skipped.
    QString AsURL() const;
    // Clears, trims, drops one leading "?", splits at "&" and decodes.
    void setAsURL(const QString &texto);

private:
    QList<QPair<QString, QString>> m_itens;
};

// A value kept in memory only scrambled with a key of its own.
class SegredoEmMemoria {
public:
    void set(const QString &valor);
    QString get() const;
    bool vazio() const { return m_dados.isEmpty(); }

private:
    QByteArray m_chave, m_dados;
};

// The version of the PIX API a provider speaks; kept, no effect on the
// requests.
enum class TCbxPIXAPIVersion { ver262 };

// The permissions a provider may ask for (EscopoComoTexto gives their texts).
enum class TCbxPSPScope {
    scCobWrite,
    scCobRead,
    scCobVWrite,
    scCobVRead,
    scLoteCobVWrite,
    scLoteCobVRead,
    scPixWrite,
    scPixRead,
    scWebhookWrite,
    scWebhookRead,
    scPayloadLocationWrite,
    scPayloadLocationRead,
};
using TCbxPSPScopes = std::set<TCbxPSPScope>;

class TPixCDPSP {
public:
    TPixCDPSP();
    virtual ~TPixCDPSP();
    TPixCDPSP(const TPixCDPSP &) = delete;
    TPixCDPSP &operator=(const TPixCDPSP &) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TPixCDPSP"); }
    // The component's name, in the client's link log lines.
    QString Name;

    TCbxPIXAPIVersion APIVersion() const { return m_apiVersion; }
    void setAPIVersion(TCbxPIXAPIVersion versao) { m_apiVersion = versao; }

    // The scopes the provider holds (the bank-341 provider sends none).
    TCbxPSPScopes Scopes{TCbxPSPScope::scCobWrite, TCbxPSPScope::scCobRead, TCbxPSPScope::scPixWrite,
                         TCbxPSPScope::scPixRead};
    // "cob.write", "cob.read", ... "payloadlocation.read".
    virtual QString EscopoComoTexto(TCbxPSPScope escopo) const;

    // Before each attempt of an exchange (redirects included): may change
    // the URL, the method, the header lines and the body that go.
    std::function<void(QString &url, QByteArray &metodo, QList<QByteArray> &cabecalhos, QByteArray &corpo)>
        QuandoTransmitirHttp;
    // After an exchange: may change the result code and the answer.
    std::function<void(const QString &url, const QByteArray &metodo,
                       const QList<QPair<QByteArray, QByteArray>> &cabecalhos, int &codigo, QByteArray &resposta)>
        QuandoReceberRespostaHttp;

    TPixCDLoc *CbxPixCD() const { return m_cliente; }
    void setCbxPixCD(TPixCDLoc *cliente);

    const QString &ChavePIX() const { return m_chave; }
    // Raises "Chave Inválida: %s" when the key's type cannot be told.
    void setChavePIX(const QString &chave);
    TCbxPIXTipoChave TipoChave() const { return m_tipoChave; }

    bool Autenticado() const { return m_autenticado; }
    QDateTime ValidadeToken() const { return m_validadeToken; }

    // Authorities that sign the bank's server certificate; empty: the system's.
    QString ArquivoCA;

    TCbxPixEndPointLoc &epLoc() { return *m_epLoc; }
    TCbxPixEndPointCob &epCob() { return *m_epCob; }
    TCbxPixEndPointCobV &epCobV() { return *m_epCobV; }

    // The HTTP transport (libcurl unless a test puts another in).
    void setTransporte(std::unique_ptr<TransporteHttp> transporte);

    // Offered an empty token and validity before each authentication: a
    // token with a validity given back is used as it is.
    std::function<void(QString &token, QDateTime &validade)> OnAntesAutenticar;
    std::function<void(const QString &token, const QDateTime &validade)> OnDepoisAutenticar;

    // The last exchange: its answer, and the failure text when it failed
    // below HTTP (transport error, refused redirect).
    const RespostaHttp &UltimaResposta() const { return m_resposta; }
    const QString &UltimoErro() const { return m_ultimoErro; }

    void Clear();
    virtual void Autenticar();
    void VerificarValidadeToken();
    void RenovarToken();
    void VerificarAutenticacao();

    // The steps of a request, in the order a request runs them.
    virtual QString ObterURLAmbiente(TCbxPixCDAmbienteLoc ambiente);
    virtual void ConfigurarHTTP();
    virtual void ConfigurarHeaders(const QByteArray &metodo, const QString &url);
    virtual void ConfigurarAutenticacao(const QByteArray &metodo, const QString &endPoint);
    virtual void PrepararParametrosCaminho(const QByteArray &, const QString &) {}
    virtual void PrepararParametrosConsulta(const QByteArray &, const QString &) {}
    virtual void PrepararCorpo(const QByteArray &, const QString &, QByteArray &) {}
    virtual void LimparHTTP();
    virtual void PrepararHTTP();
    virtual bool AcessarEndPoint(const QByteArray &metodo, const QString &endPoint, QByteArray &resposta,
                                 int &codigo);
    virtual QString CalcularURLEndPoint(const QByteArray &metodo, const QString &endPoint);
    virtual QString CaminhoEndPoint(const QByteArray &metodo, const QString &endPoint);
    virtual bool TransmitirHttp(const QByteArray &metodo, const QString &url, QByteArray &resposta, int &codigo);
    virtual void TratarRetornoComErro(int codigo, const QByteArray &resposta, TCbxPIXProblema &problema);
    virtual void PreencherProblemaHttp(TCbxPIXProblema &problema);
    // Every text of the problem with the secrets masked (MascararSegredos).
    void mascarar(TCbxPIXProblema &problema) const;

    // The request being built; end points fill it between PrepararHTTP and
    // AcessarEndPoint.
    RequisicaoHttp &Http() { return m_requisicao; }
    QStringList &ParametrosCaminho() { return m_parametrosCaminho; }
    TCbxQueryParams &ParametrosConsulta() { return m_parametrosConsulta; }

    // Forwards to the linked client's log with credentials masked.
    void RegistrarLog(const QString &linha, int nivel) const;
    // The text with every credential masked: by name (MascararCredenciais),
    // and by value every secret the provider holds or held before (client
    // secret, key and PFX password, access and refresh tokens), wherever it
    // stands: a bank that quotes one back in an answer, a problem or an
    // error never has it shown, logged or raised.
    QString MascararSegredos(const QString &texto) const;
    // Logs "class: message" at level 1, then raises; secrets masked in both.
    template <class E>
    [[noreturn]] void Levantar(const QString &mensagem) const
    {
        const E e(MascararSegredos(mensagem));
        RegistrarLog(QString::fromLatin1(e.NomeClasse()) + QStringLiteral(": ") + mensagem, 1);
        throw e;
    }
    TPixCDLoc &ClienteRequerido() const;

protected:
    // Set only by a subclass: before an end point's request is sent (may
    // change its URL and method, and the request body through Http()), and
    // after its answer (may change the result code and the answer).
    std::function<void(const QString &endPoint, QString &url, QByteArray &metodo)> QuandoAcessarEndPoint;
    std::function<void(const QString &endPoint, const QString &url, const QByteArray &metodo, int &codigo,
                       QByteArray &resposta)>
        QuandoReceberRespostaEndPoint;

    TCbxPixCDAmbienteLoc AmbienteCliente() const;
    // Adds the secret values the provider holds now.
    virtual void SegredosAtuais(QStringList &segredos) const;
    // Keeps a secret given or issued, so that a bank quoting it later, to
    // this provider or another of the process, is still masked (the latest
    // few are kept, scrambled).
    static void LembrarSegredo(const QString &valor);
    // Sends the request as it stands now, after the transmit event (which
    // may change `metodo` and `url`).
    void Transmitir(QByteArray &metodo, QString &url);

private:
    void ChamarEventoQuandoAcessarEndPoint(const QString &endPoint, QString &url, QByteArray &metodo);
    void ChamarEventoQuandoTransmitirHttp(QString &url, QByteArray &metodo);
    void ChamarEventoQuandoReceberRespostaEndPoint(const QString &endPoint, const QString &url,
                                                   const QByteArray &metodo, int &codigo, QByteArray &resposta);
    void ChamarEventoQuandoReceberRespostaHttp(const QString &url, const QByteArray &metodo, int &codigo,
                                               QByteArray &resposta);
    // The log lines of a handler's changes.
    void RegistrarMudancas(const QString &urlAntes, const QString &url, const QByteArray &metodoAntes,
                           const QByteArray &metodo, const QByteArray &corpoAntes, const QByteArray &corpo);
    void RegistrarMudancasResposta(int codigoAntes, int codigo, const QByteArray &respostaAntes,
                                   const QByteArray &resposta, const QString &marca);

protected:
    bool m_autenticado = false;
    QString m_token;
    QString m_refreshToken;
    QDateTime m_validadeToken;

private:
    friend class TPixCDLoc;
    TCbxPIXAPIVersion m_apiVersion = TCbxPIXAPIVersion::ver262;
    TPixCDLoc *m_cliente = nullptr;
    QString m_chave;
    TCbxPIXTipoChave m_tipoChave = TCbxPIXTipoChave::tchNenhuma;
    std::unique_ptr<TransporteHttp> m_transporte;
    RequisicaoHttp m_requisicao;
    RespostaHttp m_resposta;
    QString m_ultimoErro;
    QStringList m_parametrosCaminho;
    TCbxQueryParams m_parametrosConsulta;
    std::unique_ptr<TCbxPixEndPointLoc> m_epLoc;
    std::unique_ptr<TCbxPixEndPointCob> m_epCob;
    std::unique_ptr<TCbxPixEndPointCobV> m_epCobV;
};

// The provider with client credentials, certificates, keys and PFX.
class TCbxPSPCertificate : public TPixCDPSP {
public:
    QString NomeClasse() const override { return QStringLiteral("TCbxPSPCertificate"); }
    QString ClientID() const { return m_clientId.get(); }
    QString ClientSecret() const { return m_clientSecret.get(); }
    // A new value drops the authentication; the same value changes nothing.
    void setClientID(const QString &valor);
    void setClientSecret(const QString &valor);

    // Setting a path clears the matching content and the other way round.
    QString ArquivoCertificado() const { return m_arqCertificado; }
    QString ArquivoChavePrivada() const { return m_arqChave; }
    QString ArquivoPFX() const { return m_arqPfx; }
    QByteArray Certificado() const { return m_certificado; }
    QByteArray ChavePrivada() const { return m_chave; }
    QByteArray PFX() const { return m_pfx; }
    void setArquivoCertificado(const QString &caminho);
    void setArquivoChavePrivada(const QString &caminho);
    void setArquivoPFX(const QString &caminho);
    void setCertificado(const QByteArray &conteudo);
    void setChavePrivada(const QByteArray &conteudo);
    void setPFX(const QByteArray &conteudo);
    void setSenhaPFX(const QString &senha);

    void ConfigurarHeaders(const QByteArray &metodo, const QString &url) override;
    virtual bool UsarPFX(const QByteArray &metodo, const QString &url);
    virtual bool UsarCertificado(const QByteArray &metodo, const QString &url);
    virtual bool UsarChavePrivada(const QByteArray &metodo, const QString &url);

protected:
    QString SenhaPFX() const { return m_senhaPfx.get(); }
    void SegredosAtuais(QStringList &segredos) const override;

private:
    SegredoEmMemoria m_clientId, m_clientSecret, m_senhaPfx;
    QString m_arqCertificado, m_arqChave, m_arqPfx;
    QByteArray m_certificado, m_chave, m_pfx;
};

} // namespace kolva::banking

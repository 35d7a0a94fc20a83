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

class TPixCDPSP {
public:
    TPixCDPSP();
    virtual ~TPixCDPSP();
    TPixCDPSP(const TPixCDPSP &) = delete;
    TPixCDPSP &operator=(const TPixCDPSP &) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TPixCDPSP"); }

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

    // The request being built; end points fill it between PrepararHTTP and
    // AcessarEndPoint.
    RequisicaoHttp &Http() { return m_requisicao; }
    QStringList &ParametrosCaminho() { return m_parametrosCaminho; }
    TCbxQueryParams &ParametrosConsulta() { return m_parametrosConsulta; }

    // Forwards to the linked client's log with credentials masked.
    void RegistrarLog(const QString &linha, int nivel) const;
    // Logs "class: message" at level 1, then raises.
    template <class E>
    [[noreturn]] void Levantar(const QString &mensagem) const
    {
        const E e(mensagem);
        RegistrarLog(QString::fromLatin1(e.NomeClasse()) + QStringLiteral(": ") + mensagem, 1);
        throw e;
    }
    TPixCDLoc &ClienteRequerido() const;

protected:
    TCbxPixCDAmbienteLoc AmbienteCliente() const;
    // Sends the request as it stands now.
    void Transmitir(const QByteArray &metodo, const QString &url);

    bool m_autenticado = false;
    QString m_token;
    QString m_refreshToken;
    QDateTime m_validadeToken;

private:
    friend class TPixCDLoc;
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
    void setSenhaPFX(const QString &senha) { m_senhaPfx.set(senha); }

    void ConfigurarHeaders(const QByteArray &metodo, const QString &url) override;
    virtual bool UsarPFX(const QByteArray &metodo, const QString &url);
    virtual bool UsarCertificado(const QByteArray &metodo, const QString &url);
    virtual bool UsarChavePrivada(const QByteArray &metodo, const QString &url);

protected:
    QString SenhaPFX() const { return m_senhaPfx.get(); }

private:
    SegredoEmMemoria m_clientId, m_clientSecret, m_senhaPfx;
    QString m_arqCertificado, m_arqChave, m_arqPfx;
    QByteArray m_certificado, m_chave, m_pfx;
};

} // namespace kolva::banking

#pragma once
// The payment-service provider of bank 341: its addresses per environment,
// the OAuth2 client-credentials token, its extra headers (correlation id,
// sandbox token, sandbox status code), when the client certificate goes,
// and its certificate service (CSR, certificate request and renewal).
#include "banking/pix/ConfiguracaoPix.h"
#include "banking/pix/PixCDPSP.h"

#include <functional>

namespace kolva::banking {

enum class TCbxOpenSSLCredential { crePubKey, crePrivKey, crePFX, creCertX09 };

class TPixCDPSPItau : public TCbxPSPCertificate {
public:
    explicit TPixCDPSPItau(const EnderecosItau &enderecos);
    QString NomeClasse() const override { return QStringLiteral("TPixCDPSPItau"); }

    // Empty: a new braced GUID for every request attempt.
    QString xCorrelationID;
    // Sent as the query parameter "status_code" when set (sandbox simulation).
    QString SandboxStatusCode;
    // Asked for the private key when neither a key file nor a key is set.
    std::function<void(TCbxOpenSSLCredential tipo, QByteArray &resposta)> QuandoNecessitarCredenciais;

    QString ObterURLAmbiente(TCbxPixCDAmbienteLoc ambiente) override;
    void ConfigurarHeaders(const QByteArray &metodo, const QString &url) override;
    void PrepararParametrosConsulta(const QByteArray &metodo, const QString &endPoint) override;
    bool UsarCertificado(const QByteArray &metodo, const QString &url) override;
    bool UsarChavePrivada(const QByteArray &metodo, const QString &url) override;
    void Autenticar() override;

    // The bank's answer (the certificate), inflated when it came compressed.
    QByteArray SolicitarCertificado(const QString &tokenTemporario);
    QByteArray RenovarCertificado();
    // The CSR of ClientID and the receiver, PEM text, SHA-512.
    QByteArray GerarCertificadoCSR();

    QString URLToken() const;
    QString URLSolicitacao() const;
    QString URLRenovacao() const;

private:
    bool producao() const;
    // "Erro HTTP: %d, Metodo: POST, URL: %s", logged and raised.
    [[noreturn]] void LevantarErroHttp(int codigo, const QString &url) const;
    QByteArray enviarCsr(const QString &url, const QByteArray &csr);
    EnderecosItau m_enderecos;
};

} // namespace kolva::banking

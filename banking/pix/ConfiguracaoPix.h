#pragma once
// Settings of the workstation for the PIX API: the bank's addresses, the
// authorities of its server certificate, the log, and the credentials that
// no slip and no source file carries. Each comes from an environment
// variable or, when that is not set, from the user's settings file (key
// "Software\Kolva\Pix").
#include <QString>

namespace kolva::banking {

// The three hosts of bank 341's PIX services, each "https://host[:port]".
struct EnderecosItau {
    QString apiPix;     // production PIX API      KOLVA_PIX_ITAU_API       / HostApiPix
    QString seguranca;  // production tokens, certificates  KOLVA_PIX_ITAU_SEGURANCA / HostSeguranca
    QString portal;     // developer portal: every sandbox address  KOLVA_PIX_ITAU_PORTAL / HostPortal
};

struct ConfiguracaoEstacaoPix {
    EnderecosItau itau;
    QString arquivoCA;      // KOLVA_PIX_CA / ArquivoCA: empty uses the system's authorities
    QString arquivoLog;     // KOLVA_PIX_LOG / ArquivoLog
    int nivelLog = 1;       // KOLVA_PIX_NIVEL_LOG / NivelLog
    QString clientId;       // KOLVA_PIX_CLIENT_ID / ClientID
    QString clientSecret;   // KOLVA_PIX_CLIENT_SECRET / ClientSecret
    QString certificado;    // KOLVA_PIX_CERTIFICADO / ArquivoCertificado
    QString chavePrivada;   // KOLVA_PIX_CHAVE_PRIVADA / ArquivoChavePrivada
    QString pfx;            // KOLVA_PIX_PFX / ArquivoPFX
    QString senhaPfx;       // KOLVA_PIX_SENHA_PFX / SenhaPFX

    static ConfiguracaoEstacaoPix Ler();
};

// "host", "host:port" or an https address, as an https address without a
// trailing slash.
QString EnderecoHttps(const QString &host);

} // namespace kolva::banking

#pragma once
#include "banking/DataHora.h"
#include "banking/PixEnumeracoes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kolva::banking {

// The issuer's PIX settings and the data of the slip's charge. All values are
// 0 or empty when created.
class TEmissaoQrCode {
public:
    int Gerar = 0;              // 1: the slip has a PIX charge
    QString ChavePIX;
    QString RecebedorNome;
    QString RecebedorCEP;
    QString RecebedorCidade;
    QString RecebedorUF;
    int Ambiente = 0;           // 0 sandbox, 1 production, 2 pre-production
    int TimeOut = 0;            // milliseconds; 0 keeps the socket defaults
    double CodigoBanco = 0;
    QString ClientID;
    QString ClientSecret;
    QString ArqChavePrivada;
    QString ArqCertificado;
    QString CompradorDocumento;
    QString CompradorNome;
    DataHora Vencimento;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    double ValorAbatimento = 0;
    int MultaModaliade = 0;     // ordinal of TCbxPIXValoresModalidade
    double MultaValorPerc = 0;
    int JurosModaliade = 0;     // ordinal of TCbxPIXJurosModalidade
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;  // ordinal of TCbxPIXDescontoModalidade
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;     // seconds
    bool AlterarValor = false;
    QString TXID;
    QString idLocation;
    QString Location;
};

// Result of the last PIX request of a slip.
class TQrCodePIX {
public:
    QString idLocation;
    QString Location;
    QString QrCode;  // copy-and-paste payload
    QString IdTX;
};

// A consulted payment.
class TPagamentoPix {
public:
    QString endToEndId;
    double Valor = 0;
    kolva::banking::DataHora DataHora;  // date and time of the payment
    TCbxPIXStatusCobranca Status = TCbxPIXStatusCobranca::stcNENHUM;
    QByteArray Retorno;  // JSON text of the consulted charge
};

// A consulted charge as the PIX API returned it.
class TCbxPIXCobCompleta {
public:
    QJsonObject Dados;

    // From the charge's "status" field; stcNENHUM when absent or unknown.
    TCbxPIXStatusCobranca Status() const;
    // Compact JSON text of the charge ("{}" when empty).
    QString AsJSON() const;
    void Clear() { Dados = QJsonObject(); }
};

// Result of a consultation; the caller owns it, and it owns its three parts.
class TConsultaImediata {
public:
    TQrCodePIX QrCodePIX;
    TCbxPIXCobCompleta CobCompleta;
    TPagamentoPix DadosPagamento;
    QString ConsultaJson;
    QString RetornoJson;
    QString Erro;  // why a consultation failed; empty when it went well
};

} // namespace kolva::banking

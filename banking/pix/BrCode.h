#pragma once
// BR Code payloads (EMV QR Code, merchant-presented mode, as the Banco
// Central do Brasil defines it for PIX): static codes that carry the key and
// dynamic codes that carry the address of a location.
#include "platform/rtl/Currency.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kolva::banking {

enum class TCbxPIXTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// Type of a PIX key: CPF or CNPJ (digits with valid check digits), e-mail,
// phone "+55" followed by 11 digits, random key (36-character UUID text);
// tchNenhuma when it is none of them.
TCbxPIXTipoChave DetectarTipoChave(const QString &chave);

// Receiver text as a payload carries it: accents removed, control characters
// removed, any other character outside printable ASCII turned into a blank,
// trimmed and cut to `limite` characters.
QString LimparTextoPix(const QString &texto, int limite);

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF), four upper-case
// hexadecimal digits. A payload's CRC covers its bytes as the QR code
// carries them: UTF-8.
QString CRC16Pix(const QByteArray &dados);

// Amount as the PIX formats carry it: two decimals, a dot ("10.50").
QString ValorPix(kolva::rtl::Currency valor);

struct DadosBrCode {
    QString nome;          // merchant name (cleaned, at most 25)
    QString cidade;        // merchant city (cleaned, at most 15)
    QString cep;           // postal code digits; empty: left out
    int mcc = 0;           // merchant category code; 0 writes "0000"
    kolva::rtl::Currency valor;  // 0: left out
};

// Static code: key, additional information and transaction id (the reference
// label is the id when it has at most 25 letters and digits, else "***").
QString MontarBrCodeEstatico(const DadosBrCode &dados, const QString &chave, const QString &infoAdicional,
                             const QString &txId);
// The longest location URL a dynamic code carries: the merchant account
// (field 26) holds 99 characters, 22 of them taken by the GUI and the URL's
// own identifier and length.
inline constexpr int kTamanhoMaximoUrlPix = 77;

// Dynamic code: the location URL without its scheme; reference label "***".
// An empty URL, or one longer than kTamanhoMaximoUrlPix characters, is
// refused (ECbxPixException): cut, it would point elsewhere.
QString MontarBrCodeDinamico(const DadosBrCode &dados, const QString &location);

// True when the payload closes with its CRC field ("6304" and four
// hexadecimal digits) and the CRC is that of the UTF-8 bytes before them.
bool CrcBrCodeValido(const QString &payload);

// Splits a TLV text into its fields (id, value) in order; a field whose
// length runs past the end stops the reading.
QList<QPair<QString, QString>> LerCamposTlv(const QString &texto);

} // namespace kolva::banking

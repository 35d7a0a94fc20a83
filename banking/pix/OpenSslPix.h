#pragma once
// Keys and certificate signing requests for the bank's certificate service.
#include <QByteArray>
#include <QString>

namespace kolva::banking {

struct SujeitoCsr {
    QString commonName, organizacao, unidade, localidade, estado, pais, email;
};

// The private key of a PEM or DER key, or of a PKCS#12 (with `senha`), as
// PEM text; empty when the bytes hold no key.
QByteArray ChavePrivadaComoPem(const QByteArray &conteudo, const QByteArray &senha = QByteArray());

// A CSR signed with the key (PEM text), digest SHA-512, as PEM text. Raises
// ECbxPSPException when the key cannot be read or OpenSSL refuses.
QByteArray CriarCsr(const QByteArray &chavePem, const SujeitoCsr &sujeito);

} // namespace kolva::banking

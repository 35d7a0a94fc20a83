/*
 * Reads private keys in several formats and writes keys and signed certificate requests as PEM
 * text, using OpenSSL in memory. Both public functions load the key through lerChave; CriarCsr
 * reports failure by falhar, while ChavePrivadaComoPem returns empty bytes when no key is found.
 * OpenSSL objects are held by smart pointers, so an exception halfway still frees them.
 */
#include "banking/pix/OpenSslPix.h"

#include "banking/pix/PixErros.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace kolva::banking {
namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using Chave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The BIO reads the caller's bytes in place, without a copy: `dados` must outlive it.
Bio bioDe(const QByteArray &dados)
{
    return Bio(BIO_new_mem_buf(dados.constData(), int(dados.size())), &BIO_free);
}

// Tries PEM, then DER, then PKCS#12. Each BIO attempt starts with a new one, because a failed read
// has already moved the position. The error queue is emptied between attempts so that a later
// falhar does not report a format that merely did not match.
Chave lerChave(const QByteArray &conteudo, const QByteArray &senha)
{
    char *pass = senha.isEmpty() ? nullptr : const_cast<char *>(senha.constData());
    if (Bio b = bioDe(conteudo); EVP_PKEY *k = PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr, pass))
        return Chave(k, &EVP_PKEY_free);
    ERR_clear_error();
    // d2i_AutoPrivateKey moves the pointer it is given, hence the separate variable.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(conteudo.constData());
    if (EVP_PKEY *k = d2i_AutoPrivateKey(nullptr, &p, long(conteudo.size())))
        return Chave(k, &EVP_PKEY_free);
    ERR_clear_error();
    Bio b = bioDe(conteudo);
    if (PKCS12 *p12 = d2i_PKCS12_bio(b.get(), nullptr)) {
        EVP_PKEY *k = nullptr;
        X509 *cert = nullptr;
        PKCS12_parse(p12, senha.isEmpty() ? "" : senha.constData(), &k, &cert, nullptr);
        X509_free(cert);
        PKCS12_free(p12);
        ERR_clear_error();
        // The key decides, not the result of the parse. The certificate is freed above, and the
        // key passes to the returned pointer.
        if (k)
            return Chave(k, &EVP_PKEY_free);
    }
    ERR_clear_error();
    return Chave(nullptr, &EVP_PKEY_free);
}

QByteArray bioComoTexto(BIO *b)
{
    char *dados = nullptr;
    const long n = BIO_get_mem_data(b, &dados);
    // The memory belongs to the BIO, so the bytes are copied before the caller frees it.
    return QByteArray(dados, qsizetype(n));
}

[[noreturn]] void falhar(const QString &oque)
{
    // Takes the oldest queued error, then empties the queue so the rest do not show up in a later
    // message.
    const unsigned long e = ERR_get_error();
    char texto[256] = {0};
    if (e)
        ERR_error_string_n(e, texto, sizeof texto);
    ERR_clear_error();
    throw ECbxPSPException(e ? oque + QStringLiteral(": ") + QString::fromLatin1(texto) : oque);
}

} // namespace

QByteArray ChavePrivadaComoPem(const QByteArray &conteudo, const QByteArray &senha)
{
    Chave k = lerChave(conteudo, senha);
    if (!k)
        return QByteArray();
    Bio b(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher is given: the PEM text holds the key unencrypted, even when the input had a
    // password.
    PEM_write_bio_PrivateKey(b.get(), k.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return bioComoTexto(b.get());
}

QByteArray CriarCsr(const QByteArray &chavePem, const SujeitoCsr &s)
{
    // No password is passed, so a protected key must first go through ChavePrivadaComoPem.
    Chave k = lerChave(chavePem, QByteArray());
    if (!k)
        falhar(QStringLiteral("Chave privada inválida"));
    std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)> req(X509_REQ_new(), &X509_REQ_free);
    X509_REQ_set_version(req.get(), 0);
    // This name is part of the request and is freed with it.
    X509_NAME *nome = X509_REQ_get_subject_name(req.get());
    auto adicionar = [&](const char *campo, const QString &valor) {
        if (valor.isEmpty())
            return;
        const QByteArray v = valor.toUtf8();
        // Position -1 appends, so the subject keeps the order of the calls below. OpenSSL checks
        // lengths too: a country of "BRA" is refused, as it must have two letters.
        if (!X509_NAME_add_entry_by_txt(nome, campo, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(v.constData()),
                                        int(v.size()), -1, 0))
            falhar(QStringLiteral("Campo %1 inválido no pedido de certificado").arg(QString::fromLatin1(campo)));
    };
    adicionar("CN", s.commonName);
    adicionar("O", s.organizacao);
    adicionar("OU", s.unidade);
    adicionar("L", s.localidade);
    adicionar("ST", s.estado);
    adicionar("C", s.pais);
    adicionar("emailAddress", s.email);
    // The public key goes in before signing because the signature covers it.
    if (!X509_REQ_set_pubkey(req.get(), k.get()) || X509_REQ_sign(req.get(), k.get(), EVP_sha512()) <= 0)
        falhar(QStringLiteral("Não foi possível assinar o pedido de certificado"));
    Bio b(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509_REQ(b.get(), req.get());
    return bioComoTexto(b.get());
}

} // namespace kolva::banking

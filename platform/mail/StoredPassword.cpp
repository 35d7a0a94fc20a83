/*
 * Encrypts and decrypts mail passwords with AES-256-GCM through OpenSSL. Both directions take
 * their key from key(), which prefers the one set by setPasswordKey, then the environment, then
 * the user setting. The key set at run time is shared by all threads and guarded by a mutex.
 * Encryption reports trouble by throwing, while decryption turns every failure it detects into an
 * empty text and ok = false.
 */
#include "platform/mail/StoredPassword.h"

#include "platform/rtl/UserSettings.h"

#include <QMutex>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace kolva::mail {

namespace {

constexpr int kKeySize = 32, kNonceSize = 12, kTagSize = 16;
const QString kPrefix = QStringLiteral("v1:");

QMutex g_mutex;
// Empty means that no key was set and the other sources apply.
QByteArray g_key;

QByteArray randomBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), n) != 1)
        throw std::runtime_error("Não foi possível gerar números aleatórios para a senha.");
    return bytes;
}

QByteArray key()
{
    // Held for the whole lookup, so two threads here cannot each create a different key on first
    // use.
    QMutexLocker lock(&g_mutex);
    if (!g_key.isEmpty())
        return g_key;
    const QByteArray fromEnv = QByteArray::fromBase64(qgetenv("KOLVA_MAIL_KEY"));
    // A variable that is absent or does not decode to 32 bytes is passed over.
    if (fromEnv.size() == kKeySize)
        return fromEnv;
    const QString section = QStringLiteral("Seguranca"), name = QStringLiteral("ChaveSenhaEmail");
    QByteArray stored = QByteArray::fromBase64(rtl::UserSettings::text(section, name).toLatin1());
    if (stored.size() != kKeySize) {
        stored = randomBytes(kKeySize);
        QString why;
        // The new key is used only once it has been saved; otherwise passwords encrypted with it
        // could not be read in a later session.
        if (!rtl::UserSettings::setValue(section, name, QString::fromLatin1(stored.toBase64()), &why))
            throw std::runtime_error(
                (QStringLiteral("Não foi possível guardar a chave das senhas de e-mail nas configurações do usuário. ")
                 + why)
                    .toStdString());
    }
    return stored;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

const unsigned char *u(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }
unsigned char *u(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }

} // namespace

void setPasswordKey(const QByteArray &k)
{
    QMutexLocker lock(&g_mutex);
    // A key of any length other than 32 bytes clears the override.
    g_key = k.size() == kKeySize ? k : QByteArray();
}

QString encryptPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();
    // A fresh nonce for each call is essential to GCM: it must not repeat under the same key.
    const QByteArray k = key(), nonce = randomBytes(kNonceSize), plain = password.toUtf8();
    QByteArray cipher(plain.size(), Qt::Uninitialized), tag(kTagSize, Qt::Uninitialized);
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    // The nonce length has to be set before the nonce itself, and the tag exists only after the
    // final step.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(k), u(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), u(cipher), &len, u(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), u(cipher) + len, &fin) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        throw std::runtime_error("Não foi possível cifrar a senha de e-mail.");
    // An 8-byte password gives 12 + 8 + 16 = 36 bytes, 48 base64 characters and 51 with the
    // prefix.
    return kPrefix + QString::fromLatin1((nonce + cipher.left(len + fin) + tag).toBase64());
}

QString decryptPassword(const QString &stored, bool *ok)
{
    if (ok)
        *ok = true;
    if (stored.isEmpty())
        return QString();
    auto unreadable = [ok] {
        if (ok)
            *ok = false;
        return QString();
    };
    if (!stored.startsWith(kPrefix))
        return unreadable();
    // Invalid base64 gives an empty array, which the length check below rejects.
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() < kNonceSize + kTagSize)
        return unreadable();
    const QByteArray nonce = raw.left(kNonceSize), tag = raw.right(kTagSize);
    const QByteArray cipher = raw.mid(kNonceSize, raw.size() - kNonceSize - kTagSize);
    QByteArray k;
    try {
        k = key();
    } catch (const std::exception &) {
        return unreadable();
    }
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    // The control call takes a non-const pointer.
    QByteArray tagCopy = tag;
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    // The final step compares the tag, so it must be set before; on a mismatch the decrypted bytes
    // are discarded.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(k), u(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), u(plain), &len, u(cipher), int(cipher.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tagCopy.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), u(plain) + len, &fin) != 1)
        return unreadable();
    return QString::fromUtf8(plain.left(len + fin));
}

} // namespace kolva::mail

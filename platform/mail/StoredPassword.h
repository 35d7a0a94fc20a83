#pragma once
#include <QByteArray>
#include <QString>

namespace kolva::mail {

// The form in which a user's mail password is kept in the database (the
// classic library's Encrypt and Decrypt): AES-256-GCM with a random nonce,
// written as "v1:" + base64(nonce, cipher text, tag), so a stored value
// reveals nothing and a changed one is detected.
//
// The key is a setting, never in the source: the environment variable
// KOLVA_MAIL_KEY (32 bytes in base64, the same on every workstation that
// must read the stored passwords), else the user setting
// Seguranca\ChaveSenhaEmail, created at random on first use.
QString encryptPassword(const QString &password);

// The password back from its stored form. An empty value gives an empty
// password; a value that cannot be read (another key, damaged, not in this
// form) gives an empty password and ok = false, so the user types it again.
QString decryptPassword(const QString &stored, bool *ok = nullptr);

// Uses this key (32 bytes) instead of the setting; an empty key returns to
// the setting. For tests and for a host that keeps the key elsewhere.
void setPasswordKey(const QByteArray &key);

} // namespace kolva::mail

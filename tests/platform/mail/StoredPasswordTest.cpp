/*
 * Encrypts one password, then checks the stored text from several sides: it hides the plain
 * characters, differs from one call to the next, decrypts to the same text and is refused once
 * altered or read with another key. The steps build on one another, since the text stored first is
 * decrypted again after the key has been swapped and reset.
 */
#include "platform/mail/StoredPassword.h"
#include "platform/rtl/UserSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kolva::mail;
using kolva::rtl::UserSettings;

namespace {

TEST(StoredPassword, RoundTripRevealsNothingAndDetectsDamage)
{
    QTemporaryDir dir;
    // Must come before the first encryption, because that creates the key and saves it in this
    // folder.
    UserSettings::setFolder(dir.path());
    const QString password = QStringLiteral("S3nh@ çom acentos €");

    const QString stored = encryptPassword(password);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("v1:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("S3nh")));
    EXPECT_NE(encryptPassword(password), stored); // a new nonce each time
    bool ok = false;
    EXPECT_EQ(decryptPassword(stored, &ok), password);
    EXPECT_TRUE(ok);
    // The key was made on first use and kept in the user's settings, not the password.
    QFile ini(UserSettings::filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("S3nh"));

    EXPECT_EQ(encryptPassword(QString()), QString());
    EXPECT_EQ(decryptPassword(QString(), &ok), QString());
    EXPECT_TRUE(ok);

    QString damaged = stored;
    // Swapping in B when the character is already A makes sure the text really changes.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const QString &bad : {damaged, QStringLiteral("senha-em-claro"), QStringLiteral("v1:@@@"), QStringLiteral("v1:AAAA")}) {
        EXPECT_EQ(decryptPassword(bad, &ok), QString()) << bad.toStdString();
        EXPECT_FALSE(ok) << bad.toStdString();
    }

    // Another key (another installation) cannot read it.
    setPasswordKey(QByteArray(32, 'k'));
    EXPECT_EQ(decryptPassword(stored, &ok), QString());
    EXPECT_FALSE(ok);
    const QString withFixedKey = encryptPassword(password);
    EXPECT_EQ(decryptPassword(withFixedKey), password);
    setPasswordKey(QByteArray());
    EXPECT_EQ(decryptPassword(stored), password);
    UserSettings::setFolder(QString());
}

} // namespace

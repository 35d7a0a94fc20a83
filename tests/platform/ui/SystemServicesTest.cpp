/*
 * Checks how files are handed to the desktop and how sounds are read and played, with no need for
 * a real desktop program or sound hardware. The real openInSystem runs against a URL handler that
 * catches the request, the scripted one against its own record of calls. The wav builder assembles
 * sound files byte by byte; the tests write them to a temporary folder, read them back with
 * readWav and pass the result on to playWav. The URL handler and the settings folder belong to the
 * whole process, so the tests that change them put them back at their end.
 */
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/UserSettings.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/SoundPlayer.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <stdexcept>

using namespace kolva::ui;
using kolva::rtl::PrivateFolder;
using kolva::rtl::UserSettings;
using CallType = ScriptedInteraction::CallType;

namespace {

// Receives what the desktop would be asked to open.
struct UrlCatcher : QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by its name, so the name and the QUrl parameter must match
    // the "open" given to setUrlHandler.
    void open(const QUrl &url) { urls << url; }
};

TEST(OpenInSystem, HandsTheDesktopTheFileAsALocalUrl)
{
    QtInteraction real;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // Spaces, a semicolon and a non-ASCII sign in the name show that the path survives the trip
    // through the URL unchanged.
    const QString path = PrivateFolder::writeFile(QStringLiteral("Proforma nº 7; rm -rf.pdf"), "%PDF");
    real.openInSystem(path);
    // Taken off before the checks, so that a failed ASSERT cannot leave the handler pointing to a
    // destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), path);
    // Opening never makes the file executable.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_THROW(real.openInSystem(PrivateFolder::path() + QStringLiteral("/nao-existe.pdf")),
                 std::runtime_error);
}

TEST(OpenInSystem, ScriptedServiceRecordsAndRefusesAMissingFile)
{
    ScriptedInteraction script;
    // While scope lives, interaction() returns the script instead of the real service.
    ScopedInteraction scope(script);
    const QString path = PrivateFolder::writeFile(QStringLiteral("foto.jpg"), "jpg");
    interaction().openInSystem(path);
    interaction().playSound(QString());
    EXPECT_THROW(interaction().openInSystem(path + QStringLiteral(".x")), std::runtime_error);

    const auto opened = script.callsOf(CallType::OpenInSystem);
    // Two, not one: the refused call is recorded as well, before it throws.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].text, path);
    const auto sounds = script.callsOf(CallType::Sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].text.isEmpty());
}

// Builds a whole WAV file in memory. With extensible set, the format tag becomes 0xFFFE and the
// real encoding moves into the extension.
QByteArray wav(int encoding, int channels, int rate, int bits, const QByteArray &samples,
               bool extensible = false)
{
    auto le16 = [](int v) { QByteArray b(2, 0); qToLittleEndian<quint16>(quint16(v), b.data()); return b; };
    auto le32 = [](qint64 v) { QByteArray b(4, 0); qToLittleEndian<quint32>(quint32(v), b.data()); return b; };
    QByteArray fmt = le16(extensible ? 0xFFFE : encoding) + le16(channels) + le32(rate)
                     + le32(rate * channels * bits / 8) + le16(channels * bits / 8) + le16(bits);
    if (extensible)
        fmt += le16(22) + le16(bits) + le32(3) + le16(encoding) + QByteArray(14, 0);
    // The LIST chunk makes the reader skip a chunk it does not need. Its size, 3, is odd, so a pad
    // byte follows that the size does not count; a reader that forgets it misses the data chunk.
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(fmt.size()) + fmt
                      + QByteArray("LIST") + le32(3) + QByteArray("abc") + QByteArray(1, 0)
                      + QByteArray("data") + le32(samples.size()) + samples;
    return "RIFF" + le32(body.size()) + body;
}

TEST(Sound, ReadsPcmWavFilesAndRefusesOthers)
{
    QTemporaryDir dir;
    const QByteArray s16(400, '\x10');
    // frameBytes counts whole frames: stereo8 has 301 bytes in frames of 2, so 300 remain. In
    // cut.wav 56 bytes come before the samples, so 60 leave 4 of the 400 announced.
    const struct {
        const char *name;
        QByteArray bytes;
        int channels, rate, bits, frameBytes; // channels 0: refused
    } cases[] = {
        {"mono16.wav", wav(1, 1, 8000, 16, s16), 1, 8000, 16, 400},
        {"stereo8.wav", wav(1, 2, 11025, 8, QByteArray(301, '\x80')), 2, 11025, 8, 300},
        {"ext24.wav", wav(1, 1, 44100, 24, QByteArray(300, 0), true), 1, 44100, 24, 300},
        {"adpcm.wav", wav(2, 1, 8000, 4, s16), 0, 0, 0, 0},
        {"float.wav", wav(3, 1, 8000, 32, s16), 0, 0, 0, 0},
        {"cut.wav", wav(1, 1, 8000, 16, s16).left(60), 0, 0, 0, 0},
        {"notwav.wav", QByteArray("ID3 mp3 data........"), 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        if (c.channels == 0) {
            EXPECT_THROW(readWav(path), std::runtime_error) << c.name;
            continue;
        }
        const WavSound sound = readWav(path);
        EXPECT_EQ(sound.channels, c.channels) << c.name;
        EXPECT_EQ(sound.sampleRate, c.rate) << c.name;
        EXPECT_EQ(sound.bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(sound.frames.size(), c.frameBytes) << c.name;
    }
    EXPECT_THROW(readWav(dir.filePath(QStringLiteral("nenhum.wav"))), std::runtime_error);
}

// ALSA's "null" device takes any sound without hardware: the whole way from
// the file to the sound library runs.
TEST(Sound, PlaysOnTheAudioDeviceOfTheSettingOrBeeps)
{
    QTemporaryDir dir;
    UserSettings::setFolder(dir.path());
    const QString file = dir.filePath(QStringLiteral("Erro.wav"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav(1, 1, 8000, 16, QByteArray(1600, 0)));
    f.close();

    EXPECT_TRUE(playWav(readWav(file), QStringLiteral("null"), true));
    // A device that cannot be opened gives false, not an exception; playWavOrBeep turns that into
    // a beep.
    EXPECT_FALSE(playWav(readWav(file), QStringLiteral("nenhum_dispositivo_kolva"), true));

    ASSERT_TRUE(UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Dispositivo"), QStringLiteral("null")));
    ASSERT_TRUE(UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Erro"), file));
    EXPECT_EQ(soundFile(QStringLiteral("Erro")), file);
    EXPECT_EQ(playWavOrBeep(soundFile(QStringLiteral("Erro"))), SoundOutcome::Played);
    EXPECT_EQ(playWavOrBeep(QString()), SoundOutcome::Beeped);
    // readWav throws for a missing file, but here the error must end in a beep and not reach the
    // caller.
    EXPECT_EQ(playWavOrBeep(dir.filePath(QStringLiteral("faltando.wav"))), SoundOutcome::Beeped);

    // The file is still the good one, so only the device can cause the beep that follows.
    UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Dispositivo"), QStringLiteral("nenhum_dispositivo_kolva"));
    EXPECT_EQ(playWavOrBeep(file), SoundOutcome::Beeped);
    UserSettings::setFolder(QString());
}

} // namespace

#include "SystemServicesTest.moc"

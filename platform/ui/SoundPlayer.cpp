/*
 * Turns a WAV file into sound on an ALSA device, with the system beep as fallback. readWav checks
 * the file and yields a WavSound; playWav opens and configures the device, then passes the handle
 * to writeAll, which feeds the samples and closes it. playWavOrBeep chains the two and turns any
 * failure up to that point into a beep. The device name and the sound file names are read from
 * user settings under the same key.
 */
#include "platform/ui/SoundPlayer.h"

#include "platform/rtl/UserSettings.h"

#include <QApplication>
#include <QFile>
#include <QtEndian>

#include <alsa/asoundlib.h>

#include <stdexcept>
#include <thread>

namespace kolva::ui {

namespace {

const QString kSoundKey = QStringLiteral("Sons");

// Being noreturn, it lets readWav end on a call to it without returning a value.
[[noreturn]] void badWav(const QString &path, const QString &why)
{
    throw std::runtime_error(
        QStringLiteral("O arquivo de som \"%1\" não pode ser tocado: %2.").arg(path, why).toStdString());
}

// Reads through a char pointer because chunk fields may lie at any alignment in the file buffer.
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }

// Serves as the list of supported sample sizes as well: readWav rejects whatever maps to UNKNOWN.
// 24 bits means packed three-byte samples, which agrees with the frame size computed as channels *
// bits / 8.
snd_pcm_format_t alsaFormat(int bits)
{
    switch (bits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
    }
}

extern "C" void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// Takes over the open handle and closes it on every path, so the caller must not touch pcm
// afterwards.
void writeAll(snd_pcm_t *pcm, const WavSound &sound)
{
    // ALSA counts in frames, one sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4
    // bytes, so 4000 bytes are 1000 frames.
    const int frameBytes = sound.channels * sound.bitsPerSample / 8;
    const char *data = sound.frames.constData();
    snd_pcm_uframes_t left = snd_pcm_uframes_t(sound.frames.size() / frameBytes);
    while (left > 0) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, left);
        // After an underrun or a suspend, snd_pcm_recover returns 0; nothing is then advanced and
        // the same frames are written again. Any error it cannot handle stays negative and ends
        // the loop.
        if (n < 0)
            n = snd_pcm_recover(pcm, int(n), 1);
        if (n < 0)
            break;
        data += n * frameBytes;
        left -= snd_pcm_uframes_t(n);
    }
    // Waits until the queued frames have been heard; closing straight away would cut off the end
    // of the sound.
    snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

} // namespace

WavSound readWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        badWav(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        badWav(path, QStringLiteral("não é um arquivo WAV"));
    WavSound sound;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const qsizetype size = u32(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // Checked before the chunk body is read, so the reads and the step to the next chunk stay
        // within the buffer.
        if (size > bytes.size() - body)
            badWav(path, QStringLiteral("arquivo incompleto"));
        if (id == "fmt ") {
            if (size < 16)
                badWav(path, QStringLiteral("formato inválido"));
            const char *f = bytes.constData() + body;
            const int encoding = u16(f);
            sound.channels = u16(f + 2);
            sound.sampleRate = int(u32(f + 4));
            sound.bitsPerSample = u16(f + 14);
            // 1 is PCM; 0xFFFE (extensible) carries PCM in its sub-format.
            const bool pcm = encoding == 1
                             || (encoding == 0xFFFE && size >= 40 && u16(f + 24) == 1);
            if (!pcm)
                badWav(path, QStringLiteral("só sons PCM são tocados"));
            if (sound.channels < 1 || sound.channels > 8 || sound.sampleRate <= 0
                || alsaFormat(sound.bitsPerSample) == SND_PCM_FORMAT_UNKNOWN)
                badWav(path, QStringLiteral("formato de amostra não suportado"));
            haveFormat = true;
        } else if (id == "data") {
            // The frame size used below comes from the format chunk, so that chunk has to come
            // first.
            if (!haveFormat)
                badWav(path, QStringLiteral("dados antes do formato"));
            const int frameBytes = sound.channels * sound.bitsPerSample / 8;
            // Drops an incomplete last frame: with 4-byte frames, 10 bytes of data keep 8. Reading
            // stops at the first data chunk.
            sound.frames = bytes.mid(body, size - size % frameBytes);
            return sound;
        }
        // A 5-byte chunk is followed by one padding byte, so the next header starts 6 bytes after
        // the body.
        pos = body + size + (size & 1); // chunks are padded to an even size
    }
    badWav(path, QStringLiteral("sem dados de som"));
}

bool playWav(const WavSound &sound, const QString &device, bool wait)
{
    // ALSA reports a missing card on stderr; the caller's beep says enough.
    static const bool quiet = [] {
        // The handler applies to the whole process; the static initialiser installs it once, on
        // the first playback.
        snd_lib_error_set_handler(&ignoreAlsaError);
        return true;
    }();
    (void)quiet;
    QString name = device;
    if (name.isEmpty())
        name = rtl::UserSettings::text(kSoundKey, QStringLiteral("Dispositivo"), QStringLiteral("default"));
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, name.toLocal8Bit().constData(), SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return false;
    // The 1 allows ALSA to resample when the hardware lacks the rate; 200000 is the latency in
    // microseconds, 0.2 s.
    if (snd_pcm_set_params(pcm, alsaFormat(sound.bitsPerSample), SND_PCM_ACCESS_RW_INTERLEAVED,
                           unsigned(sound.channels), unsigned(sound.sampleRate), 1, 200000) < 0) {
        snd_pcm_close(pcm);
        return false;
    }
    // The worker captures its own copy of the sound, so the caller's object may go away while it
    // plays.
    if (wait)
        writeAll(pcm, sound);
    else
        std::thread([pcm, sound] { writeAll(pcm, sound); }).detach();
    return true;
}

SoundOutcome playWavOrBeep(const QString &wavFile)
{
    if (!wavFile.isEmpty() && QFile::exists(wavFile)) {
        try {
            if (playWav(readWav(wavFile)))
                return SoundOutcome::Played;
        } catch (const std::exception &) {
            // An unreadable sound is no error for the user: the beep stands in.
        }
    }
    QApplication::beep();
    return SoundOutcome::Beeped;
}

QString soundFile(const QString &name)
{
    return rtl::UserSettings::text(kSoundKey, name);
}

} // namespace kolva::ui

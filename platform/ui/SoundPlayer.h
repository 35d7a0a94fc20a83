#pragma once
#include <QByteArray>
#include <QString>

namespace kolva::ui {

// A PCM sound read from a WAV file.
struct WavSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16, 24 or 32 (signed little-endian)
    QByteArray frames;     // the samples, interleaved
};

// Reads a PCM WAV file. Throws std::runtime_error for a file that is missing,
// not a WAV file, or in another encoding than plain PCM.
WavSound readWav(const QString &path);

// Plays the sound on an ALSA device ("default" unless the user setting
// Sons\Dispositivo names another). Returns false when the device cannot be
// opened or refuses the format. Without wait, the samples are written on a
// worker thread and the call returns at once.
bool playWav(const WavSound &sound, const QString &device = QString(), bool wait = false);

enum class SoundOutcome { Played, Beeped };

// Plays a WAV file; sounds the system beep instead when the name is empty,
// the file is missing or unreadable, or no audio device takes it.
SoundOutcome playWavOrBeep(const QString &wavFile);

// The WAV file that the user setting Sons\<name> names (empty when unset).
QString soundFile(const QString &name);

} // namespace kolva::ui

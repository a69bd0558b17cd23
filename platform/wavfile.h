#pragma once

#include <QByteArray>
#include <QString>

// A .wav file read whole: uncompressed PCM of 8, 16, 24 or 32 bits, or
// floating point of 32 or 64 bits, with any number of channels up to 32
// (the plain and the extensible header alike), at 8 000 to 384 000 frames a
// second. Anything else, compressed formats included, is not playable. Of a
// longer file only the first MaxSeconds are kept: an alarm waits for its
// sound, and no sound may hold the clock for long.
struct WavFile
{
    enum Status {
        Ok,
        CannotOpen,  // missing, no regular file (a folder, a pipe, a device),
                     // larger than FileLimit, or no permission
        NotPlayable, // not a .wav file, or one of a kind we cannot play
    };

    Status status = NotPlayable;
    bool isFloat = false;
    int channels = 0;
    int sampleRate = 0;
    int bytesPerSample = 0; // size of one sample's container
    QByteArray samples;     // whole frames, channels interleaved, little-endian

    // Six minutes of CD sound; an alarm sound is far shorter.
    static constexpr qint64 FileLimit = 64 * 1024 * 1024;
    // The lowest rate played: below it a small file would last for hours.
    static constexpr int MinRate = 8000;
    // The longest one play of a sound lasts.
    static constexpr int MaxSeconds = 5 * 60;

    // Reads a file on disk or in the program's resources (":/...").
    static WavFile read(const QString &path);
    static WavFile fromBytes(const QByteArray &bytes);

    int bytesPerFrame() const { return channels * bytesPerSample; }
    qint64 frames() const { return bytesPerFrame() > 0 ? samples.size() / bytesPerFrame() : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }

    // Writes `count` frames from frame `first` on into `out` as floats from
    // -1 to 1, each multiplied by `gain`, channels interleaved. Floating-point
    // samples beyond full scale count as full scale, NaN and infinite ones as
    // silence, so that no sample is heard louder than the volume allows.
    void toFloat(qint64 first, qint64 count, float gain, float *out) const;
};

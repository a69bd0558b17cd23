#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cmath>

// .wav files made byte by byte, for the tests of the sound.

inline QByteArray le16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
inline QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
inline QByteArray chunk(const char *id, const QByteArray &body, qint64 declared = -1)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(declared < 0 ? body.size() : declared)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}
inline QByteArray fmt(int tag, int channels, int rate, int bits, int blockAlign = -1)
{
    if (blockAlign < 0)
        blockAlign = channels * ((bits + 7) / 8);
    return chunk("fmt ", le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * blockAlign))
                             + le16(blockAlign) + le16(bits));
}
inline QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// A 1 kHz tone of `toneSeconds` at `amplitude` (of full scale), then
// `restSeconds` of silence: 16-bit stereo at the test server's rate.
inline QByteArray toneWav(double toneSeconds, double restSeconds, double amplitude, int rate = 48000)
{
    QByteArray data;
    const int toneFrames = int(toneSeconds * rate);
    const int frames = toneFrames + int(restSeconds * rate);
    for (int i = 0; i < frames; ++i) {
        const qint16 v = i < toneFrames ? qint16(std::lround(amplitude * 32767 * std::sin(2 * M_PI * 1000.0 * i / rate))) : 0;
        data += le16(v) + le16(v);
    }
    return riff(fmt(1, 2, rate, 16) + chunk("data", data));
}

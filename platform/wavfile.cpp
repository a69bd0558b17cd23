#include "wavfile.h"

#include "textfiles.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr quint16 formatPcm = 1;
constexpr quint16 formatFloat = 3;
constexpr quint16 formatExtensible = 0xFFFE;
constexpr int maxChannels = 32;
constexpr int maxRate = 384000;

// The extensible header names its real format by a GUID whose first two
// bytes are the format tag and whose remaining bytes are always these.
constexpr char guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, char(0x80),
                               0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// A floating-point sample as the integer ones come: within full scale, so
// that no sample is louder than the volume allows. NaN and the infinities
// carry no sound and are silence.
float fullScale(double v)
{
    return std::isfinite(v) ? float(std::clamp(v, -1.0, 1.0)) : 0.0f;
}

} // namespace

WavFile WavFile::read(const QString &path)
{
    const auto bytes = TextFile::readBytes(path, FileLimit);
    if (!bytes) {
        WavFile none;
        none.status = CannotOpen;
        return none;
    }
    return fromBytes(*bytes);
}

WavFile WavFile::fromBytes(const QByteArray &bytes)
{
    WavFile wav;
    const char *d = bytes.constData();
    const qsizetype size = bytes.size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return wav;

    // The chunks follow each other, each padded to an even length. The
    // RIFF length is often wrong in the wild, so the file's real end
    // decides; so does it for a data chunk whose length runs past it.
    quint16 format = 0;
    int bits = 0;
    int blockAlign = 0;
    bool haveFormat = false;
    bool haveData = false;
    qsizetype dataStart = 0;
    qsizetype dataSize = 0;
    qsizetype pos = 12;
    while (pos + 8 <= size) {
        const char *id = d + pos;
        const qsizetype length = u32(d + pos + 4);
        const qsizetype body = pos + 8;
        const qsizetype available = std::min(length, size - body);
        if (std::memcmp(id, "fmt ", 4) == 0 && !haveFormat) {
            if (available < 16)
                return wav;
            format = u16(d + body);
            wav.channels = u16(d + body + 2);
            wav.sampleRate = int(std::min<quint32>(u32(d + body + 4), maxRate + 1));
            blockAlign = u16(d + body + 12);
            bits = u16(d + body + 14);
            if (format == formatExtensible) {
                if (available < 40 || std::memcmp(d + body + 26, guidTail, sizeof guidTail) != 0)
                    return wav;
                format = u16(d + body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !haveData) {
            dataStart = body;
            dataSize = available;
            haveData = true;
        }
        if (length > size - body)
            break;
        pos = body + length + (length & 1);
    }
    if (!haveFormat || !haveData)
        return wav;
    if (wav.channels < 1 || wav.channels > maxChannels || wav.sampleRate < MinRate || wav.sampleRate > maxRate)
        return wav;
    // The container of a sample may be wider than its bits (24 bits in 4
    // bytes); the bits are then the container's upper ones.
    if (blockAlign % wav.channels != 0)
        return wav;
    wav.bytesPerSample = blockAlign / wav.channels;
    if (bits < 1 || bits > wav.bytesPerSample * 8)
        return wav;
    if (format == formatPcm) {
        if (wav.bytesPerSample < 1 || wav.bytesPerSample > 4)
            return wav;
    } else if (format == formatFloat) {
        if (wav.bytesPerSample != 4 && wav.bytesPerSample != 8)
            return wav;
        wav.isFloat = true;
    } else {
        return wav;
    }
    const qsizetype longest = qsizetype(MaxSeconds) * wav.sampleRate * blockAlign;
    wav.samples = bytes.mid(dataStart, std::min(dataSize - dataSize % blockAlign, longest));
    wav.status = Ok;
    return wav;
}

void WavFile::toFloat(qint64 first, qint64 count, float gain, float *out) const
{
    const char *p = samples.constData() + first * bytesPerFrame();
    const qint64 n = count * channels;
    switch (isFloat ? -bytesPerSample : bytesPerSample) {
    case 1: // unsigned, silence at 128
        for (qint64 i = 0; i < n; ++i)
            out[i] = (quint8(p[i]) - 128) * (gain / 128.0f);
        break;
    case 2:
        for (qint64 i = 0; i < n; ++i)
            out[i] = qFromLittleEndian<qint16>(p + 2 * i) * (gain / 32768.0f);
        break;
    case 3:
        for (qint64 i = 0; i < n; ++i) {
            const char *s = p + 3 * i;
            const qint32 v = qint32(quint32(quint8(s[0])) << 8 | quint32(quint8(s[1])) << 16
                                    | quint32(quint8(s[2])) << 24);
            out[i] = float(v) * (gain / 2147483648.0f);
        }
        break;
    case 4:
        for (qint64 i = 0; i < n; ++i)
            out[i] = float(qFromLittleEndian<qint32>(p + 4 * i)) * (gain / 2147483648.0f);
        break;
    case -4:
        for (qint64 i = 0; i < n; ++i)
            out[i] = fullScale(qFromLittleEndian<float>(p + 4 * i)) * gain;
        break;
    case -8:
        for (qint64 i = 0; i < n; ++i)
            out[i] = fullScale(qFromLittleEndian<double>(p + 8 * i)) * gain;
        break;
    default:
        std::fill(out, out + n, 0.0f);
    }
}

/*
 * Tests the Sound unit's play calls and the WavFile reader under it. Reader tests build .wav files
 * byte by byte and check what is parsed and converted. Failure and no-device tests need no sound
 * server. Tests that listen play into a private PulseAudio server; a Monitor records its output
 * and bursts() splits the recording into loud stretches to measure. initTestCase points
 * PULSE_SERVER away from any real card, init resets the shared volume to full and cleanup stops
 * leftover sound. QtTest runs slots in declaration order, and the last one ends the application,
 * so it must stay last.
 */
#include "testsupport.h"
#include "soundmonitor.h"
#include "soundrecorder.h"
#include "wavbytes.h"

#include "platform/sound.h"
#include "platform/wavfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace Sound {
// QCOMPARE prints a Sound::Result through this on failure. QtTest frees the text with delete[],
// hence qstrdup. The array is indexed by the enum's integer value, so its order must follow the
// enumerators.
char *toString(Result result)
{
    static const char *const names[] = {"Played", "DefaultPlayed", "NoFile", "BadFile", "NoDevice"};
    return qstrdup(names[int(result)]);
}
} // namespace Sound

namespace {

// --- .wav files made byte by byte (beside those of wavbytes.h) ---

// The extensible header; `guidTail` false spoils the GUID's fixed part.
QByteArray fmtExtensible(int subTag, int channels, int rate, int bits, int container, bool guidTail = true)
{
    // Block align comes from the container width, not the valid bits. Two channels in 32-bit
    // containers give 2 × 32 / 8 = 8 bytes per frame even when only 24 bits are valid.
    const int blockAlign = channels * container / 8;
    // Each hex string is 14 bytes. The alternative differs from the first, so a reader that checks
    // the GUID's fixed part must refuse it.
    const QByteArray tail = guidTail ? QByteArray::fromHex("000000001000800000aa00389b71")
                                     : QByteArray::fromHex("00000000100080000000000000ff");
    // Laid out as tag 0xFFFE, channels, rate, byte rate (rate × block align), block align,
    // container bits, extension size, valid bits, channel mask 3, then sub-format tag and tail.
    // The extension size 22 counts valid bits (2) + mask (4) + tag (2) + tail (14).
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * blockAlign))
                             + le16(blockAlign) + le16(container) + le16(22) + le16(bits) + le32(3) + le16(subTag)
                             + tail);
}

// Floating-point samples, as a data chunk holds them.
QByteArray floats(const QList<float> &values)
{
    // The buffer is sized and zeroed first so that each value can be written in place at its
    // 4-byte offset, little-endian as a .wav stores it.
    QByteArray b(values.size() * 4, 0);
    for (int i = 0; i < values.size(); ++i)
        qToLittleEndian<float>(values[i], b.data() + 4 * i);
    return b;
}
QByteArray doubles(const QList<double> &values)
{
    // As floats(), with 8 bytes per value.
    QByteArray b(values.size() * 8, 0);
    for (int i = 0; i < values.size(); ++i)
        qToLittleEndian<double>(values[i], b.data() + 8 * i);
    return b;
}

// A 1 kHz tone of 120 ms in floating point of `bits`, both channels alike,
// at the test server's rate: the sine times `amplitude`, with `special` in
// place of every fourth sample when it is given.
QByteArray floatToneWav(int bits, double amplitude, std::optional<double> special = std::nullopt)
{
    QList<double> samples;
    // rate × 12 / 100 frames make 120 ms. Multiplying before dividing keeps the integer division
    // exact for rates that are multiples of 100.
    for (int i = 0; i < recordRate * 12 / 100; ++i) {
        // Frames 3, 7, 11 and so on take `special`. The same value goes into both channels of that
        // frame, and the other frames keep the scaled sine.
        const double v = special && i % 4 == 3 ? *special : amplitude * std::sin(2 * M_PI * 1000.0 * i / recordRate);
        samples << v << v;
    }
    // Only the 64-bit file keeps doubles. The 32-bit path narrows each value to float, so a double
    // beyond float range would become infinite there; the rows use 1e300 only at 64 bits.
    if (bits == 64)
        return riff(fmt(3, 2, recordRate, 64) + chunk("data", doubles(samples)));
    QList<float> narrow;
    for (const double v : samples)
        narrow << float(v);
    return riff(fmt(3, 2, recordRate, 32) + chunk("data", floats(narrow)));
}

// A hundred kilobytes at one frame a second: a day of sound.
QByteArray oneHertz()
{
    // PCM, mono, 1 frame per second, 8 bits. 100000 one-byte frames last 100000 s, about 28 hours.
    // The reader refuses it for its rate.
    return riff(fmt(1, 1, 1, 8) + chunk("data", QByteArray(100000, '\xff')));
}

// A window that counts how often it is drawn.
class PaintCounter : public QWidget
{
public:
    // Counted only; the widget draws nothing.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// --- what came out of the private sound server ---

// A stretch of sound between stretches of silence.
struct Burst
{
    // Index of the first sample at or above the threshold.
    qint64 start = 0;
    // Index of the last loud sample, inclusive.
    qint64 end = 0;
    // Largest absolute sample value in the burst.
    float peak = 0;
};

// Samples above `threshold`; quieter gaps shorter than 80 ms belong to the
// burst (a sine crosses zero every half period; the test sounds rest for
// longer than that between plays).
QList<Burst> bursts(const std::vector<float> &samples, float threshold = 0.05f)
{
    // 80 ms in samples, rounded down.
    const qint64 gap = recordRate * 80 / 1000;
    QList<Burst> found;
    for (qint64 i = 0; i < qint64(samples.size()); ++i) {
        const float a = std::abs(samples[size_t(i)]);
        if (a < threshold)
            continue;
        // A loud sample more than `gap` samples past the last one opens a new burst. With a gap of
        // 3840, loud samples at 100 and 4000 lie 3900 apart and make two bursts; at 100 and 3900
        // they make one.
        if (found.isEmpty() || i - found.last().end > gap)
            found.append({i, i, 0});
        found.last().end = i;
        found.last().peak = std::max(found.last().peak, a);
    }
    return found;
}

double seconds(const Burst &b)
{
    // End minus start, without the +1, so a burst of one sample lasts 0 s.
    return double(b.end - b.start) / recordRate;
}

QString burstText(const QList<Burst> &list)
{
    // Start, length and peak of each burst, used as the failure message wherever a burst count or
    // shape is checked.
    QStringList parts;
    for (const Burst &b : list)
        parts << QStringLiteral("%1 s +%2 s peak %3").arg(double(b.start) / recordRate).arg(seconds(b)).arg(b.peak);
    return parts.join(QStringLiteral("; "));
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

    QByteArray m_server; // the private test server, or empty
    // Made only when there is a server. It records that server's output so that tests can take a
    // mark before a play and read the samples since it.
    std::unique_ptr<Monitor> m_monitor;
    QString m_beep;      // 0.8 of full scale for 120 ms, then 130 ms of rest
    QString m_soft;      // the same at 0.3
    QString m_long;      // 0.8 for 1.5 s

// The tests that listen to the server skip without one.
#define NEED_SERVER()                                                                                                  \
    do {                                                                                                               \
        if (m_server.isEmpty())                                                                                        \
            QSKIP("No private sound server: tools/test starts one with the pulseaudio package "                       \
                  "and passes it in KRONU_TEST_PULSE_SERVER.");                                                        \
        QVERIFY2(m_monitor->error().isEmpty(), qPrintable("Cannot record the sound server: " + m_monitor->error()));  \
    } while (false)

private Q_SLOTS:
    void initTestCase()
    {
        // Only ever the private server of tools/test; without it, a server
        // that is not there, so that nothing reaches a real sound card.
        m_server = qgetenv("KRONU_TEST_PULSE_SERVER");
        // Without a private server, PULSE_SERVER names a socket path under the test home where
        // nothing listens. Every play then fails with NoDevice rather than reaching the user's own
        // server.
        qputenv("PULSE_SERVER", m_server.isEmpty() ? "unix:" + QFile::encodeName(testHome()) + "/no-server" : m_server);
        const QString dir = testHome() + "/lyde/";
        m_beep = dir + "bip.wav";
        m_soft = dir + "blid.wav";
        m_long = dir + "lang.wav";
        // toneWav takes tone seconds, rest seconds and amplitude, as the field comments describe.
        // Each beep play lasts 120 + 130 = 250 ms, which the timing checks below rely on.
        QVERIFY(writeFile(m_beep, toneWav(0.12, 0.13, 0.8)));
        QVERIFY(writeFile(m_soft, toneWav(0.12, 0.13, 0.3)));
        QVERIFY(writeFile(m_long, toneWav(1.5, 0.0, 0.8)));
        if (!m_server.isEmpty()) {
            // Created before the warm-up play so it is already recording when the sink wakes.
            m_monitor = std::make_unique<Monitor>(m_server);
            // The first sound on the idle null sink waits for it to catch up.
            const QString hush = dir + "stille.wav";
            // A 20 ms file of silence only. The blocking play returns once the sink has caught up,
            // so later tests do not measure that start-up delay.
            QVERIFY(writeFile(hush, toneWav(0, 0.02, 0)));
            QCOMPARE(Sound::play(hush, 1, Sound::Blocking), Sound::Result::Played);
        }
    }
    void cleanupTestCase()
    {
        // Releases the recorder before the application shuts down.
        m_monitor.reset();
    }

    void init()
    {
        // Volume is shared state, and several tests change it. Resetting to full before each test
        // keeps the peak checks independent of test order.
        Sound::setVolume(0xFFFF);
    }
    void cleanup()
    {
        // Stops any background sound still playing, so it cannot spill into the next test's
        // recording or its playing() checks.
        Sound::stop();
    }

    // --- the .wav reader ---

    void readsWav_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<bool>("isFloat");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bytesPerSample");
        QTest::addColumn<qint64>("frames");

        // Sixteen bytes of data. The frames column is 16 divided by the frame size: 4 bytes per
        // 16-bit stereo frame gives 4, and 16 bytes per 64-bit stereo frame gives 1.
        const QByteArray four(16, '\x10');
        QTest::newRow("16-bit stereo") << riff(fmt(1, 2, 44100, 16) + chunk("data", four)) << true << false << 2 << 2 << 4ll;
        QTest::newRow("8-bit mono") << riff(fmt(1, 1, 8000, 8) + chunk("data", four)) << true << false << 1 << 1 << 16ll;
        // 16 / 3 = 5 whole frames; the leftover byte is dropped.
        QTest::newRow("24-bit mono") << riff(fmt(1, 1, 48000, 24) + chunk("data", four)) << true << false << 1 << 3 << 5ll;
        QTest::newRow("32-bit float") << riff(fmt(3, 1, 48000, 32) + chunk("data", four)) << true << true << 1 << 4 << 4ll;
        QTest::newRow("64-bit float") << riff(fmt(3, 2, 48000, 64) + chunk("data", four)) << true << true << 2 << 8 << 1ll;
        // bytesPerSample follows the 32-bit container, 4 bytes, not the 24 valid bits. Two
        // channels give 8 bytes per frame, so 2 frames.
        QTest::newRow("extensible, 24 bits in 4 bytes")
            << riff(fmtExtensible(1, 2, 48000, 24, 32) + chunk("data", four)) << true << false << 2 << 4 << 2ll;
        QTest::newRow("extensible float") << riff(fmtExtensible(3, 1, 48000, 32, 32) + chunk("data", four)) << true
                                          << true << 1 << 4 << 4ll;
        // The reader must find the format after the data and step over chunks of odd length, here
        // "abc" and "x". 16 bytes at 2 bytes per frame make 8 frames.
        QTest::newRow("other chunks, odd length, data first")
            << riff(chunk("LIST", "abc") + chunk("data", four) + chunk("junk", "x") + fmt(1, 1, 8000, 16)) << true
            << false << 1 << 2 << 8ll;
        // The chunk claims 1000 bytes but holds 10. At 4 bytes per frame the reader keeps 2 whole
        // frames and drops the last 2 bytes.
        QTest::newRow("data longer than the file: what is there, whole frames")
            << riff(fmt(1, 2, 44100, 16) + chunk("data", four.left(10), 1000)) << true << false << 2 << 2 << 2ll;
        // A declared length of 0xFFFFFFFF is taken as "up to the end of the file": 16 bytes at 2
        // bytes per frame make 8 frames.
        QTest::newRow("streamed: data length unknown")
            << riff(fmt(1, 1, 44100, 16) + chunk("data", four, 0xFFFFFFFF)) << true << false << 1 << 2 << 8ll;
        // An empty data chunk is still Ok, with 0 frames.
        QTest::newRow("empty data") << riff(fmt(1, 1, 44100, 16) + chunk("data", {})) << true << false << 1 << 2 << 0ll;

        // Unplayable rows carry zeros that readsWav never compares.
        const auto bad = [](const char *name, const QByteArray &bytes) {
            QTest::newRow(name) << bytes << false << false << 0 << 0 << 0ll;
        };
        bad("nothing", {});
        bad("text", "Dette er ikke en lyd.\r\n");
        // Same bytes as a valid file, with only the first four replaced.
        bad("big-endian RIFX", "RIFX" + riff(fmt(1, 1, 8000, 16) + chunk("data", four)).mid(4));
        bad("no format", riff(chunk("data", four)));
        bad("no data", riff(fmt(1, 1, 8000, 16)));
        bad("format cut short", riff(chunk("fmt ", le16(1) + le16(1))));
        // The fifth argument to fmt appears to set block align; the rows below vary it against
        // channels and bits.
        bad("ADPCM", riff(fmt(2, 1, 8000, 4, 256) + chunk("data", four)));
        bad("mu-law", riff(fmt(7, 1, 8000, 8) + chunk("data", four)));
        bad("extensible ADPCM", riff(fmtExtensible(2, 1, 8000, 16, 16) + chunk("data", four)));
        bad("extensible, foreign GUID", riff(fmtExtensible(1, 1, 8000, 16, 16, false) + chunk("data", four)));
        bad("no channels", riff(fmt(1, 0, 8000, 16, 2) + chunk("data", four)));
        bad("33 channels", riff(fmt(1, 33, 8000, 16) + chunk("data", four)));
        bad("rate 0", riff(fmt(1, 1, 0, 16) + chunk("data", four)));
        bad("rate 1: a day of sound", oneHertz());
        // Together with the 8000 Hz rows above, this marks 8000 as the lowest accepted rate.
        bad("rate just below 8000", riff(fmt(1, 1, 7999, 16) + chunk("data", four)));
        bad("rate beyond the server's", riff(fmt(1, 1, 400000, 16) + chunk("data", four)));
        bad("frame not a whole number of samples", riff(fmt(1, 2, 8000, 16, 3) + chunk("data", four)));
        bad("more bits than the sample holds", riff(fmt(1, 1, 8000, 24, 2) + chunk("data", four)));
        bad("16-bit float", riff(fmt(3, 1, 8000, 16) + chunk("data", four)));
        bad("40-bit integers", riff(fmt(1, 1, 8000, 40) + chunk("data", four)));
    }
    void readsWav()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, playable);
        const WavFile wav = WavFile::fromBytes(bytes);
        // For refused bytes, only the status is checked.
        QCOMPARE(wav.status, playable ? WavFile::Ok : WavFile::NotPlayable);
        if (!playable)
            return;
        QTEST(wav.isFloat, "isFloat");
        QTEST(wav.channels, "channels");
        QTEST(wav.bytesPerSample, "bytesPerSample");
        QTEST(wav.frames(), "frames");
    }

    // One play lasts at most five minutes: of a longer file, the first five.
    void keepsTheFirstFiveMinutes_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("extraFrames");
        QTest::newRow("five minutes, whole") << 8000 << 1 << 300 << 0;
        QTest::newRow("a frame more") << 8000 << 1 << 300 << 1;
        QTest::newRow("six minutes of stereo") << 11025 << 2 << 360 << 0;
    }
    void keepsTheFirstFiveMinutes()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, seconds);
        QFETCH(int, extraFrames);
        // Pins the limit so that the row numbers below mean what their names say.
        QCOMPARE(WavFile::MaxSeconds, 300);
        // "a frame more" gives 300 × 8000 + 1 = 2400001 frames, of which 2400000 are kept. Stereo
        // at 11025 Hz for 360 s gives 3969000 frames, of which 3307500 are kept.
        const qint64 frames = qint64(seconds) * rate + extraFrames;
        QByteArray data(frames * channels, '\x80');
        // A byte that varies every 997 positions means the compared prefix is not uniform, so
        // keeping the wrong bytes would show.
        for (qint64 i = 0; i < data.size(); i += 997)
            data[i] = char(i % 251);
        const QString path = testHome() + "/lang/" + QTest::currentDataTag() + ".wav";
        QVERIFY(writeFile(path, riff(fmt(1, channels, rate, 8) + chunk("data", data))));
        const WavFile wav = WavFile::read(path);
        QCOMPARE(wav.status, WavFile::Ok);
        const qint64 kept = std::min<qint64>(frames, qint64(300) * rate);
        QCOMPARE(wav.frames(), kept);
        // With 8-bit samples, `samples` holds one byte per channel per frame, so the kept bytes
        // are the first kept × channels of the data.
        QVERIFY(wav.samples == data.left(kept * channels));
    }

    void readsFromDiskAndResources()
    {
        // A missing path and a directory both give CannotOpen.
        QCOMPARE(WavFile::read(testHome() + "/findes-ikke.wav").status, WavFile::CannotOpen);
        QCOMPARE(WavFile::read(testHome()).status, WavFile::CannotOpen);
        QCOMPARE(WavFile::read(m_beep).status, WavFile::Ok);
        // The default sound is short, so that repeated plays stay short.
        const WavFile standard = WavFile::read(Sound::defaultSoundPath());
        QCOMPARE(standard.status, WavFile::Ok);
        // Bounds of 0.2 s and 1.0 s; the value is printed on failure.
        QVERIFY2(standard.seconds() > 0.2 && standard.seconds() < 1.0, qPrintable(QString::number(standard.seconds())));
    }

    void readsOnlyRegularFiles_data() { addFileKindRows(); }
    void readsOnlyRegularFiles()
    {
        QFETCH(int, kind);
        const QString path = testHome() + "/slags/" + QTest::currentDataTag() + ".wav";
        // The beep's bytes are passed as content, with a size one past WavFile::FileLimit, to
        // whichever kind the row asks for. Only a plain file or a link to one may read as Ok.
        QVERIFY(makeFileOfKind(FileKind(kind), path, readFile(m_beep), WavFile::FileLimit + 1));
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        QCOMPARE(WavFile::read(path).status, readable ? WavFile::Ok : WavFile::CannotOpen);
    }

    void samplesToFloat_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<float>("gain");
        QTest::addColumn<QList<float>>("expected");

        // Unsigned 8-bit: (byte − 128) / 128, so 0x00 → −1, 0x80 → 0 and 0xff → 127/128.
        QTest::newRow("8 bits unsigned") << fmt(1, 1, 8000, 8) << QByteArray::fromHex("0080ff") << 1.0f
                                         << QList<float>{-1.0f, 0.0f, 127 / 128.0f};
        // Signed 16-bit divided by 32768, then times gain: 16384 / 32768 × 0.5 = 0.25.
        QTest::newRow("16 bits at half volume") << fmt(1, 1, 8000, 16) << le16(-32768) + le16(0) + le16(16384)
                                                << 0.5f << QList<float>{-0.5f, 0.0f, 0.25f};
        // Three little-endian bytes per sample, signed and divided by 2^23. The expected values
        // show that the top byte carries the sign.
        QTest::newRow("24 bits") << fmt(1, 1, 8000, 24) << QByteArray::fromHex("000080000040ffffff") << 1.0f
                                 << QList<float>{-1.0f, 0.5f, -1 / 8388608.0f};
        // In a 32-bit container the whole word is scaled by 2^31: 0x40000000 → 0.5 and 0x80000000
        // → −1.
        QTest::newRow("24 bits in 4 bytes") << fmtExtensible(1, 1, 8000, 24, 32) << le32(0x40000000) + le32(0x80000000)
                                            << 1.0f << QList<float>{0.5f, -1.0f};
        // Gain 0 silences any value.
        QTest::newRow("32 bits, silent") << fmt(1, 1, 8000, 32) << le32(0x40000000) << 0.0f << QList<float>{0.0f};
        QByteArray f32(8, 0), f64(8, 0);
        qToLittleEndian<float>(0.25f, f32.data());
        qToLittleEndian<float>(-0.75f, f32.data() + 4);
        qToLittleEndian<double>(-0.5, f64.data());
        // Gain applies after reading: 0.25 × 2 = 0.5 and −0.75 × 2 = −1.5. A gain above 1 can
        // therefore give values beyond ±1.
        QTest::newRow("32-bit float") << fmt(3, 2, 8000, 32) << f32 << 2.0f << QList<float>{0.5f, -1.5f};
        QTest::newRow("64-bit float") << fmt(3, 1, 8000, 64) << f64 << 1.0f << QList<float>{-0.5f};
        // Integers reach full scale at most; floating point beyond it is
        // taken as full scale, NaN and the infinities as silence.
        QTest::newRow("32 bits at both ends") << fmt(1, 1, 8000, 32) << le32(0x7FFFFFFF) + le32(0x80000000) << 1.0f
                                              << QList<float>{1.0f, -1.0f};
        // 32767 / 32768 is exact in float, so the top of 16 bits stays just under 1.
        QTest::newRow("16 bits at both ends") << fmt(1, 1, 8000, 16) << le16(32767) + le16(-32768) << 1.0f
                                              << QList<float>{32767 / 32768.0f, -1.0f};
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Each value is first limited to ±1, then multiplied by gain 0.25: 4 → 0.25, −3.5 → −0.25,
        // and 1e30 → 0.25. NaN and both infinities give 0.
        QTest::newRow("32-bit float beyond full scale")
            << fmt(3, 1, 8000, 32) << floats({4.0f, -3.5f, 1e30f, -1.0f, 1.0f, nan, inf, -inf}) << 0.25f
            << QList<float>{0.25f, -0.25f, 0.25f, -0.25f, 0.25f, 0.0f, 0.0f, 0.0f};
        // In range, 1.5e−3 × 0.5 = 0.75e−3.
        QTest::newRow("64-bit float beyond full scale")
            << fmt(3, 2, 8000, 64) << doubles({1e300, -2.0, 1.5e-3, std::nan(""), HUGE_VAL, -HUGE_VAL}) << 0.5f
            << QList<float>{0.5f, -0.5f, 0.75e-3f, 0.0f, 0.0f, 0.0f};
    }
    void samplesToFloat()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, data);
        QFETCH(float, gain);
        QFETCH(QList<float>, expected);
        const WavFile wav = WavFile::fromBytes(riff(format + chunk("data", data)));
        QCOMPARE(wav.status, WavFile::Ok);
        QCOMPARE(wav.frames() * wav.channels, expected.size());
        // Prefilled with 42 so that any slot toFloat leaves unwritten shows in the comparison.
        QList<float> out(expected.size(), 42.0f);
        // toFloat takes first frame, frame count, gain and destination, and writes count ×
        // channels floats.
        wav.toFloat(0, wav.frames(), gain, out.data());
        QCOMPARE(out, expected);
        // From a later frame on.
        if (wav.frames() > 1) {
            // One frame from frame 1 must equal the second frame of the full conversion, written
            // to the start of `out`.
            wav.toFloat(1, 1, gain, out.data());
            QCOMPARE(out.mid(0, wav.channels), expected.mid(wav.channels, wav.channels));
        }
    }

    // --- failing at once ---

    void fileFailsBeforeAnySound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Sound::Result>("result");
        // Every row is added once per mode.
        for (int mode : {Sound::Blocking, Sound::Background}) {
            const char *m = mode == Sound::Blocking ? "blocking" : "background";
            // Missing files and folders give NoFile; a file that exists but is refused gives
            // BadFile.
            QTest::addRow("missing, %s", m) << "findes-ikke.wav" << QByteArray() << mode << Sound::Result::NoFile;
            QTest::addRow("a folder, %s", m) << "mappe.wav" << QByteArray() << mode << Sound::Result::NoFile;
            QTest::addRow("empty, %s", m) << "tom.wav" << QByteArray("") << mode << Sound::Result::BadFile;
            QTest::addRow("text, %s", m) << "tekst.wav" << QByteArray("ding dong") << mode << Sound::Result::BadFile;
            QTest::addRow("ADPCM, %s", m) << "adpcm.wav" << riff(fmt(2, 1, 8000, 4, 256) + chunk("data", "xx"))
                                          << mode << Sound::Result::BadFile;
            QTest::addRow("1 Hz, %s", m) << "ein-hertz.wav" << oneHertz() << mode << Sound::Result::BadFile;
        }
    }
    void fileFailsBeforeAnySound()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(Sound::Result, result);
        const QString path = testHome() + "/fejl/" + name;
        // Makes "mappe.wav" a directory. mkpath succeeds when it already exists, so this can run
        // for every row.
        QDir().mkpath(testHome() + "/fejl/mappe.wav");
        // A null array writes no file. QByteArray("") is empty but not null, so the "empty" row
        // does write a zero-byte file.
        if (!content.isNull())
            QVERIFY(writeFile(path, content));
        QCOMPARE(Sound::play(path, 2, Sound::Mode(mode)), result);
        // A refused file starts nothing, even in background mode.
        QVERIFY(!Sound::playing());
        // Fewer than one play asks nothing of the file.
        QCOMPARE(Sound::play(path, 0, Sound::Mode(mode)), Sound::Result::Played);
    }

    // Without a sound server, or with one that never answers, every play
    // fails with NoDevice and comes back instead of waiting; a blocking play
    // waits for the server as it waits for the sound, with the program's
    // timers running.
    void noDevice_data()
    {
        QTest::addColumn<bool>("mute");
        QTest::addColumn<int>("mode");
        QTest::newRow("no server, blocking") << false << int(Sound::Blocking);
        QTest::newRow("no server, background") << false << int(Sound::Background);
        QTest::newRow("server never answers, blocking") << true << int(Sound::Blocking);
        QTest::newRow("server never answers, background") << true << int(Sound::Background);
    }
    void noDevice()
    {
        QFETCH(bool, mute);
        QFETCH(int, mode);
        // The "ingen" socket is never created; the "stum" one is bound below.
        const QString socket = testHome() + (mute ? "/stum" : "/ingen");
        // Listens but never accepts: the connection opens and nothing answers.
        const int listener = mute ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
        // Closes the socket and removes its file on every exit, including a failed QVERIFY.
        const auto closeListener = qScopeGuard([&] {
            if (listener >= 0)
                ::close(listener);
            QFile::remove(socket);
        });
        if (mute) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(socket);
            // The path must leave room for the terminating zero, which comes from the
            // zero-initialised address.
            QVERIFY(listener >= 0 && size_t(name.size()) < sizeof address.sun_path);
            std::copy(name.begin(), name.end(), address.sun_path);
            QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
            // With a backlog of 8 the kernel completes the client's connection without accept(),
            // so the connection opens and then waits for an answer that never comes.
            QVERIFY(::listen(listener, 8) == 0);
        }
        // Saved and restored around the plays. No check stands between the two, so the other tests
        // always get their server back.
        const QByteArray saved = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
        const auto m = Sound::Mode(mode);
        int ticks = 0;
        QTimer timer;
        // The timer can only tick if play runs the event loop while it waits.
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        QList<Sound::Result> results{Sound::play(m_beep, 3, m)};
        const int ticksMeanwhile = ticks;
        // playOrDefault on a missing file also gives NoDevice, because its fallback to the default
        // sound meets the same missing server.
        if (!mute) // a server that never answers costs its time-out each time
            results << Sound::playDefault(3, m) << Sound::playOrDefault(testHome() + "/findes-ikke.wav", 3, m);
        qputenv("PULSE_SERVER", saved);
        // Ten ticks of 50 ms mean at least 500 ms spent waiting for the silent server with timers
        // running. Background plays are not held to this.
        if (mute && m == Sound::Blocking)
            QVERIFY2(ticksMeanwhile >= 10, qPrintable(QString::number(ticksMeanwhile)));
        for (Sound::Result result : results)
            QCOMPARE(result, Sound::Result::NoDevice);
        QVERIFY(!Sound::playing());
    }

    // --- the seam for other units' tests ---

    void recorderReceivesPlays()
    {
        // While the recorder lives, plays are recorded as requests, and playing() stays false
        // afterwards.
        SoundRecorder recorder;
        const QString missing = testHome() + "/findes-ikke.wav";
        Sound::setVolume(16128);
        QCOMPARE(Sound::play(m_beep, 3, Sound::Background), Sound::Result::Played);
        // Zero and negative counts return Played and leave no request, so four are expected from
        // the five calls.
        QCOMPARE(Sound::play(m_beep, 0, Sound::Blocking), Sound::Result::Played);
        QCOMPARE(Sound::play(m_beep, -1, Sound::Blocking), Sound::Result::Played);
        QCOMPARE(Sound::playOrDefault(m_beep, 2, Sound::Blocking), Sound::Result::Played);
        // A missing file records the request for it and then one for the default sound with the
        // same count and mode.
        QCOMPARE(Sound::playOrDefault(missing, 4, Sound::Blocking), Sound::Result::DefaultPlayed);
        QCOMPARE(recorder.plays.size(), 4);
        const auto is = [](const Sound::Request &r, const QString &path, int times, Sound::Mode mode) {
            return r.path == path && r.times == times && r.mode == mode && r.volume == 16128;
        };
        QVERIFY(is(recorder.plays[0], m_beep, 3, Sound::Background));
        QVERIFY(is(recorder.plays[1], m_beep, 2, Sound::Blocking));
        QVERIFY(is(recorder.plays[2], missing, 4, Sound::Blocking));
        QVERIFY(is(recorder.plays[3], Sound::defaultSoundPath(), 4, Sound::Blocking));
        QVERIFY(!Sound::playing());
    }

    // --- what comes out of the sound server ---

    // A blocking play returns when the last play has been heard; meanwhile
    // the program's timers run and its windows are drawn.
    void blockingPlaysTimesInARow_data()
    {
        QTest::addColumn<int>("times");
        QTest::newRow("once") << 1;
        QTest::newRow("three times") << 3;
    }
    void blockingPlaysTimesInARow()
    {
        QFETCH(int, times);
        // After QFETCH, so that a skip still reports the row.
        NEED_SERVER();
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int paintsBefore = window.paints;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        // One update() during the play. Exactly one paint shows that the window is drawn while the
        // call waits, and nothing more.
        QTimer::singleShot(50, &window, [&window] { window.update(); });
        const qint64 mark = m_monitor->mark();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Sound::play(m_beep, times, Sound::Blocking), Sound::Result::Played);
        const qint64 took = clock.elapsed();
        const int ticksMeanwhile = ticks;
        const int paintsMeanwhile = window.paints - paintsBefore;
        // Each play is 250 ms long; the call waited for all of them.
        QVERIFY2(took >= times * 250 - 30, qPrintable(QString::number(took)));
        // At least half of the 20 ms ticks the play spans: 3 × 250 / 20 / 2 = 18 in integer
        // arithmetic.
        QVERIFY2(ticksMeanwhile >= times * 250 / 20 / 2, qPrintable(QString::number(ticksMeanwhile)));
        QCOMPARE(paintsMeanwhile, 1);
        const QList<Burst> heard = bursts(m_monitor->since(mark));
        // The 130 ms rests exceed bursts()'s 80 ms gap, so each play is one burst.
        QVERIFY2(heard.size() == times, qPrintable(burstText(heard)));
        for (const Burst &b : heard) {
            QVERIFY2(b.peak > 0.75f && b.peak < 0.85f, qPrintable(burstText(heard)));
            // Near the file's 0.8 amplitude and its 120 ms tone.
            QVERIFY2(seconds(b) > 0.1 && seconds(b) < 0.14, qPrintable(burstText(heard)));
        }
    }

    // A background play returns at once; the program runs on while it plays.
    void backgroundPlaysWhileTheProgramRuns_data()
    {
        QTest::addColumn<int>("times");
        QTest::newRow("once") << 1;
        QTest::newRow("three times") << 3;
    }
    void backgroundPlaysWhileTheProgramRuns()
    {
        QFETCH(int, times);
        NEED_SERVER();
        const qint64 mark = m_monitor->mark();
        bool ticked = false;
        // A zero-delay single shot fires only once the event loop runs.
        QTimer::singleShot(0, [&] { ticked = true; });
        QCOMPARE(Sound::play(m_beep, times, Sound::Background), Sound::Result::Played);
        // True right after the call, and still true after the loop has turned, so the call
        // returned while the sound was under way.
        QVERIFY(Sound::playing());
        QTRY_VERIFY(ticked);
        QVERIFY(Sound::playing());
        // Three plays last 750 ms; 5 s leaves room for the server.
        QTRY_VERIFY_WITH_TIMEOUT(!Sound::playing(), 5000);
        const QList<Burst> heard = bursts(m_monitor->since(mark));
        QVERIFY2(heard.size() == times, qPrintable(burstText(heard)));
    }

    // A new play cuts off a background sound that is still playing.
    void newPlayReplacesBackgroundSound_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("by a background play") << int(Sound::Background);
        QTest::newRow("by a blocking play") << int(Sound::Blocking);
    }
    void newPlayReplacesBackgroundSound()
    {
        QFETCH(int, mode);
        NEED_SERVER();
        const qint64 mark = m_monitor->mark();
        QCOMPARE(Sound::play(m_long, 1, Sound::Background), Sound::Result::Played);
        // Cuts only once the long sound is audible, so there is something to cut.
        QTRY_VERIFY(m_monitor->peakSince(mark) > 0.5f);
        QCOMPARE(Sound::play(m_soft, 1, Sound::Mode(mode)), Sound::Result::Played);
        QTRY_VERIFY_WITH_TIMEOUT(!Sound::playing(), 5000);
        std::vector<float> samples = m_monitor->since(mark);
        // The long sound, cut well short of its 1.5 s ...
        const auto [loudStart, loudEnd] = loudSpan(samples, 0.5f);
        QVERIFY(loudStart >= 0);
        // Less than a second of the 1.5 s sound was heard.
        QVERIFY2(loudEnd - loudStart < recordRate, qPrintable(QString::number(double(loudEnd - loudStart) / recordRate)));
        // ... then the soft one whole (past the loud one's last half wave).
        samples.erase(samples.begin(), samples.begin() + loudEnd + recordRate / 1000);
        const QList<Burst> heard = bursts(samples);
        QVERIFY2(heard.size() == 1, qPrintable(burstText(heard)));
        QVERIFY2(heard[0].peak > 0.25f && heard[0].peak < 0.35f && seconds(heard[0]) > 0.1, qPrintable(burstText(heard)));
    }

    // The volume scales the samples: half the value, half the peak; zero
    // is silence.
    void volumeScalesWhatIsHeard()
    {
        NEED_SERVER();
        const qint64 mark = m_monitor->mark();
        // 32256 is exactly half of 64512, and 0 must give silence.
        for (quint16 level : {quint16(64512), quint16(32256), quint16(0)}) {
            Sound::setVolume(level);
            QCOMPARE(Sound::volume(), level);
            QCOMPARE(Sound::play(m_beep, 1, Sound::Blocking), Sound::Result::Played);
        }
        const std::vector<float> samples = m_monitor->since(mark);
        const QList<Burst> heard = bursts(samples, 0.01f);
        // Three plays but only two bursts: the zero-volume play must stay below even this 0.01
        // threshold.
        QVERIFY2(heard.size() == 2, qPrintable(burstText(heard)));
        // 0.8 × 64512 / 65535 ≈ 0.7875.
        const float full = 0.8f * 64512 / 65535;
        QVERIFY2(std::abs(heard[0].peak - full) < 0.01f, qPrintable(burstText(heard)));
        // The second peak over the first must be 0.5 to within 0.01.
        QVERIFY2(std::abs(heard[1].peak / heard[0].peak - 0.5f) < 0.01f, qPrintable(burstText(heard)));
        float after = 0;
        // Everything after the second burst, where the silent play falls, must stay under 0.001.
        for (size_t i = size_t(heard[1].end) + 1; i < samples.size(); ++i)
            after = std::max(after, std::abs(samples[i]));
        QVERIFY2(after < 0.001f, qPrintable(QString::number(after)));
    }

    // No sample of a file is heard louder than the volume allows: floating
    // point far beyond full scale peaks where a 16-bit tone at full scale
    // does, and NaN and infinite samples are silence.
    void loudSamplesKeepTheVolume_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("heard");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Reference row: a plain 16-bit tone at full scale sets the loudest allowed peak.
        QTest::newRow("16 bits at full scale") << toneWav(0.12, 0, 1.0) << true;
        QTest::newRow("32-bit float at 50 times full scale") << floatToneWav(32, 50) << true;
        QTest::newRow("64-bit float at 1e300 times full scale") << floatToneWav(64, 1e300) << true;
        QTest::newRow("32-bit float, every fourth sample NaN") << floatToneWav(32, 1, nan) << true;
        QTest::newRow("64-bit float, every fourth sample infinite") << floatToneWav(64, 1, inf) << true;
        QTest::newRow("32-bit float, every fourth sample -infinite") << floatToneWav(32, 1, -inf) << true;
        QTest::newRow("32-bit float, all infinite") << floatToneWav(32, inf) << false;
        QTest::newRow("64-bit float, all NaN") << floatToneWav(64, nan) << false;
    }
    void loudSamplesKeepTheVolume()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, heard);
        NEED_SERVER();
        const QString path = testHome() + "/hoejt/" + QTest::currentDataTag() + ".wav";
        QVERIFY(writeFile(path, bytes));
        // About -26 dB: a full-scale sample peaks at 0.05.
        const float level = 3277 / 65535.0f;
        Sound::setVolume(3277);
        const qint64 mark = m_monitor->mark();
        QCOMPARE(Sound::play(path, 1, Sound::Blocking), Sound::Result::Played);
        const std::vector<float> samples = m_monitor->since(mark);
        float peak = 0;
        for (const float v : samples)
            peak = std::max(peak, std::isnan(v) ? 1.0f : std::abs(v));
        // At most 2% above the volume. Heard rows must also reach 95% of it; the all-infinite and
        // all-NaN rows must stay under 0.001.
        QVERIFY2(peak <= level * 1.02f, qPrintable(QString::number(peak)));
        if (heard)
            QVERIFY2(peak >= level * 0.95f, qPrintable(QString::number(peak)));
        else
            QVERIFY2(peak < 0.001f, qPrintable(QString::number(peak)));
    }

    // A new volume reaches a background sound that is already playing.
    void volumeReachesPlayingSound()
    {
        NEED_SERVER();
        const qint64 mark = m_monitor->mark();
        QCOMPARE(Sound::play(m_long, 1, Sound::Background), Sound::Result::Played);
        QTRY_VERIFY(m_monitor->peakSince(mark) > 0.5f);
        // About half of 0xFFFF, so 0.8 × 32768 / 65535 ≈ 0.4.
        Sound::setVolume(0x8000);
        QTRY_VERIFY_WITH_TIMEOUT(!Sound::playing(), 5000);
        const std::vector<float> samples = m_monitor->since(mark);
        const QList<Burst> heard = bursts(samples);
        // One burst of more than 1.4 s: changing the volume did not cut the sound.
        QVERIFY2(heard.size() == 1 && seconds(heard[0]) > 1.4, qPrintable(burstText(heard)));
        // The last quarter second, well after the change, at half volume.
        float tail = 0;
        // The last recordRate / 4 samples, a quarter second, end at the burst's last loud sample.
        for (qint64 i = heard[0].end - recordRate / 4; i <= heard[0].end; ++i)
            tail = std::max(tail, std::abs(samples[size_t(i)]));
        QVERIFY2(std::abs(tail - 0.4f) < 0.01f, qPrintable(QString::number(tail)));
    }

    // The program's own default sound, for a sound file that is missing or
    // not playable, the given number of times.
    void defaultSound_data()
    {
        QTest::addColumn<QString>("file"); // empty: the default sound itself
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Sound::Result>("result");
        QTest::newRow("itself, three times") << QString() << 3 << int(Sound::Blocking) << Sound::Result::Played;
        QTest::newRow("missing file, twice") << "findes-ikke.wav" << 2 << int(Sound::Blocking)
                                             << Sound::Result::DefaultPlayed;
        QTest::newRow("not a sound, background") << "tekst.wav" << 1 << int(Sound::Background)
                                                 << Sound::Result::DefaultPlayed;
        // A file refused for its 1 Hz rate falls back like a missing one.
        QTest::newRow("1 Hz, refused") << "ein-hertz.wav" << 2 << int(Sound::Blocking) << Sound::Result::DefaultPlayed;
        QTest::newRow("a sound of its own") << "bip.wav" << 2 << int(Sound::Blocking) << Sound::Result::Played;
    }
    void defaultSound()
    {
        QFETCH(QString, file);
        QFETCH(int, times);
        QFETCH(int, mode);
        QFETCH(Sound::Result, result);
        // Written for every row before the server check, so the files exist whichever row runs.
        QVERIFY(writeFile(testHome() + "/lyde/tekst.wav", "ding dong"));
        QVERIFY(writeFile(testHome() + "/lyde/ein-hertz.wav", oneHertz()));
        NEED_SERVER();
        const qint64 mark = m_monitor->mark();
        const auto m = Sound::Mode(mode);
        QCOMPARE(file.isEmpty() ? Sound::playDefault(times, m)
                                : Sound::playOrDefault(testHome() + "/lyde/" + file, times, m),
                 result);
        QTRY_VERIFY_WITH_TIMEOUT(!Sound::playing(), 5000);
        const QList<Burst> heard = bursts(m_monitor->since(mark));
        QVERIFY2(heard.size() == times, qPrintable(burstText(heard)));
        // A file's own beep is checked only by its burst count.
        if (result == Sound::Result::Played && !file.isEmpty())
            return;
        // The default sound: a chime that dies away.
        for (const Burst &b : heard)
            QVERIFY2(b.peak > 0.6f && b.peak < 0.75f && seconds(b) > 0.15 && seconds(b) < 0.5, qPrintable(burstText(heard)));
    }

    // Told to end while a blocking play waits, the program ends the wait and
    // the sound stops. The last case: the application is ending from here on.
    void endingTheProgramEndsTheWait()
    {
        NEED_SERVER();
        const qint64 mark = m_monitor->mark();
        // Exits the event loop 300 ms into a 4.5 s blocking play.
        QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        QElapsedTimer clock;
        clock.start();
        // A play ended by the application's exit returns NoDevice.
        QCOMPARE(Sound::play(m_long, 3, Sound::Blocking), Sound::Result::NoDevice);
        const qint64 took = clock.elapsed();
        // Under a second, well short of the 4.5 s the plays would take.
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
        const QList<Burst> heard = bursts(m_monitor->since(mark, 800));
        // A single burst under 0.9 s: the first play was cut off and no second play began.
        QVERIFY2(heard.size() == 1 && seconds(heard[0]) < 0.9, qPrintable(burstText(heard)));
    }
};

KRONU_TEST_MAIN(TestSound)
#include "tst_sound.moc"

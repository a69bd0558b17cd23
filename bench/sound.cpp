// The sound path's costs, beside paplay playing the same file through the
// same private server in the same run: how long a play takes to fail
// without a server, how long a background play takes to return, how much
// longer than the sound a blocking play lasts, and the CPU a play uses.
// Run by bench/sound.sh.
#include "platform/sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <pulse/simple.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// 16-bit stereo at 48 kHz: a 1 kHz tone of `seconds`.
bool writeTone(const QString &path, double seconds)
{
    const int rate = 48000;
    const int frames = int(seconds * rate);
    QByteArray data(frames * 4, 0);
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(std::lround(0.5 * 32767 * std::sin(2 * M_PI * 1000.0 * i / rate)));
        qToLittleEndian<qint16>(v, data.data() + 4 * i);
        qToLittleEndian<qint16>(v, data.data() + 4 * i + 2);
    }
    QByteArray head = "RIFF" + QByteArray(4, 0) + "WAVEfmt " + QByteArray(4, 0) + QByteArray(16, 0) + "data"
                      + QByteArray(4, 0);
    char *h = head.data();
    qToLittleEndian<quint32>(quint32(36 + data.size()), h + 4);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(2, h + 22);
    qToLittleEndian<quint32>(rate, h + 24);
    qToLittleEndian<quint32>(rate * 4, h + 28);
    qToLittleEndian<quint16>(4, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    qToLittleEndian<quint32>(quint32(data.size()), h + 40);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head + data) == head.size() + data.size();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// paplay of the file, blocking like the clock's blocking play.
bool paplay(const QByteArray &server, const QString &path)
{
    return QProcess::execute(QStringLiteral("paplay"), {QStringLiteral("--server=") + QString::fromUtf8(server), path})
           == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray server = qgetenv("KRONU_TEST_PULSE_SERVER");
    QTemporaryDir dir;
    const QString beep = dir.filePath(QStringLiteral("bip.wav"));
    const QString longTone = dir.filePath(QStringLiteral("lang.wav"));
    if (!writeTone(beep, 0.25) || !writeTone(longTone, 5.0))
        return 1;

    // No server at all.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("none"))));
    std::vector<double> fail;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        if (Sound::play(beep, 1, Sound::Blocking) != Sound::Result::NoDevice)
            return 1;
        fail.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("no server: a play fails after %.2f ms (median of 20)\n", median(fail));

    if (server.isEmpty()) {
        std::printf("no private sound server: the rest is left out\n");
        return 0;
    }
    qputenv("PULSE_SERVER", server);

    // A recording of the monitor keeps the null sink rendering in small
    // steps, as a sound card would, instead of two seconds ahead.
    const pa_sample_spec format{PA_SAMPLE_S16LE, 48000, 1};
    pa_buffer_attr attr;
    attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    attr.fragsize = 960;
    pa_simple *monitor = pa_simple_new(server.constData(), "kronu-bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                                       "monitor", &format, nullptr, &attr, nullptr);
    if (!monitor)
        return 1;
    std::atomic<bool> stop{false};
    std::thread drain([&] {
        char block[960];
        while (!stop && pa_simple_read(monitor, block, sizeof block, nullptr) >= 0) {
        }
    });
    Sound::play(beep, 1, Sound::Blocking); // wakes the idle sink

    std::vector<double> start;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        if (Sound::play(beep, 1, Sound::Background) != Sound::Result::Played)
            return 1;
        start.push_back(t.nsecsElapsed() / 1e6);
        Sound::stop();
    }
    std::printf("background play returns after %.2f ms (median of 20)\n", median(start));

    std::vector<double> ours, theirs;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        if (Sound::play(beep, 1, Sound::Blocking) != Sound::Result::Played)
            return 1;
        ours.push_back(t.elapsed() - 250.0);
        t.restart();
        if (!paplay(server, beep))
            return 1;
        theirs.push_back(t.elapsed() - 250.0);
    }
    std::printf("blocking play of 250 ms lasts %.0f ms longer; paplay %.0f ms longer (median of 10)\n", median(ours),
                median(theirs));

    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    Sound::play(longTone, 1, Sound::Blocking);
    const double ourCpu = (cpuSeconds(RUSAGE_SELF) - cpu0) / (wall.elapsed() / 1000.0);
    const double child0 = cpuSeconds(RUSAGE_CHILDREN);
    wall.restart();
    paplay(server, longTone);
    const double theirCpu = (cpuSeconds(RUSAGE_CHILDREN) - child0) / (wall.elapsed() / 1000.0);
    std::printf("CPU while playing 5 s: %.2f %% of one core; paplay %.2f %% (ratio %.2f)\n", ourCpu * 100,
                theirCpu * 100, theirCpu > 0 ? ourCpu / theirCpu : 0.0);

    stop = true;
    drain.join();
    pa_simple_free(monitor);
    return 0;
}

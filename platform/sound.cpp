#include "sound.h"

#include "wavfile.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// The default sound lives in the program's resources, which a static
// library has to pull in by name.
static void initResources()
{
    Q_INIT_RESOURCE(kronu);
}

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// How long the sound server may take to answer before it counts as absent,
// and how long a playing sound may stand still before it counts as failed.
constexpr auto answerTimeout = 2s;
constexpr auto stallTimeout = 3s;
// How much sound the server holds ahead: enough that a busy moment of the
// program does not break the sound up, little enough that a new volume is
// heard soon. (A stop drops what the server holds, so it is heard at once.)
constexpr pa_usec_t bufferUsec = 400'000;

std::atomic<quint16> currentVolume{0xFFFF};
Sound::Player player;

// The sound server's client library is loaded with the first sound, not
// with the program: with the sound codecs it brings along it is some twenty
// libraries, which a clock that plays nothing need not load at start-up.
#define KRONU_PULSE_FUNCTIONS(F) \
    F(channel_map_init_extend) \
    F(context_connect) \
    F(context_disconnect) \
    F(context_get_state) \
    F(context_new_with_proplist) \
    F(context_unref) \
    F(mainloop_dispatch) \
    F(mainloop_free) \
    F(mainloop_get_api) \
    F(mainloop_new) \
    F(mainloop_poll) \
    F(mainloop_prepare) \
    F(mainloop_wakeup) \
    F(operation_get_state) \
    F(operation_unref) \
    F(proplist_free) \
    F(proplist_new) \
    F(proplist_sets) \
    F(stream_connect_playback) \
    F(stream_disconnect) \
    F(stream_drain) \
    F(stream_get_state) \
    F(stream_new_with_proplist) \
    F(stream_unref) \
    F(stream_writable_size) \
    F(stream_write) \
    F(usec_to_bytes)

struct PulseApi
{
#define KRONU_PULSE_MEMBER(name) decltype(&::pa_##name) name = nullptr;
    KRONU_PULSE_FUNCTIONS(KRONU_PULSE_MEMBER)
#undef KRONU_PULSE_MEMBER
};

// The library's functions; null when it cannot be loaded, which counts as
// no sound server.
const PulseApi *pulseApi()
{
    static const std::optional<PulseApi> api = []() -> std::optional<PulseApi> {
        QLibrary library(QStringLiteral("pulse"), 0);
        if (!library.load())
            return std::nullopt;
        PulseApi a;
        bool complete = true;
#define KRONU_PULSE_RESOLVE(name) \
    a.name = reinterpret_cast<decltype(a.name)>(library.resolve("pa_" #name)); \
    complete = complete && a.name;
        KRONU_PULSE_FUNCTIONS(KRONU_PULSE_RESOLVE)
#undef KRONU_PULSE_RESOLVE
        if (!complete)
            return std::nullopt;
        return a;
    }();
    return api ? &*api : nullptr;
}

// One connection to the sound server with one playback stream, driven by
// its own main loop on whichever thread plays. Only one thread uses it at
// a time; another may ask it to stop.
class Playback
{
public:
    // Connects and opens the stream; null when there is no sound server.
    static std::unique_ptr<Playback> open(WavFile wav);
    // The same in two steps: the connection's parts, null when the sound
    // server's library is missing; then the connection and the stream,
    // false when there is no sound server or a stop was requested.
    static std::unique_ptr<Playback> create(WavFile wav);
    bool connect();
    ~Playback();

    // Plays the sound `times` times and waits until the server has played
    // it all. False when the server failed or a stop was requested.
    bool play(int times);
    void requestStop()
    {
        m_stop = true;
        pa.mainloop_wakeup(m_loop);
    }

private:
    Playback(const PulseApi &pa, WavFile wav) : pa(pa), m_wav(std::move(wav)) {}
    template <typename Done>
    bool runUntil(Done done, Steady::duration timeout);
    bool broken() const
    {
        return !PA_CONTEXT_IS_GOOD(pa.context_get_state(m_context))
               || (m_stream && !PA_STREAM_IS_GOOD(pa.stream_get_state(m_stream)));
    }

    const PulseApi &pa;
    WavFile m_wav;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    std::atomic<bool> m_stop{false};
};

// Runs the main loop until `done` holds. False on a timeout, a failed
// connection or a stop request.
template <typename Done>
bool Playback::runUntil(Done done, Steady::duration timeout)
{
    const auto deadline = Steady::now() + timeout;
    while (!done()) {
        if (m_stop || broken())
            return false;
        const auto left = deadline - Steady::now();
        if (left <= Steady::duration::zero())
            return false;
        // Short polls, so that a stop request is seen soon even when its
        // wake-up came between two polls.
        const auto slice = std::min<Steady::duration>(left, 50ms);
        if (pa.mainloop_prepare(m_loop, int(std::chrono::duration_cast<std::chrono::microseconds>(slice).count())) < 0
            || pa.mainloop_poll(m_loop) < 0 || pa.mainloop_dispatch(m_loop) < 0)
            return false;
    }
    return true;
}

std::unique_ptr<Playback> Playback::open(WavFile wav)
{
    std::unique_ptr<Playback> p = create(std::move(wav));
    return p && p->connect() ? std::move(p) : nullptr;
}

std::unique_ptr<Playback> Playback::create(WavFile wav)
{
    const PulseApi *api = pulseApi();
    if (!api)
        return nullptr;
    const PulseApi &pa = *api;
    std::unique_ptr<Playback> p(new Playback(pa, std::move(wav)));
    p->m_loop = pa.mainloop_new();
    if (!p->m_loop)
        return nullptr;
    return p;
}

bool Playback::connect()
{
    pa_proplist *props = pa.proplist_new();
    pa.proplist_sets(props, PA_PROP_APPLICATION_NAME, "Kronu");
    pa.proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "kronu");
    m_context = pa.context_new_with_proplist(pa.mainloop_get_api(m_loop), "Kronu", props);
    pa.proplist_free(props);
    // Never start a sound server for the program: no server means no sound.
    if (!m_context || pa.context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    if (!runUntil([&] { return pa.context_get_state(m_context) == PA_CONTEXT_READY; }, answerTimeout))
        return false;

    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, uint32_t(m_wav.sampleRate), uint8_t(m_wav.channels)};
    pa_channel_map map;
    pa.channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_WAVEEX);
    props = pa.proplist_new();
    pa.proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
    m_stream = pa.stream_new_with_proplist(m_context, "Alarm", &format, &map, props);
    pa.proplist_free(props);
    if (!m_stream)
        return false;
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa.usec_to_bytes(bufferUsec, &format));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (pa.stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        return false;
    return runUntil([&] { return pa.stream_get_state(m_stream) == PA_STREAM_READY; }, answerTimeout);
}

Playback::~Playback()
{
    // Disconnecting drops what the server still holds: the sound stops.
    if (m_stream) {
        pa.stream_disconnect(m_stream);
        pa.stream_unref(m_stream);
    }
    if (m_context) {
        pa.context_disconnect(m_context);
        pa.context_unref(m_context);
    }
    if (m_loop)
        pa.mainloop_free(m_loop);
}

bool Playback::play(int times)
{
    const qint64 frames = m_wav.frames();
    const qint64 total = frames * times;
    const int channels = m_wav.channels;
    std::vector<float> buffer;
    for (qint64 done = 0; done < total;) {
        size_t writable = 0;
        const bool ready = runUntil(
            [&] {
                writable = pa.stream_writable_size(m_stream);
                return writable != size_t(-1) && writable >= sizeof(float) * size_t(channels);
            },
            stallTimeout);
        if (!ready)
            return false;
        // Within one play; the next play follows in the next write.
        const qint64 first = done % frames;
        const qint64 count = std::min<qint64>(qint64(writable / (sizeof(float) * channels)), frames - first);
        buffer.resize(size_t(count * channels));
        const float gain = currentVolume / 65535.0f;
        m_wav.toFloat(first, count, gain, buffer.data());
        if (pa.stream_write(m_stream, buffer.data(), buffer.size() * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        done += count;
    }
    pa_operation *drain = pa.stream_drain(m_stream, nullptr, nullptr);
    if (!drain)
        return false;
    const bool drained
        = runUntil([&] { return pa.operation_get_state(drain) != PA_OPERATION_RUNNING; }, stallTimeout);
    const bool ok = drained && pa.operation_get_state(drain) == PA_OPERATION_DONE;
    pa.operation_unref(drain);
    return ok;
}

// The one background sound: its connection and the thread that plays it.
class Background
{
public:
    ~Background() { stop(); }

    void start(std::unique_ptr<Playback> playback, int times)
    {
        stop();
        m_playback = std::move(playback);
        m_finished = false;
        m_thread = std::thread([this, times] {
            m_playback->play(times);
            m_finished = true;
        });
    }
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_playback->requestStop();
        m_thread.join();
        m_playback.reset();
    }
    bool playing() const { return m_thread.joinable() && !m_finished; }

private:
    std::unique_ptr<Playback> m_playback;
    std::thread m_thread;
    std::atomic<bool> m_finished{true};
};

Background &background()
{
    static Background b;
    return b;
}

// Connects and plays on a thread of its own while the program's thread waits
// in an event loop that draws the windows and runs the timers but holds the
// user's input back. An application that is told to quit ends every event
// loop, this one included: then the sound stops.
bool playWaiting(Playback &playback, int times)
{
    const auto connectAndPlay = [&] { return playback.connect() && playback.play(times); };
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return connectAndPlay();
    QEventLoop wait;
    std::atomic<bool> played{false};
    std::atomic<bool> ended{false};
    std::thread thread([&] {
        played = connectAndPlay();
        ended = true;
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ended)
        playback.requestStop();
    thread.join();
    return played;
}

Sound::Result playForReal(const QString &path, int times, Sound::Mode mode)
{
    WavFile wav = WavFile::read(path);
    if (wav.status == WavFile::CannotOpen)
        return Sound::Result::NoFile;
    if (wav.status != WavFile::Ok)
        return Sound::Result::BadFile;
    background().stop();
    if (wav.frames() == 0)
        return Sound::Result::Played;
    if (mode == Sound::Background) {
        std::unique_ptr<Playback> playback = Playback::open(std::move(wav));
        if (!playback)
            return Sound::Result::NoDevice;
        background().start(std::move(playback), times);
        return Sound::Result::Played;
    }
    const std::unique_ptr<Playback> playback = Playback::create(std::move(wav));
    return playback && playWaiting(*playback, times) ? Sound::Result::Played : Sound::Result::NoDevice;
}

} // namespace

namespace Sound {

Result play(const QString &wavPath, int times, Mode mode)
{
    if (times < 1)
        return Result::Played;
    if (player)
        return player(Request{wavPath, times, mode, currentVolume});
    return playForReal(wavPath, times, mode);
}

QString defaultSoundPath()
{
    initResources();
    return QStringLiteral(":/standardlyd.wav");
}

Result playDefault(int times, Mode mode)
{
    return play(defaultSoundPath(), times, mode);
}

Result playOrDefault(const QString &wavPath, int times, Mode mode)
{
    const Result result = play(wavPath, times, mode);
    if (result != Result::NoFile && result != Result::BadFile)
        return result;
    const Result fallback = playDefault(times, mode);
    return fallback == Result::Played ? Result::DefaultPlayed : fallback;
}

void stop()
{
    background().stop();
}

bool playing()
{
    return background().playing();
}

void setVolume(quint16 level)
{
    currentVolume = level;
}

quint16 volume()
{
    return currentVolume;
}

void setPlayer(Player p)
{
    player = std::move(p);
}

} // namespace Sound

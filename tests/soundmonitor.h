#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// What came out of the private sound server of tools/test: its null sink's
// monitor, recorded as it plays.

inline constexpr int recordRate = 48000;

// Records the null sink's monitor, mono, all through the test run. A
// recording that runs throughout also keeps the null sink rendering in
// small steps, so that a new sound starts at once rather than after the
// two seconds it renders ahead while idle.
class Monitor
{
public:
    explicit Monitor(const QByteArray &server)
    {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, recordRate, 1};
        pa_buffer_attr attr;
        attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
        attr.fragsize = recordRate / 100 * sizeof(float);
        int error = 0;
        m_pa = pa_simple_new(server.constData(), "kronu-test", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "monitor",
                             &format, nullptr, &attr, &error);
        if (!m_pa) {
            m_error = QString::fromUtf8(pa_strerror(error));
            return;
        }
        m_thread = std::thread([this] {
            float block[recordRate / 100];
            int error = 0;
            while (!m_stop && pa_simple_read(m_pa, block, sizeof block, &error) >= 0) {
                const std::lock_guard lock(m_mutex);
                m_samples.insert(m_samples.end(), std::begin(block), std::end(block));
            }
        });
    }
    ~Monitor()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        if (m_pa)
            pa_simple_free(m_pa);
    }

    QString error() const { return m_error; }
    // Where the recording stands now.
    qint64 mark()
    {
        const std::lock_guard lock(m_mutex);
        return qint64(m_samples.size());
    }
    float peakSince(qint64 mark)
    {
        const std::lock_guard lock(m_mutex);
        float peak = 0;
        for (size_t i = size_t(mark); i < m_samples.size(); ++i)
            peak = std::max(peak, std::abs(m_samples[i]));
        return peak;
    }
    // What was recorded from the mark on, after letting the last sound
    // reach the monitor.
    std::vector<float> since(qint64 mark, int settleMs = 300)
    {
        QTest::qWait(settleMs);
        const std::lock_guard lock(m_mutex);
        return std::vector<float>(m_samples.begin() + mark, m_samples.end());
    }

private:
    pa_simple *m_pa = nullptr;
    QString m_error;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<float> m_samples;
};

// The first and the last sample louder than `threshold`; -1 and -1 when
// none is.
inline std::pair<qint64, qint64> loudSpan(const std::vector<float> &samples, float threshold)
{
    qint64 first = -1, last = -1;
    for (qint64 i = 0; i < qint64(samples.size()); ++i) {
        if (std::abs(samples[size_t(i)]) > threshold) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    return {first, last};
}

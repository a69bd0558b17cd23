#include "timers.h"

#include "clock.h"

#include <QPointer>

namespace {

// How long after the second a tick on the second is set for: the wall
// clock is read in whole milliseconds and may run a little apart from the
// count the timer waits on, and a tick must not come just before.
const int efterSekundet = 2;

} // namespace

TTimer::TTimer(QObject *owner, int interval, bool enabled)
    : QObject(owner), m_interval(interval), m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::tick);
    update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    m_timer.stop();
    update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void TTimer::SetPaaSekundet(bool paaSekundet)
{
    if (paaSekundet == m_paaSekundet)
        return;
    m_paaSekundet = paaSekundet;
    m_timer.stop();
    update();
}

void TTimer::update()
{
    if (m_enabled && m_interval > 0) {
        if (!m_timer.isActive())
            start();
    } else {
        m_timer.stop();
    }
}

void TTimer::start()
{
    m_timer.setSingleShot(m_paaSekundet);
    if (m_paaSekundet)
        m_timer.start(1000 - Clock::now().time().msec() + efterSekundet);
    else
        m_timer.start(m_interval);
}

void TTimer::tick()
{
    // A tick on the second sets the next one once it is done, as a timer
    // that repeats does not tick again while its tick is still running.
    QPointer<TTimer> self(this);
    Q_EMIT timer();
    if (self && m_paaSekundet)
        update();
}

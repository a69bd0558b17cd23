/*
 * Answers the time from the system clock, or from fakeNow and fakeBootMs once setFake or
 * setRunning has been called. A running fake adds the real boot time passed since runningSince to
 * both. Before stopping, setFake folds that time into fakeBootMs, so the boot count goes on from
 * where the running fake had it.
 */
#include "clock.h"

#include <ctime>
#include <optional>

namespace Clock {

namespace {
std::optional<QDateTime> fakeNow;
qint64 fakeBootMs = 0;
// A fake clock that runs: the real boot count when it was set.
std::optional<qint64> runningSince;

qint64 realBootMs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 runMs()
{
    return runningSince ? realBootMs() - *runningSince : 0;
}
} // namespace

QDateTime now()
{
    return fakeNow ? fakeNow->addMSecs(runMs()) : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

qint64 sinceBootMs()
{
    if (fakeNow)
        return fakeBootMs + runMs();
    return realBootMs();
}

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

void setFake(const QDateTime &local)
{
    // The first fake boot count starts at 1000000 ms; later calls while still fake keep counting
    // from the previous fake count.
    if (!fakeNow)
        fakeBootMs = 1000000;
    fakeBootMs += runMs();
    runningSince.reset();
    fakeNow = local;
}

void setRunning(const QDateTime &local)
{
    setFake(local);
    runningSince = realBootMs();
}

void advance(qint64 ms)
{
    if (!fakeNow)
        return;
    fakeNow = fakeNow->addMSecs(ms);
    fakeBootMs += ms;
}

void useSystem()
{
    fakeNow.reset();
    runningSince.reset();
}

bool isFake()
{
    return fakeNow.has_value();
}

} // namespace Clock

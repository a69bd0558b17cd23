#include "clock.h"

#include <ctime>
#include <optional>

namespace Clock {

namespace {
std::optional<QDateTime> fakeNow;
qint64 fakeBootMs = 0;
} // namespace

QDateTime now()
{
    return fakeNow ? *fakeNow : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

qint64 sinceBootMs()
{
    if (fakeNow)
        return fakeBootMs;
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

void setFake(const QDateTime &local)
{
    if (!fakeNow)
        fakeBootMs = 1000000;
    fakeNow = local;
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
}

bool isFake()
{
    return fakeNow.has_value();
}

} // namespace Clock

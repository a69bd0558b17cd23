// How close to the wall clock's second the clock's second hand moves and
// an alarm's window comes up, on a real X server (bench/alarmtime.sh starts
// Xvfb). Each run puts the program's clock 2 seconds before a minute, at a
// different fraction of a second, and starts the clock's timers there, as
// a start of the program at that fraction would; a daily alarm without
// sound is due at that minute. Beside it, in the same run, a plain
// repeating one-second timer started at the same moment stands for timers
// that keep the fraction they were started at.
//   kronu_alarmtime_bench [runs, default 10]
// Prints each run, then the median and the largest of:
//   window shown   the alarm window's first expose by the X server, after
//                  the minute; "title" says whether it had the alarm's
//                  title then
//   window painted its first paint, after the minute
//   hand tick      the second hand set, after each second
//   hand painted   the clock painted with it, after each second
//   fixed timer    the plain timer's ticks, after each second

#include "alarmUnit.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/textfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Calls a function for each event of one type that an object receives.
class Watch : public QObject
{
public:
    Watch(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : QObject(watched), m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// Milliseconds of the program's clock past its last whole second.
int pastTheSecond()
{
    return Clock::now().time().msec();
}

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

double largest(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

void print(const char *what, const QList<double> &v)
{
    std::printf("%-15s median %6.1f ms   largest %6.1f ms   (%lld values)\n", what, median(v), largest(v),
                static_cast<long long>(v.size()));
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir home;
    setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    QApplication app(argc, argv);
    DataFolder::setLoginNameOverride(QStringLiteral("bench"));
    Messages::setHandler([](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    const QDate first(2026, 3, 7);
    Clock::setRunning(QDateTime(first, QTime(9, 0)));
    CreateForms();
    tekstform->hide();
    mainform->show();
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    // A daily alarm at 10:01, without sound.
    const QString name = QStringLiteral("0000-00-00-10-01.txt");
    if (!TextFile::write(mainform->alarmDir + name,
                         {"0000", "00", "00", "10", "01", "0", "0", "1", "Maaling", mainform->alarmTekster + name,
                          mainform->alarmDir + name})
        || !TextFile::write(mainform->alarmTekster + name, {"Klokken er 10:01"})) {
        std::fprintf(stderr, "the alarm could not be written\n");
        return 1;
    }

    QList<double> windowShown, windowPainted, handTick, handPainted, fixedTimer;
    QDateTime minute;
    bool exposed = false;
    bool painted = false;
    bool titled = false;
    bool handSet = false;
    const auto sinceMinute = [&minute] { return double(minute.msecsTo(Clock::now())); };

    alarmform->winId();
    new Watch(alarmform->windowHandle(), QEvent::Expose, [&] {
        if (exposed || !alarmform->windowHandle()->isExposed())
            return;
        exposed = true;
        titled = alarmform->windowTitle() == QLatin1String("Maaling");
        windowShown << sinceMinute();
    });
    new Watch(alarmform, QEvent::Paint, [&] {
        if (exposed && !painted) {
            painted = true;
            windowPainted << sinceMinute();
        }
    });
    QObject::connect(mainform->Ur, &TUr::OnTid, [&] {
        handSet = true;
        handTick << pastTheSecond();
    });
    new Watch(mainform->Ur, QEvent::Paint, [&] {
        if (std::exchange(handSet, false))
            handPainted << pastTheSecond();
    });

    for (int r = 0; r < runs; ++r) {
        // A day of its own, so that the alarm is due anew.
        const QDate day = first.addDays(r + 1);
        const int fraction = (r * 1000 / runs + 37) % 1000;
        minute = QDateTime(day, QTime(10, 1));
        exposed = painted = titled = handSet = false;
        const qsizetype before = windowShown.size();

        Clock::setRunning(QDateTime(day, QTime(10, 0, 58, fraction)));
        mainform->Ur->Stop();
        mainform->Ur->Start();
        mainform->hentAlarmer();
        QTimer fixed;
        fixed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&fixed, &QTimer::timeout, [&fixedTimer] { fixedTimer << pastTheSecond(); });
        fixed.start(1000);

        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 6000 && !(painted && Clock::now() > minute.addSecs(1)))
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        fixed.stop();
        alarmform->hide();
        for (int i = 0; i < 5; ++i)
            app.processEvents();
        if (windowShown.size() == before) {
            std::printf("run %2d, started at .%03d: no alarm window\n", r + 1, fraction);
            continue;
        }
        std::printf("run %2d, started at .%03d: window shown %6.1f ms, painted %6.1f ms after the minute, title %s\n",
                    r + 1, fraction, windowShown.last(), windowPainted.value(windowPainted.size() - 1),
                    titled ? "right" : "WRONG");
    }
    std::printf("\n");
    print("window shown", windowShown);
    print("window painted", windowPainted);
    print("hand tick", handTick);
    print("hand painted", handPainted);
    print("fixed timer", fixedTimer);
    DestroyForms();
    return 0;
}

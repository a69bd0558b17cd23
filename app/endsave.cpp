#include "endsave.h"

#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// Takes an EndSave's copy anew on a timer, and soon after the user's input.
class CopyKeeper : public QObject
{
public:
    CopyKeeper(EndSave &end, std::chrono::milliseconds period, std::chrono::milliseconds soon)
        : QObject(QCoreApplication::instance())
    {
        m_period.setTimerType(Qt::VeryCoarseTimer);
        m_soon.setSingleShot(true);
        m_soon.setInterval(soon);
        connect(&m_period, &QTimer::timeout, this, [&end] { end.update(); });
        connect(&m_soon, &QTimer::timeout, this, [&end] { end.update(); });
        m_period.start(period);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            if (!m_soon.isActive())
                m_soon.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_period;
    QTimer m_soon;
};

} // namespace

struct EndSave::Data
{
    enum { Off, Armed, Ending, Ended };
    std::atomic<int> state{Off};
    // The thread that armed, and the one that writes: read by every thread
    // that ends, while another may set them.
    std::atomic<std::thread::id> main{};
    std::atomic<std::thread::id> ender{};
    std::function<Files()> files;
    std::function<void()> release;
    std::chrono::milliseconds mainsTurn{};
    std::chrono::milliseconds writersTurn{};
    std::function<void()> late;
    std::mutex mutex;
    Files copy;
    QList<QByteArray> paths;
    QPointer<QObject> keeper;
};

EndSave::EndSave(std::function<void()> late) : d(std::make_unique<Data>())
{
    d->late = late ? std::move(late) : [] { ::_exit(1); };
}

EndSave::~EndSave()
{
    delete d->keeper;
}

void EndSave::arm(std::function<Files()> files, std::function<void()> release, const QStringList &paths,
                  std::chrono::milliseconds mainsTurn, std::chrono::milliseconds writersTurn)
{
    {
        const std::lock_guard lock(d->mutex);
        d->paths.clear();
        for (const QString &path : paths)
            d->paths << QFile::encodeName(path);
    }
    d->files = std::move(files);
    d->release = std::move(release);
    d->mainsTurn = mainsTurn;
    d->writersTurn = writersTurn;
    d->main.store(std::this_thread::get_id());
    update();
    d->state.store(Data::Armed);
}

void EndSave::disarm()
{
    int armed = Data::Armed;
    d->state.compare_exchange_strong(armed, Data::Off);
}

void EndSave::update()
{
    if (!d->files)
        return;
    Files files;
    {
        const WindowGeometry::FromMemory fromMemory;
        files = d->files();
    }
    const std::lock_guard lock(d->mutex);
    d->copy = std::move(files);
}

void EndSave::keepCopy(std::chrono::milliseconds period, std::chrono::milliseconds soon)
{
    delete d->keeper;
    d->keeper = new CopyKeeper(*this, period, soon);
}

bool EndSave::end()
{
    const std::thread::id self = std::this_thread::get_id();
    // Seen armed, what arm set is there to read.
    if (d->state.load() == Data::Armed && d->main.load() != self) {
        // The main thread meets the broken connection too, as a rule a
        // moment later, and then writes what the windows hold now.
        const auto until = std::chrono::steady_clock::now() + d->mainsTurn;
        while (d->state.load() == Data::Armed && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int armed = Data::Armed;
    if (!d->state.compare_exchange_strong(armed, Data::Ending)) {
        // The writer sets its thread just after the exchange: until then
        // this is another thread's end, which waits too.
        if (armed == Data::Ending && d->ender.load() != self) {
            const auto until = std::chrono::steady_clock::now() + d->writersTurn;
            while (d->state.load() == Data::Ending && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (d->state.load() == Data::Ending)
                d->late();
        }
        return armed != Data::Off;
    }
    d->ender.store(self);
    const bool onMain = d->main.load() == self;
    Files files;
    if (onMain) {
        // With the connection broken, the windows' places come from memory
        // by themselves.
        files = d->files();
    } else {
        const std::lock_guard lock(d->mutex);
        files = d->copy;
    }
    for (const auto &[file, lines] : files)
        TextFile::write(file, lines);
    if (onMain) {
        d->release();
    } else {
        // The lock and the socket's name go; the end of the process takes
        // the rest with it.
        const std::lock_guard lock(d->mutex);
        for (const QByteArray &path : std::as_const(d->paths))
            ::unlink(path.constData());
    }
    d->state.store(Data::Ended);
    return true;
}

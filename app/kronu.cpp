#include "kronu.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "endsave.h"
#include "find.h"
#include "gemhentformUnit.h"
#include "information.h"
#include "main.h"
#include "Spm.h"
#include "tekstformUnit.h"
#include "url.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/hints.h"
#include "platform/lazyicons.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/textfit.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xlib.h>

void CreateForms()
{
    mainform = new Tmainform;
    alarmform = new Talarmform;
    egenskabsform = new Tegenskabsform;
    gemhentform = new Tgemhentform;
    spmForm = new TspmForm;
    urlform = new Turlform;
    infoform = new Tinfoform;
    editform = new Teditform;
    tekstform = new Ttekstform;
    // Every window keeps its texts whole in the fonts the desktop has.
    for (QWidget *form : std::initializer_list<QWidget *>{mainform, alarmform, egenskabsform, gemhentform, spmForm,
                                                          urlform, infoform, editform, tekstform})
        TextFit::keepWhole(form);
}

template <typename T>
static void destroy(T *&form)
{
    delete form;
    form = nullptr;
}

void DestroyForms()
{
    destroy(tekstform);
    destroy(editform);
    destroy(infoform);
    destroy(urlform);
    destroy(spmForm);
    destroy(gemhentform);
    destroy(egenskabsform);
    destroy(alarmform);
    destroy(mainform);
}

namespace {

// A lock that a clock wrote is a few short lines: its process number, its
// program's name, the host's name and two ids. Anything larger is not one.
constexpr qint64 lockLimit = 4096;

// Clears the path of what no lock reader may open: a folder, a link, a
// pipe (whose reader would wait for a writer for ever), a device or a file
// too large to be a lock (read whole, they fill the memory). False when
// something stays there.
bool clearForLock(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return true; // nothing there, or nothing to see: the lock decides
    if (S_ISREG(st.st_mode) && st.st_size <= lockLimit)
        return true;
    // A folder goes only when it is empty: what the user keeps in it stays.
    const int removed = S_ISDIR(st.st_mode) ? ::rmdir(native.constData()) : ::unlink(native.constData());
    return removed == 0 || errno == ENOENT;
}

// Whether a clock listens on one of the names.
bool svarer(const QStringList &navne)
{
    for (const QString &navn : navne) {
        QLocalSocket socket;
        socket.connectToServer(navn);
        if (socket.waitForConnected(1000))
            return true;
    }
    return false;
}

// QLockFile makes the lock file first and takes an flock on it a moment
// later, then writes its lines: an empty lock younger than this may be one
// that a start is making this moment.
constexpr qint64 makingMs = 2000;

enum class Judgement { Gone, Making, Held, Failed };

// What the lock that stands in the way is. A clock holds an flock on its
// lock for as long as it runs, and answers on its socket: a lock that
// nothing holds is stale, whatever process it names (a crashed clock's
// number may belong to a living program by now, to this very start even:
// process 1 of a container), and goes, unless a clock answers on the socket
// all the same. A young empty lock is left alone, not even looked at with
// an flock of ours, which would keep its maker from taking its own.
Judgement judgeLock(const QString &path, const QStringList &navne)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Judgement::Gone : Judgement::Failed;
    const auto closeIt = qScopeGuard([fd] { ::close(fd); });
    struct stat opened {}, there {};
    if (::fstat(fd, &opened) != 0)
        return Judgement::Failed;
    if (opened.st_size == 0) {
        const qint64 made = qint64(opened.st_mtim.tv_sec) * 1000 + opened.st_mtim.tv_nsec / 1000000;
        if (qAbs(Clock::systemNow().toMSecsSinceEpoch() - made) < makingMs)
            return Judgement::Making;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Judgement::Held : Judgement::Failed;
    if (::lstat(native.constData(), &there) != 0)
        return Judgement::Gone;
    if (there.st_dev != opened.st_dev || there.st_ino != opened.st_ino)
        return Judgement::Gone; // another start has put a new lock there: look again
    if (svarer(navne))
        return Judgement::Held;
    return ::unlink(native.constData()) == 0 ? Judgement::Gone : Judgement::Failed;
}

enum class Lock { Taken, Held, Impossible };

// Takes the lock, unless a clock holds it. QLockFile itself removes only a
// lock whose process has ended (or is another program now); one that names
// a living process of its program, or none at all, it would keep for ever.
Lock takeLock(QLockFile &lock, const QStringList &navne)
{
    // A young empty lock is looked at again until it has its lines or has
    // grown old, a few seconds at most.
    for (int tries = 0; tries < 500; ++tries) {
        if (lock.tryLock(0))
            return Lock::Taken;
        if (lock.error() != QLockFile::LockFailedError)
            return Lock::Impossible;
        switch (judgeLock(lock.fileName(), navne)) {
        case Judgement::Gone:
            break;
        case Judgement::Making:
            QThread::msleep(20);
            break;
        case Judgement::Held:
            return Lock::Held;
        case Judgement::Failed:
            return Lock::Impossible;
        }
    }
    return Lock::Held;
}

// Where the running clock listens, tried in this order: in the settings
// folder, and, for a folder whose path is too long for a socket, in the
// user's runtime folder under a name made from that path. Qt hands out only
// a runtime folder that the user owns and no one else may enter (or none).
QStringList socketNavne(const QString &optDir)
{
    QStringList navne{optDir + QStringLiteral("/kronu.sock")};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(optDir), QCryptographicHash::Sha1).toHex();
        navne << runtime + QStringLiteral("/kronu-") + QString::fromLatin1(hash.left(16));
    }
    return navne;
}

// The user's settings folder, as the main window will name it.
QString settingsFolder()
{
    return DataFolder::userDir() + QStringLiteral("/Egenskaber");
}

// Ends the process at once with the result. What is left when the main
// window has closed writes nothing of the user's: Qt WebEngine's profile
// (off the record) and helper processes, the windows, the sound server's
// client. The system takes them down with the process, while tearing them
// down one by one could take more than a second.
[[noreturn]] void endAtOnce(int result)
{
    std::fflush(nullptr);
    ::_exit(result);
}

} // namespace

struct TEtUr::Data
{
    Data(const QString &optDir, std::function<void()> vis)
        : optDir(optDir), vis(std::move(vis)), lock(optDir + QStringLiteral("/kronu.lock"))
    {
    }
    // Reads the requests on a connection: "vis" shows the window.
    void read(QLocalSocket *socket)
    {
        while (socket->canReadLine()) {
            if (socket->readLine(64).trimmed() == "vis" && vis)
                vis();
        }
        if (socket->bytesAvailable() > 64)
            socket->abort();
    }
    QString optDir;
    std::function<void()> vis;
    QLockFile lock;
    QLocalServer server;
};

TEtUr::TEtUr(const QString &optDir, std::function<void()> vis) : d(std::make_unique<Data>(optDir, std::move(vis))) {}

TEtUr::~TEtUr() = default;

bool TEtUr::Foerst()
{
    DataFolder::ensureDir(d->optDir);
    // A lock is stale only when the clock that took it is gone, however
    // long it has run.
    d->lock.setStaleLockTime(0);
    // QLockFile reads both the lock and, while it removes a stale one, its
    // companion.
    const QString path = d->lock.fileName();
    const QStringList navne = socketNavne(d->optDir);
    const bool clear = clearForLock(path) && clearForLock(path + QStringLiteral(".rmlock"));
    const Lock lock = clear ? takeLock(d->lock, navne) : Lock::Impossible;
    if (lock == Lock::Held)
        return false;
    // A clock that answers is the one clock, with or without its lock: none
    // could be had (a full disk, an unwritable folder, something in its
    // place that will not go), or it was taken away from under the clock.
    // With none there the clock runs, unguarded where it has no lock.
    if (svarer(navne)) {
        d->lock.unlock();
        return false;
    }
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    for (const QString &navn : navne) {
        if (d->server.listen(navn))
            break;
        // A socket that no clock answers on is left from one that ended
        // without taking it away.
        if (d->server.serverError() == QAbstractSocket::AddressInUseError && !svarer({navn})) {
            QLocalServer::removeServer(navn);
            if (d->server.listen(navn))
                break;
        }
    }
    QObject::connect(&d->server, &QLocalServer::newConnection, &d->server, [this] {
        while (QLocalSocket *socket = d->server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { d->read(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                d->read(socket);
                socket->deleteLater();
            });
        }
    });
    return true;
}

bool TEtUr::VisDetAndet()
{
    for (const QString &navn : socketNavne(d->optDir)) {
        QLocalSocket socket;
        socket.connectToServer(navn);
        if (socket.waitForConnected(1000)) {
            socket.write("vis\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
    }
    return false;
}

void TEtUr::Slip()
{
    d->server.close();
    d->lock.unlock();
}

QStringList TEtUr::Stier() const
{
    QStringList stier;
    if (d->lock.isLocked())
        stier << d->lock.fileName();
    if (d->server.isListening())
        stier << d->server.fullServerName();
    return stier;
}

namespace {

// The pipe that the session's signals are noted in: the handler writes the
// signal's number, the event loop reads it.
int signalPipe[2] = {-1, -1};

constexpr int sessionSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void noteSignal(int signal)
{
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

} // namespace

struct SessionSignals::Data
{
    std::function<void(int)> end;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<std::optional<struct sigaction>, std::size(sessionSignals)> before;
    bool ending = false;

    void read()
    {
        char noted[64];
        int first = 0;
        ssize_t n = 0;
        while ((n = ::read(signalPipe[0], noted, sizeof noted)) > 0)
            if (first == 0)
                first = noted[0];
        if (first == 0 || ending)
            return;
        ending = true;
        end(first);
        ending = false;
    }
};

SessionSignals::SessionSignals(std::function<void(int signal)> end) : d(std::make_unique<Data>())
{
    d->end = std::move(end);
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // one at a time; without a pipe the signals end the program as before
    d->notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(), [this] { d->read(); });
    struct sigaction noting {};
    noting.sa_handler = noteSignal;
    sigemptyset(&noting.sa_mask);
    for (const int signal : sessionSignals)
        sigaddset(&noting.sa_mask, signal);
    // A call that the signal breaks into goes on.
    noting.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(sessionSignals); ++i) {
        struct sigaction before {};
        if (::sigaction(sessionSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(sessionSignals[i], &noting, nullptr) == 0)
            d->before[i] = before;
    }
}

SessionSignals::~SessionSignals()
{
    if (!d->notifier)
        return;
    for (std::size_t i = 0; i < std::size(sessionSignals); ++i)
        if (d->before[i])
            ::sigaction(sessionSignals[i], &*d->before[i], nullptr);
    d->notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

namespace {

// What the end writes when the display server has gone.
EndSave endSave;

// The close files as the windows hold them, but the clock's design until
// the start-up design is in place: the file keeps the user's until then.
// None once the main window's close has written them.
EndSave::Files closeFilesNow()
{
    if (!mainform || mainform->lukket())
        return {};
    auto files = mainform->lukkeFiler();
    if (!mainform->designHentet())
        files.removeIf([](const auto &file) { return file.first == mainform->filnavnOpt; });
    return files;
}

// The files a close writes, written at the end of the session too, but
// without a message: no one may be there to read it, and a message that
// waits for an answer would hold the end of the session up. Nothing when
// the main window's close has written them already.
void gemVedSlut()
{
    if (mainform && !mainform->lukket())
        mainform->gemLukkeFiler();
}

// The end of the program at the end of the session, once the files are
// written: by the signal that ended the session, as the program would have
// ended without its handler (so that a shell or the session sees why), or
// else with 0.
[[noreturn]] void endSession(TEtUr &etUr, int signal)
{
    if (!endSave.end())
        gemVedSlut();
    etUr.Slip();
    std::fflush(nullptr);
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
    }
    ::_exit(signal == 0 ? 0 : 128 + signal);
}

// The session manager ends the session by asking the program to quit, which
// would close the windows one by one, each free to ask or to warn and so to
// keep the program from ending. A quit that comes before the main window's
// own close is the end of the session.
class QuitWatch : public QObject
{
public:
    explicit QuitWatch(TEtUr &etUr) : m_etUr(etUr) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            if (!(mainform && mainform->lukket()))
                endSession(m_etUr, 0);
            // The close has written the files.
            endSave.disarm();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TEtUr &m_etUr;
};

// Where the display server has gone (the X connection broke), Qt ends the
// program with exit(1) at once: no event loop runs again, and aboutToQuit
// is not sent. What still runs is what exit() calls, on whichever thread
// called it.
void vedExit()
{
    endSave.end();
}

// Xlib's report of a broken connection, on the thread whose call met it.
// Its own handler would print and call exit(), on any thread and as often
// as a call meets the broken connection; this one ends the program once,
// with the files written, as exit(1) would.
extern "C" int displayGone(Display *)
{
    endSave.end();
    static const char besked[] = "The X11 connection broke: the display server is gone.\n";
    [[maybe_unused]] const ssize_t skrevet = ::write(STDERR_FILENO, besked, sizeof besked - 1);
    ::_exit(1);
}

} // namespace

void PrepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
    // A write to a pipe or socket whose reader is gone fails with EPIPE
    // where it is made. Caught by a handler that does nothing rather than
    // ignored, so that the programs the clock starts get the default back;
    // ignored already at start, it stays so.
    struct sigaction before {};
    if (::sigaction(SIGPIPE, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
        struct sigaction intet {};
        intet.sa_handler = [](int) {};
        sigemptyset(&intet.sa_mask);
        intet.sa_flags = SA_RESTART;
        ::sigaction(SIGPIPE, &intet, nullptr);
    }
}

int RunKronu(int &argc, char **argv)
{
    PrepareProcess();
    // The clock repaints every second. Through the X server's shared memory
    // each paint first waits for the server to be done with the last one, a
    // round trip that wakes the program twice more a second; pictures this
    // small cost no more sent over the connection. Only this program is
    // told so, not the programs it starts.
    const bool sharedMemoryChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (!sharedMemoryChosen)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (!sharedMemoryChosen)
        qunsetenv("QT_XCB_NO_MITSHM");
    // Xlib's report of the display server's end is ours from the start. A
    // write to a display server that has gone fails with EPIPE (see
    // PrepareProcess), so that this report comes instead of SIGPIPE.
    if (app.nativeInterface<QNativeInterface::QX11Application>())
        XSetIOErrorHandler(displayGone);
    // The standard icons of windows not yet shown are made when first drawn.
    QApplication::setStyle(new TLazyIconStyle);
    Q_INIT_RESOURCE(kronu);
    QApplication::setApplicationName(QStringLiteral("Kronu"));
    // The desktop knows the program by its desktop entry; the windows'
    // captions stay their own, with no program name added.
    QGuiApplication::setDesktopFileName(QStringLiteral("kronu"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kronu.png")));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start brings the running clock forward and ends.
    TEtUr etUr(settingsFolder(), [] {
        if (!mainform)
            return;
        if (mainform->isMinimized())
            mainform->showNormal();
        mainform->show();
        mainform->raise();
        mainform->activateWindow();
    });
    if (!etUr.Foerst()) {
        etUr.VisDetAndet();
        return 0;
    }

    // The end of the session, however it comes, saves as a close does.
    SessionSignals sessionSignals([&etUr](int signal) { endSession(etUr, signal); });
    QuitWatch quitWatch(etUr);
    app.installEventFilter(&quitWatch);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [] { gemVedSlut(); });

    Hints::install();
    // The properties window puts the user's own style in its place.
    QString error;
    if (!Styles::setCurrent(QStringLiteral("Iceberg Classico"), &error))
        ShowMessage(error);
    CreateForms();
    // The display server's end, however it comes, saves too: from the
    // windows, or where the main thread cannot, from a copy of them. It
    // may come while the main window first shows, which it does before the
    // start-up design is all in place.
    endSave.arm(closeFilesNow, [&etUr] { etUr.Slip(); }, etUr.Stier(), std::chrono::seconds(2));
    // The copy is for an end that the main thread cannot reach: it holds
    // what the user did up to a second before, and the rest (an alarm gone
    // off, a window moved by the window manager) up to ten seconds before,
    // so that keeping it costs the idle clock no more wake-ups.
    endSave.keepCopy(std::chrono::seconds(10), std::chrono::seconds(1));
    std::atexit(vedExit);
    mainform->show();
    endSave.update();
    const int result = QApplication::exec();
    // The main window's close has written every file by now.
    endSave.disarm();
    app.removeEventFilter(&quitWatch);
    etUr.Slip();
    // Text that the user copied here goes to the desktop's clipboard manager
    // while Qt is taken down: then the program ends the long way.
    if (!QGuiApplication::clipboard()->ownsClipboard())
        endAtOnce(result);
    DestroyForms();
    return result;
}

#include "testsupport.h"

#include "platform/messages.h"
#include "platform/systemclock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString currentHome;
}

TestEnvironment::TestEnvironment() : m_home(QDir::tempPath() + QStringLiteral("/kronu-test-XXXXXX"))
{
    currentHome = m_home.path();
    const QByteArray home = QFile::encodeName(currentHome);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QByteArray runtime = home + "/.runtime";
    QDir().mkpath(QFile::decodeName(runtime));
    QFile::setPermissions(QFile::decodeName(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    // No test plays on a real sound server; the sound tests bring their own.
    setenv("PULSE_SERVER", ("unix:" + runtime + "/no-sound-server").constData(), 1);
    // No test sets the computer's clock, even as root.
    SystemClock::useRecorder();
}

QString testHome()
{
    return currentHome;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addFileKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("normal file") << int(FileKind::Normal);
    QTest::newRow("link to a normal file") << int(FileKind::LinkToNormal);
    QTest::newRow("link to /dev/zero") << int(FileKind::LinkToDevice);
    QTest::newRow("named pipe") << int(FileKind::Pipe);
    QTest::newRow("oversized") << int(FileKind::Oversized);
    QTest::newRow("folder") << int(FileKind::Folder);
}

bool makeFileOfKind(FileKind kind, const QString &path, const QByteArray &bytes, qint64 oversize)
{
    QFile::remove(path);
    QDir(path).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (kind) {
    case FileKind::Normal:
        return writeFile(path, bytes);
    case FileKind::LinkToNormal: {
        // The target lies outside the file's folder, so that a listing of
        // that folder holds the link alone.
        const QString target = testHome() + "/.link-targets/" + QString::number(qHash(path)) + ".target";
        QFile::remove(target);
        return writeFile(target, bytes) && QFile::link(target, path);
    }
    case FileKind::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case FileKind::Pipe:
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case FileKind::Oversized: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.resize(oversize);
    }
    case FileKind::Folder:
        return QDir().mkpath(path);
    }
    return false;
}

std::optional<bool> inChildWithFileSizeLimit(qint64 limit, const std::function<bool()> &save)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = rlim_t(limit);
        if (setrlimit(RLIMIT_FSIZE, &r) != 0)
            _exit(2);
        bool saved = true;
        try {
            saved = save();
        } catch (...) {
            _exit(3);
        }
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

HangGuard::HangGuard(int seconds)
{
    struct sigaction action {};
    action.sa_handler = [](int) {
        static const char text[] = "FAIL!  : a call did not return in time: it hangs\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
        std::_Exit(1);
    };
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(unsigned(seconds));
}

HangGuard::~HangGuard()
{
    ::alarm(0);
}

MessageRecorder::MessageRecorder()
{
    Messages::setHandler([this](const QString &text) { messages.append(text); });
}

MessageRecorder::~MessageRecorder()
{
    Messages::setHandler({});
}

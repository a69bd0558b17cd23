#include "testsupport.h"

#include "e2e/xvfbsession.h"
#ifdef KRONU_SESSION_MANAGER
#include "e2e/sessionmanager.h"
#endif
#include "info/helpbook.h"

#include "platform/datafolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QWidget>

#include <csignal>
#include <optional>

#include <sys/resource.h>

namespace {

// The top-level windows from the bottom of the stack to the top.
QList<quint64> stack()
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    p.waitForFinished(10000);
    QList<quint64> ids;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.startsWith("0x"))
            continue;
        bool ok = false;
        const quint64 id = t.left(t.indexOf(' ')).toULongLong(&ok, 16);
        if (ok)
            ids.prepend(id); // xwininfo lists the top first
    }
    return ids;
}

bool above(quint64 upper, quint64 lower)
{
    const QList<quint64> s = stack();
    return s.contains(upper) && s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
}

// The visible windows named "Kronu": the main window, and the program's
// message boxes.
QStringList kronuWindows()
{
    return XvfbSession::xdotool({"search", "--onlyvisible", "--name", "^Kronu$"}).split(u'\n', Qt::SkipEmptyParts);
}

// Waits for the clock's main window; empty when the program ends first or
// takes too long.
QString waitForClock(QProcess &kronu)
{
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (const QStringList windows = kronuWindows(); !windows.isEmpty())
            return windows.first();
        if (kronu.waitForFinished(100))
            return {};
    }
    return {};
}

// Presses Ctrl+Q in the window.
void ctrlQ(const QString &window)
{
    XvfbSession::xdotool({"windowfocus", "--sync", window});
    XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
}

// The processes that descend from the process, as /proc tells them.
QList<qint64> descendants(qint64 pid)
{
    QMultiHash<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray stat = readFile("/proc/" + entry + "/stat");
        // pid (name) state ppid ...: the name may hold blanks and brackets.
        const QList<QByteArray> after = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1)
            children.insert(after.at(1).toLongLong(), entry.toLongLong());
    }
    QList<qint64> found = children.values(pid);
    for (qsizetype i = 0; i < found.size(); ++i)
        found += children.values(found.at(i));
    return found;
}

// Whether the process has ended (a zombie that nothing reaps has too).
bool ended(qint64 pid)
{
    const QByteArray stat = readFile("/proc/" + QString::number(pid) + "/stat");
    const QByteArray state = stat.mid(stat.lastIndexOf(')') + 2, 1);
    return stat.isEmpty() || state == "Z" || state == "X";
}

// A lock as a clock writes it, naming the process and its program.
QByteArray lockOf(qint64 pid, const QByteArray &program)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
           + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// The files a close writes, in the settings folder.
QStringList closeFiles()
{
    return {"egenskaber.txt", "design.txt", "information.txt", "urlboks.txt", "tekstform.txt", "alarmform.txt"};
}

// The number of a process that has ended.
qint64 endedProcess()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

} // namespace

// One clock per user, with the real program: a second start brings the
// first one's window to the front and ends at once; a clock that crashed
// leaves a lock that does not keep the next one from starting.
class TestEtUr : public QObject
{
    Q_OBJECT

    QString settings() const
    {
        const QString user = DataFolder::safeFolderName(DataFolder::loginName());
        return testHome() + "/Kronumappe/" + (user.isEmpty() ? QString() : user + '/') + "Egenskaber";
    }

    // Makes ready for the end of the session: a folder in the way of one
    // close file (none where it is empty), Ctrl+Q's message about it open
    // when asked, and the close files gone, so that the end must write them
    // anew. False where something of it could not be done.
    bool readyForTheEnd(const QString &window, const QString &blocked = {}, bool messageOpen = false) const
    {
        if (!blocked.isEmpty() && !QDir().mkpath(settings() + '/' + blocked))
            return false;
        if (messageOpen) {
            ctrlQ(window);
            const QDeadlineTimer deadline(10000);
            while (kronuWindows().size() < 2 && !deadline.hasExpired())
                QTest::qWait(100);
            if (kronuWindows().size() < 2)
                return false;
        }
        for (const QString &file : closeFiles())
            if (!QFile::remove(settings() + '/' + file) && QFileInfo(settings() + '/' + file).isFile())
                return false;
        return true;
    }
    // The close files that the end did not write, but the one in whose way
    // a folder stands.
    QStringList notWritten(const QString &blocked = {}) const
    {
        QStringList missing;
        for (const QString &file : closeFiles())
            if (file != blocked && QFileInfo(settings() + '/' + file).size() <= 0)
                missing << file;
        return missing;
    }

private Q_SLOTS:
    void init() { QDir(testHome() + "/Kronumappe").removeRecursively(); }

    void aSecondStartRaisesTheFirst()
    {
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(first.waitForStarted());
        const QString window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        const quint64 clock = window.toULongLong();

        // Another window over the clock.
        QWidget cover;
        cover.setWindowTitle(QStringLiteral("Dække"));
        cover.setGeometry(0, 0, 800, 800);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        const quint64 over = cover.winId();
        QTRY_VERIFY_WITH_TIMEOUT(above(over, clock), 5000);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer took;
        took.start();
        second.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY2(second.waitForFinished(5000), "the second start did not end");
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(above(clock, over), 5000);
        QCOMPARE(first.state(), QProcess::Running);
        // Still one clock on the screen.
        QCOMPARE(XvfbSession::xdotool({"search", "--onlyvisible", "--name", "^Kronu$"}), window);

        // The first clock crashes: its lock stays behind, and the next start
        // runs all the same.
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(settings() + "/kronu.lock"));
        QProcess next;
        next.setProcessChannelMode(QProcess::ForwardedChannels);
        next.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(next.waitForStarted());
        const QString nextWindow = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY2(!nextWindow.isEmpty(), "the clock after a crash did not start");
        QCOMPARE(next.state(), QProcess::Running);
        ctrlQ(nextWindow);
        QVERIFY2(next.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(next.exitCode(), 0);
        // A clock that ends takes its lock and its socket away.
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.lock"));
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.sock"));
    }

    // Whatever lies where the lock goes, the clock starts at once: what no
    // lock can be is removed before it is read, and a lock that names no
    // living clock is stale.
    void aDamagedLockNeverStopsTheClock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("firstProcess");
        QByteArray noise(300, Qt::Uninitialized);
        QRandomGenerator random(7);
        for (char &c : noise)
            c = char(random.bounded(256));
        const auto normal = int(FileKind::Normal);
        QTest::newRow("named pipe") << int(FileKind::Pipe) << QByteArray() << false;
        QTest::newRow("link to /dev/zero") << int(FileKind::LinkToDevice) << QByteArray() << false;
        QTest::newRow("sparse 10 GB file") << int(FileKind::Oversized) << QByteArray() << false;
        QTest::newRow("folder") << int(FileKind::Folder) << QByteArray() << false;
        QTest::newRow("empty file") << normal << QByteArray() << false;
        QTest::newRow("hello") << normal << QByteArray("hello") << false;
        QTest::newRow("300 random bytes") << normal << noise << false;
        QTest::newRow("the lock of a clock that has ended") << normal << lockOf(endedProcess(), "kronu") << false;
        // The process number has gone to another program since.
        QTest::newRow("a living process of another program")
            << normal << lockOf(QCoreApplication::applicationPid(), "kronu") << false;
        // A clock that ran as process 1 of a container and was killed: the
        // next start is process 1 again, and the lock names it and its
        // program.
        QTest::newRow("process 1 of a container, started again so") << normal << lockOf(1, "kronu") << true;
    }
    void aDamagedLockNeverStopsTheClock()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, firstProcess);
        const QString lock = settings() + "/kronu.lock";
        QVERIFY(makeFileOfKind(FileKind(kind), lock, bytes, 10LL << 30));

        // A process of its own, with its own numbers and /proc.
        const QStringList container{"--pid", "--fork", "--mount-proc"};
        if (firstProcess && QProcess::execute(QStringLiteral("unshare"), container + QStringList{"true"}) != 0)
            QSKIP("no process namespace can be made here (unshare needs root)");
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        if (firstProcess)
            kronu.start(QStringLiteral("unshare"), container + QStringList{QStringLiteral(KRONU_BINARY)});
        else
            kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        const QString window = waitForClock(kronu);
        QVERIFY2(!window.isEmpty(), "the clock did not start");
        QVERIFY(QFileInfo(lock).isFile());
        ctrlQ(window);
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(lock));
    }

    // Ctrl+Q ends the program at once, browser and all, once the close has
    // written its files: none is lost, the lock and the socket go, and no
    // helper process of the browser is left behind.
    void ctrlQEndsTheBrowserTooAndLosesNoSave()
    {
        installHelpBook();
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        const QString window = waitForClock(kronu);
        QVERIFY2(!window.isEmpty(), "the clock did not start");
        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "F1"});
        QVERIFY2(!XvfbSession::waitForWindow(QStringLiteral("Tidsvogter.txt")).isEmpty(),
                 "the information window did not appear");
        QList<qint64> helpers;
        QTRY_VERIFY_WITH_TIMEOUT(!(helpers = descendants(kronu.processId())).isEmpty(), 20000);

        // The close writes them anew.
        for (const QString &file : closeFiles())
            QVERIFY(QFile::remove(settings() + '/' + file) || !QFileInfo::exists(settings() + '/' + file));
        ctrlQ(window);
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 0);
        for (const QString &file : closeFiles())
            QVERIFY2(QFileInfo(settings() + '/' + file).size() > 0, qPrintable(file));
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.lock"));
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.sock"));
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(helpers.cbegin(), helpers.cend(), ended), 5000);
    }

    // The end of the session (a logout's SIGTERM, a closed terminal's
    // SIGHUP, Ctrl+C's SIGINT) writes the files that Ctrl+Q writes and ends
    // the program at once, by that signal: with no message to wait for where
    // a save fails, and even while Ctrl+Q's message about a failed save is
    // open.
    void theSessionsEndSavesLikeCtrlQ_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("messageOpen");
        QTest::newRow("SIGTERM") << SIGTERM << 1 << QString() << false;
        QTest::newRow("SIGHUP") << SIGHUP << 1 << QString() << false;
        QTest::newRow("SIGINT") << SIGINT << 1 << QString() << false;
        QTest::newRow("SIGTERM twice") << SIGTERM << 2 << QString() << false;
        QTest::newRow("SIGTERM, a save failing") << SIGTERM << 1 << "urlboks.txt" << false;
        QTest::newRow("SIGTERM, Ctrl+Q's message open") << SIGTERM << 1 << "design.txt" << true;
    }
    void theSessionsEndSavesLikeCtrlQ()
    {
        QFETCH(int, signal);
        QFETCH(int, times);
        QFETCH(QString, blocked);
        QFETCH(bool, messageOpen);
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        // As from a terminal: none of the three ignored from the start, as
        // they would be under nohup or in a shell script's background.
        kronu.setChildProcessModifier([] {
            for (const int s : {SIGTERM, SIGHUP, SIGINT})
                std::signal(s, SIG_DFL);
        });
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        const QString window = waitForClock(kronu);
        QVERIFY2(!window.isEmpty(), "the clock did not start");
        QVERIFY(readyForTheEnd(window, blocked, messageOpen));

        QElapsedTimer took;
        took.start();
        for (int i = 0; i < times; ++i)
            QCOMPARE(::kill(pid_t(kronu.processId()), signal), 0);
        QVERIFY2(kronu.waitForFinished(5000), "the program did not end");
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(kronu.exitStatus(), QProcess::CrashExit);
        QCOMPARE(kronu.exitCode(), signal);
        QCOMPARE(notWritten(blocked), QStringList());
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.lock"));
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.sock"));
    }

    // A desktop's session manager ends the session in two steps: it asks
    // its clients to save (which Qt hands on as a commit of the data), then
    // to end. The clock writes the files that Ctrl+Q writes at the first,
    // ends at the second, and shows no message that would hold either up.
    // A checkpoint saves and leaves the clock running.
    void theSessionManagersEndSavesLikeCtrlQ_data()
    {
        QTest::addColumn<bool>("logout");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("messageOpen");
        QTest::newRow("a logout") << true << QString() << false;
        QTest::newRow("a logout, a save failing") << true << "urlboks.txt" << false;
        QTest::newRow("a logout, Ctrl+Q's message open") << true << "design.txt" << true;
        QTest::newRow("a checkpoint") << false << QString() << false;
    }
    void theSessionManagersEndSavesLikeCtrlQ()
    {
#ifndef KRONU_SESSION_MANAGER
        QSKIP("built without the session management library (libsm-dev)");
#else
        QFETCH(bool, logout);
        QFETCH(QString, blocked);
        QFETCH(bool, messageOpen);
        TestSessionManager manager;
        QVERIFY(manager.start());
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SESSION_MANAGER"), manager.address());
        kronu.setProcessEnvironment(environment);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        const QString window = waitForClock(kronu);
        QVERIFY2(!window.isEmpty(), "the clock did not start");
        QVERIFY2(manager.waitForClient(), "the clock did not register with the session manager");
        QVERIFY(readyForTheEnd(window, blocked, messageOpen));

        QVERIFY2(manager.saveYourself(logout), "the clock did not answer that it saved");
        QCOMPARE(notWritten(blocked), QStringList());
        if (!logout) {
            QTest::qWait(300);
            QCOMPARE(kronu.state(), QProcess::Running);
            ctrlQ(window);
            QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
            QCOMPARE(kronu.exitCode(), 0);
            return;
        }
        QElapsedTimer took;
        took.start();
        manager.die();
        QVERIFY2(kronu.waitForFinished(5000), "the program did not end");
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.lock"));
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.sock"));
        QTRY_VERIFY(manager.clientGone());
#endif
    }

    // Where the display server goes first, Qt ends the program at once
    // (exit status 1); the files are written all the same.
    void theDisplayServersEndSavesToo()
    {
        const QByteArray ours = qgetenv("DISPLAY");
        std::optional<XvfbSession> other(std::in_place);
        const bool started = other->start(QStringLiteral("1024x768x24"));
        const QByteArray theirs = qgetenv("DISPLAY");
        qputenv("DISPLAY", ours);
        QVERIFY2(started, "no second X server");
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(theirs));
        kronu.setProcessEnvironment(environment);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        qputenv("DISPLAY", theirs);
        const QString window = waitForClock(kronu);
        qputenv("DISPLAY", ours);
        QVERIFY2(!window.isEmpty(), "the clock did not start");
        QVERIFY(readyForTheEnd(window));

        other.reset();
        QVERIFY2(kronu.waitForFinished(10000), "the program did not end");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kronu.exitCode(), 1);
        QCOMPARE(notWritten(), QStringList());
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.lock"));
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.sock"));
    }

    // Past the file-size limit (here at once, with the lock) a write fails
    // as on a full disk: the clock starts without its lock, and Ctrl+Q
    // shows that the saves failed instead of ending the program by SIGXFSZ.
    void aFileSizeLimitIsAFailedSaveNotTheEnd()
    {
        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        kronu.setChildProcessModifier([] {
            rlimit r{};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &r);
        });
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        const QString window = waitForClock(kronu);
        QVERIFY2(!window.isEmpty(), "the clock did not start");
        ctrlQ(window);
        // A message box, or the end of the program.
        QTRY_VERIFY_WITH_TIMEOUT(kronu.state() == QProcess::NotRunning || kronuWindows().size() > 1, 10000);
        QVERIFY2(kronu.state() == QProcess::Running || kronu.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1").arg(kronu.exitCode())));
        kronu.kill();
        kronu.waitForFinished(5000);
    }
};

KRONU_XVFB_TEST_MAIN(TestEtUr, BareServer)

#include "tst_etur.moc"

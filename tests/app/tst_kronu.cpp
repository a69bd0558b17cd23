#include "testsupport.h"

#include "kronu.h"

#include "platform/textfiles.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// While it lives, files of this process may grow to `limit` bytes and no
// further, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit r = m_before;
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
};

// A lock as QLockFile writes it, naming the process, its program and the
// host.
QByteArray lockOf(qint64 pid, const QString &program, const QString &host = QSysInfo::machineHostName())
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n'
           + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// The program a process runs, as QLockFile compares it with a lock's; empty
// where it cannot be read.
QString programOf(qint64 pid)
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
}

// The same file, as the file system tells.
bool sameFile(int fd, const QString &path)
{
    struct stat opened {}, there {};
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0
           && opened.st_dev == there.st_dev && opened.st_ino == there.st_ino;
}

// Whether something holds an flock on the file.
bool lockedByAnother(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

// One clock per user: the guard that a start goes through before it makes
// any window.
class TestKronu : public QObject
{
    Q_OBJECT

    QString folder(const QString &user) const { return testHome() + "/Kronumappe/" + user + "/Egenskaber"; }

private Q_SLOTS:
    void cleanup() { QDir(testHome() + "/Kronumappe").removeRecursively(); }

    // The first start holds the folder; a later one does not, and its
    // request reaches the first, once per request.
    void aSecondStartAsksTheFirst()
    {
        int shown = 0;
        TEtUr first(folder("anna"), [&shown] { ++shown; });
        QVERIFY(first.Foerst());
        QVERIFY(QFileInfo(folder("anna")).isDir());

        TEtUr second(folder("anna"), [] { QFAIL("the later start was asked"); });
        QVERIFY(!second.Foerst());
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 1);
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 2);
    }

    // The folder is free again when the first clock ends.
    void theEndOfTheFirstFreesTheFolder()
    {
        {
            TEtUr first(folder("anna"), {});
            QVERIFY(first.Foerst());
        }
        TEtUr next(folder("anna"), {});
        QVERIFY(next.Foerst());
        // And the next one holds it in turn.
        TEtUr later(folder("anna"), {});
        QVERIFY(!later.Foerst());
    }

    // However long a clock has run, its lock holds.
    void anOldLockOfARunningClockHolds()
    {
        TEtUr first(folder("anna"), {});
        QVERIFY(first.Foerst());
        QFile lock(folder("anna") + "/kronu.lock");
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        lock.close();
        TEtUr second(folder("anna"), {});
        QVERIFY(!second.Foerst());
    }

    // Each user's folder has its own clock.
    void twoUsersTwoClocks()
    {
        TEtUr anna(folder("anna"), {});
        TEtUr bo(folder("bo"), {});
        QVERIFY(anna.Foerst());
        QVERIFY(bo.Foerst());
    }

    // A settings folder that cannot be made guards nothing: the clock runs.
    void noFolderNoGuard()
    {
        QVERIFY(writeFile(testHome() + "/Kronumappe/anna", "a file where the user folder goes"));
        TEtUr first(folder("anna"), {});
        QVERIFY(first.Foerst());
    }

    // Where no lock can be had, the first clock runs unguarded, and a
    // second start still finds it through its socket and asks it.
    void withoutALockASecondStartStillFindsTheFirst_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a folder in the lock's place that will not go") << false;
        QTest::newRow("no room to write the lock") << true;
    }
    void withoutALockASecondStartStillFindsTheFirst()
    {
        QFETCH(bool, diskFull);
        const QString lock = folder("anna") + "/kronu.lock";
        std::optional<FileSizeLimit> full;
        if (diskFull) {
            PrepareProcess();
            full.emplace(8);
        } else {
            QVERIFY(writeFile(lock + "/keep.txt", "kept"));
        }
        int shown = 0;
        TEtUr first(folder("anna"), [&shown] { ++shown; });
        QVERIFY(first.Foerst());
        TEtUr second(folder("anna"), [] { QFAIL("the later start was asked"); });
        QVERIFY(!second.Foerst());
        full.reset();
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 1);
        // What was in the lock's place is the user's and stays.
        if (!diskFull)
            QCOMPARE(readFile(lock + "/keep.txt"), QByteArray("kept"));
    }

    // An empty lock that a living program holds is one that is being
    // written this moment: it is not taken. Once nothing holds it, a lock
    // that names no process is no longer in the way.
    void anEmptyLockIsTakenOnlyWhenNothingHoldsIt()
    {
        const QString lock = folder("anna") + "/kronu.lock";
        QVERIFY(writeFile(lock, {}));
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        {
            TEtUr second(folder("anna"), {});
            QVERIFY(!second.Foerst());
        }
        QVERIFY(QFileInfo::exists(lock));
        ::close(fd);
        TEtUr later(folder("anna"), {});
        QVERIFY(later.Foerst());
    }

    // A lock that names a living process of the program it names is no
    // clock unless a clock holds it: QLockFile keeps such a lock for ever,
    // the start's own process included (process 1 of a container after a
    // crash, again process 1 at the next start: the end-to-end test starts
    // the clock so). Each is stale.
    void aLockOfALivingProcessIsNoClock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("this start's own process") << "own";
        QTest::newRow("a living sleep, named sleep") << "sleep";
        QTest::newRow("a clock of another host that has ended") << "host";
    }
    void aLockOfALivingProcessIsNoClock()
    {
        QFETCH(QString, kind);
        const QString lock = folder("anna") + "/kronu.lock";
        QProcess sleep;
        const auto stopSleep = qScopeGuard([&sleep] {
            sleep.kill();
            sleep.waitForFinished();
        });
        const qint64 own = QCoreApplication::applicationPid();
        QByteArray lines;
        if (kind == "own") {
            lines = lockOf(own, programOf(own));
        } else if (kind == "sleep") {
            sleep.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            QVERIFY(sleep.waitForStarted());
            QCOMPARE(programOf(sleep.processId()), QStringLiteral("sleep"));
            lines = lockOf(sleep.processId(), QStringLiteral("sleep"));
        } else {
            lines = lockOf(own, programOf(own), QStringLiteral("elsewhere"));
        }
        QVERIFY(QDir().mkpath(folder("anna")));
        QVERIFY(writeFile(lock, lines));
        {
            // QLockFile alone would stop at it.
            QLockFile probe(lock);
            probe.setStaleLockTime(0);
            QVERIFY(!probe.tryLock(0));
            QCOMPARE(readFile(lock), lines);
        }
        TEtUr start(folder("anna"), {});
        QVERIFY(start.Foerst());
        QCOMPARE(readFile(lock).left(readFile(lock).indexOf('\n')), QByteArray::number(own));
        QVERIFY(lockedByAnother(lock));
    }

    // However its lock has fared, a clock that runs is found: by its lock
    // while it holds it, else by its socket, which a later start leaves
    // alone.
    void aLivingClockIsFound_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("its lock as it made it") << "kept";
        QTest::newRow("its lock removed") << "removed";
        QTest::newRow("another lock in its place") << "replaced";
        QTest::newRow("an old empty lock in its place") << "emptied";
    }
    void aLivingClockIsFound()
    {
        QFETCH(QString, lock);
        const QString path = folder("anna") + "/kronu.lock";
        int shown = 0;
        TEtUr first(folder("anna"), [&shown] { ++shown; });
        QVERIFY(first.Foerst());
        if (lock != "kept")
            QVERIFY(QFile::remove(path));
        const qint64 own = QCoreApplication::applicationPid();
        if (lock == "replaced")
            QVERIFY(writeFile(path, lockOf(own, programOf(own))));
        if (lock == "emptied") {
            QVERIFY(writeFile(path, {}));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        TEtUr second(folder("anna"), [] { QFAIL("the later start was asked"); });
        QVERIFY(!second.Foerst());
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 1);
    }

    // Two starts meet while the first makes its lock: QLockFile makes the
    // file, and only then locks it and writes it. The later start leaves
    // the file to its maker and ends once the maker holds it; a file whose
    // maker never came back is taken once it has grown old.
    void aStartThatMeetsALockInTheMakingWaitsForIt_data()
    {
        QTest::addColumn<bool>("makerGoesOn");
        QTest::newRow("the maker goes on") << true;
        QTest::newRow("the maker never comes back") << false;
    }
    void aStartThatMeetsALockInTheMakingWaitsForIt()
    {
        using namespace std::chrono_literals;
        QFETCH(bool, makerGoesOn);
        const QString lock = folder("anna") + "/kronu.lock";
        QVERIFY(QDir().mkpath(folder("anna")));
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        QVERIFY(fd >= 0);
        const auto closeIt = qScopeGuard([fd] { ::close(fd); });
        const qint64 own = QCoreApplication::applicationPid();
        const QByteArray lines = lockOf(own, programOf(own));
        std::thread maker([&] {
            if (!makerGoesOn)
                return;
            std::this_thread::sleep_for(300ms);
            ::flock(fd, LOCK_EX | LOCK_NB);
            [[maybe_unused]] const ssize_t written = ::write(fd, lines.constData(), size_t(lines.size()));
        });
        TEtUr second(folder("anna"), {});
        const bool secondRuns = second.Foerst();
        maker.join();
        QCOMPARE(secondRuns, !makerGoesOn);
        QCOMPARE(sameFile(fd, lock), makerGoesOn);
        if (makerGoesOn)
            QCOMPARE(readFile(lock), lines);
    }

    // A settings folder whose path is too long for a socket: the clock
    // listens in the user's runtime folder, never in one that others can
    // enter.
    void aLongFolderListensInThePrivateRuntimeFolder_data()
    {
        QTest::addColumn<bool>("privateFolder");
        QTest::newRow("the user's own runtime folder") << true;
        QTest::newRow("a runtime folder open to all") << false;
    }
    void aLongFolderListensInThePrivateRuntimeFolder()
    {
        QFETCH(bool, privateFolder);
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const auto all = owner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                         | QFile::WriteOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(runtime, privateFolder ? owner : all));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(runtime, owner); });
        const auto socketsThere = [&runtime] { return QDir(runtime).entryList({"kronu-*"}, QDir::System).size(); };

        const QString deep = folder("anna") + '/' + QString(120, u'x');
        int shown = 0;
        TEtUr first(deep, [&shown] { ++shown; });
        QVERIFY(first.Foerst());
        QCOMPARE(socketsThere(), privateFolder ? 1 : 0);
        TEtUr second(deep, {});
        QVERIFY(!second.Foerst());
        if (!privateFolder)
            return;
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 1);
        // The end of the clock takes its socket away.
        first.Slip();
        QCOMPARE(socketsThere(), 0);
    }

    // The end of the session comes as a signal. Its handler only notes it;
    // the note reaches the program in whichever event loop runs, once for
    // signals that come together.
    void theSessionsEndReachesEveryEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("loop");
        QTest::addColumn<int>("times");
        QTest::newRow("SIGTERM, the main loop") << SIGTERM << "main" << 1;
        QTest::newRow("SIGHUP, a modal dialog") << SIGHUP << "dialog" << 1;
        QTest::newRow("SIGINT, a sound that plays") << SIGINT << "sound" << 1;
        QTest::newRow("SIGTERM twice in a row") << SIGTERM << "main" << 2;
    }
    void theSessionsEndReachesEveryEventLoop()
    {
        QFETCH(int, signal);
        QFETCH(QString, loop);
        QFETCH(int, times);
        QList<int> ended;
        QDialog dialog;
        // The loop an alarm's sound waits in holds the user's input back.
        QEventLoop sound;
        SessionSignals watch([&](int s) {
            ended << s;
            dialog.reject();
            sound.quit();
        });
        for (int i = 0; i < times; ++i)
            QCOMPARE(::raise(signal), 0);
        QVERIFY(ended.isEmpty());
        QTimer::singleShot(5000, &dialog, &QDialog::reject);
        QTimer::singleShot(5000, &sound, &QEventLoop::quit);
        if (loop == "dialog")
            dialog.exec();
        else if (loop == "sound")
            sound.exec(QEventLoop::ExcludeUserInputEvents);
        QTRY_COMPARE(ended, QList<int>{signal});
        QTest::qWait(50);
        QCOMPARE(ended, QList<int>{signal});
    }

    // A signal that the program was started with ignored (nohup, a job in
    // the background) stays ignored; when the watch ends, the signals are
    // handled as before it.
    void theSignalsAsTheyWereStayOutside()
    {
        static volatile sig_atomic_t caught = 0;
        struct sigaction ignore {}, own {}, hupBefore {}, termBefore {};
        ignore.sa_handler = SIG_IGN;
        own.sa_handler = [](int s) { caught = s; };
        ::sigaction(SIGHUP, &ignore, &hupBefore);
        ::sigaction(SIGTERM, &own, &termBefore);
        const auto restore = qScopeGuard([&] {
            ::sigaction(SIGHUP, &hupBefore, nullptr);
            ::sigaction(SIGTERM, &termBefore, nullptr);
        });
        {
            QList<int> ended;
            SessionSignals watch([&ended](int s) { ended << s; });
            QCOMPARE(::raise(SIGHUP), 0);
            QTest::qWait(100);
            QVERIFY(ended.isEmpty());
            QCOMPARE(::raise(SIGTERM), 0);
            QTRY_COMPARE(ended, QList<int>{SIGTERM});
            QCOMPARE(int(caught), 0);
        }
        QCOMPARE(::raise(SIGTERM), 0);
        QCOMPARE(int(caught), SIGTERM);
    }

    // Past the file-size limit a write fails and says so; the start of the
    // program sees to it that the process does not end by SIGXFSZ.
    void aWritePastTheFileSizeLimitFails()
    {
        const QString path = testHome() + "/big.txt";
        const std::optional<bool> saved = inChildWithFileSizeLimit(16, [&path] {
            // As a process starts, before the program's own start.
            std::signal(SIGXFSZ, SIG_DFL);
            PrepareProcess();
            return TextFile::write(path, {QString(100, u'x')});
        });
        QCOMPARE(saved, std::optional<bool>(false));
    }

    // A write to a pipe whose reader is gone fails with EPIPE and the
    // program goes on; a program it starts afterwards finds SIGPIPE as the
    // clock found it at its start.
    void aWriteToAClosedPipeFails_data()
    {
        QTest::addColumn<bool>("ignoredAtStart");
        QTest::newRow("default at start") << false;
        QTest::newRow("ignored at start") << true;
    }
    void aWriteToAClosedPipeFails()
    {
        QFETCH(bool, ignoredAtStart);
        int report[2];
        QCOMPARE(::pipe(report), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            std::signal(SIGPIPE, ignoredAtStart ? SIG_IGN : SIG_DFL);
            PrepareProcess();
            ::close(report[0]);
            // A pipe whose only reader is closed.
            int data[2];
            if (::pipe(data) != 0)
                ::_exit(2);
            ::close(data[0]);
            const bool failed = ::write(data[1], "x", 1) == -1 && errno == EPIPE;
            if (::write(report[1], failed ? "E" : "?", 1) != 1)
                ::_exit(2);
            ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 7", nullptr);
            ::_exit(3);
        }
        ::close(report[1]);
        char written = 0;
        QCOMPARE(::read(report[0], &written, 1), ssize_t(1));
        ::close(report[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(written, 'E');
        if (ignoredAtStart) {
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 7);
        } else {
            QVERIFY(WIFSIGNALED(status));
            QCOMPARE(WTERMSIG(status), SIGPIPE);
        }
    }
};

KRONU_TEST_MAIN(TestKronu)
#include "tst_kronu.moc"

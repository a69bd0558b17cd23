#include "testsupport.h"

#include "e2e/xvfbsession.h"
#include "info/helpbook.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QScreen>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Starts the program and opens the help book with F1; the information
// window's id, or empty.
QString startWithHelpBook(QProcess &kronu, QString *mainWindow)
{
    kronu.setProcessChannelMode(QProcess::ForwardedChannels);
    kronu.start(QStringLiteral(KRONU_BINARY), {});
    if (!kronu.waitForStarted())
        return {};
    *mainWindow = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
    if (mainWindow->isEmpty())
        return {};
    XvfbSession::xdotool({"windowfocus", "--sync", *mainWindow});
    XvfbSession::xdotool({"key", "--clearmodifiers", "F1"});
    return XvfbSession::waitForWindow(QStringLiteral("Tidsvogter.txt"));
}

void quit(const QString &mainWindow)
{
    XvfbSession::xdotool({"windowfocus", "--sync", mainWindow});
    XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
}

// Whether someone holds the pipe open for reading: only then can it be
// opened for writing without waiting. Opening it so also lets that reader
// go on (it reads an empty file).
bool pipeHasReader(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Whether the browser part of the information window shows anything but
// one plain colour (a page, or the browser's page for one it did not load).
bool browserShowsSomething(const QString &info)
{
    const QRect client = XvfbSession::client(info);
    // Right of the topic tree, below the navigation bar.
    const QRect area = QRect(client.left() + 320, client.top() + 60, client.width() - 340, client.height() - 100);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
    if (shot.isNull())
        return false;
    const QRgb first = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (shot.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

class TestHelpBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The help book is only read: a run with the information window open
    // leaves its files as they were.
    void runWithTheInformationWindowLeavesTheBook()
    {
        const QString book = installHelpBook();
        const QStringList files{book + "/struktur.txt", book + "/data.txt"};
        QList<QByteArray> before;
        for (const QString &file : files)
            before.append(readFile(file));
        QVERIFY(!before.at(0).isEmpty() && !before.at(1).isEmpty());

        QProcess kronu;
        QString window;
        const QString info = startWithHelpBook(kronu, &window);
        QVERIFY2(!window.isEmpty(), "the main window did not appear");
        QVERIFY2(!info.isEmpty(), "the information window did not appear");
        // A topic is opened from the tree too.
        QTest::qWait(2000);
        XvfbSession::xdotool({"windowfocus", "--sync", info});
        XvfbSession::xdotool({"key", "--clearmodifiers", "Down", "Return"});
        QTest::qWait(2000);

        quit(window);
        QVERIFY2(kronu.waitForFinished(15000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);

        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(readFile(files.at(i)) == before.at(i), qPrintable(files.at(i)));
    }

    // A page that is a named pipe is never opened, so nothing waits for a
    // writer that never comes: the program ends at Ctrl+Q as usual.
    void pipeForAPageDoesNotKeepTheProgram()
    {
        const QString book = installHelpBook();
        const QString pipe = book + "/tekstfiler/Tidsvogter.html";
        QVERIFY(makeFileOfKind(FileKind::Pipe, pipe, {}, 0));

        QProcess kronu;
        QString window;
        const QString info = startWithHelpBook(kronu, &window);
        QVERIFY2(!info.isEmpty(), "the information window did not appear");
        // F1 opens the topic "Tidsvogter": the browser either opens the pipe
        // or shows that it did not load the page.
        bool opened = false;
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !(opened = pipeHasReader(pipe)) && !browserShowsSomething(info))
            QTest::qWait(100);
        QVERIFY2(!opened, "the browser opened the pipe");
        QVERIFY2(!deadline.hasExpired(), "the browser showed nothing");

        quit(window);
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);
        QVERIFY(!pipeHasReader(pipe));
    }
};

KRONU_XVFB_TEST_MAIN(TestHelpBook, BareServer)

#include "tst_helpbook.moc"

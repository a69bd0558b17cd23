/*
 * Runs a private Xvfb display for end-to-end tests, optionally with openbox as window manager, and
 * drives and inspects windows through xdotool, xprop and xwininfo plus one raw xcb client message.
 * start picks a free display and exports DISPLAY; startWindowManager needs the display that start
 * set, so startForTest calls them in that order and then points Qt at xcb. Geometry helpers parse
 * tool output into QRect and QMargins, and frame combines client geometry with _NET_FRAME_EXTENTS.
 * The window manager's pid is kept in a file-level variable for holdWindowManager, and the
 * destructor resumes a stopped manager before ending it and then the server.
 */
#include "xvfbsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

XvfbSession::~XvfbSession()
{
    if (m_wm.state() != QProcess::NotRunning) {
        // A test that failed while it held the window manager back.
        ::kill(pid_t(m_wm.processId()), SIGCONT);
        // Each process gets a polite terminate, then a kill if it has not exited within 3 s, then
        // a final wait so it is reaped.
        m_wm.terminate();
        if (!m_wm.waitForFinished(3000))
            m_wm.kill();
        m_wm.waitForFinished(3000);
    }
    // The server is stopped after the window manager, which is one of its clients.
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(3000);
    }
}

bool XvfbSession::start(const QString &screen)
{
    // The first number tried is spread by pid so parallel test processes rarely collide: pid 12345
    // gives 12345 % 300 = 45, so the search starts at :135 and runs up to :999.
    for (int n = 90 + (QCoreApplication::applicationPid() % 300); n < 1000; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
        if (QFileInfo::exists(socket) || QFileInfo::exists(lock))
            continue;
        const QString display = QStringLiteral(":%1").arg(n);
        m_xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Without -noreset the server starts over each time its last client
        // leaves (an xprop or xdotool call), and a client that comes then,
        // the window manager or the clock, is refused or left waiting.
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {display, QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // Failing to launch Xvfb at all returns at once instead of trying the next number.
        if (!m_xvfb.waitForStarted(5000))
            return false;
        // One 10 s deadline covers both the wait for the socket and the wait for the lock.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_xvfb.state() == QProcess::Running && !QFileInfo::exists(socket))
            QThread::msleep(50);
        // The server is ours only when its lock names our process: another
        // test may have taken the same display a moment before.
        const auto ours = [&] {
            QFile f(lock);
            return f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toLongLong() == m_xvfb.processId();
        };
        while (!deadline.hasExpired() && m_xvfb.state() == QProcess::Running && !ours())
            QThread::msleep(50);
        // Everything is checked again because either loop may have ended on timeout or on the
        // server exiting.
        if (m_xvfb.state() == QProcess::Running && QFileInfo::exists(socket) && ours()) {
            m_display = display;
            // Exported so every tool and program started afterwards, including the window manager
            // and the app, connects to this server.
            setenv("DISPLAY", display.toLocal8Bit().constData(), 1);
            return true;
        }
        // A server that lost the display to another test exits; it is reaped here before the next
        // number is tried.
        m_xvfb.waitForFinished(1000);
    }
    return false;
}

QString XvfbSession::xdotool(const QStringList &args, int *exitCode)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(20000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void XvfbSession::clickAt(const QString &window, const QPoint &at)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
             QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    // Running the event loop here lets the app handle the click before the caller continues.
    QTest::qWait(150);
}

void XvfbSession::typeInto(const QString &window, const QPoint &at, const QString &text)
{
    clickAt(window, at);
    // Selecting all first makes the typed text replace whatever the field held.
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    QTest::qWait(100);
}

QString XvfbSession::startKronu(QProcess &kronu)
{
    kronu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kronu.setStandardOutputFile(QProcess::nullDevice());
    // stdout is discarded and stderr goes to the test's output; an empty id means the process did
    // not start or no window titled exactly "Kronu" showed up in time.
    kronu.start(QStringLiteral(KRONU_BINARY), {});
    if (!kronu.waitForStarted())
        return {};
    return waitForWindow(QStringLiteral("Kronu"));
}

QString XvfbSession::waitForWindow(const QString &name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The name is anchored as ^name$ for an exact title match; it is inserted unescaped, so it
        // is read as a pattern. Only the first of several matching ids is returned.
        const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^%1$").arg(name)});
        if (!ids.isEmpty())
            return ids.split(u'\n').first();
        QThread::msleep(100);
    }
    return {};
}

namespace {

// Like xdotool but for any program, returning only its trimmed stdout.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The numbers after "=" of an xprop answer such as "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5".
QList<int> propertyNumbers(const QString &answer)
{
    QList<int> numbers;
    const qsizetype eq = answer.indexOf(u'=');
    if (eq < 0)
        return numbers;
    // For "... = 1, 1, 20, 5" this yields [1, 1, 20, 5]; parts that are not integers are dropped.
    for (const QString &part : answer.mid(eq + 1).split(u',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}

} // namespace

bool XvfbSession::startForTest(Desktop desktop)
{
    if (!start()) {
        qWarning("Xvfb could not start; tools/test installs it (package xvfb).");
        return false;
    }
    if (desktop == WindowManager && !startWindowManager()) {
        qWarning("openbox could not start; tools/test installs it (package openbox).");
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}

namespace {
// The window manager of the session, for holdWindowManager.
qint64 windowManagerPid = 0;
} // namespace

bool XvfbSession::holdWindowManager(bool hold)
{
    // Returns false when no window manager has been started (pid still 0) or when the signal
    // cannot be sent.
    return windowManagerPid > 0 && ::kill(pid_t(windowManagerPid), hold ? SIGSTOP : SIGCONT) == 0;
}

bool XvfbSession::startWindowManager()
{
    // Requires a successful start, which sets m_display.
    if (m_display.isEmpty())
        return false;
    m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_wm.setStandardOutputFile(QProcess::nullDevice());
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // A loaded machine (the tests run side by side) can take long to start it.
    if (!m_wm.waitForStarted(15000))
        return false;
    // The window manager is there once the root window names its check window.
    const QDeadlineTimer deadline(30000);
    QString check;
    while (!deadline.hasExpired() && m_wm.state() == QProcess::Running) {
        check = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (check.contains(QStringLiteral("window id"))) {
            windowManagerPid = m_wm.processId();
            return true;
        }
        QThread::msleep(50);
    }
    // Reached on timeout or when openbox exited; the last xprop answer is shown to help diagnose.
    qWarning("openbox on %s: %s, exit code %d; the root window says \"%s\"", qPrintable(m_display),
             m_wm.state() == QProcess::Running ? "running" : "ended", m_wm.exitCode(), qPrintable(check));
    return false;
}

std::optional<QMargins> XvfbSession::frameExtents(const QString &window)
{
    const QList<int> n = propertyNumbers(
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (n.size() != 4)
        return std::nullopt;
    // The property lists left, right, top, bottom while QMargins takes left, top, right, bottom,
    // so 1, 1, 20, 5 becomes left 1, top 20, right 1, bottom 5.
    return QMargins(n.at(0), n.at(2), n.at(1), n.at(3));
}

QRect XvfbSession::client(const QString &window)
{
    QRect r;
    // Each field is taken from the text after the first colon of its xwininfo line; fields that
    // never appear leave the default QRect values.
    for (const QString &line : run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).split(u'\n')) {
        const QString l = line.trimmed();
        const auto value = [&l] { return l.section(u':', 1).trimmed().toInt(); };
        if (l.startsWith(QStringLiteral("Absolute upper-left X:")))
            r.moveLeft(value());
        else if (l.startsWith(QStringLiteral("Absolute upper-left Y:")))
            r.moveTop(value());
        else if (l.startsWith(QStringLiteral("Width:")))
            r.setWidth(value());
        else if (l.startsWith(QStringLiteral("Height:")))
            r.setHeight(value());
    }
    return r;
}

QRect XvfbSession::frame(const QString &window)
{
    // A client rect at 100,50 of 300x200 with extents 1, 1, 20, 5 gives 99,30 of 302x225; with no
    // extents the client rect is returned unchanged.
    return client(window).marginsAdded(frameExtents(window).value_or(QMargins()));
}

std::optional<QRect> XvfbSession::shapeExtents(const QString &window)
{
    // "Window shape extents:  300x200+0+0"
    static const QRegularExpression extents(
        QStringLiteral("Window shape extents:\\s*(\\d+)x(\\d+)([+-]\\d+)([+-]\\d+)"));
    const QRegularExpressionMatch m =
        extents.match(run(QStringLiteral("xwininfo"), {QStringLiteral("-shape"), QStringLiteral("-id"), window}));
    if (!m.hasMatch())
        return std::nullopt;
    // Captures 3 and 4 are the signed x and y offsets, 1 and 2 the width and height.
    return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

bool XvfbSession::waitForFrame(const QString &window, bool framed, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const auto extents = frameExtents(window);
        // Waiting for a frame needs non-zero extents, waiting for none needs the property present
        // with all zeros; a missing property keeps polling either way.
        if (extents && (framed ? !extents->isNull() : extents->isNull()))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void XvfbSession::closeWindow(const QString &window)
{
    // Uses the test process's own Qt X11 connection; nothing is sent when Qt is not on xcb.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // The id is parsed as decimal, the form xdotool search prints.
    message.window = xcb_window_t(window.toULong());
    message.type = atom->atom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // from a pager or the like: done as asked
    free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The request goes to the root window with substructure masks so that the window manager, not
    // the app, receives it and closes the window.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

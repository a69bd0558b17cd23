#pragma once

#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// A private X server for the end-to-end tests, with the real program
// started in it and driven by xdotool.
class XvfbSession
{
public:
    ~XvfbSession();

    // Starts Xvfb on a free display and points DISPLAY at it.
    bool start(const QString &screen = QStringLiteral("1600x1200x24"));
    QString display() const { return m_display; }

    // Starts openbox on the server and waits until it manages windows;
    // false when it is not installed or does not come up.
    bool startWindowManager();
    // Stops the window manager (SIGSTOP) or lets it go on (SIGCONT), as a
    // machine under load holds it back; false without one.
    static bool holdWindowManager(bool hold);

    enum Desktop { BareServer, WindowManager };
    // An end-to-end test's display: the server, openbox when asked, Qt's X11
    // platform, and Chromium without its sandbox when the test runs as root
    // (as in CI), where it would not start otherwise. False, with a warning
    // naming the package, when something cannot start.
    bool startForTest(Desktop desktop);

    // Runs xdotool with the arguments; its output, trimmed.
    static QString xdotool(const QStringList &args, int *exitCode = nullptr);
    // Clicks at a place in the window's client area; types the text into
    // the field there, in place of what it held.
    static void clickAt(const QString &window, const QPoint &at);
    static void typeInto(const QString &window, const QPoint &at, const QString &text);
    // Starts the real program in the process, its output dropped; the id of
    // its main window once that shows, or empty.
    static QString startKronu(QProcess &kronu);
    // Waits for a visible window of the exact name; its id or empty.
    static QString waitForWindow(const QString &name, int timeoutMs = 20000);

    // The frame's margins that the window manager gives the window (left,
    // top, right, bottom), or nothing while it has given none.
    static std::optional<QMargins> frameExtents(const QString &window);
    // The whole window on the screen, frame included: the client's place
    // and size grown by the frame's margins (none on a bare server).
    static QRect frame(const QString &window);
    // The client area's place and size on the screen.
    static QRect client(const QString &window);
    // The bounding box of the window's X shape in its own coordinates, as
    // `xwininfo -shape` reports it; nothing while the window has no shape.
    static std::optional<QRect> shapeExtents(const QString &window);
    // Waits until the window manager has framed the window (or, with
    // framed false, shows it without a frame); false on a timeout.
    static bool waitForFrame(const QString &window, bool framed = true, int timeoutMs = 10000);
    // Asks the window manager to close the window, as its close box does
    // (_NET_CLOSE_WINDOW), and returns at once.
    static void closeWindow(const QString &window);

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QString m_display;
};

// The main of an end-to-end test: its own HOME, its own X server, then the
// test object's cases.
#define KRONU_XVFB_TEST_MAIN(TestObject, desktop)                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestEnvironment environment;                                                                                   \
        XvfbSession xvfb;                                                                                              \
        if (!xvfb.startForTest(XvfbSession::desktop))                                                                  \
            return 1;                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

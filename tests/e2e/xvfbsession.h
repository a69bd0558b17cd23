#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A private X server for the end-to-end tests, with the real program
// started in it and driven by xdotool.
class XvfbSession
{
public:
    ~XvfbSession();

    // Starts Xvfb on a free display and points DISPLAY at it.
    bool start(const QString &screen = QStringLiteral("1600x1200x24"));
    QString display() const { return m_display; }

    // Runs xdotool with the arguments; its output, trimmed.
    static QString xdotool(const QStringList &args, int *exitCode = nullptr);
    // Waits for a visible window of the exact name; its id or empty.
    static QString waitForWindow(const QString &name, int timeoutMs = 20000);

private:
    QProcess m_xvfb;
    QString m_display;
};

#include "xvfbsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>

XvfbSession::~XvfbSession()
{
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(3000);
    }
}

bool XvfbSession::start(const QString &screen)
{
    for (int n = 90 + (QCoreApplication::applicationPid() % 300); n < 1000; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
        if (QFileInfo::exists(socket) || QFileInfo::exists(lock))
            continue;
        const QString display = QStringLiteral(":%1").arg(n);
        m_xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {display, QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                      QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_xvfb.state() == QProcess::Running && !QFileInfo::exists(socket))
            QThread::msleep(50);
        if (m_xvfb.state() == QProcess::Running && QFileInfo::exists(socket)) {
            m_display = display;
            setenv("DISPLAY", display.toLocal8Bit().constData(), 1);
            return true;
        }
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

QString XvfbSession::waitForWindow(const QString &name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^%1$").arg(name)});
        if (!ids.isEmpty())
            return ids.split(u'\n').first();
        QThread::msleep(100);
    }
    return {};
}

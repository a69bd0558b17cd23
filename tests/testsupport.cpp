#include "testsupport.h"

#include "platform/messages.h"
#include "platform/systemclock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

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

MessageRecorder::MessageRecorder()
{
    Messages::setHandler([this](const QString &text) { messages.append(text); });
}

MessageRecorder::~MessageRecorder()
{
    Messages::setHandler({});
}

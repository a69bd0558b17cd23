#include "testsupport.h"

#include "e2e/xvfbsession.h"

#include "platform/datafolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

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

private Q_SLOTS:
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
        XvfbSession::xdotool({"windowfocus", "--sync", nextWindow});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(next.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(next.exitCode(), 0);
        // A clock that ends takes its lock away.
        QVERIFY(!QFileInfo::exists(settings() + "/kronu.lock"));
    }
};

KRONU_XVFB_TEST_MAIN(TestEtUr, BareServer)

#include "tst_etur.moc"

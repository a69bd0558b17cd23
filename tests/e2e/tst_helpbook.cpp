#include "testsupport.h"

#include "e2e/xvfbsession.h"
#include "info/helpbook.h"

#include <QProcess>


// The help book is only read: a run with the information window open leaves
// its files as they were.
class TestHelpBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runWithTheInformationWindowLeavesTheBook()
    {
        const QString book = installHelpBook();
        const QStringList files{book + "/struktur.txt", book + "/data.txt"};
        QList<QByteArray> before;
        for (const QString &file : files)
            before.append(readFile(file));
        QVERIFY(!before.at(0).isEmpty() && !before.at(1).isEmpty());

        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        const QString window = XvfbSession::waitForWindow(QStringLiteral("Kronu"));
        QVERIFY2(!window.isEmpty(), "the main window did not appear");

        // F1 opens the help book; a topic is opened from the tree too.
        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "F1"});
        const QString info = XvfbSession::waitForWindow(QStringLiteral("Tidsvogter.txt"));
        QVERIFY2(!info.isEmpty(), "the information window did not appear");
        QTest::qWait(2000);
        XvfbSession::xdotool({"windowfocus", "--sync", info});
        XvfbSession::xdotool({"key", "--clearmodifiers", "Down", "Return"});
        QTest::qWait(2000);

        XvfbSession::xdotool({"windowfocus", "--sync", window});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(kronu.waitForFinished(15000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitStatus(), QProcess::NormalExit);

        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(readFile(files.at(i)) == before.at(i), qPrintable(files.at(i)));
    }
};

KRONU_XVFB_TEST_MAIN(TestHelpBook, BareServer)

#include "tst_helpbook.moc"

/*
 * End-to-end test on a bare X server of the calendar page in the properties window. It seeds
 * today's calendar folder with an appointment and a diary, and writes a design file before
 * starting the program. It then types another date, makes that date's folder with a button and
 * types and saves a diary there. The saved file must hold the typed text and appear in the viewer.
 * Ctrl+Q must then end the program with exit code 0 and leave a four-line text window geometry
 * file.
 */
#include "testsupport.h"

#include "e2e/xvfbsession.h"

#include "controls/AlmenX.h"
#include "platform/datafolder.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QProcess>

namespace {

// Places on the properties window's page "Kalender", in the window's client
// area: the page lies 24 pixels below the window's top, under the tabs.
const QPoint dayEdit(21, 38);
// Each point is relative to the properties window's client area and is passed to typeInto or
// clickAt as is.
const QPoint monthEdit(57, 38);
const QPoint yearEdit(100, 38);
const QPoint opdaterKnap(170, 38);
const QPoint nyMappeKnap(112, 248);
const QPoint kDagbogKnap(413, 54);
const QPoint kTekst(350, 233);
const QPoint gemKnapK(447, 376);

// Builds root/year/"MM name"/"DD name". Month and day are zero-padded to two digits, so month 3
// gives "03". The names are the Danish month and weekday names from TAlmenX.
QString dateFolder(const QString &root, const QDate &d)
{
    return root + QStringLiteral("/%1/%2 %3/%4 %5")
                      .arg(d.year())
                      .arg(d.month(), 2, 10, QChar('0'))
                      .arg(TAlmenX::MaanedNavn(d.month(), TAlmenX::Dansk))
                      .arg(d.day(), 2, 10, QChar('0'))
                      .arg(TAlmenX::DagNavn(d.dayOfWeek(), TAlmenX::Dansk));
}

} // namespace

class TestKalender : public QObject
{
    Q_OBJECT

    QString userFolder() const
    {
        const QString data = testHome() + "/Kronumappe";
        const QString user = DataFolder::safeFolderName(DataFolder::loginName());
        // An empty safe login name puts the user's data straight in Kronumappe, with no per-user
        // subfolder.
        return user.isEmpty() ? data : data + '/' + user;
    }

private Q_SLOTS:
    void diaryOfAnotherDate()
    {
        // Today's folder holds two documents; the settings show the page
        // "Kalender" and start with the diary.
        const QString kalender = userFolder() + "/Kalender";
        const QString idag = dateFolder(kalender, QDate::currentDate());
        // Both documents must exist before the start, so the viewer has today's diary to show at
        // once.
        QVERIFY(writeFile(idag + "/Aftale.rtf", "{\\rtf1\\ansi Aftale i dag\\par}"));
        QVERIFY(writeFile(idag + "/dagbog.rtf", "{\\rtf1\\ansi Dagbog i dag\\par}"));
        QStringList settings{"Iceberg Classico", "0", "1", "4", "28", "0", "0", "Courier New", "10", "Courier New",
                             "10", "Courier New", "10", "1", "3", "0", "0", "665", "419"};
        QVERIFY(QDir().mkpath(userFolder() + "/Egenskaber"));
        QVERIFY(TextFile::write(userFolder() + "/Egenskaber/design.txt", settings));

        QProcess kronu;
        kronu.setProcessChannelMode(QProcess::ForwardedChannels);
        kronu.start(QStringLiteral(KRONU_BINARY), {});
        QVERIFY(kronu.waitForStarted());
        // Fails early if the start did not open today's diary, which the later steps rely on.
        QVERIFY2(!XvfbSession::waitForWindow("dagbog").isEmpty(), "the viewer did not show the diary");

        QString main = XvfbSession::waitForWindow("Kronu");
        QVERIFY(!main.isEmpty());
        XvfbSession::xdotool({"windowfocus", "--sync", main});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+e"});
        const QString egenskaber = XvfbSession::waitForWindow("Tidsvogter");
        QVERIFY2(!egenskaber.isEmpty(), "Ctrl+E did not open the properties window");
        QTest::qWait(500);
        XvfbSession::xdotool({"windowfocus", "--sync", egenskaber});

        XvfbSession::typeInto(egenskaber, dayEdit, "30");
        XvfbSession::typeInto(egenskaber, monthEdit, "10");
        XvfbSession::typeInto(egenskaber, yearEdit, "2013");
        XvfbSession::clickAt(egenskaber, opdaterKnap);
        const QString folder = kalender + "/2013/10 Oktober/30 Onsdag";
        // The folder must be absent before the click, so its appearing proves that the new-folder
        // button made it.
        QVERIFY(!QFileInfo::exists(folder));
        XvfbSession::clickAt(egenskaber, nyMappeKnap);
        // Polls for up to 5 s, because the folder is made by the program's process some time after
        // the click.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder).isDir(), 5000);
        XvfbSession::clickAt(egenskaber, kDagbogKnap);
        XvfbSession::clickAt(egenskaber, kTekst);
        XvfbSession::xdotool({"type", "--delay", "30", "Kaere dagbog"});
        QTest::qWait(200);
        XvfbSession::clickAt(egenskaber, gemKnapK);

        const QString diary = folder + "/Dagbog.rtf";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(diary).isFile(), 5000);
        QProcess unrtf;
        // The diary is read through unrtf as plain text, so RTF control words do not hide the
        // typed words.
        unrtf.start("unrtf", {"--text", diary});
        QVERIFY(unrtf.waitForFinished(10000));
        QVERIFY2(unrtf.readAllStandardOutput().contains("Kaere dagbog"), "the diary does not hold the text");
        QVERIFY2(!XvfbSession::waitForWindow("Dagbog", 5000).isEmpty(), "the viewer does not show the new diary");

        main = XvfbSession::waitForWindow("Kronu");
        XvfbSession::xdotool({"windowfocus", "--sync", main});
        XvfbSession::xdotool({"key", "--clearmodifiers", "ctrl+q"});
        QVERIFY2(kronu.waitForFinished(10000), "Ctrl+Q did not end the program");
        QCOMPARE(kronu.exitCode(), 0);
        // Closing the program writes this file; four lines are expected.
        const auto geometry = TextFile::read(userFolder() + "/Egenskaber/tekstform.txt");
        QVERIFY(geometry);
        QCOMPARE(geometry->size(), 4);
    }
};

KRONU_XVFB_TEST_MAIN(TestKalender, BareServer)

#include "tst_kalender.moc"

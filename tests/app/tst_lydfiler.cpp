/*
 * Tests the alarm sound list, its playing, the number of plays and the volume in the properties
 * window. Each test first writes sound files and a settings file under the test home, then has
 * CreateForms build the windows. It then checks the lists, the play requests a SoundRecorder
 * collects, the enabled state of "Afspil", and what optGem stores. init clears the data folder and
 * sets the login name and style before every test, and cleanup restores the sound folder's
 * permissions and destroys the forms.
 */
#include "testsupport.h"
#include "soundrecorder.h"

#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"

#include "platform/datafolder.h"
#include "platform/hints.h"
#include "platform/sound.h"
#include "platform/styles.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QToolButton>

#include <unistd.h>

namespace {

// A settings file with the countdown sound, its number of plays and the
// volume on lines 2, 3 and 5.
QStringList settings(const QString &lyd, const QString &antal, const QString &lydstyrke)
{
    // The lines not given as arguments are fixed, and the first names the same style that init
    // makes current.
    return {"Iceberg Classico", lyd, antal, "1", lydstyrke, "0", "1", "Courier New", "10", "Courier New", "10",
            "Courier New", "10", "0", "0", "40", "30", "665", "419"};
}

// The plays as "file times mode".
QStringList played(const SoundRecorder &recorder)
{
    // Only the file name of each request is kept, so a comparison does not depend on where the
    // test home lies.
    QStringList plays;
    // Blocking shows as "venter" and any other mode as "baggrund", so a row such as "DingDong.wav
    // 3 venter" states file, count and mode at once.
    for (const Sound::Request &r : recorder.plays)
        plays << QStringLiteral("%1 %2 %3")
                     .arg(QFileInfo(r.path).fileName())
                     .arg(r.times)
                     .arg(r.mode == Sound::Blocking ? "venter" : "baggrund");
    return plays;
}

// The texts in row order, so QCOMPARE against a QStringList shows which entry differs.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The same for the combo box, whose items soundList requires to match the list box row for row.
QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// Sound tests for the user "anna", each run against freshly created forms and an emptied data
// folder.
class TestLydfiler : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }
    // The sound folder lies beside the user folders, not inside "anna/Egenskaber" where the
    // settings go.
    QString soundFolder() const { return data() + "/Alarmlydfiler"; }

    // Tests call it before CreateForms, so the forms start from these lines; the file is written
    // in Ansi encoding.
    void writeSettings(const QStringList &lines)
    {
        QVERIFY(writeFile(data() + "/anna/Egenskaber/design.txt",
                          TextFile::encode(TextFile::joinLines(lines), TextFile::Encoding::Ansi)));
    }
    // The sound list "Ingen alarmlyd", DingDong, Klokkespil, Ring.
    void makeSounds()
    {
        // "Ring.WAV" checks that the extension is matched without regard to case; the content is
        // only a four-byte tag, as listing does not need playable data.
        for (const char *name : {"DingDong.wav", "Klokkespil.wav", "Ring.WAV"})
            QVERIFY(writeFile(soundFolder() + '/' + name, "RIFF"));
    }
    // The properties window on the page of the sound list.
    void showSoundPage()
    {
        // The window must be exposed before clickRow, as mouse clicks go to visible item
        // rectangles.
        egenskabsform->egenskabsBog->setCurrentIndex(1);
        egenskabsform->show();
        QVERIFY(QTest::qWaitForWindowExposed(egenskabsform));
    }
    void clickRow(int row)
    {
        TListBox *box = egenskabsform->lydfilBox;
        // A click on the centre of the row's rectangle on the viewport goes through the list's own
        // mouse handling, as a user's click would.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
    }

private Q_SLOTS:
    // Installed once for the whole run, before any form exists.
    void initTestCase() { Hints::install(); }

    void init()
    {
        // Removing the data left by the previous test makes each test a first start unless it
        // writes settings itself.
        QDir(data()).removeRecursively();
        // The override makes the user folder "anna", the one writeSettings writes into.
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        QVERIFY(Styles::setCurrent("Iceberg Classico"));
    }
    void cleanup()
    {
        // unreadableSoundFolder takes every permission away; without giving them back, the next
        // init could not remove the folder's files.
        QFile::setPermissions(soundFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DataFolder::setLoginNameOverride(std::nullopt);
        // A test that failed before CreateForms leaves no forms to destroy.
        if (mainform)
            DestroyForms();
    }

    // --- The sound list ---

    void soundList_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("no sound folder") << QStringList{} << QStringList{} << QStringList{"Ingen alarmlyd"};
        // "Mappe.wav" is a folder and "Noter.txt" is not a sound, so neither is listed.
        QTest::newRow("two sounds, a subfolder and a text")
            << QStringList{"Klokkespil.wav", "DingDong.wav", "Noter.txt"} << QStringList{"Mappe.wav", "Mappe"}
            << QStringList{"Ingen alarmlyd", "DingDong", "Klokkespil"};
        // Sorted without regard to case, "bip" falls between "Alarm" and "Ring"; "to.punkter"
        // shows that only the last extension is dropped.
        QTest::newRow("name order without regard to case, any case of extension")
            << QStringList{"Ring.WAV", "bip.wav", "Alarm.Wav", "to.punkter.wav"} << QStringList{}
            << QStringList{"Ingen alarmlyd", "Alarm", "bip", "Ring", "to.punkter"};
    }
    void soundList()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, list);
        for (const QString &f : files)
            QVERIFY(writeFile(soundFolder() + '/' + f, "RIFF"));
        for (const QString &f : folders)
            QVERIFY(QDir().mkpath(soundFolder() + '/' + f));
        MessageRecorder messages;
        CreateForms();
        QCOMPARE(entries(egenskabsform->lydfilBox), list);
        QCOMPARE(entries(egenskabsform->cbLydfiler), list);
        // Both lists start on row 0, "Ingen alarmlyd".
        QCOMPARE(egenskabsform->lydfilBox->currentRow(), 0);
        QCOMPARE(egenskabsform->cbLydfiler->currentIndex(), 0);
        // "Ingen alarmlyd" is chosen: "Afspil" is disabled.
        QVERIFY(!mainform->aPlayLydfil->isEnabled());
        QVERIFY(!egenskabsform->playKnap->isEnabled());
        QCOMPARE(egenskabsform->playKnap->text(), QString("Afspil"));
        QCOMPARE(egenskabsform->playKnap->statusTip(), QString("Afspil lydfil som test"));
        QCOMPARE(messages.messages, QStringList{});
    }

    void unreadableSoundFolder()
    {
        if (geteuid() == 0)
            QSKIP("every folder is readable for root");
        makeSounds();
        // With no permissions the folder cannot be listed, so one error message is shown and only
        // "Ingen alarmlyd" is offered.
        QVERIFY(QFile::setPermissions(soundFolder(), QFileDevice::Permissions{}));
        MessageRecorder messages;
        CreateForms();
        QCOMPARE(messages.messages, QStringList{"Der opstod en fejl under filindlæsningen."});
        QCOMPARE(entries(egenskabsform->lydfilBox), QStringList{"Ingen alarmlyd"});
        QCOMPARE(entries(egenskabsform->cbLydfiler), QStringList{"Ingen alarmlyd"});
    }

    // --- Playing ---

    void playAlarm_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("antal");
        QTest::addColumn<bool>("asynkron");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QStringList>("plays");
        // Index 0 and the indexes -1 and 4 outside the four-row list play nothing.
        QTest::newRow("Ingen alarmlyd") << 0 << 3 << false << false << QStringList{};
        QTest::newRow("below the list") << -1 << 3 << false << false << QStringList{};
        QTest::newRow("beyond the list") << 4 << 3 << false << false << QStringList{};
        QTest::newRow("three times, waiting") << 1 << 3 << false << false << QStringList{"DingDong.wav 3 venter"};
        // In the background the count is ignored: antal 3 still gives one play.
        QTest::newRow("three times in the background: heard once")
            << 1 << 3 << true << false << QStringList{"DingDong.wav 1 baggrund"};
        // Antal 0 plays once, while a negative antal plays nothing.
        QTest::newRow("0 times plays once") << 2 << 0 << false << false << QStringList{"Klokkespil.wav 1 venter"};
        QTest::newRow("negative times play nothing") << 2 << -1 << false << false << QStringList{};
        QTest::newRow("by its real name") << 3 << 2 << false << false << QStringList{"Ring.WAV 2 venter"};
        // Klokkespil.wav is still listed but is gone from disk, so the play tries it and then
        // standardlyd.wav, both with times 2.
        QTest::newRow("a file gone since: the default sound as many times")
            << 2 << 2 << false << true << QStringList{"Klokkespil.wav 2 venter", "standardlyd.wav 2 venter"};
    }
    void playAlarm()
    {
        QFETCH(int, index);
        QFETCH(int, antal);
        QFETCH(bool, asynkron);
        QFETCH(bool, gone);
        QFETCH(QStringList, plays);
        makeSounds();
        CreateForms();
        // Removed after CreateForms, so the list still names the file.
        if (gone)
            QVERIFY(QFile::remove(soundFolder() + "/Klokkespil.wav"));
        SoundRecorder recorder;
        egenskabsform->playAlarm(index, antal, asynkron);
        QCOMPARE(played(recorder), plays);
        // lydSti is empty exactly for indexes outside 1 to 3.
        QCOMPARE(egenskabsform->lydSti(index).isEmpty(), index <= 0 || index >= 4);
    }

    // The user chooses and plays sounds on the page; "Afspil" follows the choice.
    void choosingAndPlaying()
    {
        makeSounds();
        CreateForms();
        showSoundPage();
        SoundRecorder recorder;
        // Although 3 is set, the "Afspil" button below plays once in the background.
        egenskabsform->antalEdit->setText("3");
        QCOMPARE(egenskabsform->alarmAntal, 3);

        clickRow(2);
        QCOMPARE(egenskabsform->alarmIndex, 2);
        QVERIFY(mainform->aPlayLydfil->isEnabled());
        QVERIFY(egenskabsform->playKnap->isEnabled());
        // Key_Up moves the choice from row 2 to row 1.
        QTest::keyClick(egenskabsform->lydfilBox, Qt::Key_Up);
        QCOMPARE(egenskabsform->alarmIndex, 1);
        QTest::mouseClick(egenskabsform->playKnap, Qt::LeftButton);
        QCOMPARE(played(recorder), QStringList{"DingDong.wav 1 baggrund"});

        TListBox *box = egenskabsform->lydfilBox;
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(3)).center());
        QCOMPARE(egenskabsform->alarmIndex, 3);
        // The double-click plays row 3 in the background; mid(1) skips the earlier DingDong play.
        QCOMPARE(played(recorder).mid(1), QStringList{"Ring.WAV 1 baggrund"});

        clickRow(0);
        QCOMPARE(egenskabsform->alarmIndex, 0);
        QVERIFY(!mainform->aPlayLydfil->isEnabled());
        QVERIFY(!egenskabsform->playKnap->isEnabled());
        // With "Ingen alarmlyd" chosen, neither the disabled action nor a double-click on row 0
        // adds a play, so the count stays 2.
        mainform->aPlayLydfil->trigger();
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(0)).center());
        QCOMPARE(recorder.plays.size(), 2);
    }

    void storedCountdownSound_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("plays");
        QTest::newRow("a sound") << "2" << 2 << QStringList{"Klokkespil.wav 1 venter"};
        QTest::newRow("Ingen alarmlyd") << "0" << 0 << QStringList{};
        // A stored 9 is kept as alarmIndex, but no row becomes current and nothing plays.
        QTest::newRow("beyond the list: a sound removed since") << "9" << -1 << QStringList{};
    }
    void storedCountdownSound()
    {
        QFETCH(QString, line);
        QFETCH(int, row);
        QFETCH(QStringList, plays);
        makeSounds();
        writeSettings(settings(line, "1", "28"));
        CreateForms();
        QCOMPARE(egenskabsform->alarmIndex, line.toInt());
        QCOMPARE(egenskabsform->lydfilBox->currentRow(), row);
        // The play action is enabled only for a current row above 0.
        QCOMPARE(mainform->aPlayLydfil->isEnabled(), row > 0);
        // The countdown's end plays it, waiting.
        SoundRecorder recorder;
        egenskabsform->playAlarm(egenskabsform->alarmIndex, egenskabsform->alarmAntal, false);
        QCOMPARE(played(recorder), plays);
    }

    // --- The number of plays ---

    void repetitions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("antal");
        QTest::newRow("first start") << QString() << QString() << 1;
        QTest::newRow("stored") << "3" << QString() << 3;
        // Stored values outside the range, such as 0, -2 or 100, fall back to the first start's 1.
        QTest::newRow("stored 0: the first start's") << "0" << QString() << 1;
        QTest::newRow("stored negative: the first start's") << "-2" << QString() << 1;
        QTest::newRow("stored above the range: the first start's") << "100" << QString() << 1;
        QTest::newRow("typed") << "3" << "12" << 12;
        // A typed 0 becomes 1 and a typed 150 is cut to 99.
        QTest::newRow("typed 0") << "3" << "0" << 1;
        QTest::newRow("typed above the range") << "3" << "150" << 99;
        // An emptied edit leaves the last value, 3.
        QTest::newRow("emptied keeps the last") << "3" << "" << 3;
    }
    void repetitions()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(int, antal);
        if (!stored.isNull())
            writeSettings(settings("0", stored, "28"));
        CreateForms();
        if (!typed.isNull()) {
            egenskabsform->antalEdit->selectAll();
            QTest::keyClicks(egenskabsform->antalEdit, typed);
            // Typing an empty string changes nothing, so Delete removes the selected text.
            if (typed.isEmpty())
                QTest::keyClick(egenskabsform->antalEdit, Qt::Key_Delete);
        }
        QCOMPARE(egenskabsform->alarmAntal, antal);
        QVERIFY(egenskabsform->optGem());
        // optGem writes the count on the file's third line.
        QCOMPARE(TextFile::read(mainform->filnavnDesign).value().at(2), QString::number(antal));
    }

    void repetitionsByTheUpDown()
    {
        CreateForms();
        // Two steps up from the first start's 1 give 3.
        egenskabsform->antalUpDown->UpButton()->click();
        egenskabsform->antalUpDown->UpButton()->click();
        QCOMPARE(egenskabsform->antalEdit->text(), QString("3"));
        QCOMPARE(egenskabsform->alarmAntal, 3);
        egenskabsform->antalUpDown->DownButton()->click();
        QCOMPARE(egenskabsform->alarmAntal, 2);
    }

    // --- The volume ---

    void volume_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("level");
        QTest::newRow("silence") << 0 << "Lydstyrke: 0%" << 0;
        // The level is the position times 2304 and the hint is the rounded percentage of 28:
        // position 1 gives 2304 and 100/28 = 3.57, shown as 4%.
        QTest::newRow("one step") << 1 << "Lydstyrke: 4%" << 2304;
        QTest::newRow("a quarter") << 7 << "Lydstyrke: 25%" << 16128;
        QTest::newRow("half") << 14 << "Lydstyrke: 50%" << 32256;
        QTest::newRow("one below full") << 27 << "Lydstyrke: 96%" << 62208;
        QTest::newRow("full") << 28 << "Lydstyrke: 100%" << 64512;
    }
    void volume()
    {
        QFETCH(int, position);
        QFETCH(QString, hint);
        QFETCH(int, level);
        makeSounds();
        CreateForms();
        // Moving first to a different value makes the next setValue a real change, since a slider
        // emits nothing when set to its current value.
        egenskabsform->lydBar->setValue(position == 0 ? 1 : 0);
        egenskabsform->lydBar->setValue(position);
        QCOMPARE(egenskabsform->lydBar->statusTip(), hint);
        QCOMPARE(int(Sound::volume()), level);
        // Every sound the program plays has it.
        SoundRecorder recorder;
        egenskabsform->playAlarm(1, 1, false);
        QCOMPARE(recorder.plays.size(), 1);
        QCOMPARE(int(recorder.plays.first().volume), level);
    }

    void volumeHintForEveryPosition()
    {
        // Each entry is p*100/28 rounded, e.g. p = 3 gives 10.71, shown as 11.
        const QList<int> percent{0,  4,  7,  11, 14, 18, 21, 25, 29, 32, 36, 39, 43, 46, 50,
                                 54, 57, 61, 64, 68, 71, 75, 79, 82, 86, 89, 93, 96, 100};
        CreateForms();
        // A maximum of 28 gives the 29 positions of the table.
        QCOMPARE(egenskabsform->lydBar->maximum() + 1, int(percent.size()));
        for (int p = 0; p < percent.size(); ++p) {
            egenskabsform->lydBar->setValue(p);
            QCOMPARE(egenskabsform->lydBar->statusTip(), QStringLiteral("Lydstyrke: %1%").arg(percent.at(p)));
        }
    }

    void volumeAtStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("level");
        // On a first start the hint has no percentage yet, while the level is already full.
        QTest::newRow("first start: full, so that the first alarm is heard") << QString() << 28 << "Lydstyrke" << 64512;
        QTest::newRow("stored quarter") << "7" << 7 << "Lydstyrke: 25%" << 16128;
        QTest::newRow("stored silence") << "0" << 0 << "Lydstyrke: 0%" << 0;
        QTest::newRow("stored full") << "28" << 28 << "Lydstyrke: 100%" << 64512;
    }
    void volumeAtStart()
    {
        QFETCH(QString, stored);
        QFETCH(int, position);
        QFETCH(QString, hint);
        QFETCH(int, level);
        // A level no row expects, so each row shows that the forms set the volume themselves.
        Sound::setVolume(1234);
        if (!stored.isNull())
            writeSettings(settings("0", "1", stored));
        CreateForms();
        QCOMPARE(egenskabsform->lydBar->value(), position);
        QCOMPARE(egenskabsform->lydBar->statusTip(), hint);
        QCOMPARE(int(Sound::volume()), level);
    }

    // While the mouse is over the bar, the status bar follows its hint.
    void volumeHintUnderTheMouse()
    {
        CreateForms();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(egenskabsform->lydBar, &enter);
        // On entering the bar, the status bar shows the hint without a percentage.
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString("Lydstyrke"));
        egenskabsform->lydBar->setValue(21);
        // Position 21 gives 21*100/28 = 75%.
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString("Lydstyrke: 75%"));
        QEvent leave(QEvent::Leave);
        // The leave event ends the hover so it does not carry on past this test.
        QApplication::sendEvent(egenskabsform->lydBar, &leave);
    }
};

KRONU_TEST_MAIN(TestLydfiler)
#include "tst_lydfiler.moc"

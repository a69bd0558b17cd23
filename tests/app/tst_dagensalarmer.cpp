#include "testsupport.h"
#include "soundrecorder.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/textfiles.h"
#include "platform/timers.h"

#include <QDir>
#include <QMenu>
#include <QTimeZone>
#include <QTimer>

#include <ctime>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The clock is Copenhagen's, with its daylight-saving changes; set before
// anything reads the time zone.
const bool koebenhavn = [] {
    qputenv("TZ", "Europe/Copenhagen");
    tzset();
    return true;
}();

// Saturday 7 March 2026: the day of every test but those of another day.
const QDate idag(2026, 3, 7);

QDateTime kl(int time, int minut, int sekund = 0, QDate dato = idag)
{
    return QDateTime(dato, QTime(time, minut, sekund));
}

// An alarm as the program writes it: the alarm file named by its date and
// time, and its message in the text folder. Lines 10 and 11 hold the two
// paths unless others are given.
struct Alarm
{
    QString navn;
    int kind = 0;
    int lyd = 0;
    int gange = 1;
    QString titel = QStringLiteral("Alarm");
    QString tekst = QStringLiteral("Vand");
    QString linie10 = {};
    QString linie11 = {};
};

void writeAlarm(const Alarm &a)
{
    // Lines 1 to 5 from the name; a part that is no number (a daily alarm's
    // month and day may be anything) reads 00.
    QStringList lines;
    const QStringList dele = QFileInfo(a.navn).completeBaseName().split('-');
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        const QString del = dele.value(i);
        del.toInt(&ok);
        lines << (ok ? del : QStringLiteral("00"));
    }
    lines << QString::number(a.kind) << QString::number(a.lyd) << QString::number(a.gange) << a.titel
          << (a.linie10.isEmpty() ? mainform->alarmTekster + a.navn : a.linie10)
          << (a.linie11.isEmpty() ? mainform->alarmDir + a.navn : a.linie11);
    QVERIFY(TextFile::write(mainform->alarmDir + a.navn, lines));
    QVERIFY(writeFile(mainform->alarmTekster + a.navn, TextFile::encode(a.tekst, TextFile::Encoding::Ansi)));
}

// An alarm of the cases below: its kind by its name, its name as its title,
// the short sound unless another is given.
Alarm alarmMed(const QString &navn, int lyd = 1, int gange = 1)
{
    const int kind = navn.startsWith("0000") ? 0 : navn.startsWith("3016") ? 2 : 1;
    return {navn, kind, lyd, gange, navn};
}

// How long each sound of the list plays, in seconds: DingDong at once,
// Klokke three minutes, Ring 70 seconds.
int varighed(const QString &lyd)
{
    return lyd.endsWith("Klokke.WAV") ? 180 : lyd.endsWith("Ring.wav") ? 70 : 0;
}

// A step of the clock in a case: it runs on to a moment, ticking each
// second; it jumps to a moment; the table is read again (Ctrl+O); or, half
// way through the next sound, an alarm is saved ("Gem") or Ctrl+O pressed,
// handled then or, as the user's input is, once the sound has ended.
struct Skridt
{
    enum Art { Gaa, Hop, Hent, UnderLyd } art = Gaa;
    QDateTime til = {};
    QString gem = {};
    bool efter = false;
};

Skridt gaaTil(const QDateTime &til)
{
    return {Skridt::Gaa, til};
}

Skridt hopTil(const QDateTime &til)
{
    return {Skridt::Hop, til};
}

const Skridt ctrlO{Skridt::Hent};

// Half way through the next sound: the alarm of this name saved, or else
// Ctrl+O pressed. Either rebuilds the table, asked for at once (it waits
// for the firing) or handled when the sound's tick is done.
Skridt underLyd(const QString &gem = {})
{
    return {Skridt::UnderLyd, {}, gem};
}

Skridt efterLyd(const QString &gem = {})
{
    return {Skridt::UnderLyd, {}, gem, true};
}

// A countdown titled Te with the text Vand and the sound lyd, played gange
// times; it stands still, and the test calls its end.
void startCountdown(int lyd, int gange)
{
    egenskabsform->alarmIndex = lyd;
    egenskabsform->antalUpDown->SetPosition(gange);
    egenskabsform->alarmEdit3->setText("3");
    egenskabsform->alarmEdit->setText("Te");
    egenskabsform->alarmMemo->setPlainText("Vand");
    egenskabsform->alarmKnap->click();
    mainform->StopUr->Stop();
}

bool bothFiles(const QString &navn)
{
    return QFileInfo::exists(mainform->alarmDir + navn) && QFileInfo::exists(mainform->alarmTekster + navn);
}

bool noFiles(const QString &navn)
{
    return !QFileInfo::exists(mainform->alarmDir + navn) && !QFileInfo::exists(mainform->alarmTekster + navn);
}

// The names of the alarms in today's table, in its order.
QStringList tabel()
{
    QStringList names;
    for (int i = 0; i <= mainform->index; ++i)
        names << QFileInfo(mainform->alarm.at(i).filnavn).fileName();
    return names;
}

QString caption()
{
    return mainform->mAktiveAlarmer->text();
}

} // namespace

Q_DECLARE_METATYPE(Alarm)
Q_DECLARE_METATYPE(Skridt)

class TestDagensAlarmer : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> messages;

    QString data() const { return testHome() + "/Kronumappe"; }
    QString soundFolder() const { return data() + "/Alarmlydfiler"; }

private Q_SLOTS:
    void init()
    {
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // The sound list: Ingen alarmlyd, DingDong, Klokke, Ring.
        for (const char *name : {"DingDong.wav", "Klokke.WAV", "Ring.wav"})
            QVERIFY(writeFile(soundFolder() + '/' + name, "RIFF"));
        messages.emplace();
        Clock::setFake(kl(7, 0));
        CreateForms();
    }
    void cleanup()
    {
        DestroyForms();
        messages.reset();
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    // --- Which files today's table takes ---

    void takenByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        // Built at 10:30:20.
        QTest::newRow("daily, later") << "0000-00-00-11-05.txt" << true;
        QTest::newRow("daily, this minute") << "0000-00-00-10-30.txt" << true;
        QTest::newRow("daily, minute passed") << "0000-00-00-10-29.txt" << false;
        QTest::newRow("daily, earlier hour, later minute") << "0000-00-00-09-45.txt" << false;
        QTest::newRow("daily, month and day not read") << "0000-xx-yy-12-00.txt" << true;
        QTest::newRow("today") << "2026-03-07-12-00.txt" << true;
        QTest::newRow("another day") << "2026-03-08-12-00.txt" << false;
        QTest::newRow("another month") << "2026-04-07-12-00.txt" << false;
        QTest::newRow("a past year") << "2025-03-07-12-00.txt" << false;
        QTest::newRow("a later year") << "2027-03-07-12-00.txt" << false;
        QTest::newRow("yearly, today") << "3016-03-07-12-00.txt" << true;
        QTest::newRow("yearly, another day") << "3016-03-06-12-00.txt" << false;
        QTest::newRow("another extension") << "0000-00-00-12-00.alarm" << true;
        QTest::newRow("no extension") << "0000-00-00-12-00" << true;
        QTest::newRow("four parts") << "0000-00-12-00.txt" << false;
        QTest::newRow("hour no number") << "0000-00-00-xx-00.txt" << false;
        QTest::newRow("hour 24") << "0000-00-00-24-00.txt" << false;
        QTest::newRow("minute 60") << "0000-00-00-12-60.txt" << false;
        QTest::newRow("today, day no number") << "2026-03-xx-12-00.txt" << false;
        QTest::newRow("desktop.ini") << "desktop.ini" << false;
        QTest::newRow("notes.txt") << "notes.txt" << false;
    }
    void takenByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        writeAlarm({name});
        Clock::setFake(kl(10, 30, 20));
        mainform->hentAlarmer();
        QCOMPARE(tabel(), taken ? QStringList{name} : QStringList{});
        QCOMPARE(mainform->alarmTimer->Enabled(), taken);
        QCOMPARE(caption(), taken ? QString("1 aktiv alarm") : QString("0 aktive alarmer"));
    }

    void damagedFilesAreSkipped()
    {
        writeAlarm({"0000-00-00-12-00.txt"});
        // Ten lines; a sound that is no number; a folder of an alarm's name.
        QVERIFY(writeFile(mainform->alarmDir + "0000-00-00-12-10.txt",
                          "0000\r\n00\r\n00\r\n12\r\n10\r\n0\r\n0\r\n1\r\nx\r\n/a\r\n"));
        QVERIFY(writeFile(mainform->alarmDir + "0000-00-00-12-20.txt",
                          "0000\r\n00\r\n00\r\n12\r\n20\r\n0\r\nlyd\r\n1\r\nx\r\n/a\r\n/b\r\n"));
        QVERIFY(QDir().mkpath(mainform->alarmDir + "0000-00-00-12-30.txt"));
        writeAlarm({"0000-00-00-12-40.txt"});
        mainform->hentAlarmer();
        QCOMPARE(tabel(), QStringList({"0000-00-00-12-00.txt", "0000-00-00-12-40.txt"}));
        QCOMPARE(caption(), QString("2 aktive alarmer"));
    }

    void noAlarmFolder()
    {
        QString folder = mainform->alarmDir;
        folder.chop(1);
        QVERIFY(QDir(folder).removeRecursively());
        mainform->hentAlarmer();
        QCOMPARE(mainform->index, -1);
        QVERIFY(!mainform->alarmTimer->Enabled());
        QCOMPARE(caption(), QString("0 aktive alarmer"));
    }

    // --- Firing ---

    void twoAlarmsInOneMinute()
    {
        SoundRecorder recorder;
        writeAlarm({"0000-00-00-08-00.txt", 0, 3, 3, "Morgen", "Vand blomsterne"});
        writeAlarm({"2026-03-07-08-00.txt", 1, 0, 1, "Møde", "Mødet i kælderen"});
        QStringList captions;
        connect(mainform->mAktiveAlarmer, &QAction::changed, this, [&captions] {
            if (captions.value(captions.size() - 1) != caption())
                captions << caption();
        });

        Clock::setFake(kl(7, 59, 58));
        mainform->hentAlarmer();
        mainform->alarmTimerTimer();
        QVERIFY(!alarmform->isVisible());

        // The first of the minute, in the folder's order.
        Clock::advance(2000);
        mainform->alarmTimerTimer();
        QVERIFY(alarmform->isVisible());
        QCOMPARE(alarmform->windowTitle(), QString("Morgen"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Vand blomsterne"));
        QCOMPARE(recorder.played(), QStringList{"Ring.wav x3"});
        QCOMPARE(tabel(), QStringList{"2026-03-07-08-00.txt"});
        QVERIFY(mainform->alarmTimer->Enabled());
        QVERIFY(bothFiles("0000-00-00-08-00.txt"));

        // The second at the next tick.
        Clock::advance(1000);
        mainform->alarmTimerTimer();
        QCOMPARE(alarmform->windowTitle(), QString("Møde"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Mødet i kælderen"));
        QCOMPARE(recorder.played(), QStringList{"Ring.wav x3"});
        QVERIFY(noFiles("2026-03-07-08-00.txt"));
        QCOMPARE(mainform->index, -1);
        QVERIFY(!mainform->alarmTimer->Enabled());

        QCOMPARE(captions, QStringList({"2 aktive alarmer", "1 aktiv alarm", "0 aktive alarmer", "Ingen alarmer"}));

        // The fired date alarm does not come back.
        mainform->hentAlarmer();
        QCOMPARE(tabel(), QStringList{});
    }

    void anAlarmOfThisMinuteFiresAtTheNextTick()
    {
        writeAlarm({"0000-00-00-10-30.txt", 0, 0, 1, "Nu"});
        Clock::setFake(kl(10, 30, 20));
        mainform->hentAlarmer();
        Clock::advance(1000);
        mainform->alarmTimerTimer();
        QVERIFY(alarmform->isVisible());
        QCOMPARE(alarmform->windowTitle(), QString("Nu"));
        QCOMPARE(caption(), QString("Ingen alarmer"));
    }

    void firesOncePerMinute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDateTime>("later");
        QTest::newRow("daily, the next day") << "0000-00-00-08-00.txt" << 0 << kl(7, 0, 0, idag.addDays(1));
        QTest::newRow("yearly, the next year") << "3016-03-07-08-00.txt" << 2 << kl(7, 0, 0, idag.addYears(1));
    }
    void firesOncePerMinute()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QDateTime, later);
        SoundRecorder recorder;
        writeAlarm({name, kind, 1, 1});
        Clock::setFake(kl(8, 0));
        mainform->hentAlarmer();
        mainform->alarmTimerTimer();
        QCOMPARE(recorder.plays.size(), 1);
        QVERIFY(bothFiles(name));

        // Rebuilt within the minute: not taken again, nothing fires.
        Clock::advance(30000);
        mainform->hentAlarmer();
        QCOMPARE(tabel(), QStringList{});
        QCOMPARE(caption(), QString("0 aktive alarmer"));
        mainform->alarmTimerTimer();
        QCOMPARE(recorder.plays.size(), 1);

        Clock::setFake(later);
        mainform->hentAlarmer();
        QCOMPARE(tabel(), QStringList{name});
    }

    void sound_data()
    {
        QTest::addColumn<int>("lyd");
        QTest::addColumn<int>("gange");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("plays");
        QTest::newRow("no sound") << 0 << 2 << "" << QStringList{};
        QTest::newRow("three times") << 3 << 3 << "" << QStringList{"Ring.wav x3"};
        QTest::newRow("extension in capitals") << 2 << 1 << "" << QStringList{"Klokke.WAV x1"};
        QTest::newRow("beyond the list") << 4 << 1 << "" << QStringList{};
        QTest::newRow("below the list") << -1 << 1 << "" << QStringList{};
        QTest::newRow("file gone: the default sound")
            << 1 << 2 << "DingDong.wav" << QStringList{"DingDong.wav x2", "standardlyd.wav x2"};
        QTest::newRow("more times than an alarm has") << 3 << 500 << "" << QStringList{"Ring.wav x16"};
    }
    void sound()
    {
        QFETCH(int, lyd);
        QFETCH(int, gange);
        QFETCH(QString, removed);
        QFETCH(QStringList, plays);
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(soundFolder() + '/' + removed));
        SoundRecorder recorder;
        writeAlarm({"0000-00-00-08-00.txt", 0, lyd, gange});
        Clock::setFake(kl(8, 0));
        mainform->hentAlarmer();
        mainform->alarmTimerTimer();
        QCOMPARE(recorder.played(), plays);
        if (!plays.isEmpty())
            QCOMPARE(recorder.plays.first().path, soundFolder() + '/' + plays.first().section(' ', 0, 0));
    }

    void textFileMissing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("alarmFileKept");
        QTest::newRow("daily") << 0 << true;
        QTest::newRow("date") << 1 << false;
    }
    void textFileMissing()
    {
        QFETCH(int, kind);
        QFETCH(bool, alarmFileKept);
        SoundRecorder recorder;
        const QString name = kind == 0 ? "0000-00-00-08-00.txt" : "2026-03-07-08-00.txt";
        writeAlarm({name, kind, 3, 2});
        QVERIFY(QFile::remove(mainform->alarmTekster + name));
        Clock::setFake(kl(8, 0));
        mainform->hentAlarmer();
        mainform->alarmTimerTimer();
        QCOMPARE(messages->messages,
                 QStringList{" Der er opstået en fejl. \r Der kan være en fil, der ikke blev fundet. "});
        QVERIFY(!alarmform->isVisible());
        QCOMPARE(recorder.played(), QStringList{});
        QCOMPARE(QFileInfo::exists(mainform->alarmDir + name), alarmFileKept);
        QCOMPARE(mainform->index, -1);
        QCOMPARE(caption(), QString("Ingen alarmer"));
    }

    // Lines 10 and 11 may name files of another machine or anywhere at all:
    // the message comes from the text folder, and only the alarm folders'
    // files go.
    void pathsInTheFileAreNotFollowed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("daily") << 0;
        QTest::newRow("date") << 1;
    }
    void pathsInTheFileAreNotFollowed()
    {
        QFETCH(int, kind);
        SoundRecorder recorder;
        const QString elsewhere = testHome() + "/andetsted/";
        QVERIFY(writeFile(elsewhere + "tekst.txt", "Fremmed tekst"));
        QVERIFY(writeFile(elsewhere + "alarm.txt", "Fremmed alarm"));
        const QString name = kind == 0 ? "0000-00-00-08-00.txt" : "2026-03-07-08-00.txt";
        writeAlarm({name, kind, 3, 1, "Hjemme", "Egen tekst", elsewhere + "tekst.txt", elsewhere + "alarm.txt"});
        const QByteArray alarmFile = readFile(mainform->alarmDir + name);

        Clock::setFake(kl(8, 0));
        mainform->hentAlarmer();
        mainform->alarmTimerTimer();
        QCOMPARE(alarmform->windowTitle(), QString("Hjemme"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Egen tekst"));
        QCOMPARE(recorder.played(), QStringList{"Ring.wav x1"});
        QCOMPARE(readFile(elsewhere + "tekst.txt"), QByteArray("Fremmed tekst"));
        QCOMPARE(readFile(elsewhere + "alarm.txt"), QByteArray("Fremmed alarm"));
        if (kind == 1) {
            QVERIFY(noFiles(name));
        } else {
            QCOMPARE(readFile(mainform->alarmDir + name), alarmFile);
            QVERIFY(QFileInfo::exists(mainform->alarmTekster + name));
        }
    }

    // While the alarm window processes its messages, a tick and a rebuild
    // come in: the tick does nothing, and the rebuild waits until the fired
    // alarm has left the table.
    void tickAndRebuildWhileFiring_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("addedMeanwhile");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("others stay")
            << QStringList{"0000-00-00-08-00.txt", "2026-03-07-08-00.txt", "2026-03-07-09-00.txt"}
            << "0000-00-00-09-30.txt"
            << QStringList{"0000-00-00-09-30.txt", "2026-03-07-08-00.txt", "2026-03-07-09-00.txt"};
        QTest::newRow("the last one") << QStringList{"0000-00-00-08-00.txt"} << "" << QStringList{};
    }
    void tickAndRebuildWhileFiring()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, addedMeanwhile);
        QFETCH(QStringList, after);
        SoundRecorder recorder;
        for (const QString &name : before)
            writeAlarm({name, name.startsWith("0000") ? 0 : 1, 3, 1, name});
        Clock::setFake(kl(8, 0));
        mainform->hentAlarmer();
        QCOMPARE(tabel(), before);

        bool meanwhile = false;
        QTimer::singleShot(0, this, [&] {
            QVERIFY(alarmform->isVisible());
            if (!addedMeanwhile.isEmpty())
                writeAlarm({addedMeanwhile});
            mainform->alarmTimerTimer();
            mainform->hentAlarmer();
            meanwhile = true;
        });
        mainform->alarmTimerTimer();
        QVERIFY(meanwhile);
        QCOMPARE(recorder.played(), QStringList{"Ring.wav x1"});
        QCOMPARE(alarmform->windowTitle(), before.first());
        QCOMPARE(tabel(), after);
        QCOMPARE(mainform->alarmTimer->Enabled(), !after.isEmpty());
        QCOMPARE(caption(), QString::number(after.size()) + (after.size() == 1 ? " aktiv alarm" : " aktive alarmer"));
    }

    // While a sound plays the program's timers run on: a tick of the alarm
    // timer does nothing, and the end of a countdown waits until the sound
    // has ended and then comes once; the end that is sounding does not come
    // again. Each play is logged at its start and its end, so that a play
    // within another shows.
    void whileASoundPlays_data()
    {
        QTest::addColumn<bool>("countdownFirst");
        QTest::addColumn<bool>("countdownEndsMeanwhile"); // else: the alarm timer ticks
        QTest::addColumn<QStringList>("log");             // then one tick more
        QTest::addColumn<QString>("shown");               // the alarm window's title before that tick
        const QStringList ring{"Ring.wav x3", "Ring.wav x3 ended"};
        const QStringList klokke{"Klokke.WAV x2", "Klokke.WAV x2 ended"};
        const QStringList dingDong{"DingDong.wav x1", "DingDong.wav x1 ended"};
        QTest::newRow("an alarm, the next one's tick") << false << false << ring + dingDong << "Morgen";
        QTest::newRow("an alarm, the countdown's end") << false << true << ring + klokke + dingDong << "Te";
        QTest::newRow("the countdown, an alarm's tick") << true << false << klokke + ring << "Te";
        QTest::newRow("the countdown, its end again") << true << true << klokke + ring << "Te";
    }
    void whileASoundPlays()
    {
        QFETCH(bool, countdownFirst);
        QFETCH(bool, countdownEndsMeanwhile);
        QFETCH(QStringList, log);
        QFETCH(QString, shown);
        writeAlarm({"0000-00-00-08-00.txt", 0, 3, 3, "Morgen"});
        writeAlarm({"2026-03-07-08-00.txt", 1, 1, 1, "Møde"});
        // A countdown with its sound, Klokke twice.
        startCountdown(2, 2);
        QVERIFY(mainform->alarmOn);
        Clock::setFake(kl(8, 0));
        mainform->hentAlarmer();

        QStringList played;
        std::function<void()> meanwhile = [&] {
            if (countdownEndsMeanwhile)
                mainform->StopUrAlarm();
            else
                mainform->alarmTimerTimer();
        };
        Sound::setPlayer([&](const Sound::Request &r) {
            const QString play = QFileInfo(r.path).fileName() + " x" + QString::number(r.times);
            played << play;
            if (const auto m = std::exchange(meanwhile, nullptr))
                m();
            played << play + " ended";
            return Sound::Result::Played;
        });
        const auto noPlayer = qScopeGuard([] { Sound::setPlayer({}); });

        if (countdownFirst)
            mainform->StopUrAlarm();
        else
            mainform->alarmTimerTimer();
        QVERIFY(!meanwhile);
        QCOMPARE(alarmform->windowTitle(), shown);
        Clock::advance(1000);
        mainform->alarmTimerTimer();
        QCOMPARE(played, log);
        const bool countdownEnded = countdownFirst || countdownEndsMeanwhile;
        QCOMPARE(mainform->alarmOn, !countdownEnded);
        QCOMPARE(mainform->StopUr->UrType(), countdownEnded ? utNormal : utAlarm);
        QCOMPARE(tabel().size(), countdownFirst ? 1 : 0);
    }

    // Every alarm fires once for each moment it is due: late, in the order
    // of the moments, when its moment went by while the clock waited for a
    // sound or jumped ahead, also past midnight; not again when the clock
    // goes back, whatever Ctrl+O does. Each play is logged with the day,
    // the time it began and the alarm window's title; the fake sounds take
    // their time on the clock.
    void everyAlarmOnceOnItsDay_data()
    {
        QTest::addColumn<QList<Alarm>>("alarms");
        QTest::addColumn<QDateTime>("start");     // the table is built then
        QTest::addColumn<QDateTime>("countdown"); // when a countdown ends, with Ring once
        QTest::addColumn<QList<Skridt>>("steps");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("stay"); // fired, and in the table again
        const QDate foraar(2026, 3, 29);
        const QDate efteraar(2026, 10, 25);
        const QTimeZone vintertid(3600);
        const QDateTime ingen;

        QTest::newRow("three of one minute, the first two 70 seconds")
            << QList<Alarm>{alarmMed("0000-00-00-08-00.txt", 3), alarmMed("2026-03-07-08-00.txt", 3),
                            alarmMed("3016-03-07-08-00.txt")}
            << kl(7, 59, 59) << ingen << QList<Skridt>{gaaTil(kl(8, 10))}
            << QStringList{"07 08:00:00 0000-00-00-08-00.txt", "07 08:01:11 2026-03-07-08-00.txt",
                           "07 08:02:22 3016-03-07-08-00.txt"} << QStringList{};
        // Ctrl+O pressed during the sound is handled when it has ended.
        QTest::newRow("10:00 three minutes three times, 10:01 on the date, 10:05 daily, Ctrl+O")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt", 2, 3), alarmMed("0000-00-00-10-05.txt"),
                            alarmMed("2026-03-07-10-01.txt")}
            << kl(9, 59, 59) << ingen << QList<Skridt>{gaaTil(kl(10, 0)), ctrlO, gaaTil(kl(10, 20))}
            << QStringList{"07 10:00:00 0000-00-00-10-00.txt", "07 10:09:01 2026-03-07-10-01.txt",
                           "07 10:09:02 0000-00-00-10-05.txt"} << QStringList{};
        QTest::newRow("a countdown's 70 seconds, an alarm of its minute")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt")} << kl(9, 59, 59) << kl(10, 0)
            << QList<Skridt>{gaaTil(kl(10, 5))}
            << QStringList{"07 10:00:00 Te", "07 10:01:10 0000-00-00-10-00.txt"} << QStringList{};
        QTest::newRow("the clock two hours ahead")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt"), alarmMed("0000-00-00-13-00.txt"),
                            alarmMed("2026-03-07-10-01.txt")}
            << kl(9, 59) << ingen << QList<Skridt>{gaaTil(kl(9, 59, 30)), hopTil(kl(11, 59, 30)), gaaTil(kl(12, 0))}
            << QStringList{"07 11:59:31 0000-00-00-10-00.txt", "07 11:59:32 2026-03-07-10-01.txt"} << QStringList{};
        QTest::newRow("spring: the hour the clock skips")
            << QList<Alarm>{alarmMed("0000-00-00-02-00.txt"), alarmMed("0000-00-00-02-30.txt"),
                            alarmMed("2026-03-29-02-30.txt")}
            << kl(1, 59, 58, foraar) << ingen << QList<Skridt>{gaaTil(kl(3, 5, 0, foraar))}
            << QStringList{"29 03:00:00 0000-00-00-02-00.txt", "29 03:00:01 0000-00-00-02-30.txt",
                           "29 03:00:02 2026-03-29-02-30.txt"} << QStringList{};
        QTest::newRow("the clock an hour back, then Ctrl+O")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt"), alarmMed("2026-03-07-11-00.txt"),
                            alarmMed("3016-03-07-10-30.txt")}
            << kl(9, 59, 59) << ingen
            << QList<Skridt>{gaaTil(kl(10, 40)), hopTil(kl(9, 40)), ctrlO, gaaTil(kl(11, 5))}
            << QStringList{"07 10:00:00 0000-00-00-10-00.txt", "07 10:30:00 3016-03-07-10-30.txt",
                           "07 11:00:00 2026-03-07-11-00.txt"} << QStringList{};
        QTest::newRow("autumn: the hour the clock shows twice, Ctrl+O in it")
            << QList<Alarm>{alarmMed("0000-00-00-02-30.txt"), alarmMed("0000-00-00-03-00.txt"),
                            alarmMed("2026-10-25-02-45.txt")}
            << kl(1, 59, 59, efteraar) << ingen
            << QList<Skridt>{gaaTil(QDateTime(efteraar, QTime(2, 10), vintertid)), ctrlO,
                             gaaTil(QDateTime(efteraar, QTime(3, 10), vintertid))}
            << QStringList{"25 02:30:00 0000-00-00-02-30.txt", "25 02:45:00 2026-10-25-02-45.txt",
                           "25 03:00:00 0000-00-00-03-00.txt"} << QStringList{};
        // The clock a day ahead: each fires once, late, for its moment of
        // the day before, and the daily one again on the new day.
        QTest::newRow("a day later")
            << QList<Alarm>{alarmMed("0000-00-00-23-00.txt"), alarmMed("2026-03-07-23-00.txt"),
                            alarmMed("3016-03-07-23-00.txt")}
            << kl(21, 59, 59) << ingen
            << QList<Skridt>{gaaTil(kl(22, 0, 5)), hopTil(kl(22, 0, 0, idag.addDays(1))),
                             gaaTil(kl(23, 5, 0, idag.addDays(1)))}
            << QStringList{"08 22:00:01 0000-00-00-23-00.txt", "08 22:00:02 2026-03-07-23-00.txt",
                           "08 22:00:03 3016-03-07-23-00.txt", "08 23:00:00 0000-00-00-23-00.txt"}
            << QStringList{};
        // Three minutes of sound from 23:58, and 23:59 alarms behind it.
        const QList<Alarm> bagLyd{alarmMed("0000-00-00-23-58.txt", 2), alarmMed("0000-00-00-23-59.txt"),
                                  alarmMed("2026-03-07-23-59.txt"), alarmMed("3016-03-07-23-59.txt")};
        const QStringList sene{"07 23:58:00 0000-00-00-23-58.txt", "08 00:01:01 0000-00-00-23-59.txt",
                               "08 00:01:02 2026-03-07-23-59.txt", "08 00:01:03 3016-03-07-23-59.txt"};
        // The new day's table holds the daily ones again.
        QTest::newRow("a sound past midnight")
            << bagLyd << kl(23, 57, 59) << ingen << QList<Skridt>{gaaTil(kl(0, 10, 0, idag.addDays(1)))} << sene
            << QStringList{"0000-00-00-23-58.txt", "0000-00-00-23-59.txt"};
        QTest::newRow("a sound past midnight, Ctrl+O during it")
            << bagLyd << kl(23, 57, 59) << ingen
            << QList<Skridt>{efterLyd(), gaaTil(kl(0, 10, 0, idag.addDays(1)))} << sene
            << QStringList{"0000-00-00-23-58.txt", "0000-00-00-23-59.txt"};
        QTest::newRow("23:55 fired, Ctrl+O at 00:01, the clock back to 23:50")
            << QList<Alarm>{alarmMed("0000-00-00-23-55.txt")} << kl(23, 54, 59) << ingen
            << QList<Skridt>{gaaTil(kl(0, 1, 0, idag.addDays(1))), ctrlO, hopTil(kl(23, 50)), gaaTil(kl(23, 57))}
            << QStringList{"07 23:55:00 0000-00-00-23-55.txt"} << QStringList{};
        QTest::newRow("the clock a day ahead and back, Ctrl+O each time")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt"), alarmMed("3016-03-07-10-30.txt")} << kl(9, 59, 59)
            << ingen
            << QList<Skridt>{gaaTil(kl(11, 0)), hopTil(kl(9, 0, 0, idag.addDays(1))), ctrlO,
                             gaaTil(kl(10, 1, 0, idag.addDays(1))), hopTil(kl(9, 0)), ctrlO, gaaTil(kl(11, 0))}
            << QStringList{"07 10:00:00 0000-00-00-10-00.txt", "07 10:30:00 3016-03-07-10-30.txt",
                           "08 10:00:00 0000-00-00-10-00.txt"} << QStringList{};
        // Left running for three days: each new day's table comes at
        // midnight by itself, also through the daylight-saving changes and
        // after a sound that lasts past midnight (Ring, 70 seconds).
        const QDate foerForaar = foraar.addDays(-1);
        QTest::newRow("three days running through spring, a sound past each midnight")
            << QList<Alarm>{alarmMed("0000-00-00-00-00.txt"), alarmMed("0000-00-00-12-00.txt"),
                            alarmMed("0000-00-00-23-59.txt", 3), alarmMed("2026-03-29-02-30.txt"),
                            alarmMed("3016-03-30-00-00.txt")}
            << kl(9, 0, 0, foerForaar) << ingen << QList<Skridt>{gaaTil(kl(0, 5, 0, foraar.addDays(2)))}
            << QStringList{"28 12:00:00 0000-00-00-12-00.txt", "28 23:59:00 0000-00-00-23-59.txt",
                           "29 00:00:11 0000-00-00-00-00.txt", "29 03:00:00 2026-03-29-02-30.txt",
                           "29 12:00:00 0000-00-00-12-00.txt", "29 23:59:00 0000-00-00-23-59.txt",
                           "30 00:00:11 0000-00-00-00-00.txt", "30 00:00:12 3016-03-30-00-00.txt",
                           "30 12:00:00 0000-00-00-12-00.txt", "30 23:59:00 0000-00-00-23-59.txt",
                           "31 00:00:11 0000-00-00-00-00.txt"}
            << QStringList{"0000-00-00-12-00.txt", "0000-00-00-23-59.txt"};
        // Ctrl+O half a minute after each midnight changes nothing.
        const QDate foerEfteraar = efteraar.addDays(-1);
        QTest::newRow("three days running through autumn, Ctrl+O after midnight")
            << QList<Alarm>{alarmMed("0000-00-00-00-00.txt"), alarmMed("0000-00-00-02-30.txt"),
                            alarmMed("0000-00-00-23-59.txt"), alarmMed("2026-10-25-02-30.txt"),
                            alarmMed("3016-10-26-00-00.txt")}
            << kl(9, 0, 0, foerEfteraar) << ingen
            << QList<Skridt>{gaaTil(kl(0, 0, 30, efteraar)), ctrlO, gaaTil(kl(0, 0, 30, efteraar.addDays(1))), ctrlO,
                             gaaTil(kl(0, 5, 0, efteraar.addDays(2)))}
            << QStringList{"24 23:59:00 0000-00-00-23-59.txt", "25 00:00:00 0000-00-00-00-00.txt",
                           "25 02:30:00 0000-00-00-02-30.txt", "25 02:30:01 2026-10-25-02-30.txt",
                           "25 23:59:00 0000-00-00-23-59.txt", "26 00:00:00 0000-00-00-00-00.txt",
                           "26 00:00:01 3016-10-26-00-00.txt", "26 02:30:00 0000-00-00-02-30.txt",
                           "26 23:59:00 0000-00-00-23-59.txt", "27 00:00:00 0000-00-00-00-00.txt"}
            << QStringList{"0000-00-00-02-30.txt", "0000-00-00-23-59.txt"};
        // Saved during the sound of the table's last alarm, for its minute.
        QTest::newRow("an alarm saved during the last one's sound")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt", 3)} << kl(9, 59, 59) << ingen
            << QList<Skridt>{efterLyd("2026-03-07-10-00.txt"), gaaTil(kl(10, 5))}
            << QStringList{"07 10:00:00 0000-00-00-10-00.txt", "07 10:01:11 2026-03-07-10-00.txt"} << QStringList{};
        QTest::newRow("an alarm saved during the last one's sound, the table asked for at once")
            << QList<Alarm>{alarmMed("0000-00-00-10-00.txt", 3)} << kl(9, 59, 59) << ingen
            << QList<Skridt>{underLyd("2026-03-07-10-00.txt"), gaaTil(kl(10, 5))}
            << QStringList{"07 10:00:00 0000-00-00-10-00.txt", "07 10:01:11 2026-03-07-10-00.txt"} << QStringList{};
    }
    void everyAlarmOnceOnItsDay()
    {
        QFETCH(QList<Alarm>, alarms);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, countdown);
        QFETCH(QList<Skridt>, steps);
        QFETCH(QStringList, log);
        QFETCH(QStringList, stay);
        // Without the time zone's data the clock would run on UTC.
        QVERIFY2(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59)).addSecs(1).time() == QTime(3, 0),
                 "no daylight-saving change in Europe/Copenhagen: is tzdata installed?");

        for (const Alarm &a : alarms)
            writeAlarm(a);
        if (countdown.isValid())
            startCountdown(3, 1);
        QStringList played;
        std::optional<Skridt> underLyden;
        bool venter = false;
        QStringList gemte;
        Sound::setPlayer([&](const Sound::Request &r) {
            played << Clock::now().toString("dd HH:mm:ss ") + alarmform->windowTitle();
            const qint64 ms = qint64(varighed(r.path)) * r.times * 1000;
            Clock::advance(ms / 2);
            if (const auto u = std::exchange(underLyden, std::nullopt)) {
                if (!u->gem.isEmpty()) {
                    writeAlarm(alarmMed(u->gem));
                    gemte << u->gem;
                }
                if (u->efter)
                    venter = true;
                else
                    mainform->hentAlarmer();
            }
            Clock::advance(ms - ms / 2);
            return Sound::Result::Played;
        });
        const auto noPlayer = qScopeGuard([] { Sound::setPlayer({}); });

        Clock::setFake(start);
        mainform->hentAlarmer();
        for (const Skridt &step : steps) {
            switch (step.art) {
            case Skridt::Hop:
                Clock::setFake(step.til.toLocalTime());
                break;
            case Skridt::Hent:
                mainform->hentAlarmer();
                break;
            case Skridt::UnderLyd:
                underLyden = step;
                break;
            case Skridt::Gaa:
                while (Clock::now() < step.til) {
                    Clock::advance(1000);
                    if (mainform->alarmOn && Clock::now() >= countdown)
                        mainform->StopUrAlarm();
                    if (mainform->alarmTimer->Enabled())
                        mainform->alarmTimerTimer();
                    else if (mainform->dagTimer->Enabled())
                        mainform->dagTimerTimer();
                    if (std::exchange(venter, false))
                        mainform->hentAlarmer();
                }
                break;
            }
        }
        QCOMPARE(played, log);

        // The ones that did not fire are still in the table, and their files
        // stay; a date alarm that fired is gone.
        QVERIFY(!underLyden && !venter);
        QStringList left;
        QList<Alarm> all = alarms;
        for (const QString &navn : gemte)
            all << alarmMed(navn);
        for (const Alarm &a : all) {
            const bool fired = log.join('\n').contains(a.navn);
            if (!fired || stay.contains(a.navn))
                left << a.navn;
            QVERIFY2(fired && a.kind == 1 ? noFiles(a.navn) : bothFiles(a.navn), qPrintable(a.navn));
        }
        QCOMPARE(tabel(), left);
        QCOMPARE(mainform->alarmTimer->Enabled(), !left.isEmpty());
        QCOMPARE(mainform->dagTimer->Enabled(), left.isEmpty());
    }

    // --- The menu ---

    void alarmMenu()
    {
        const QList<QAction *> top = mainform->PopupMenu->actions();
        QVERIFY(!top.isEmpty());
        QCOMPARE(top.first()->menu(), mainform->mAlarmer);
        QCOMPARE(top.first()->text(), QString("Alarmer"));
        QVERIFY(top.value(1) && top.value(1)->isSeparator());

        QStringList items;
        for (const QAction *a : mainform->mAlarmer->actions())
            items << (a->isSeparator() ? QString("-") : a->text() + " | " + a->statusTip());
        QCOMPARE(items, QStringList({"0 aktive alarmer | Vis alarmliste", "-",
                                     "Ny alarm... | Indfør ny alarm...",
                                     "Se alarmer... | Se aktive eller eksisterende alarmer", "-",
                                     "Opdater alarmer | En ny dag ved midnat: Opfrisk dagens alarmer: Ctrl+O"}));
        QCOMPARE(mainform->aOpdaterAlarmer->shortcut(), QKeySequence("Ctrl+O"));
    }

    void menuOpensAPage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::newRow("count") << "mAktiveAlarmer" << 2;
        QTest::newRow("Ny alarm...") << "mInsertAlarm" << 3;
        QTest::newRow("Se alarmer...") << "mSeAlarmer" << 2;
    }
    void menuOpensAPage()
    {
        QFETCH(QString, item);
        QFETCH(int, page);
        egenskabsform->egenskabsBog->setCurrentIndex(0);
        auto *action = mainform->findChild<QAction *>(item);
        QVERIFY(action);
        action->trigger();
        QVERIFY(egenskabsform->isVisible());
        QCOMPARE(egenskabsform->egenskabsBog->currentIndex(), page);
        QCOMPARE(egenskabsform->egenskabsBog->tabText(page), page == 2 ? QString("Alarmer") : QString("Ny alarm"));
    }

    void firstShowAndCtrlOBuildTheTable()
    {
        writeAlarm({"0000-00-00-08-00.txt"});
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        QCOMPARE(caption(), QString("1 aktiv alarm"));
        QVERIFY(mainform->alarmTimer->Enabled());

        writeAlarm({"2026-03-07-09-00.txt"});
        mainform->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainform));
        QTest::keyClick(mainform, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(tabel(), QStringList({"0000-00-00-08-00.txt", "2026-03-07-09-00.txt"}));
        QCOMPARE(caption(), QString("2 aktive alarmer"));
    }
};

KRONU_TEST_MAIN(TestDagensAlarmer)
#include "tst_dagensalarmer.moc"

#include "testsupport.h"
#include "soundrecorder.h"

#include "app/redigering.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/richtext.h"

#include <QDir>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

// The page "Nedtællingsalarm": countdown, stopwatch alarm and plain
// stopwatch on the main window's digital bar, driven by the fake clock.
class TestNedtaelling : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> messages;
    std::optional<SoundRecorder> sounds;

    QString data() const { return testHome() + "/Kronumappe"; }

    TStopUr *bar() const { return mainform->StopUr; }

    // The time fields, title and text of the page; then "Start alarm".
    void startAlarm(int t, int m, int s, const QString &titel = QStringLiteral("Te"),
                    const QString &tekst = QStringLiteral("Vand"))
    {
        egenskabsform->alarmEdit1->setText(QString::number(t));
        egenskabsform->alarmEdit2->setText(QString::number(m));
        egenskabsform->alarmEdit3->setText(QString::number(s));
        egenskabsform->alarmEdit->setText(titel);
        egenskabsform->alarmMemo->setPlainText(tekst);
        egenskabsform->alarmKnap->click();
    }

    // One second on the clock and one tick of the bar.
    void tick()
    {
        Clock::advance(1000);
        bar()->OnTim();
    }

private Q_SLOTS:
    void init()
    {
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // The sound list: Ingen alarmlyd, DingDong, Klokke.
        for (const char *name : {"DingDong.wav", "Klokke.WAV"})
            QVERIFY(writeFile(data() + "/Alarmlydfiler/" + name, "RIFF"));
        messages.emplace();
        sounds.emplace();
        Clock::setFake(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
        CreateForms();
        // The countdown sound: Klokke, three times.
        egenskabsform->alarmIndex = 2;
        egenskabsform->antalUpDown->SetPosition(3);
        QCOMPARE(egenskabsform->alarmAntal, 3);
    }
    void cleanup()
    {
        DestroyForms();
        sounds.reset();
        messages.reset();
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    void pageAsMade()
    {
        QCOMPARE(egenskabsform->alarmUpDown1->Max(), 100);
        QCOMPARE(egenskabsform->alarmUpDown2->Max(), 59);
        QCOMPARE(egenskabsform->alarmUpDown3->Max(), 59);
        for (QLineEdit *e : {egenskabsform->alarmEdit1, egenskabsform->alarmEdit2, egenskabsform->alarmEdit3})
            QCOMPARE(e->text(), QString("0"));
        QVERIFY(!egenskabsform->stopUrCheck->isChecked());
        QCOMPARE(egenskabsform->alarmKnap->text(), QString("Start alarm"));
        QCOMPARE(egenskabsform->alarmKnap->statusTip(), QString("Start alarmens nedtælling"));
        QCOMPARE(egenskabsform->suStartKnap->statusTip(), QString("Start stopuret uden alarm"));
        QCOMPARE(egenskabsform->suStopKnap->statusTip(), QString("Stop stopuret uden alarm"));
        QCOMPARE(egenskabsform->sbNa12->statusTip(), QString("Fontstørrelse 12"));
        // The buttons bound to the main window's actions follow them.
        QCOMPARE(egenskabsform->urKnap->text(), QString("Vis digitalur"));
        QCOMPARE(egenskabsform->suNormal->text(), QString("Digitalur"));
        QVERIFY(!egenskabsform->suNormal->isEnabled());
        mainform->setUrtype(true);
        QCOMPARE(egenskabsform->urKnap->text(), QString("Vis ur"));
        // Digits only in the time fields.
        QTest::keyClicks(egenskabsform->alarmEdit2, "x4");
        QCOMPARE(egenskabsform->alarmEdit2->text(), QString("04"));
    }

    // A countdown of three seconds: the bar counts down from 00:00:03 and at
    // 00:00:00 the alarm window shows the page's title and text, and the
    // countdown sound plays its number of times, once.
    void countdownEnds()
    {
        startAlarm(0, 0, 3);
        QCOMPARE(bar()->UrType(), utAlarm);
        QVERIFY(bar()->Running());
        QVERIFY(mainform->alarmOn);
        // Unseen: the analog clock still shows.
        QVERIFY(mainform->StopUr->isHidden());

        int ticks = 0;
        while (!alarmform->isVisible() && ticks < 10) {
            QVERIFY(sounds->plays.isEmpty());
            tick();
            ++ticks;
        }
        QCOMPARE(ticks, 3);
        QCOMPARE(alarmform->windowTitle(), QString("Te"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Vand"));
        QCOMPARE(alarmform->Memo->font().family(), egenskabsform->alarmMemo->font().family());
        QCOMPARE(sounds->played(), QStringList({"Klokke.WAV x3"}));
        QCOMPARE(bar()->UrType(), utNormal);
        QVERIFY(!mainform->alarmOn);

        for (int i = 0; i < 5; ++i)
            tick();
        QCOMPARE(sounds->plays.size(), 1);
    }

    void noTimeNoCountdown()
    {
        startAlarm(0, 0, 0, QString(), QString());
        QCOMPARE(messages->messages, QStringList({"Der mangler et tidsinterval til alarmen skal udløses."}));
        QCOMPARE(bar()->UrType(), utNormal);
        QVERIFY(!bar()->Running());
        QVERIFY(!mainform->alarmOn);
        // The alarm window got the defaults, unseen.
        QVERIFY(!alarmform->isVisible());
        QCOMPARE(alarmform->windowTitle(), QString("Alarm information"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Ingen information!"));
    }

    // A count beyond its field's range, one too large for any number
    // included, gets its message and starts nothing.
    void tooLargeACount_data()
    {
        QTest::addColumn<QStringList>("hms");
        QTest::addColumn<QString>("message");
        const QString timer = "Timer er forkert.\rVærdien skal være mellem 0 og 100 begge medregnet.";
        QTest::newRow("hours overflowing") << QStringList{"99999999999", "0", "0"} << timer;
        QTest::newRow("hours overflowing, seconds set") << QStringList{"99999999999", "0", "5"} << timer;
        QTest::newRow("101 hours") << QStringList{"101", "0", "0"} << timer;
        QTest::newRow("60 minutes") << QStringList{"0", "60", "0"}
                                    << "Minutter er forkert.\rVærdien skal være mellem 0 og 59 begge medregnet.";
        QTest::newRow("seconds overflowing") << QStringList{"0", "0", "999999999999999999999"}
                                             << "Sekunder er forkert.\rVærdien skal være mellem 0 og 59 begge medregnet.";
    }
    void tooLargeACount()
    {
        QFETCH(QStringList, hms);
        QFETCH(QString, message);
        egenskabsform->alarmEdit1->setText(hms[0]);
        egenskabsform->alarmEdit2->setText(hms[1]);
        egenskabsform->alarmEdit3->setText(hms[2]);
        egenskabsform->alarmKnap->click();
        QCOMPARE(messages->messages, QStringList{message});
        QCOMPARE(bar()->UrType(), utNormal);
        QVERIFY(!bar()->Running());
        QVERIFY(!mainform->alarmOn);
    }

    // The largest counts start the countdown.
    void largestCounts()
    {
        startAlarm(100, 59, 59);
        QCOMPARE(messages->messages, QStringList{});
        QCOMPARE(bar()->UrType(), utAlarm);
        tick();
        QCOMPARE(bar()->TidS(), QString("100:59:58"));
    }

    // "Som stopur": the stopwatch counts up from 00:00:00 and the alarm comes
    // when it shows the time set, once.
    void stopwatchAlarm()
    {
        egenskabsform->stopUrCheck->setChecked(true);
        startAlarm(0, 0, 2);
        QCOMPARE(bar()->UrType(), utStop);
        QCOMPARE(bar()->TidS(), QString("00:00:00"));
        QCOMPARE(mainform->suSekunder, 2);
        tick();
        QVERIFY(!alarmform->isVisible());
        tick();
        QVERIFY(alarmform->isVisible());
        QCOMPARE(sounds->played(), QStringList({"Klokke.WAV x3"}));
        QCOMPARE(bar()->UrType(), utNormal);
        QVERIFY(!mainform->alarmOn);
    }

    // Switching between clock and bar leaves a running countdown alone, and
    // its end comes while the analog clock shows.
    void countdownRunsThroughModeChanges()
    {
        mainform->setUrtype(true);
        startAlarm(0, 0, 2);
        tick();
        mainform->setUrtype(false);
        QVERIFY(bar()->Running());
        mainform->setUrtype(true);
        QCOMPARE(bar()->TidS(), QString("00:00:01"));
        mainform->setUrtype(false);
        QVERIFY(!alarmform->isVisible());
        tick();
        QVERIFY(alarmform->isVisible());
        QVERIFY(!mainform->Ur->isHidden());
        QCOMPARE(sounds->plays.size(), 1);
    }

    // "Stopur start" replaces a running countdown with a plain stopwatch;
    // the countdown can no longer end, so the bar is again started and
    // stopped with the clock.
    void stopwatchStartEndsTheCountdown()
    {
        startAlarm(0, 0, 5);
        egenskabsform->suStartKnap->click();
        QVERIFY(!mainform->alarmOn);
        QCOMPARE(bar()->UrType(), utStop);
        QVERIFY(!bar()->isHidden());
        QCOMPARE(mainform->height(), 49);
        QCOMPARE(bar()->TidS(), QString("00:00:00"));
        QVERIFY(mainform->aDigitalur->isEnabled());
        QVERIFY(egenskabsform->suNormal->isEnabled());
        for (int i = 0; i < 8; ++i)
            tick();
        QCOMPARE(bar()->TidS(), QString("00:00:08"));
        QVERIFY(sounds->plays.isEmpty());

        mainform->setUrtype(false);
        QVERIFY(!bar()->Running());
        mainform->setUrtype(true);
        QVERIFY(bar()->Running());
        QCOMPARE(bar()->TidS(), QString("00:00:00"));
    }

    void stopAndBackToTheClock()
    {
        egenskabsform->suStartKnap->click();
        tick();
        egenskabsform->suStopKnap->click();
        QVERIFY(!bar()->Running());
        QCOMPARE(bar()->UrType(), utStop);
        QCOMPARE(bar()->TidS(), QString("00:00:01"));

        egenskabsform->suNormal->click();
        QCOMPARE(bar()->UrType(), utNormal);
        QVERIFY(bar()->Running());
        QCOMPARE(bar()->TidS(), QString("10:00"));
        QVERIFY(!mainform->aDigitalur->isEnabled());
        QVERIFY(!egenskabsform->suNormal->isEnabled());
    }

    // Another alarm shown and closed meanwhile does not take the
    // countdown's title and text with it.
    void countdownKeepsItsText()
    {
        startAlarm(0, 0, 2, QStringLiteral("Æg"), QStringLiteral("Tag æggene op"));
        alarmform->show();
        alarmform->lukKnap->click();
        QCOMPARE(alarmform->windowTitle(), QString("Alarm"));
        for (int i = 0; i < 3 && !alarmform->isVisible(); ++i)
            tick();
        QVERIFY(alarmform->isVisible());
        QCOMPARE(alarmform->windowTitle(), QString("Æg"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Tag æggene op"));
    }

    // A countdown's message after an alarm of bold red text, closed with
    // "Luk" or with the close box, shows in the page's font, plain: on the
    // screen exactly as without that alarm.
    void countdownAfterAFormattedAlarm_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("luk");
        QTest::newRow("no text, Luk") << QString() << true;
        QTest::newRow("a text, the close box") << QStringLiteral("Tag æggene op") << false;
    }
    void countdownAfterAFormattedAlarm()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, luk);
        egenskabsform->sbNaA->click();
        egenskabsform->sbNa14->click();
        const auto countdownEnds = [&] {
            startAlarm(0, 0, 1, QStringLiteral("Æg"), tekst);
            tick();
        };
        countdownEnds();
        QVERIFY(alarmform->isVisible());
        const QImage alone = alarmform->Memo->viewport()->grab().toImage();
        alarmform->close();

        const QString fil = mainform->alarmTekster + "0000-00-00-10-00.txt";
        QTextDocument rødFed;
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setForeground(Qt::red);
        format.setFontFamilies({QStringLiteral("Courier New")});
        QTextCursor(&rødFed).insertText(QStringLiteral("Alarm!"), format);
        QVERIFY(RichText::save(&rødFed, fil));
        QVERIFY(alarmform->showAlarm(QStringLiteral("Rød"), fil));
        QVERIFY(redPixels(alarmform->Memo) > 0);
        if (luk)
            alarmform->lukKnap->click();
        else
            alarmform->close();

        countdownEnds();
        QVERIFY(alarmform->isVisible());
        QTextEdit *memo = alarmform->Memo;
        QCOMPARE(memo->toPlainText(), tekst.isEmpty() ? QString("Ingen information!") : tekst);
        QCOMPARE(memo->document()->defaultFont().family(), QString("Arial"));
        QCOMPARE(memo->document()->defaultFont().pointSize(), 14);
        for (int i = 1; i < memo->document()->characterCount(); ++i) {
            QTextCursor c(memo->document());
            c.setPosition(i);
            QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
            QVERIFY(!c.charFormat().hasProperty(QTextFormat::ForegroundBrush));
            QVERIFY(!c.charFormat().hasProperty(QTextFormat::FontFamilies));
        }
        QCOMPARE(redPixels(memo), 0);
        QVERIFY(darkPixels(memo) > 0);
        QCOMPARE(memo->viewport()->grab().toImage(), alone);
    }

    void fontButtons_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::newRow("Lucida Calligraphy, 14") << "sbNaLC sbNa14" << "Lucida Calligraphy" << 14;
        QTest::newRow("11, Courier New") << "sbNa11 sbNaCN" << "Courier New" << 11;
        QTest::newRow("Arial, 10") << "sbNaA sbNa10" << "Arial" << 10;
        QTest::newRow("12 only") << "sbNa12" << "Courier New" << 12;
    }
    void fontButtons()
    {
        QFETCH(QString, buttons);
        QFETCH(QString, family);
        QFETCH(int, size);
        for (const QString &name : buttons.split(' ')) {
            auto *button = egenskabsform->findChild<QToolButton *>(name);
            QVERIFY(button);
            button->click();
        }
        QCOMPARE(egenskabsform->alarmMemo->font().family(), family);
        QCOMPARE(egenskabsform->alarmMemo->font().pointSize(), size);
        // Kept in the settings file, lines 10 and 11.
        QVERIFY(egenskabsform->optGem());
        const QList<QByteArray> lines = readFile(mainform->filnavnDesign).split('\n');
        QCOMPARE(lines.at(9), family.toLatin1() + '\r');
        QCOMPARE(lines.at(10), QByteArray::number(size) + '\r');
    }
};

KRONU_TEST_MAIN(TestNedtaelling)
#include "tst_nedtaelling.moc"

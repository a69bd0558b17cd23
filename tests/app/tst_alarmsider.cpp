/*
 * Tests the alarm pages of egenskabsform: the list with its "all" and "active" views, deleting and
 * editing the selected alarm, and the new-alarm page with its kind buttons, digit-only fields,
 * saving and sound choice. Each test runs with the clock fixed at nu, the login name "anna", an
 * emptied data folder holding three sound files, a fresh MessageRecorder and new forms. writeAlarm
 * builds an alarm as two files of one name: a line file in alarmDir whose first five lines come
 * from the name, and a text file in alarmTekster. Tests drive the pages through their buttons,
 * with answerNextQuestion supplying the next yes/no answer. They then compare row texts, button
 * states, recorded messages and the files left on disk.
 */
#include "testsupport.h"

#include "app/redigering.h"
#include "app/spmsvar.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"
#include "Spm.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/richtext.h"
#include "platform/textfiles.h"

#include <QClipboard>
#include <QRadioButton>
#include <QDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace {

// Tuesday 3 March 2026, 07:05: the time of every test.
const QDateTime nu(QDate(2026, 3, 3), QTime(7, 5, 10));

// An alarm file as another system may have written it: lines 10 and 11
// hold that system's paths.
void writeAlarm(const QString &navn, int kind, const QString &titel, const QByteArray &tekst = "Vand",
                int lyd = 2, int gange = 3)
{
    // completeBaseName drops ".txt", so "2026-12-24-18-05.txt" gives the parts 2026, 12, 24, 18,
    // 05.
    const QStringList dele = QFileInfo(navn).completeBaseName().split('-');
    QStringList lines = dele.mid(0, 5);
    lines << QString::number(kind) << QString::number(lyd) << QString::number(gange) << titel
          << "C:\\Kronumappe\\anna\\Alarmtekster\\" + navn << "C:\\Kronumappe\\anna\\Alarmer\\" + navn;
    // A failing QVERIFY returns only from this helper, but the test is still marked as failed.
    QVERIFY(TextFile::write(mainform->alarmDir + navn, lines));
    QVERIFY(writeFile(mainform->alarmTekster + navn, tekst));
}

QStringList rowTexts(int row)
{
    // topLevelItem gives null past the last row; the empty list then makes the comparison fail
    // instead of crashing.
    const QTreeWidgetItem *item = egenskabsform->alarmBox->topLevelItem(row);
    if (!item)
        return {};
    // Columns 1 to 3 hold date, time and title; column 0 holds only the kind's icon.
    return {item->text(1), item->text(2), item->text(3)};
}

void selectRow(int row)
{
    // Clearing first leaves exactly one row selected; a row of -1, as rowOf returns for no match,
    // leaves none.
    egenskabsform->alarmBox->clearSelection();
    if (row >= 0)
        egenskabsform->alarmBox->topLevelItem(row)->setSelected(true);
}

} // namespace

class TestAlarmsider : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> messages;

    QString data() const { return testHome() + "/Kronumappe"; }

    // Gives the heading and then "on" or "off" for the all, active, edit and delete buttons, in
    // that order.
    QStringList buttonStates() const
    {
        const auto on = [](const QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
        return {egenskabsform->LabelOverskrift->text(), on(egenskabsform->sbUdskrivAlle),
                on(egenskabsform->sbUdskrivAktive), on(egenskabsform->sbRedigerValgte),
                on(egenskabsform->sbSletValgte)};
    }

private Q_SLOTS:
    void init()
    {
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // The sound list on the new-alarm page is filled from this folder, and the tests select
        // entries in it by index.
        for (const char *name : {"DingDong", "Klokkespil", "Ring"})
            QVERIFY(writeFile(data() + "/Alarmlydfiler/" + name + ".wav", "RIFF"));
        // A fixed clock makes "today" 3 March 2026 and makes the new-alarm fields default to hour
        // 7, minute 5.
        Clock::setFake(nu);
        messages.emplace();
        CreateForms();
    }
    void cleanup()
    {
        DestroyForms();
        messages.reset();
        // Restores the real clock so no later test runs at the fake time.
        Clock::useSystem();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    // --- The page "Alarmer" ---

    void rowsOfEachKind_data()
    {
        QTest::addColumn<QString>("navn");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("row");
        // Kind 0 is shown as daily, kind 1 with the date from the name, and kind 2 with only day
        // and month. In these rows, yearly alarms carry year 3016 in their name.
        QTest::newRow("daily") << "0000-00-00-07-30.txt" << 0 << "Morgen" << QStringList{"Daglig", "07:30", "Morgen"};
        QTest::newRow("on a date") << "2026-12-24-18-05.txt" << 1 << "Juleaften"
                                   << QStringList{"24-12-2026", "18:05", "Juleaften"};
        QTest::newRow("every year") << "3016-12-24-18-05.txt" << 2 << "Jul" << QStringList{"Dag: 24-12", "18:05", "Jul"};
        QTest::newRow("no title") << "2026-03-03-09-00.txt" << 1 << "Ingen overskrift"
                                  << QStringList{"03-03-2026", "09:00", "Ingen overskrift"};
        QTest::newRow("Danish letters") << "0000-00-00-06-00.txt" << 0 << "Ærø på søndag"
                                        << QStringList{"Daglig", "06:00", "Ærø på søndag"};
    }
    void rowsOfEachKind()
    {
        QFETCH(QString, navn);
        QFETCH(int, kind);
        QFETCH(QString, titel);
        QFETCH(QStringList, row);
        writeAlarm(navn, kind, titel);
        // The "all" view lists every alarm whatever its date; the default view shows only today's.
        egenskabsform->sbUdskrivAlle->click();
        QCOMPARE(egenskabsform->alarmBox->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(0), row);
        const QTreeWidgetItem *item = egenskabsform->alarmBox->topLevelItem(0);
        QVERIFY(item->text(0).isEmpty());
        // QIcon has no equality, so both icons are rendered at 16 pixels and the images compared.
        QCOMPARE(item->icon(0).pixmap(16).toImage(), Tegenskabsform::alarmIkon(kind).pixmap(16).toImage());
    }

    void headersAndTheTwoViews()
    {
        QTreeWidget *box = egenskabsform->alarmBox;
        QCOMPARE(box->headerItem()->text(0), QString("*"));
        QCOMPARE(box->headerItem()->text(1), QString("Dato"));
        QCOMPARE(box->headerItem()->text(2), QString("Klokken"));
        QCOMPARE(box->headerItem()->text(3), QString("Overskrift"));
        QCOMPARE(box->columnWidth(0), 24);
        QCOMPARE(box->columnWidth(1), 76);

        writeAlarm("0000-00-00-09-00.txt", 0, "Senere i dag");
        writeAlarm("0000-00-00-06-00.txt", 0, "Forbi");
        writeAlarm("2026-12-24-18-05.txt", 1, "Juleaften");
        // The rebuild at 07:05 keeps only the 09:00 daily alarm. The 06:00 one has passed and the
        // dated alarm is on another day.
        mainform->hentAlarmer();
        // After a rebuild the list shows the active view, in which only the "all" button is
        // enabled.
        QCOMPARE(buttonStates(), QStringList({"Aktive alarmer", "on", "off", "off", "off"}));
        QCOMPARE(box->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(0), QStringList({"Daglig", "09:00", "Senere i dag"}));

        egenskabsform->sbUdskrivAlle->click();
        QCOMPARE(buttonStates(), QStringList({"Alle alarmer", "off", "on", "on", "on"}));
        // All three alarms appear once the view is switched to all.
        QCOMPARE(box->topLevelItemCount(), 3);

        egenskabsform->sbUdskrivAktive->click();
        QCOMPARE(buttonStates(), QStringList({"Aktive alarmer", "on", "off", "off", "off"}));
        QCOMPARE(box->topLevelItemCount(), 1);

        // Any rebuild of today's table goes back to today's alarms.
        egenskabsform->sbUdskrivAlle->click();
        // The rebuild switches the view back to active even while "all" is shown.
        mainform->hentAlarmer();
        QCOMPARE(buttonStates(), QStringList({"Aktive alarmer", "on", "off", "off", "off"}));
    }

    void noRowChosen()
    {
        egenskabsform->sbUdskrivAlle->click();
        QCOMPARE(egenskabsform->alarmBox->topLevelItemCount(), 0);
        QCOMPARE(buttonStates(), QStringList({"Alle alarmer", "off", "on", "on", "on"}));
        // With no row selected, edit and delete each show a message instead of acting.
        egenskabsform->sbRedigerValgte->click();
        egenskabsform->sbSletValgte->click();
        QCOMPARE(messages->messages,
                 QStringList({"Vælg alarm, der skal redigeres.", "Vælg alarm, der skal slettes."}));
    }

    void deleteAnAlarm_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // Answers are kept as int in the data column and turned back into Svar when used.
        QTest::newRow("Ja") << int(Svar::Ja) << true;
        QTest::newRow("Nej") << int(Svar::Nej) << false;
    }
    void deleteAnAlarm()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        writeAlarm("0000-00-00-08-00.txt", 0, "Kaffe");
        writeAlarm("0000-00-00-09-00.txt", 0, "Te");
        mainform->hentAlarmer();
        // index follows today's table: it is 1 with these two alarms, 0 after one is deleted, and
        // -1 when the table is empty (see impossibleDateOnDisk).
        QCOMPARE(mainform->index, 1);
        // Files at the paths that lines 10 and 11 would give on this system
        // are no alarm's and stay.
        const QString decoy = data() + "/C:\\Kronumappe\\anna\\Alarmer\\0000-00-00-08-00.txt";
        QVERIFY(writeFile(decoy, "x"));

        egenskabsform->sbUdskrivAlle->click();
        selectRow(0);
        QStringList asked;
        // asked receives the question's parts, with the alarm's title between the two fixed parts.
        answerNextQuestion(Svar(answer), &asked);
        egenskabsform->sbSletValgte->click();
        QCOMPARE(asked, QStringList({"Skal alarmen", "Kaffe", "slettes?"}));
        QVERIFY(QFileInfo::exists(decoy));
        // Counts as gone only if both the line file and the text file were removed.
        const bool gone = !QFileInfo::exists(mainform->alarmDir + "0000-00-00-08-00.txt")
                          && !QFileInfo::exists(mainform->alarmTekster + "0000-00-00-08-00.txt");
        QCOMPARE(gone, deleted);
        // The other alarm's files are kept either way.
        QVERIFY(QFileInfo::exists(mainform->alarmTekster + "0000-00-00-09-00.txt"));
        QCOMPARE(mainform->index, deleted ? 0 : 1);
        // After a delete the list stays in the "all" view and is refilled.
        QCOMPARE(buttonStates().at(0), QString("Alle alarmer"));
        QCOMPARE(egenskabsform->alarmBox->topLevelItemCount(), deleted ? 1 : 2);
        QCOMPARE(rowTexts(0).at(2), deleted ? QString("Te") : QString("Kaffe"));
        QCOMPARE(messages->messages, QStringList{});
    }

    void deleteAnAlarmWhoseFilesAreGone()
    {
        writeAlarm("0000-00-00-08-00.txt", 0, "Kaffe");
        egenskabsform->sbUdskrivAlle->click();
        // The files are removed after listing, so the row is still there while its files are gone.
        // Deleting it gives no message and removes the row.
        QVERIFY(QFile::remove(mainform->alarmDir + "0000-00-00-08-00.txt"));
        QVERIFY(QFile::remove(mainform->alarmTekster + "0000-00-00-08-00.txt"));
        selectRow(0);
        answerNextQuestion(Svar::Ja);
        egenskabsform->sbSletValgte->click();
        QCOMPARE(messages->messages, QStringList{});
        QCOMPARE(egenskabsform->alarmBox->topLevelItemCount(), 0);
    }

    void editAnAlarm_data()
    {
        QTest::addColumn<QString>("navn");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields"); // year, month, day, hour, minute
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("daily") << "0000-00-00-07-30.txt" << 0 << QStringList{"0000", "00", "00", "07", "30"}
                               << QStringList{"off", "off", "off"};
        QTest::newRow("on a date") << "2026-12-24-18-05.txt" << 1 << QStringList{"2026", "12", "24", "18", "05"}
                                   << QStringList{"on", "on", "on"};
        QTest::newRow("every year") << "3016-12-24-18-05.txt" << 2 << QStringList{"3016", "12", "24", "18", "05"}
                                    << QStringList{"off", "on", "on"};
    }
    void editAnAlarm()
    {
        QFETCH(QString, navn);
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, enabled);
        Tegenskabsform *f = egenskabsform;
        // The RTF sets Arial at \fs28, which is 14 points since RTF counts font sizes in
        // half-points. The alarm has sound index 2 and repeat count 5.
        writeAlarm(navn, kind, "Ingen overskrift", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 Vand}", 2, 5);
        // The test starts on side3 so that switching to side4 on edit is visible.
        f->egenskabsBog->setCurrentWidget(f->side3);
        f->sbUdskrivAlle->click();
        selectRow(0);
        f->sbRedigerValgte->click();
        QCOMPARE(messages->messages, QStringList{});
        QCOMPARE(f->egenskabsBog->currentWidget(), f->side4);
        QCOMPARE(f->alarmtypeValg->ItemIndex(), kind);
        QCOMPARE(QStringList({f->EditYear->text(), f->EditMonth->text(), f->EditDay->text(), f->EditTime->text(),
                              f->EditMinut->text()}),
                 fields);
        const auto on = [](const QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
        // The year field is enabled only for the date kind; month and day are enabled for date and
        // yearly alarms.
        QCOMPARE(QStringList({on(f->EditYear), on(f->EditMonth), on(f->EditDay)}), enabled);
        QCOMPARE(f->cbLydfiler->currentIndex(), 2);
        QCOMPARE(f->EditGentagelse->text(), QString("5"));
        QCOMPARE(f->EditOverskrift->text(), QString("Ingen overskrift"));
        QCOMPARE(f->alarmMemoNy->toPlainText(), QString("Vand"));
        // "Gem" is off right after loading and turns on as soon as a field changes.
        QVERIFY(!f->sbGemAlarm->isEnabled());
        f->EditMinut->setText("31");
        QVERIFY(f->sbGemAlarm->isEnabled());
    }

    // An alarm of a day its month does not have, saved before such days
    // were refused, is listed and opened as any other; "Gem" then refuses
    // it with the month's range, and "Slet" takes it away. It never comes
    // into today's alarms.
    void impossibleDateOnDisk_data()
    {
        QTest::addColumn<QString>("navn");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dato");
        QTest::addColumn<int>("last");
        // "last" is the month's last day, used in the refusal message. Yearly February uses 29
        // because it has to fit every year.
        QTest::newRow("30 February") << "2026-02-30-08-00.txt" << 1 << "30-02-2026" << 28;
        QTest::newRow("29 February of a common year") << "2027-02-29-08-00.txt" << 1 << "29-02-2027" << 28;
        QTest::newRow("31 April") << "2026-04-31-08-00.txt" << 1 << "31-04-2026" << 30;
        QTest::newRow("yearly 30 February") << "3016-02-30-08-00.txt" << 2 << "Dag: 30-02" << 29;
        QTest::newRow("yearly 31 November") << "3016-11-31-08-00.txt" << 2 << "Dag: 31-11" << 30;
    }
    void impossibleDateOnDisk()
    {
        QFETCH(QString, navn);
        QFETCH(int, kind);
        QFETCH(QString, dato);
        QFETCH(int, last);
        Tegenskabsform *f = egenskabsform;
        writeAlarm(navn, kind, "Aldrig");
        // This snapshot shows that a refused save leaves the line file unchanged, byte for byte.
        const QByteArray before = readFile(mainform->alarmDir + navn);
        mainform->hentAlarmer();
        // None of these alarms enters today's table, so the table is empty.
        QCOMPARE(mainform->index, -1);

        f->sbUdskrivAlle->click();
        QCOMPARE(rowTexts(0), QStringList({dato, "08:00", "Aldrig"}));
        selectRow(0);
        f->sbRedigerValgte->click();
        QCOMPARE(messages->messages, QStringList{});
        QCOMPARE(f->alarmtypeValg->ItemIndex(), kind);
        // The day field shows the day exactly as written in the name, for example "30" for 30
        // February.
        QCOMPARE(f->EditDay->text(), navn.section('-', 2, 2));
        f->EditOverskrift->setText("Rettet");
        f->sbGemAlarm->click();
        // One message names the field and the month's valid range.
        QCOMPARE(messages->messages,
                 QStringList{QString("Dag er forkert.\rVærdien skal være mellem 1 og %1 begge medregnet.").arg(last)});
        QCOMPARE(readFile(mainform->alarmDir + navn), before);

        f->sbUdskrivAlle->click();
        selectRow(0);
        answerNextQuestion(Svar::Ja);
        f->sbSletValgte->click();
        // Deleting removes both files, leaving both folders empty.
        QVERIFY(QDir(mainform->alarmDir).isEmpty());
        QVERIFY(QDir(mainform->alarmTekster).isEmpty());
    }

    // A kind line the page does not know: the alarm opens as what its name
    // says, and "Gem" saves it as that kind.
    void editAnAlarmOfUnknownKind_data()
    {
        QTest::addColumn<QString>("navn");
        QTest::addColumn<int>("typeLine");
        QTest::addColumn<int>("kind");
        // typeLine is written as the kind line, while kind is what the name implies: year 0000 for
        // daily, 3016 for yearly, any other year for a date.
        QTest::newRow("daily, 7") << "0000-00-00-07-30.txt" << 7 << 0;
        QTest::newRow("on a date, -1") << "2026-12-24-18-05.txt" << -1 << 1;
        QTest::newRow("every year, 3") << "3016-12-24-18-05.txt" << 3 << 2;
    }
    void editAnAlarmOfUnknownKind()
    {
        QFETCH(QString, navn);
        QFETCH(int, typeLine);
        QFETCH(int, kind);
        Tegenskabsform *f = egenskabsform;
        writeAlarm(navn, typeLine, "Morgen");
        f->sbUdskrivAlle->click();
        selectRow(0);
        f->sbRedigerValgte->click();
        QCOMPARE(messages->messages, QStringList{});
        QCOMPARE(f->alarmtypeValg->ItemIndex(), kind);
        // chopped(4) removes ".txt", leaving the five parts the fields must show.
        const QStringList dele = navn.chopped(4).split('-');
        QCOMPARE(QStringList({f->EditYear->text(), f->EditMonth->text(), f->EditDay->text(), f->EditTime->text(),
                              f->EditMinut->text()}),
                 dele);
        // Saving under the alarm's own name raises an overwrite question, answered yes here.
        answerNextQuestion(Svar::Ja);
        f->gemAlarm();
        QCOMPARE(messages->messages, QStringList{});
        // The first six lines are the five name parts followed by the kind that was worked out,
        // replacing the unknown kind line.
        QCOMPARE(TextFile::read(mainform->alarmDir + navn).value().mid(0, 6), QStringList(dele) << QString::number(kind));
    }

    void editAnAlarmWithAFileMissing()
    {
        writeAlarm("0000-00-00-07-30.txt", 0, "Morgen");
        egenskabsform->egenskabsBog->setCurrentWidget(egenskabsform->side3);
        egenskabsform->sbUdskrivAlle->click();
        // The text file is removed after listing, so the row still exists when edit is pressed.
        QVERIFY(QFile::remove(mainform->alarmTekster + "0000-00-00-07-30.txt"));
        selectRow(0);
        egenskabsform->sbRedigerValgte->click();
        QCOMPARE(messages->messages, QStringList{"Der mangler en eller flere filer.\rSlet alarmen og opret en ny."});
        QCOMPARE(egenskabsform->egenskabsBog->currentWidget(), egenskabsform->side3);
        // The page stays on side3 and none of its fields are filled in.
        QVERIFY(egenskabsform->EditOverskrift->text().isEmpty());
    }

    // "Rediger" of an alarm whose text cannot be shown (beyond what one
    // document may hold) gives the read message and leaves the page as it
    // was: "Gem" then saves the alarm the page held, never over the
    // refused alarm's files.
    void editAnAlarmWhoseTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        // 5 bytes repeated 1,020,000 times is 5,100,000 bytes.
        QTest::newRow("5.1 MB of text") << QByteArray("Vand ").repeated(1'020'000);
        // Three paragraphs of 15,500 forced line breaks each, at \fs240, which is 120 points.
        QTest::newRow("forced line breaks in large text")
            << "{\\rtf1\\fs240 " + (QByteArray("\\line").repeated(15'500) + "\\par ").repeated(3) + "}";
    }
    void editAnAlarmWhoseTextIsRefused()
    {
        QFETCH(QByteArray, tekst);
        Tegenskabsform *f = egenskabsform;
        // The first alarm has sound index 1 and repeat count 2, which the page is expected to
        // show.
        writeAlarm("0000-00-00-07-30.txt", 0, "Morgen", "Vand", 1, 2);
        writeAlarm("2026-12-24-18-05.txt", 1, "Juleaften", tekst, 2, 5);
        f->egenskabsBog->setCurrentWidget(f->side3);
        f->sbUdskrivAlle->click();
        // Finds a row by its title so the test does not depend on list order; gives -1 if no row
        // matches.
        const auto rowOf = [](const QString &titel) {
            for (int row = 0; row < egenskabsform->alarmBox->topLevelItemCount(); ++row)
                if (rowTexts(row).value(2) == titel)
                    return row;
            return -1;
        };
        selectRow(rowOf("Morgen"));
        f->sbRedigerValgte->click();
        QCOMPARE(messages->messages, QStringList{});
        // What the page shows and whether "Gem" can be pressed.
        const auto page = [f] {
            return QStringList{QString::number(f->alarmtypeValg->ItemIndex()), f->EditYear->text(), f->EditMonth->text(),
                               f->EditDay->text(), f->EditTime->text(), f->EditMinut->text(),
                               QString::number(f->cbLydfiler->currentIndex()), f->EditGentagelse->text(),
                               f->EditOverskrift->text(), f->alarmMemoNy->toPlainText(),
                               f->sbGemAlarm->isEnabled() ? QStringLiteral("Gem") : QString()};
        };
        const QStringList before = page();
        // The last entry is empty because "Gem" is off right after loading.
        QCOMPARE(before, (QStringList{"0", "0000", "00", "00", "07", "30", "1", "2", "Morgen", "Vand", ""}));
        f->egenskabsBog->setCurrentWidget(f->side3);
        selectRow(rowOf("Juleaften"));
        f->sbRedigerValgte->click();
        // The read message names the refused alarm's text file, and the page stays on side3 with
        // its fields unchanged.
        QCOMPARE(messages->messages,
                 QStringList{"Filen \"" + mainform->alarmTekster + "2026-12-24-18-05.txt\" kunne ikke læses."});
        QCOMPARE(f->egenskabsBog->currentWidget(), f->side3);
        QCOMPARE(page(), before);

        f->EditOverskrift->setText("Morgenkaffe");
        QStringList asked;
        answerNextQuestion(Svar::Ja, &asked);
        f->sbGemAlarm->click();
        // The question parts name the morning alarm's line file, so the save goes to the alarm the
        // page holds.
        QCOMPARE(asked.value(1), QString("Skal filerne overskrives?"));
        QCOMPARE(asked.value(3), QString("..Alarmer/0000-00-00-07-30.txt"));
        // The refused alarm's text and title stay as they were on disk.
        QCOMPARE(readFile(mainform->alarmTekster + "2026-12-24-18-05.txt"), tekst);
        QCOMPARE(TextFile::read(mainform->alarmDir + "2026-12-24-18-05.txt").value().value(8), QString("Juleaften"));
        QCOMPARE(TextFile::read(mainform->alarmDir + "0000-00-00-07-30.txt").value().value(8), QString("Morgenkaffe"));
        QTextDocument saved;
        // The saved text loads again with RichText, and its plain text is still "Vand".
        QVERIFY(RichText::load(&saved, mainform->alarmTekster + "0000-00-00-07-30.txt"));
        QCOMPARE(saved.toPlainText(), QString("Vand"));
    }

    // --- The page "Ny alarm" ---

    void creation()
    {
        Tegenskabsform *f = egenskabsform;
        // At 07:05 a fresh page shows the daily kind, hour 7 and minute 5 without leading zeros, a
        // disabled year field and an enabled "Gem".
        QCOMPARE(f->alarmtypeValg->ItemIndex(), 0);
        QCOMPARE(QStringList({f->EditYear->text(), f->EditMonth->text(), f->EditDay->text(), f->EditTime->text(),
                              f->EditMinut->text()}),
                 QStringList({"0000", "00", "00", "7", "5"}));
        QVERIFY(!f->EditYear->isEnabled());
        QVERIFY(f->sbGemAlarm->isEnabled());
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("Daglig") << 0 << QStringList{"0000", "00", "00", "7", "5"} << QStringList{"off", "off", "off"};
        QTest::newRow("Dato") << 1 << QStringList{"2026", "3", "3", "7", "5"} << QStringList{"on", "on", "on"};
        QTest::newRow("Gentaget") << 2 << QStringList{"3016", "3", "3", "7", "5"} << QStringList{"off", "on", "on"};
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, enabled);
        Tegenskabsform *f = egenskabsform;
        // Picks a kind other than the one under test, so the later click really changes the kind.
        f->alarmtypeValg->SetItemIndex(kind == 1 ? 2 : 1);
        f->EditYear->setText("2030");
        f->EditTime->setText("23");
        f->EditOverskrift->setText("Bliver");
        // "Ny" resets the fields from the clock, so the expected fields come from nu and not from
        // 2030 and 23.
        f->sbNyAlarm->click();
        f->EditOverskrift->setText("Bliver");
        QVERIFY(f->sbGemAlarm->isEnabled());
        f->sbNyAlarm->click();
        // "Ny" a second time, with only the title typed after the first, turns "Gem" off.
        QVERIFY(!f->sbGemAlarm->isEnabled());
        f->EditOverskrift->setText("Bliver");
        // The kind button keeps the title and fills the date fields by kind: today for a date,
        // 3016 with today's day and month for a yearly alarm.
        f->alarmtypeValg->Button(kind)->click();
        QCOMPARE(QStringList({f->EditYear->text(), f->EditMonth->text(), f->EditDay->text(), f->EditTime->text(),
                              f->EditMinut->text()}),
                 fields);
        const auto on = [](const QWidget *w) { return w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"); };
        QCOMPARE(QStringList({on(f->EditYear), on(f->EditMonth), on(f->EditDay)}), enabled);
        QCOMPARE(f->EditOverskrift->text(), QString("Bliver"));
        QVERIFY(f->sbGemAlarm->isEnabled());
    }

    void newEmptiesTitleAndText()
    {
        Tegenskabsform *f = egenskabsform;
        f->alarmtypeValg->SetItemIndex(1);
        f->EditOverskrift->setText("Morgen");
        f->alarmMemoNy->setPlainText("Vand");
        f->EditTime->setText("9");
        // With the clock moved one hour, "Ny" sets the hour to 8 but keeps the selected kind.
        Clock::setFake(nu.addSecs(3600));
        f->sbNyAlarm->click();
        QVERIFY(f->EditOverskrift->text().isEmpty());
        QVERIFY(f->alarmMemoNy->toPlainText().isEmpty());
        QCOMPARE(f->alarmtypeValg->ItemIndex(), 1);
        QCOMPARE(f->EditTime->text(), QString("8"));
        QVERIFY(!f->sbGemAlarm->isEnabled());
        // Typing into the text turns "Gem" on again.
        f->alarmMemoNy->insertPlainText("x");
        QVERIFY(f->sbGemAlarm->isEnabled());
    }

    // After "Rediger" the editor goes on with the alarm's text.
    void editedTextGoesOnInTheEditor()
    {
        Tegenskabsform *f = egenskabsform;
        writeAlarm("0000-00-00-07-30.txt", 0, "Morgen", formateretTekst);
        f->egenskabsBog->setCurrentWidget(f->side3);
        f->sbUdskrivAlle->click();
        selectRow(0);
        f->sbRedigerValgte->click();
        focusEditor(f->side4, f->alarmMemoNy);
        // The lambda reports whether "Gem" is on while the loaded editor is checked.
        checkLoadedEditor(f->alarmMemoNy, f->FontName, f->SizBox, [f] { return f->sbGemAlarm->isEnabled(); });
    }

    // "Ny" after a bold red text: the text typed next is in the page's font.
    void newStartsInThePagesFont()
    {
        Tegenskabsform *f = egenskabsform;
        focusEditor(f->side4, f->alarmMemoNy);
        checkFreshTextUnformatted(f->alarmMemoNy, [f] { f->sbNyAlarm->click(); });
        // The page's font is Courier New at 10 points.
        QCOMPARE(f->alarmMemoNy->font().family(), QString("Courier New"));
        QCOMPARE(f->alarmMemoNy->font().pointSize(), 10);
    }

    void savingRebuildsTodaysTable()
    {
        Tegenskabsform *f = egenskabsform;
        f->alarmtypeValg->Button(1)->click();
        f->EditTime->setText("9");
        f->EditMinut->setText("0");
        f->EditOverskrift->setText("Møde");
        f->alarmMemoNy->setPlainText("Husk papirerne");
        // Before saving, today's table is empty.
        QCOMPARE(mainform->index, -1);
        // The test switches to the "all" view first, so that the save's rebuild is seen switching
        // back to active.
        f->sbUdskrivAlle->click();
        f->sbGemAlarm->click();
        QCOMPARE(messages->messages, QStringList{});
        // The name comes from today's date and 09:00 because the kind is a date alarm.
        QVERIFY(QFileInfo::exists(mainform->alarmDir + "2026-03-03-09-00.txt"));
        QCOMPARE(mainform->index, 0);
        QVERIFY(!f->sbGemAlarm->isEnabled());
        QCOMPARE(f->LabelOverskrift->text(), QString("Aktive alarmer"));
        QCOMPARE(rowTexts(0), QStringList({"03-03-2026", "09:00", "Møde"}));
        // The page keeps its contents.
        QCOMPARE(f->EditOverskrift->text(), QString("Møde"));
    }

    // Nothing is saved that cannot be opened again, nor pasted: the alarm
    // is not saved either. What is saved here the alarm window shows too,
    // indented at the screen's resolution.
    void savesOnlyWhatOpensAgain_data()
    {
        // This editor only supplies the screen's logical DPI for the indent the alarm window uses.
        const QTextEdit onTheScreen;
        addRichTextLimitRows(Talarmform::indryk(onTheScreen.logicalDpiX()));
    }
    void savesOnlyWhatOpensAgain()
    {
        Tegenskabsform *f = egenskabsform;
        f->EditTime->setText("6");
        f->EditMinut->setText("45");
        f->EditOverskrift->setText("Grænse");
        const QString name = "0000-00-00-06-45.txt";
        saveLimitRow(f->alarmMemoNy, mainform->alarmTekster + name, [f] { f->gemAlarm(); });
        QFETCH(bool, beyond);
        // The line file exists only when the text was within the limits; "beyond" comes from the
        // row data.
        QCOMPARE(QFileInfo::exists(mainform->alarmDir + name), !beyond);
    }

    void aWrongFieldSavesNothing()
    {
        Tegenskabsform *f = egenskabsform;
        // Hour 24 is refused with a single message, nothing is written, and "Gem" is off
        // afterwards.
        f->EditTime->setText("24");
        f->sbGemAlarm->click();
        QCOMPARE(messages->messages.size(), 1);
        QVERIFY(messages->messages.at(0).startsWith("Time er forkert."));
        QVERIFY(QDir(mainform->alarmDir).isEmpty());
        QVERIFY(!f->sbGemAlarm->isEnabled());
    }

    // A paste with anything but digits is refused whole; typing keeps the digits.
    void digitsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::newRow("digits") << "12" << "12" << "12";
        QTest::newRow("letter") << "1a" << "" << "1";
        QTest::newRow("between") << "1a2" << "" << "12";
        QTest::newRow("minus") << "-1" << "" << "1";
        QTest::newRow("blank") << " 7" << "" << "7";
        QTest::newRow("decimal point") << "1.5" << "" << "15";
    }
    void digitsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        Tegenskabsform *f = egenskabsform;
        f->alarmtypeValg->SetItemIndex(1);
        // The date kind enables all six fields, so every field is checked both ways.
        for (QLineEdit *edit : {f->EditYear, f->EditMonth, f->EditDay, f->EditTime, f->EditMinut, f->EditGentagelse}) {
            edit->clear();
            // A paste takes the whole clipboard text; any non-digit leaves the field empty. Typing
            // key by key drops only the refused characters.
            QGuiApplication::clipboard()->setText(text);
            edit->paste();
            QCOMPARE(edit->text(), pasted);
            edit->clear();
            QTest::keyClicks(edit, text);
            QCOMPARE(edit->text(), typed);
        }
    }

    void soundChoiceIsRemembered()
    {
        Tegenskabsform *f = egenskabsform;
        f->sbNyAlarm->click();
        // setCurrentIndex alone emits no activated signal, so alarmLydIndex stays 0 and "Gem"
        // stays off.
        f->cbLydfiler->setCurrentIndex(3);
        QCOMPARE(f->alarmLydIndex, 0);
        QVERIFY(!f->sbGemAlarm->isEnabled());
        // Only the activated signal, as a user's choice would send, stores the index and turns
        // "Gem" on.
        Q_EMIT f->cbLydfiler->activated(3);
        QCOMPARE(f->alarmLydIndex, 3);
        QVERIFY(f->sbGemAlarm->isEnabled());
    }
};

KRONU_TEST_MAIN(TestAlarmsider)
#include "tst_alarmsider.moc"

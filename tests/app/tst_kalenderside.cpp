/*
 * Tests the calendar page of egenskabsform together with the document viewer tekstform. Choosing a
 * date maps it to a date folder with Danish names under mainform->brugerKalenderMappe.
 * setMappe(true) reads that folder's RTF documents into dokuBox, and this list feeds both the
 * editor page and the viewer. Each test runs with a fake clock on 31-01-2024, a fixed login name
 * and freshly created forms. Documents hold their own name as text, so the text shown tells which
 * file was read. Deletes go to a trash that tests move under the test home through XDG_DATA_HOME;
 * questions are answered in advance with answerNextQuestion, and messages are caught by
 * MessageRecorder.
 */
#include "testsupport.h"
#include "contrast.h"

#include "app/redigering.h"
#include "app/spmsvar.h"

#include "egenskabsformUnit.h"
#include "kalenderside.h"
#include "kronu.h"
#include "main.h"
#include "Spm.h"
#include "tekstformUnit.h"

#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/richtext.h"
#include "platform/textfiles.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QFontInfo>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

namespace {

// Where the editor's view draws its bullets: the pixels that change when
// its lists are drawn without them.
QRect bulletInk(QTextEdit *editor)
{
    // Grabs the viewport twice, with and without list markers, so the two images differ only where
    // markers are drawn.
    QWidget *view = editor->viewport();
    const QImage with = view->grab().toImage();
    // Holds each list with its format. A list spanning consecutive blocks is added once, because
    // only the last entry is compared.
    QList<std::pair<QTextList *, QTextListFormat>> lists;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
        if (QTextList *list = block.textList(); list && (lists.isEmpty() || lists.last().first != list))
            lists.append({list, list->format()});
    for (const auto &[list, format] : lists) {
        QTextListFormat none = format;
        none.setStyle(QTextListFormat::ListStyleUndefined);
        list->setFormat(none);
    }
    const QImage without = view->grab().toImage();
    // The formats are put back before returning, so the editor shows its lists as before and a
    // later grab sees the bullets again.
    for (const auto &[list, format] : lists)
        list->setFormat(format);
    return Contrast::inkBounds(with, without);
}

// Plain text written out as RTF by RichText::write.
QByteArray rtf(const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    return RichText::write(&document);
}

} // namespace

class TestKalenderside : public QObject
{
    Q_OBJECT

    TKalenderside *side() const { return egenskabsform->kalenderside; }
    TCalendar *kalender() const { return egenskabsform->kalender; }
    QString root() const { return mainform->brugerKalenderMappe; }

    // A date folder with these documents, each holding its own name.
    QString makeDocuments(const QDate &date, const QStringList &names)
    {
        // Setting the date sets side()->Mappe to that date's folder but does not create it.
        kalender()->SetCalendarDate(date);
        const QString folder = side()->Mappe;
        // The lambda gives QVERIFY a void function to return from on failure; this helper returns
        // a QString and could not.
        for (const QString &name : names)
            [&] { QVERIFY(writeFile(folder + '/' + name + ".rtf", rtf(name))); }();
        // Refreshes the list from disk so the new files appear in dokuBox.
        egenskabsform->setMappe(true);
        return folder;
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < egenskabsform->dokuBox->count(); ++i)
            names << egenskabsform->dokuBox->item(i)->text();
        return names;
    }
    void typeDocument(const QString &name, const QString &text)
    {
        egenskabsform->kEdit->setText(name);
        // Cleared first and then typed key by key, so the document is marked modified as real
        // typing would mark it.
        egenskabsform->kTekst->clear();
        QTest::keyClicks(egenskabsform->kTekst, text);
    }
    void pressEnterInList()
    {
        // Return on the list opens its current entry in the editor.
        QTest::keyClick(egenskabsform->dokuBox, Qt::Key_Return);
    }
    // The user chooses an entry of the shown document list with the mouse.
    void clickEntry(int row)
    {
        QListWidget *list = egenskabsform->dokuBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

private Q_SLOTS:
    void init()
    {
        QDir(testHome() + "/Kronumappe").removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // Today is Wednesday 31-01-2024, the date that first showing, Opdater and the date buttons
        // start from.
        Clock::setFake(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        CreateForms();
    }
    void cleanup()
    {
        // Forms go before the overrides are undone, the reverse of init.
        DestroyForms();
        DataFolder::setLoginNameOverride(std::nullopt);
        Clock::useSystem();
    }

    // --- Date folders ---

    void folders_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("folder");
        // The folder is the year, then the two-digit month with its Danish name, then the
        // two-digit day with its Danish weekday.
        QTest::newRow("30-10-2013") << QDate(2013, 10, 30) << "2013/10 Oktober/30 Onsdag";
        QTest::newRow("29-02-2024") << QDate(2024, 2, 29) << "2024/02 Februar/29 Torsdag";
        QTest::newRow("03-03-2024") << QDate(2024, 3, 3) << "2024/03 Marts/03 Søndag";
        // The year is not padded: 999, not 0999.
        QTest::newRow("07-07-0999") << QDate(999, 7, 7) << "999/07 Juli/07 Søndag";
    }
    void folders()
    {
        QFETCH(QDate, date);
        QFETCH(QString, folder);
        QVERIFY(egenskabsform->Mappe().isEmpty());
        kalender()->SetCalendarDate(date);
        QCOMPARE(egenskabsform->Mappe(), root() + '/' + folder);
        // Only the path is set; the folder itself is made by NyMappeKnap.
        QVERIFY(!QFileInfo::exists(egenskabsform->Mappe()));
        QCOMPARE(egenskabsform->dayEdit->text(), QString::number(date.day()));
        QCOMPARE(egenskabsform->monthEdit->text(), QString::number(date.month()));
        QCOMPARE(egenskabsform->yearEdit->text(), QString::number(date.year()));
        QCOMPARE(side()->datoTekst(), date.toString("dd-MM-yyyy"));
    }

    void firstShowingGoesToToday()
    {
        kalender()->SetCalendarDate(QDate(2013, 10, 30));
        // The first show moves an earlier chosen date to today, 31-01-2024.
        egenskabsform->show();
        QCOMPARE(kalender()->CalendarDate(), QDate(2024, 1, 31));
        QCOMPARE(egenskabsform->datoLabel->text(), QString("I dag: 31-01-2024"));
        QCOMPARE(egenskabsform->Mappe(), root() + "/2024/01 Januar/31 Onsdag");
        QCOMPARE(egenskabsform->yearEdit->text(), QString("2024"));
        kalender()->SetCalendarDate(QDate(2013, 10, 30));
        egenskabsform->datoLabel->click();
        QCOMPARE(kalender()->CalendarDate(), QDate(2024, 1, 31));
    }

    void buttonsMoveTheDate()
    {
        // 31 January plus one month: February 2024 has 29 days, so the day is cut to 29.
        egenskabsform->mNext->click();
        QCOMPARE(kalender()->CalendarDate(), QDate(2024, 2, 29));
        QCOMPARE(egenskabsform->dayEdit->text(), QString("29"));
        // A year on from 29-02-2024 lands on 28-02-2025, since 2025 is no leap year.
        egenskabsform->yNext->click();
        QCOMPARE(kalender()->CalendarDate(), QDate(2025, 2, 28));
        // Back one year gives 28-02-2024, not 29: the day that was cut stays cut.
        egenskabsform->yPrev->click();
        QCOMPARE(kalender()->CalendarDate(), QDate(2024, 2, 28));
        egenskabsform->mPrev->click();
        QCOMPARE(kalender()->CalendarDate(), QDate(2024, 1, 28));
        QCOMPARE(egenskabsform->Mappe(), root() + "/2024/01 Januar/28 Søndag");
    }

    void statusLineFollowsThePage()
    {
        egenskabsform->show();
        QTabBar *tabs = egenskabsform->egenskabsBog->tabBar();
        // Tab 4 is the calendar page. While it is shown, the status line carries the date folder
        // and follows date changes.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
        QCOMPARE(egenskabsform->egenskabsBog->currentIndex(), 4);
        QCOMPARE(egenskabsform->infoBar->currentMessage(), egenskabsform->Mappe());
        egenskabsform->mNext->click();
        QCOMPARE(egenskabsform->infoBar->currentMessage(), root() + "/2024/02 Februar/29 Torsdag");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        // Another page clears the status line.
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString());
    }

    // Turning to "Kalender" with the keys refreshes it as a click does: a
    // document put into the date folder meanwhile is listed. Only a change
    // of page refreshes.
    void keysOntoKalender_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("onTabs"); // the keys go to the tabs, else to the page
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Tab") << 3 << false << int(Qt::Key_Tab) << ctrl;
        QTest::newRow("Ctrl+Shift+Tab") << 5 << false << int(Qt::Key_Backtab) << int(ctrl | Qt::ShiftModifier);
        QTest::newRow("right arrow on the tabs") << 3 << true << int(Qt::Key_Right) << 0;
        QTest::newRow("left arrow on the tabs") << 5 << true << int(Qt::Key_Left) << 0;
    }
    void keysOntoKalender()
    {
        QFETCH(int, from);
        QFETCH(bool, onTabs);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTabWidget *pages = egenskabsform->egenskabsBog;
        // Shown with the calendar page current, so the first showing's move to today happens
        // before documents are made for today.
        pages->setCurrentIndex(4);
        egenskabsform->show();
        const QString folder = makeDocuments(Clock::today(), {"Aftale"});
        pages->setCurrentIndex(from);
        QCOMPARE(egenskabsform->infoBar->currentMessage(), QString());
        // Written after leaving the page, so it is listed only if coming back refreshes the list.
        QVERIFY(writeFile(folder + "/Dagbog.rtf", rtf("Dagbog")));

        // Ctrl+Tab goes to the page shown and the arrows go to the tab bar, where QTabWidget and
        // QTabBar handle them.
        QWidget *target = onTabs ? static_cast<QWidget *>(pages->tabBar()) : pages->currentWidget();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pages->currentIndex(), 4);
        QCOMPARE(listed(), (QStringList{"Aftale", "Dagbog"}));
        // The viewer's count follows the refreshed list.
        QCOMPARE(tekstform->antal, 2);
        QCOMPARE(egenskabsform->infoBar->currentMessage(), folder);

        // A click on the page shown is no change.
        QVERIFY(writeFile(folder + "/Information.rtf", rtf("Information")));
        QTabBar *tabs = pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
        QCOMPARE(listed(), (QStringList{"Aftale", "Dagbog"}));
    }

    // --- "Opdater" ---

    void opdater_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QDate>("to");
        QTest::newRow("15/12/2020") << "15" << "12" << "2020" << QDate(2020, 12, 15);
        // 0 and empty fields leave day, month and year unchanged, so the date stays on today.
        QTest::newRow("0 and empty") << "0" << "" << "0" << QDate(2024, 1, 31);
        // Only the year is given: day and month are kept from 31-01-2024.
        QTest::newRow("only the year") << "" << "" << "2013" << QDate(2013, 1, 31);
        // 31 April is no date: the date stays on 31-01-2024, and no message is given.
        QTest::newRow("31/4 stays") << "31" << "4" << "2024" << QDate(2024, 1, 31);
        // The year still applies although day and month make no date with it, giving 31-01-2023.
        QTest::newRow("31/4/2023: the year still applies") << "31" << "4" << "2023" << QDate(2023, 1, 31);
        // February has no 30th, so the month stays January while the day 30 is taken: 30-01-2024.
        QTest::newRow("day 30 of February") << "30" << "2" << "" << QDate(2024, 1, 30);
    }
    void opdater()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QDate, to);
        MessageRecorder messages;
        egenskabsform->dayEdit->setText(day);
        egenskabsform->monthEdit->setText(month);
        egenskabsform->yearEdit->setText(year);
        egenskabsform->opdaterKnap->click();
        QCOMPARE(kalender()->CalendarDate(), to);
        // No row brings a message, and the edits are rewritten from the resulting date.
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(egenskabsform->dayEdit->text(), QString::number(to.day()));
        QCOMPARE(egenskabsform->monthEdit->text(), QString::number(to.month()));
        QCOMPARE(egenskabsform->yearEdit->text(), QString::number(to.year()));
    }

    void editsKeepDigitsOnly()
    {
        QLineEdit *day = egenskabsform->dayEdit;
        day->clear();
        // insert() goes through the edit's input checks, so non-digits are dropped: "1a" keeps
        // "1".
        day->insert("1a");
        QCOMPARE(day->text(), QString("1"));
        QLineEdit *year = egenskabsform->yearEdit;
        year->clear();
        year->insert("x2y7z");
        QCOMPARE(year->text(), QString("27"));
        QCOMPARE(egenskabsform->yearEdit->maxLength(), 4);
        QCOMPARE(egenskabsform->monthEdit->maxLength(), 2);
        QVERIFY(day->alignment() & Qt::AlignRight);
    }

    // --- Creating the date folder ---

    void newFolder()
    {
        kalender()->SetCalendarDate(QDate(2013, 10, 30));
        QVERIFY(egenskabsform->NyMappeKnap->isEnabled());
        egenskabsform->NyMappeKnap->click();
        QVERIFY(QFileInfo(egenskabsform->Mappe()).isDir());
        // Disabled once the folder exists, and enabled again for a date whose folder is missing.
        QVERIFY(!egenskabsform->NyMappeKnap->isEnabled());
        egenskabsform->mNext->click();
        QVERIFY(egenskabsform->NyMappeKnap->isEnabled());
        egenskabsform->mPrev->click();
        QVERIFY(!egenskabsform->NyMappeKnap->isEnabled());
    }

    void folderThatCannotBeMade()
    {
        // A file named 2013 stands where the year folder must go, so the date folder cannot be
        // made.
        QVERIFY(writeFile(root() + "/2013", "no folder"));
        kalender()->SetCalendarDate(QDate(2013, 10, 30));
        MessageRecorder messages;
        egenskabsform->NyMappeKnap->click();
        // \r separates the message lines; the button stays enabled for another try.
        QCOMPARE(messages.messages, QStringList{"Mappen kunne ikke oprettes:\r" + egenskabsform->Mappe()});
        QVERIFY(egenskabsform->NyMappeKnap->isEnabled());
    }

    // --- Saving ---

    void savedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        // A typed extension is replaced by .rtf.
        QTest::newRow("Møde.txt") << "Møde.txt" << "Møde.rtf";
        // Backslash, slash and colon cut the name: only what follows the last of them is kept, and
        // then its last dot part is dropped. For example, "c:d.e.f" becomes "d.e".
        QTest::newRow("a\\b") << "a\\b" << "b.rtf";
        QTest::newRow("../x") << "../x" << "x.rtf";
        QTest::newRow("c:d.e.f") << "c:d.e.f" << "d.e.rtf";
        // ".." loses its last dot part and leaves ".", which gives the file "..rtf".
        QTest::newRow("..") << ".." << "..rtf";
    }
    void savedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        // No names, so nothing is written and the folder has to be made just below.
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        QVERIFY(QDir().mkpath(folder));
        egenskabsform->setMappe(true);
        typeDocument(typed, "Hej");
        QVERIFY(egenskabsform->GemKnapK->isEnabled());
        MessageRecorder messages;
        egenskabsform->GemKnapK->click();
        QCOMPARE(messages.messages, QStringList());
        // Listing hidden files too shows that only the document is there, with no temporary file
        // left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        QCOMPARE(egenskabsform->Filnavn(), folder + '/' + file);
        QTextDocument back;
        QVERIFY(RichText::load(&back, folder + '/' + file));
        QCOMPARE(back.toPlainText(), QString("Hej"));
        QCOMPARE(listed(), QStringList{QFileInfo(file).completeBaseName()});
        // A good save clears the modified flag, and with it the save button.
        QVERIFY(!egenskabsform->kTekst->document()->isModified());
        QVERIFY(!egenskabsform->GemKnapK->isEnabled());
    }

    void saveRefusals_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Message lines are joined by \r and keep their surrounding spaces.
        const QString mappe = " Der mangler et mappenavn. \r Vælg dato i kalenderen. ";
        const QString navn = " Der mangler et filnavn. \r Indfør filnavn uden efternavn. ";
        // A date is chosen but its folder was not made: the message adds the hint to make it.
        QTest::newRow("no folder") << false << "Dagbog" << "Hej" << mappe + "\rKlik: Opret mappe for valgte dato.";
        QTest::newRow("no name") << true << "" << "Hej" << navn;
        // ".", ".rtf" and "a/" each count as a missing name.
        QTest::newRow(".") << true << "." << "Hej" << navn;
        QTest::newRow(".rtf") << true << ".rtf" << "Hej" << navn;
        QTest::newRow("a/") << true << "a/" << "Hej" << navn;
        QTest::newRow("no text") << true << "Dagbog" << "" << " Der mangler en tekst. ";
    }
    void saveRefusals()
    {
        QFETCH(bool, folder);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, message);
        kalender()->SetCalendarDate(QDate(2013, 10, 30));
        if (folder)
            egenskabsform->NyMappeKnap->click();
        typeDocument(name, text);
        // Set modified so the check at the end shows that a refused save leaves the flag on.
        egenskabsform->kTekst->document()->setModified(true);
        MessageRecorder messages;
        // Called directly, so the refusal is checked even where the save button would be disabled.
        side()->aGemRtfExecute();
        QCOMPARE(messages.messages, QStringList{message});
        // Either no year folder was made or the date folder stays empty.
        QVERIFY(!QFileInfo::exists(root() + "/2013") || QDir(egenskabsform->Mappe()).isEmpty());
        QVERIFY(egenskabsform->kTekst->document()->isModified());
    }

    void saveWithoutAFolderChosen()
    {
        MessageRecorder messages;
        typeDocument("Dagbog", "Hej");
        side()->aGemRtfExecute();
        // No date chosen at all gives the same message, but without the hint to make a folder.
        QCOMPARE(messages.messages, QStringList{" Der mangler et mappenavn. \r Vælg dato i kalenderen. "});
    }

    void overwrite_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nej") << false;
    }
    void overwrite()
    {
        QFETCH(bool, ja);
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"dagbog"});
        typeDocument("Dagbog", "Ny tekst");
        QStringList asked;
        answerNextQuestion(ja ? Svar::Ja : Svar::Nej, &asked);
        egenskabsform->GemKnapK->click();
        // Typed "Dagbog" meets the existing "dagbog". The question names the file as it exists, so
        // names match without regard to case.
        QCOMPARE(asked, (QStringList{"", "Filen dagbog", "eksisterer allerede.", "Skal filen overskrives?"}));
        QTextDocument back;
        QVERIFY(RichText::load(&back, folder + "/dagbog.rtf"));
        // Ja overwrites; Nej keeps the old text, which is the file's own name.
        QCOMPARE(back.toPlainText(), ja ? QString("Ny tekst") : QString("dagbog"));
        // Afterwards there is still only one file, under its old lower-case name.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"dagbog.rtf"});
        QCOMPARE(listed(), QStringList{"dagbog"});
        QCOMPARE(egenskabsform->kTekst->document()->isModified(), !ja);
    }

    void failedWriteKeepsTheText()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        // A folder at the document's path makes the write fail once the overwrite question is
        // answered Ja.
        QVERIFY(QDir().mkpath(folder + "/Dagbog.rtf"));
        egenskabsform->setMappe(true);
        typeDocument("Dagbog", "Hej");
        MessageRecorder messages;
        answerNextQuestion(Svar::Ja);
        side()->aGemRtfExecute();
        // Just one message, whatever its text. The text stays unsaved and the folder is untouched.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(egenskabsform->kTekst->document()->isModified());
        QVERIFY(QFileInfo(folder + "/Dagbog.rtf").isDir());
    }

    // Nothing is saved that cannot be opened again, nor pasted: what is
    // saved here the document viewer shows too, indented.
    void savesOnlyWhatOpensAgain_data() { addRichTextLimitRows(Ttekstform::indryk); }
    void savesOnlyWhatOpensAgain()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        // Nothing was written, so the folder is made here and the list is refreshed after.
        QVERIFY(QDir().mkpath(folder));
        egenskabsform->setMappe(true);
        egenskabsform->kEdit->setText("Grænse");
        saveLimitRow(egenskabsform->kTekst, folder + "/Grænse.rtf", [this] { side()->aGemRtfExecute(); });
    }

    // What people paste and write is far within: a link of 4,000
    // characters, a year's diary of a page a day.
    void realDocumentsSaveAndOpen_data()
    {
        QTest::addColumn<QString>("pasted");
        QString link = QStringLiteral("https://eur02.safelinks.protection.outlook.com/?url=");
        // i cycles through the 32 characters of the string, one character per turn, until the link
        // is exactly 4,000 long.
        for (int i = 0; link.size() < 4000; ++i)
            link += QChar(u"aHR0cHM6Ly9leGFtcGxlLm9yZy9zaWRl"[i % 32]);
        QTest::newRow("a link") << "Se " + link + " i morgen";
        QString diary;
        const QString day = QStringLiteral("Vi mødtes hos tandlægen klokken ti, og bagefter gik vi en tur langs "
                                           "stranden ved Ærøskøbing. ");
        // Every day of 2025, 365 in all, each a Danish date heading followed by the sentence 20
        // times.
        for (QDate date(2025, 1, 1); date.year() == 2025; date = date.addDays(1))
            diary += QLocale(QLocale::Danish).toString(date, "dddd d. MMMM yyyy") + '\n' + day.repeated(20) + '\n';
        QTest::newRow("a year's diary") << diary;
    }
    void realDocumentsSaveAndOpen()
    {
        QFETCH(QString, pasted);
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        QVERIFY(QDir().mkpath(folder));
        egenskabsform->setMappe(true);
        egenskabsform->kEdit->setText("Dagbog");
        egenskabsform->kTekst->clear();
        QApplication::clipboard()->setText(pasted);
        MessageRecorder messages;
        egenskabsform->kTekst->paste();
        side()->aGemRtfExecute();
        // No message: the text saves, and it reads back unchanged.
        QCOMPARE(messages.messages, QStringList{});
        QTextDocument back;
        QVERIFY(RichText::load(&back, folder + "/Dagbog.rtf"));
        QCOMPARE(back.toPlainText(), pasted);
    }

    void nameButtons()
    {
        kalender()->SetCalendarDate(QDate(2013, 10, 30));
        // Each click appends "Dagbog", with a space after any name already there.
        egenskabsform->kDagbogKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString("Dagbog"));
        egenskabsform->kDagbogKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString("Dagbog Dagbog"));
        egenskabsform->kEdit->clear();
        egenskabsform->kDatoKnap->click();
        // The date button on an empty name gives the chosen date as dd-MM-yyyy.
        QCOMPARE(egenskabsform->kEdit->text(), QString("30-10-2013"));
        egenskabsform->kDagbogDatoKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString("30-10-2013 Information"));
        // The buttons keep the name within the 36 characters that can be
        // typed: a name that cannot take a standard name stays as it is.
        egenskabsform->kEdit->clear();
        // 21 clicks stop at three "Information", 35 characters: a fourth, with its space, would
        // make 47, beyond 36.
        for (int i = 0; i < 21; ++i)
            egenskabsform->kDagbogDatoKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString("Information Information Information"));
        egenskabsform->kEdit->setText(QString(29, 'x'));
        // 29 x's plus a space and the ten-character date would make 40, so the date is not added.
        egenskabsform->kDatoKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString(29, 'x'));
        // " Dagbog" makes exactly 36 and fits; a second one would make 43 and is not added.
        egenskabsform->kDagbogKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString(29, 'x') + " Dagbog");
        egenskabsform->kDagbogKnap->click();
        QCOMPARE(egenskabsform->kEdit->text(), QString(29, 'x') + " Dagbog");
        QCOMPARE(egenskabsform->kEdit->maxLength(), 36);
    }

    // A document made elsewhere under a name longer than can be typed
    // opens under its whole name; typing adds nothing to it.
    void openedLongNameStaysWhole()
    {
        // 50 characters, beyond the edit's maximum of 36.
        const QString name = QString(50, 'n');
        makeDocuments(QDate(2013, 10, 30), {name});
        egenskabsform->dokuBox->setCurrentRow(0);
        pressEnterInList();
        QCOMPARE(egenskabsform->kEdit->text(), name);
        QTest::keyClicks(egenskabsform->kEdit, "abc");
        QCOMPARE(egenskabsform->kEdit->text(), name);
    }

    // Names up to the most a file name holds, in bytes (æøå are two), made
    // elsewhere or typed, opened, saved and deleted: the save writes what
    // the file system takes beside its temporary file (seven bytes longer),
    // refuses the rest with its message and keeps the file; "Slet" puts
    // every one in the trash, at once.
    void longNamesSavedAndDeleted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed"); // else made elsewhere and opened
        QTest::addColumn<bool>("saves");
        const QString ae = QStringLiteral("æ");
        // The bytes are the file name's, ".rtf" included.
        QTest::newRow("typed, 36 times æ") << ae.repeated(36) << true << true;
        // 244 characters plus ".rtf" make 248 bytes; the temporary file, seven bytes longer,
        // reaches 255.
        QTest::newRow("248 bytes: the longest saved") << QString(244, 'a') << false << true;
        // 245 plus ".rtf" make 249, so the temporary file would need 256 and the save is refused.
        QTest::newRow("249 bytes") << QString(245, 'a') << false << false;
        // 122 two-byte æ plus ".rtf" make 248 bytes.
        QTest::newRow("æøå, 248 bytes") << ae.repeated(122) << false << true;
        QTest::newRow("æøå, 249 bytes") << ae.repeated(122) + "a" << false << false;
        // 251 plus ".rtf" make 255: such a file can exist, but it cannot be saved over.
        QTest::newRow("255 bytes: the longest a file system holds") << QString(251, 'a') << false << false;
        QTest::newRow("æøå, 255 bytes") << ae.repeated(125) + "a" << false << false;
    }
    void longNamesSavedAndDeleted()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        QFETCH(bool, saves);
        const QString data = testHome() + "/xdg-lange";
        // Puts the trash under this folder; setenv is the POSIX call from the C library.
        setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
        QDir(data).removeRecursively();
        const QString folder = makeDocuments(QDate(2013, 10, 30), typed ? QStringList{} : QStringList{name});
        QVERIFY(QDir().mkpath(folder));
        egenskabsform->setMappe(true);
        const QString path = folder + '/' + name + ".rtf";
        // Empty for a typed name, which has no file yet. It is the content the file must still
        // hold if the save is refused.
        const QByteArray before = readFile(path);
        MessageRecorder messages;
        if (typed) {
            typeDocument(name, "Hej");
        } else {
            egenskabsform->dokuBox->setCurrentRow(0);
            pressEnterInList();
            QTest::keyClicks(egenskabsform->kTekst, "Hej");
            // The answer is queued in case saving over the opened file asks first.
            answerNextQuestion(Svar::Ja);
        }
        QCOMPARE(egenskabsform->kEdit->text(), name);
        side()->aGemRtfExecute();
        // A refused save gives the text-file writer's message for that path.
        QCOMPARE(messages.messages, saves ? QStringList() : QStringList{TextFile::writeError(path)});
        const QByteArray saved = readFile(path);
        QVERIFY(saves ? saved != before && saved.contains("Hej") : saved == before);
        // Nothing lies beside the document, so no temporary file is left either way.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name + ".rtf"});

        QCOMPARE(listed(), QStringList{name});
        egenskabsform->dokuBox->setCurrentRow(0);
        {
            const HangGuard guard(10);
            egenskabsform->sletRtfKnap->click();
        }
        // The delete adds no message of its own.
        QCOMPARE(messages.messages.size(), saves ? 0 : 1);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(listed(), QStringList());
        // Exactly one trashed file, holding what was last on disk. Its info entry carries the
        // original path, percent-encoded with the slashes kept.
        const QStringList trashed = QDir(data + "/Trash/files").entryList(QDir::Files);
        QCOMPARE(trashed.size(), 1);
        QCOMPARE(readFile(data + "/Trash/files/" + trashed.first()), saved);
        const QByteArray entry = readFile(data + "/Trash/info/" + trashed.first() + ".trashinfo");
        QVERIFY(entry.contains("\nPath=" + QUrl::toPercentEncoding(path, "/") + "\n"));
    }

    // --- The viewer's document ---

    void loadTekst_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("index");
        const QStringList alle{"Aftale", "dagbog", "Information", "30-10-2013"};
        // Listed in name order: 30-10-2013, Aftale, dagbog, Information.
        QTest::newRow("first") << 0 << alle << 0;
        // Option 1 picks "Information", which sorts last, at index 3.
        QTest::newRow("Information") << 1 << alle << 3;
        QTest::newRow("date") << 2 << alle << 0;
        // "dagbog" matches option 3's Dagbog in spite of its case.
        QTest::newRow("Dagbog, case ignored") << 3 << alle << 2;
        // When the chosen name is missing, the first entry is taken.
        QTest::newRow("Dagbog missing") << 3 << QStringList{"Aftale", "Information"} << 0;
        QTest::newRow("Information missing") << 1 << QStringList{"Aftale", "dagbog"} << 0;
        QTest::newRow("date missing") << 2 << QStringList{"Aftale", "dagbog"} << 0;
        QTest::newRow("no document") << 3 << QStringList{} << -1;
    }
    void loadTekst()
    {
        QFETCH(int, option);
        QFETCH(QStringList, names);
        QFETCH(int, index);
        // The option is set before the refresh, because the refresh is what chooses the viewer's
        // document.
        egenskabsform->opstartIndexBox->SetItemIndex(option);
        const QString folder = makeDocuments(QDate(2013, 10, 30), names);
        QDir().mkpath(folder);
        egenskabsform->setMappe(true);
        QCOMPARE(tekstform->antal, names.size());
        // loadIndex is the list row the viewer shows, and -1 for none.
        QCOMPARE(tekstform->loadIndex, index);
        QCOMPARE(tekstform->datoLabel->text(), QString("30-10-2013"));
        tekstform->show();
        if (index < 0) {
            QCOMPARE(tekstform->windowTitle(), QString("Der er ingen dokumenter for valgte dato"));
            QVERIFY(tekstform->infoTekst->document()->isEmpty());
            QVERIFY(!egenskabsform->sletRtfKnap->isEnabled());
        } else {
            const QString name = listed().at(index);
            QCOMPARE(tekstform->windowTitle(), name);
            QCOMPARE(tekstform->infoTekst->toPlainText(), name);
            QCOMPARE(egenskabsform->dokuBox->currentRow(), index);
            QVERIFY(egenskabsform->sletRtfKnap->isEnabled());
        }
        // Preview chooses again by the option.
        egenskabsform->opstartIndexBox->SetItemIndex(0);
        tekstform->hide();
        // Preview chooses again with option 0, which gives the first entry.
        egenskabsform->previewKnap->click();
        QVERIFY(tekstform->isVisible());
        QCOMPARE(tekstform->loadIndex, names.isEmpty() ? -1 : 0);
    }

    void listKeepsRealNames()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        // Upper-case ".RTF" is listed, unlike a ".txt" file and a folder ending in ".rtf".
        QVERIFY(writeFile(folder + "/Møde.RTF", rtf("Møde")));
        QVERIFY(writeFile(folder + "/noter.txt", "x"));
        QVERIFY(QDir().mkpath(folder + "/mappe.rtf"));
        egenskabsform->setMappe(true);
        QCOMPARE(listed(), QStringList{"Møde"});
        pressEnterInList();
        QCOMPARE(egenskabsform->kTekst->toPlainText(), QString("Møde"));
        QCOMPARE(egenskabsform->kEdit->text(), QString("Møde"));
        // The file name keeps the real case of its extension.
        QCOMPARE(egenskabsform->Filnavn(), folder + "/Møde.RTF");
    }

    void viewerIndentsWhatItShows()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"Aftale"});
        const QByteArray before = readFile(folder + "/Aftale.rtf");
        tekstform->show();
        const QTextBlockFormat shown = tekstform->infoTekst->document()->begin().blockFormat();
        // The viewer shows paragraphs 8 in from the left, with no first-line indent.
        QCOMPARE(shown.leftMargin(), 8.0);
        QCOMPARE(shown.textIndent(), 0.0);
        // The indent exists only in the view: the file stays unchanged byte for byte.
        QCOMPARE(readFile(folder + "/Aftale.rtf"), before);
        pressEnterInList();
        // Opened in the editor, the same paragraph has no margin.
        QCOMPARE(egenskabsform->kTekst->document()->begin().blockFormat().leftMargin(), 0.0);
    }

    // The viewer draws each bullet whole within its page, in any font and
    // size and after any indent: its dark pixels the same as where nothing
    // can cut it, none at the viewport's left edge.
    void viewerShowsBulletsWhole_data()
    {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<QByteArray>("indents");
        QTest::addColumn<int>("halfPoints");
        // Whatever family the desktop resolves for "sans-serif", as QFontInfo reports it.
        const QByteArray desktop = QFontInfo(QFont(QStringLiteral("sans-serif"))).family().toUtf8();
        // 3 fonts by 3 sizes by 5 indents make 45 rows. RTF sizes are in half points, so 20, 72
        // and 144 mean 10, 36 and 72 points.
        for (const QByteArray &font : {QByteArray("Arial"), QByteArray("Courier New"), desktop})
            for (const int halfPoints : {20, 72, 144}) {
                // RTF indents are in twips: \li is the left indent and \fi the first line's indent
                // relative to it; 720 is half an inch. "\fi-720" alone puts the bullet 720 twips
                // left of the margin.
                const QByteArray indents[] = {"", "\\li720\\fi-360", "\\li360\\fi-360", "\\fi-720", "\\li720"};
                for (const QByteArray &i : indents)
                    QTest::addRow("%s %d, \"%s\"", font.constData(), halfPoints / 2, i.constData())
                        << font << i << halfPoints;
            }
    }
    void viewerShowsBulletsWhole()
    {
        QFETCH(QByteArray, font);
        QFETCH(QByteArray, indents);
        QFETCH(int, halfPoints);
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        // A plain paragraph, then one bulleted through the old-style paragraph numbering group,
        // with its bullet drawn in the Symbol font f1.
        QVERIFY(writeFile(folder + "/Prikker.rtf",
                          "{\\rtf1\\ansi{\\fonttbl{\\f0 " + font + ";}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0\\fs"
                              + QByteArray::number(halfPoints) + "\\pard Vand\\par\\pard" + indents
                              + "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}Vand}"));
        egenskabsform->setMappe(true);
        tekstform->show();
        QVERIFY(QTest::qWaitForWindowExposed(tekstform));
        QTextEdit *viewer = tekstform->infoTekst;
        QCOMPARE(viewer->toPlainText(), QString("Vand\nVand"));

        // The same document where nothing can cut its bullet: every
        // paragraph 200 pixels further in.
        QTextEdit uncut;
        uncut.setFont(viewer->font());
        // A clone, so the margins added below leave the viewer's document as it is.
        uncut.setDocument(viewer->document()->clone(&uncut));
        for (QTextBlock block = uncut.document()->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            format.setLeftMargin(format.leftMargin() + 200);
            QTextCursor(block).setBlockFormat(format);
        }
        // Widened by the same 200 pixels, so lines break where the viewer's do.
        uncut.resize(viewer->size() + QSize(200, 0));
        uncut.show();
        QVERIFY(QTest::qWaitForWindowExposed(&uncut));

        const QRect shown = bulletInk(viewer);
        const QRect whole = bulletInk(&uncut);
        // The uncut view must show a bullet, or the size comparison below would compare nothing.
        QVERIFY(!whole.isEmpty());
        QVERIFY2(shown.left() > 0, qPrintable(QString("the bullet begins at x=%1").arg(shown.left())));
        QVERIFY(shown.right() < viewer->viewport()->width() - 1);
        // The same size as uncut: no part of the shown bullet was clipped.
        QCOMPARE(shown.size(), whole.size());
    }

    // --- Opening, "Nyt" ---

    void openAsksBeforeUnsavedTextGoes()
    {
        makeDocuments(QDate(2013, 10, 30), {"Aftale"});
        typeDocument("Udkast", "Skrevet");
        QVERIFY(egenskabsform->kTekst->document()->isModified());
        QStringList asked;
        // Nej to the question about the unsaved text: the editor keeps it.
        answerNextQuestion(Svar::Nej, &asked);
        pressEnterInList();
        QCOMPARE(asked.value(1), QString("Der er skrevet en tekst,"));
        QCOMPARE(egenskabsform->kTekst->toPlainText(), QString("Skrevet"));
        answerNextQuestion(Svar::Ja);
        pressEnterInList();
        QCOMPARE(egenskabsform->kTekst->toPlainText(), QString("Aftale"));
        QCOMPARE(egenskabsform->kEdit->text(), QString("Aftale"));
        QVERIFY(!egenskabsform->kTekst->document()->isModified());
        QVERIFY(!egenskabsform->GemKnapK->isEnabled());
    }

    void openAFileThatIsGone()
    {
        // Shown first: its first showing goes to today.
        egenskabsform->egenskabsBog->setCurrentIndex(4);
        egenskabsform->show();
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"Aftale"});
        QFile::remove(folder + "/Aftale.rtf");
        MessageRecorder messages;
        QListWidget *list = egenskabsform->dokuBox;
        // The file was removed after the list was made: the entry stays and a message is given.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(messages.messages, QStringList{"Filen blev ikke fundet."});
        QCOMPARE(listed(), QStringList{"Aftale"});
    }

    // A document beyond what one may hold gets the read message; the
    // editor keeps its text.
    void openADocumentBeyondTheLimits()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        // One paragraph mark more than RichText::ParagraphLimit allows.
        const QByteArray marks = QByteArray("\\par ").repeated(RichText::ParagraphLimit + 1);
        QVERIFY(writeFile(folder + "/Dagbog.rtf", "{\\rtf1 " + marks + "}"));
        egenskabsform->setMappe(true);
        typeDocument("Udkast", "Skrevet");
        // Unmodified, so opening asks nothing before it reads.
        egenskabsform->kTekst->document()->setModified(false);
        MessageRecorder messages;
        pressEnterInList();
        QCOMPARE(messages.messages, QStringList{"Filen \"" + folder + "/Dagbog.rtf\" kunne ikke læses."});
        QCOMPARE(egenskabsform->kTekst->toPlainText(), QString("Skrevet"));
        QCOMPARE(egenskabsform->kEdit->text(), QString("Udkast"));
    }

    void nyt()
    {
        typeDocument("Udkast", "Skrevet");
        answerNextQuestion(Svar::Nej);
        egenskabsform->NyKnapK->click();
        QCOMPARE(egenskabsform->kTekst->toPlainText(), QString("Skrevet"));
        answerNextQuestion(Svar::Ja);
        egenskabsform->NyKnapK->click();
        QVERIFY(egenskabsform->kTekst->document()->isEmpty());
        QVERIFY(egenskabsform->kEdit->text().isEmpty());
        // Ja clears the text, the name and the file name.
        QVERIFY(egenskabsform->Filnavn().isEmpty());
        // Unchanged: no question.
        egenskabsform->NyKnapK->click();
        // spmForm is the question form; hidden means no question was asked.
        QVERIFY(!spmForm->isVisible());
    }

    // An opened document goes on in the editor, "Gem" following its changes.
    void openedDocumentGoesOnInTheEditor()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {});
        QVERIFY(writeFile(folder + "/Aftale.rtf", formateretTekst));
        egenskabsform->setMappe(true);
        pressEnterInList();
        focusEditor(egenskabsform->side5, egenskabsform->kTekst);
        checkLoadedEditor(egenskabsform->kTekst, egenskabsform->kFontName, egenskabsform->kSizBox,
                          [] { return egenskabsform->GemKnapK->isEnabled(); });
    }

    // "Nyt" after a bold red text: the text typed next is in the editor's font.
    void nytStartsInTheEditorsFont()
    {
        focusEditor(egenskabsform->side5, egenskabsform->kTekst);
        checkFreshTextUnformatted(egenskabsform->kTekst, [] {
            answerNextQuestion(Svar::Ja);
            egenskabsform->NyKnapK->click();
        });
    }

    // --- "Slet" ---

    void sletMovesToTheTrash()
    {
        const QString data = testHome() + "/xdg-slet";
        const QString work = testHome() + "/work-slet";
        QVERIFY(QDir().mkpath(work));
        // The working directory moves to an empty folder until the delete is done, so any file the
        // delete leaves there shows in the check below.
        const QString oldWork = QDir::currentPath();
        QDir::setCurrent(work);
        setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"A", "B", "C"});
        // Action4 goes to the last document, index 2 of A, B, C.
        tekstform->Action4->trigger();
        QCOMPARE(tekstform->loadIndex, 2);
        // Deletes A, which lies before the shown C: C moves to row 1 and stays shown.
        egenskabsform->dokuBox->setCurrentRow(0);
        egenskabsform->sletRtfKnap->click();
        QDir::setCurrent(oldWork);
        QVERIFY(!QFileInfo::exists(folder + "/A.rtf"));
        QVERIFY(QFileInfo(data + "/Trash/files/A.rtf").isFile());
        QVERIFY(QFileInfo(data + "/Trash/info/A.rtf.trashinfo").isFile());
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(listed(), (QStringList{"B", "C"}));
        // The viewer keeps its document, at its new place.
        QCOMPARE(tekstform->antal, 2);
        QCOMPARE(tekstform->loadIndex, 1);
        QCOMPARE(tekstform->windowTitle(), QString("C"));
        // C is now last, so stepping forward is off.
        QVERIFY(!tekstform->Action3->isEnabled());
        egenskabsform->dokuBox->setCurrentRow(1);
        egenskabsform->sletRtfKnap->click();
        // Deleting the shown last document moves the viewer to the one before it, B.
        QCOMPARE(tekstform->loadIndex, 0);
        QCOMPARE(tekstform->windowTitle(), QString("B"));
        egenskabsform->dokuBox->setCurrentRow(0);
        egenskabsform->sletRtfKnap->click();
        QCOMPARE(listed(), QStringList());
        QCOMPARE(tekstform->antal, 0);
        // No documents are left: the count is 0, the index -1 and Slet is disabled.
        QCOMPARE(tekstform->loadIndex, -1);
        QVERIFY(!egenskabsform->sletRtfKnap->isEnabled());
    }

    // One choice, two presses: the second deletes nothing, since no entry
    // stays chosen and "Slet" waits for the next choice.
    void sletTwiceDeletesOneDocument()
    {
        setenv("XDG_DATA_HOME", QFile::encodeName(testHome() + "/xdg-twice").constData(), 1);
        egenskabsform->egenskabsBog->setCurrentIndex(4);
        egenskabsform->show();
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"Aftale", "Dagbog", "Information"});
        clickEntry(1);
        QVERIFY(egenskabsform->sletRtfKnap->isEnabled());
        MessageRecorder messages;
        // Two real mouse clicks on Slet after a single chosen entry.
        QTest::mouseClick(egenskabsform->sletRtfKnap, Qt::LeftButton);
        QTest::mouseClick(egenskabsform->sletRtfKnap, Qt::LeftButton);
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(listed(), (QStringList{"Aftale", "Information"}));
        QVERIFY(!QFileInfo::exists(folder + "/Dagbog.rtf"));
        QVERIFY(QFileInfo(folder + "/Aftale.rtf").isFile());
        QVERIFY(QFileInfo(folder + "/Information.rtf").isFile());
        // After a delete no row is current and nothing is selected, so Slet and its action stay
        // disabled until the next choice.
        QCOMPARE(egenskabsform->dokuBox->currentRow(), -1);
        QVERIFY(egenskabsform->dokuBox->selectedItems().isEmpty());
        QVERIFY(!egenskabsform->sletRtfKnap->isEnabled());
        QVERIFY(!side()->aSletRtf->isEnabled());
        clickEntry(1);
        QVERIFY(egenskabsform->sletRtfKnap->isEnabled());
    }

    // The viewer after a delete: its own document gone, the entry now at
    // its place (or the last, or none); another document gone, it keeps
    // its own. Its count and buttons follow the list.
    void viewerAfterSlet_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("index");
        const QStringList abc{"A", "B", "C"};
        // Its own document in the middle: the next one, C, takes row 1.
        QTest::newRow("its own, in the middle") << abc << 1 << 1 << "C" << 1;
        QTest::newRow("its own, the first") << abc << 0 << 0 << "B" << 0;
        // Its own document was last: the one before, B, is shown at row 1.
        QTest::newRow("its own, the last") << abc << 2 << 2 << "B" << 1;
        QTest::newRow("its own, the only one") << QStringList{"A"} << 0 << 0
                                               << "Der er ingen dokumenter for valgte dato" << -1;
        // One before its own: C stays shown and moves from row 2 to row 1.
        QTest::newRow("one before its own") << abc << 2 << 0 << "C" << 1;
        QTest::newRow("one after its own") << abc << 0 << 2 << "A" << 0;
    }
    void viewerAfterSlet()
    {
        QFETCH(QStringList, names);
        QFETCH(int, shown);
        QFETCH(int, deleted);
        QFETCH(QString, caption);
        QFETCH(int, index);
        setenv("XDG_DATA_HOME", QFile::encodeName(testHome() + "/xdg-viewer").constData(), 1);
        egenskabsform->egenskabsBog->setCurrentIndex(4);
        egenskabsform->show();
        makeDocuments(QDate(2013, 10, 30), names);
        tekstform->show();
        // naviKnap3 steps to the next document.
        for (int i = 0; i < shown; ++i)
            tekstform->naviKnap3->click();
        QCOMPARE(tekstform->windowTitle(), names.at(shown));
        clickEntry(deleted);
        egenskabsform->sletRtfKnap->click();

        QCOMPARE(tekstform->antal, names.size() - 1);
        QCOMPARE(tekstform->loadIndex, index);
        QCOMPARE(tekstform->windowTitle(), caption);
        QCOMPARE(tekstform->infoTekst->toPlainText(), index < 0 ? QString() : caption);
        // Action1 and Action2 move back and are on past the first row; Action3 and Action4 move on
        // and are on before the last.
        QCOMPARE(tekstform->Action1->isEnabled(), index > 0);
        QCOMPARE(tekstform->Action2->isEnabled(), index > 0);
        QCOMPARE(tekstform->Action3->isEnabled(), index < tekstform->antal - 1);
        QCOMPARE(tekstform->Action4->isEnabled(), index < tekstform->antal - 1);
        QCOMPARE(egenskabsform->dokuBox->currentRow(), -1);
        // Every document left is reached from there.
        QStringList seen;
        // Starting from the first document and stepping forward antal times, collecting each
        // caption.
        tekstform->Action1->trigger();
        for (int i = 0; i < tekstform->antal; ++i) {
            seen << tekstform->windowTitle();
            tekstform->Action3->trigger();
        }
        QCOMPARE(seen, listed());
    }

    void sletWhenTheTrashCannotTakeIt()
    {
        const QString data = testHome() + "/xdg-blocked";
        // A file named Trash blocks the trash folder.
        QVERIFY(writeFile(data + "/Trash", "no folder"));
        setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"A"});
        MessageRecorder messages;
        egenskabsform->sletRtfKnap->click();
        // The delete fails with this message, and the file, the list and the viewer's count stay
        // as they were.
        QCOMPARE(messages.messages, QStringList{"Filen kunne ikke slettes:\r" + folder + "/A.rtf"});
        QVERIFY(QFileInfo(folder + "/A.rtf").isFile());
        QCOMPARE(listed(), QStringList{"A"});
        QCOMPARE(tekstform->antal, 1);
    }

    void sletAFileThatIsGone()
    {
        const QString folder = makeDocuments(QDate(2013, 10, 30), {"A"});
        QFile::remove(folder + "/A.rtf");
        MessageRecorder messages;
        egenskabsform->sletRtfKnap->click();
        // Starts with a space, unlike the message from opening a file that is gone.
        QCOMPARE(messages.messages, QStringList{" Filen blev ikke fundet."});
        QCOMPARE(listed(), QStringList{"A"});
    }

    // --- The viewer ---

    void navigationWithOneDocument()
    {
        makeDocuments(QDate(2013, 10, 30), {"Aftale"});
        tekstform->show();
        QCOMPARE(tekstform->windowTitle(), QString("Aftale"));
        for (QAction *a : {tekstform->Action1, tekstform->Action2, tekstform->Action3, tekstform->Action4})
            QVERIFY(!a->isEnabled());
    }

    void navigationWithThreeDocuments()
    {
        makeDocuments(QDate(2013, 10, 30), {"A", "B", "C"});
        tekstform->show();
        QCOMPARE(tekstform->loadIndex, 0);
        // At the first document, the back buttons are off.
        QVERIFY(!tekstform->naviKnap1->isEnabled());
        QVERIFY(!tekstform->naviKnap2->isEnabled());
        QVERIFY(tekstform->naviKnap3->isEnabled());
        tekstform->naviKnap3->click();
        QCOMPARE(tekstform->windowTitle(), QString("B"));
        QCOMPARE(tekstform->infoTekst->toPlainText(), QString("B"));
        QCOMPARE(egenskabsform->dokuBox->currentRow(), 1);
        for (QAction *a : {tekstform->Action1, tekstform->Action2, tekstform->Action3, tekstform->Action4})
            QVERIFY(a->isEnabled());
        tekstform->naviKnap3->click();
        QCOMPARE(tekstform->windowTitle(), QString("C"));
        QVERIFY(!tekstform->Action3->isEnabled());
        QVERIFY(!tekstform->Action4->isEnabled());
        tekstform->naviKnap2->click();
        QCOMPARE(tekstform->windowTitle(), QString("B"));
        tekstform->naviKnap1->click();
        QCOMPARE(tekstform->windowTitle(), QString("A"));
        // naviKnap4 jumps to the last document, and the list's current row follows.
        tekstform->naviKnap4->click();
        QCOMPARE(tekstform->windowTitle(), QString("C"));
        QCOMPARE(egenskabsform->dokuBox->currentRow(), 2);
        // A listed document whose file is gone.
        QFile::remove(side()->Mappe + "/A.rtf");
        // Stepping onto a listed file that is gone shows this caption with an empty text, and next
        // stays enabled.
        tekstform->naviKnap1->click();
        QCOMPARE(tekstform->windowTitle(), QString("Filen blev ikke fundet"));
        QVERIFY(tekstform->infoTekst->document()->isEmpty());
        QVERIFY(tekstform->Action3->isEnabled());
        tekstform->lukKnap->click();
        QVERIFY(!tekstform->isVisible());
    }

    void hiddenViewerReadsWhenShown()
    {
        makeDocuments(QDate(2013, 10, 30), {"A"});
        // The caption is set while the viewer is hidden, before any text is read.
        QCOMPARE(tekstform->windowTitle(), QString("A"));
        egenskabsform->visKnap->click();
        QVERIFY(tekstform->isVisible());
        QCOMPARE(tekstform->infoTekst->toPlainText(), QString("A"));
    }

    void welcomeShownOnce()
    {
        // firstOpstart starts true on freshly created forms.
        QVERIFY(egenskabsform->firstOpstart);
        QVERIFY(writeFile(mainform->ProgramDir + "/Velkommen.rtf", rtf("Velkommen")));
        makeDocuments(Clock::today(), {"Dagbog"});
        tekstform->show();
        // The welcome document takes the first showing under its own caption, indented like other
        // documents.
        QCOMPARE(tekstform->windowTitle(), QString("Tidsvogter"));
        QCOMPARE(tekstform->infoTekst->toPlainText(), QString("Velkommen"));
        QCOMPARE(tekstform->infoTekst->document()->begin().blockFormat().leftMargin(), 8.0);
        QVERIFY(!egenskabsform->firstOpstart);
        tekstform->hide();
        // With the welcome shown once, the next showing takes the date's document.
        egenskabsform->setMappe(true);
        tekstform->show();
        QCOMPARE(tekstform->windowTitle(), QString("Dagbog"));
        QCOMPARE(tekstform->infoTekst->toPlainText(), QString("Dagbog"));
    }

    // A document beyond what one may hold (forced line breaks in large
    // text, which once hung Qt's layout): the viewer says so with the read
    // message the editors give and shows it empty under its name; a
    // welcome document so gives way to the date's document.
    void viewerSaysWhenADocumentIsRefused_data()
    {
        QTest::addColumn<bool>("welcome");
        QTest::newRow("the date's document") << false;
        QTest::newRow("the welcome document") << true;
    }
    void viewerSaysWhenADocumentIsRefused()
    {
        QFETCH(bool, welcome);
        // Three paragraphs of 15,500 forced line breaks each, at 120-point text (\fs240).
        const QByteArray beyond =
            "{\\rtf1\\fs240 " + (QByteArray("\\line").repeated(15'500) + "\\par ").repeated(3) + "}";
        const QString folder = makeDocuments(Clock::today(), {"Aftale"});
        const QString refused = welcome ? mainform->ProgramDir + "/Velkommen.rtf" : folder + "/Dagbog.rtf";
        QVERIFY(writeFile(refused, beyond));
        egenskabsform->firstOpstart = welcome;
        egenskabsform->opstartIndexBox->SetItemIndex(3); // "Dagbog" first
        egenskabsform->setMappe(true);
        MessageRecorder messages;
        tekstform->show();
        QCOMPARE(messages.messages, QStringList{"Filen \"" + refused + "\" kunne ikke læses."});
        // A refused welcome gives way to the folder's only document, Aftale; a refused Dagbog is
        // still shown by its name, but empty.
        QCOMPARE(tekstform->windowTitle(), welcome ? QString("Aftale") : QString("Dagbog"));
        QCOMPARE(tekstform->infoTekst->toPlainText(), welcome ? QString("Aftale") : QString());
        if (!welcome) {
            // Moving back to Aftale reads it normally, with no further message.
            tekstform->Action1->trigger();
            QCOMPARE(tekstform->windowTitle(), QString("Aftale"));
            QCOMPARE(tekstform->infoTekst->toPlainText(), QString("Aftale"));
            QCOMPARE(messages.messages.size(), 1);
        }
    }

    void missingWelcomeShowsTheDatesDocument()
    {
        MessageRecorder messages;
        makeDocuments(Clock::today(), {"Dagbog"});
        tekstform->show();
        // A missing welcome file gives no message, and the flag is still cleared.
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(tekstform->windowTitle(), QString("Dagbog"));
        QCOMPARE(tekstform->infoTekst->toPlainText(), QString("Dagbog"));
        QVERIFY(!egenskabsform->firstOpstart);
    }

    // --- The format tools of the calendar document ---

    void formatToolsActOnTheDocument()
    {
        egenskabsform->kTekst->setPlainText("Hej");
        egenskabsform->kTekst->selectAll();
        // sbOknapK gives the selection 12-point blue text; sb14K then sets 14 points.
        egenskabsform->sbOknapK->click();
        QCOMPARE(egenskabsform->kTekst->currentCharFormat().fontPointSize(), 12.0);
        QCOMPARE(egenskabsform->kTekst->currentCharFormat().foreground().color(), QColor(Qt::blue));
        egenskabsform->sb14K->click();
        QCOMPARE(egenskabsform->kTekst->currentCharFormat().fontPointSize(), 14.0);
        QVERIFY(egenskabsform->aOverskriftK->shortcut().isEmpty());
        QCOMPARE(egenskabsform->aOverskriftK->statusTip(), QString("Sæt standard overskrift"));
        // Both toolbars carry the same number of actions.
        QCOMPARE(egenskabsform->ToolBar1->actions().size(), egenskabsform->ToolBar2->actions().size());
    }
};

KRONU_TEST_MAIN(TestKalenderside)
#include "tst_kalenderside.moc"

/*
 * Tests the information window's page history, held as a list in the URL box, with a fake browser
 * engine: opening pages, the first, back, forward and last moves, double clicks in the list,
 * removing duplicates, emptying the list, the box's saved size and its hints. Each test starts
 * from fresh forms with the help book installed, the welcome page shown and the history emptied,
 * so a test's first open gives index 0. The helpers read the list's rows, open a topic and wait
 * for its page, write the four moves as letters, and set a history directly. A move raises
 * naviKlikket until its page completes, and that page is then not recorded again.
 */
#include "helpbook.h"

#include "kronu.h"
#include "url.h"

#include "platform/datafolder.h"
#include "platform/hints.h"
#include "platform/windowgeometry.h"

class TestUrl : public QObject
{
    Q_OBJECT

    FakeBrowser *browser() { return fakeBrowser(); }

    QStringList entries() const
    {
        QStringList list;
        for (int i = 0; i < urlform->urlListe->count(); ++i)
            list.append(urlform->urlListe->item(i)->text());
        return list;
    }

    // Opens a topic and lets its page complete.
    void open(const QString &topic)
    {
        QVERIFY(infoform->goToInfo(topic));
        QVERIFY(browser()->complete());
    }

    // The enabled moves: first, back, forward, last.
    QString moves() const
    {
        // Each move gives its letter when enabled and a dash when not. For example, two entries
        // with the second current read "FB--".
        return QString("%1%2%3%4")
            .arg(infoform->Afirst->isEnabled() ? "F" : "-")
            .arg(infoform->Aback->isEnabled() ? "B" : "-")
            .arg(infoform->Aforward->isEnabled() ? "f" : "-")
            .arg(infoform->Alast->isEnabled() ? "L" : "-");
    }

    // Fills the history with the entries, the one at index current.
    void fill(const QStringList &list, int current)
    {
        urlform->urlListe->clear();
        urlform->urlListe->addItems(list);
        infoform->urlIndex = current;
        // UpdateActions runs after both the list and the index are set, so the enabled moves are
        // worked out from the new history.
        infoform->UpdateActions();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every TWebBrowser here gets a FakeBrowser engine. Its navigations record each URL asked
        // for, and its complete() finishes the pending page and reports whether there was one.
        TWebBrowser::setEngineFactory(FakeBrowser::make);
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
    }
    void init()
    {
        QDir(testHome() + "/Kronumappe").removeRecursively();
        installHelpBook();
        CreateForms();
        // The welcome page is loaded and then the history emptied, so each test begins with a page
        // shown, no entries and urlIndex -1.
        infoform->goToInfo("Velkommen");
        browser()->complete();
        urlform->AsletAlleExecute();
    }
    void cleanup() { DestroyForms(); }

    void madeHidden()
    {
        QVERIFY(!urlform->isVisible());
        QCOMPARE(urlform->windowTitle(), QStringLiteral("Urlboks"));
        QCOMPARE(urlform->urlListe->count(), 0);
        QCOMPARE(infoform->urlIndex, -1);
        QCOMPARE(moves(), QStringLiteral("----"));
        QVERIFY(!urlform->ArensDobbelt->isEnabled());
        QVERIFY(!urlform->AsletAlle->isEnabled());
    }

    void movesBackThenANewPageGoesInAfterTheCurrent()
    {
        open("Ny alarm");
        open("Design ur");
        open("Kalender");
        // Each back move completes before the next one, so the second starts from index 1 and
        // lands on Ny alarm at index 0.
        infoform->Aback->trigger();
        QVERIFY(browser()->complete());
        infoform->Aback->trigger();
        QCOMPARE(browser()->navigations.last(), pageUrl("Ny alarm.html"));
        QVERIFY(browser()->complete());
        QCOMPARE(infoform->urlIndex, 0);
        QCOMPARE(entries(), QStringList({"Ny alarm.html", "Design ur.html", "Kalender.html"}));
        QCOMPARE(urlform->urlListe->currentRow(), 0);
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Ny alarm.html"));

        // A new page goes in right after the current entry and the later entries stay. From index
        // 0, Farver lands at 1 and Design ur and Kalender shift to 2 and 3.
        open("Farver");
        QCOMPARE(entries(), QStringList({"Ny alarm.html", "Farver.html", "Design ur.html", "Kalender.html"}));
        QCOMPARE(infoform->urlIndex, 1);
        QCOMPARE(urlform->urlListe->currentRow(), 1);
    }

    void samePageTwiceIsTwoEntries()
    {
        open("Kalender");
        open("Kalender");
        // A page is recorded even when it equals the current entry.
        QCOMPARE(entries(), QStringList({"Kalender.html", "Kalender.html"}));
        QCOMPARE(infoform->urlIndex, 1);
    }

    void enabledMoves_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("empty") << 0 << -1 << "----";
        // A single entry enables no move, since there is nowhere else to go.
        QTest::newRow("one entry") << 1 << 0 << "----";
        QTest::newRow("two, the second current") << 2 << 1 << "FB--";
        QTest::newRow("two, the first current") << 2 << 0 << "--fL";
        QTest::newRow("three, the middle current") << 3 << 1 << "FBfL";
    }
    void enabledMoves()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, enabled);
        // fill takes the first count of these pages, so count 0 gives an empty list with index -1.
        const QStringList pages = {"Velkommen.html", "Farver.html", "Mål.html"};
        fill(pages.mid(0, count), current);
        QCOMPARE(moves(), enabled);
    }

    void eachMove_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("index");
        // With five entries and index 2, first and last go to the ends, while back and forward go
        // one step, to 1 and 3.
        QTest::newRow("first") << "Afirst" << 0;
        QTest::newRow("back") << "Aback" << 1;
        QTest::newRow("forward") << "Aforward" << 3;
        QTest::newRow("last") << "Alast" << 4;
    }
    void eachMove()
    {
        QFETCH(QString, move);
        QFETCH(int, index);
        const QStringList pages = {"Velkommen.html", "Farver.html", "Mål.html", "Kalender.html", "Design ur.html"};
        fill(pages, 2);
        infoform->findChild<QAction *>(move)->trigger();
        QCOMPARE(infoform->urlIndex, index);
        QVERIFY(infoform->naviKlikket);
        QCOMPARE(browser()->navigations.last(), pageUrl(pages.at(index)));
        QVERIFY(browser()->complete());
        // The moved-to page is not recorded again.
        QCOMPARE(entries(), pages);
        QVERIFY(!infoform->naviKlikket);
        QCOMPARE(urlform->urlListe->currentRow(), index);
    }

    void moveToAMissingPageLeavesNoMark()
    {
        open("Ny alarm");
        open("Farver");
        open("Kalender");
        QVERIFY(QFile::remove(pageFolder() + "Farver.html"));
        // Back from Kalender aims at the removed Farver page. No navigation starts, so naviKlikket
        // stays down and complete() finds nothing pending.
        infoform->Aback->trigger();
        QVERIFY(!infoform->naviKlikket);
        QVERIFY(!browser()->complete());
        // The next page of the help book is recorded after the current entry.
        open("Mål");
        // Mål lands at index 2, between Farver and Kalender, so the failed back move still left
        // Farver at index 1 as the current entry.
        QCOMPARE(entries(), QStringList({"Ny alarm.html", "Farver.html", "Mål.html", "Kalender.html"}));
        QCOMPARE(infoform->urlIndex, 2);
        QCOMPARE(urlform->urlListe->currentRow(), 2);
    }

    void doubleClick()
    {
        open("Ny alarm");
        open("Farver");
        QListWidget *list = urlform->urlListe;
        urlform->show();
        QVERIFY(QTest::qWaitForWindowExposed(urlform));
        const QPoint first = list->visualItemRect(list->item(0)).center();
        // A single click comes before the double click, as a user's would, and selects the first
        // row. The double click then moves to that entry as a move action does.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(infoform->urlIndex, 0);
        QVERIFY(infoform->naviKlikket);
        QCOMPARE(browser()->navigations.last(), pageUrl("Ny alarm.html"));
        QVERIFY(browser()->complete());
        QCOMPARE(entries(), QStringList({"Ny alarm.html", "Farver.html"}));

        // Below the last entry, without a selection: nothing.
        list->clearSelection();
        const qsizetype before = browser()->navigations.size();
        // Five pixels above the viewport's bottom lies below both rows, and itemAt confirms that
        // no row is there.
        const QPoint below(20, list->viewport()->height() - 5);
        QVERIFY(!list->itemAt(below));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
        // With nothing selected, a double click on empty space starts no navigation and leaves the
        // index as it was.
        QCOMPARE(browser()->navigations.size(), before);
        QCOMPARE(infoform->urlIndex, 0);
    }

    void removeDuplicates_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("newCurrent");
        QTest::addColumn<QString>("status");
        // Duplicates match without regard to case, and the first occurrence stays. The current
        // entry A at index 2 is a duplicate of a, so the index becomes 0. Removing two gives the
        // plural message.
        QTest::newRow("two, without regard to case")
            << QStringList({"a.html", "b.html", "A.html", "c.html", "B.html"}) << 2
            << QStringList({"a.html", "b.html", "c.html"}) << 0 << "Der blev slettet 2 dobbeltgængere";
        QTest::newRow("one") << QStringList({"a.html", "b.html", "b.html"}) << 1
                             << QStringList({"a.html", "b.html"}) << 1 << "Der blev slettet 1 dobbeltgænger";
        QTest::newRow("none") << QStringList({"a.html", "b.html", "c.html"}) << 2
                              << QStringList({"a.html", "b.html", "c.html"}) << 2 << "Der var ingen dobbeltgængere";
    }
    void removeDuplicates()
    {
        QFETCH(QStringList, list);
        QFETCH(int, current);
        QFETCH(QStringList, kept);
        QFETCH(int, newCurrent);
        QFETCH(QString, status);
        fill(list, current);
        QVERIFY(urlform->ArensDobbelt->isEnabled());
        urlform->rensKnap->click();
        QCOMPARE(entries(), kept);
        QCOMPARE(infoform->urlIndex, newCurrent);
        QCOMPARE(urlform->infoBar->currentMessage(), status);
    }

    void emptyTheList()
    {
        open("Ny alarm");
        open("Farver");
        const qsizetype before = browser()->navigations.size();
        // Emptying clears the list and the index and disables the moves and the empty action.
        urlform->sletKnap->click();
        QCOMPARE(urlform->urlListe->count(), 0);
        QCOMPARE(infoform->urlIndex, -1);
        QCOMPARE(moves(), QStringLiteral("----"));
        QVERIFY(!urlform->AsletAlle->isEnabled());
        // The page stays.
        QCOMPARE(browser()->navigations.size(), before);
        // The next page opened starts a new history at index 0.
        open("Mål");
        QCOMPARE(entries(), QStringList({"Mål.html"}));
        QCOMPARE(infoform->urlIndex, 0);
    }

    void sizeFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("used");
        // The file holds the width and the height on two CRLF-ended lines. It is used only when
        // both lines are there and are numbers; otherwise the box keeps 451 by 338.
        QTest::newRow("whole") << QByteArray("520\r\n410\r\n") << true;
        QTest::newRow("short") << QByteArray("520\r\n") << false;
        QTest::newRow("damaged") << QByteArray("520\r\nhøj\r\n") << false;
    }
    void sizeFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, used);
        const QString path = mainform->optDir + "/urlboks.txt";
        QVERIFY(writeFile(path, file));
        // The forms are recreated so that a new URL box reads the file just written.
        DestroyForms();
        CreateForms();
        urlform->show();
        QVERIFY(QTest::qWaitForWindowExposed(urlform));
        if (used)
            QCOMPARE(WindowGeometry::frame(urlform).size(), QSize(520, 410));
        else
            QCOMPARE(urlform->size(), QSize(451, 338));
        // Written at every close of the window.
        QFile::remove(path);
        // The file was removed just before, so what is read back must come from this close. It
        // holds the frame's width and height in the same format it is read in.
        urlform->lukKnap->click();
        QVERIFY(!urlform->isVisible());
        const QSize frame = WindowGeometry::frame(urlform).size();
        QCOMPARE(readFile(path), QString("%1\r\n%2\r\n").arg(frame.width()).arg(frame.height()).toLatin1());
    }

    void takesTheHintsWhenActivated()
    {
        Hints::install();
        QString elsewhere;
        // The handler captures a local by reference, so it is reset at the end of the test before
        // that local goes out of scope.
        Hints::setHandler(this, [&elsewhere](const QString &h) { elsewhere = h; });
        QEvent activate(QEvent::WindowActivate);
        // Once the URL box is activated, hints go to the box's info bar and not to the handler,
        // even for a button of the information window.
        QApplication::sendEvent(urlform, &activate);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(infoform->urlListeKnap, &enter);
        QCOMPARE(urlform->infoBar->currentMessage(), QStringLiteral("Åben urllisten"));
        QVERIFY(elsewhere.isEmpty());
        // A hint of the form short|long shows its part after the bar.
        urlform->Info("Kort|Den lange hjælpetekst");
        QCOMPARE(urlform->infoBar->currentMessage(), QStringLiteral("Den lange hjælpetekst"));
        Hints::setHandler(nullptr, {});
    }

    void urlListButtonShowsTheList()
    {
        infoform->urlListeKnap->click();
        QVERIFY(urlform->isVisible());
    }
};

KRONU_TEST_MAIN(TestUrl)
#include "tst_url.moc"

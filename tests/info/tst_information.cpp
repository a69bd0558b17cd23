/*
 * Tests the information window, which shows a help book's topic tree, browses its pages and
 * searches them. The forms are shared globals made by CreateForms and torn down in cleanup. The
 * browser engine is replaced by FakeBrowser, which records each navigation and finishes a page
 * only when the test calls complete(). init removes the book folder and installs a fresh help book
 * before each test, so tests that delete or change pages leave nothing behind. Most tests open a
 * topic, complete its page, then check the navigations, the history in urlform's list, the address
 * edit and the status bar.
 */
#include "helpbook.h"

#include "egenskabsformUnit.h"
#include "find.h"
#include "kronu.h"
#include "url.h"

#include "platform/datafolder.h"
#include "platform/hints.h"
#include "platform/windowgeometry.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QUrlQuery>

class TestInformation : public QObject
{
    Q_OBJECT

    FakeBrowser *browser() { return fakeBrowser(); }
    // The window's saved geometry lives in mainform's option folder; the geometry test writes and
    // reads this file directly.
    QString settings() const { return mainform->optDir + "/information.txt"; }

    // Completes every navigation asked for so far; the last one wins.
    void complete()
    {
        // A failed QVERIFY here returns only from this helper, but the test is still marked as
        // failed.
        QVERIFY(browser());
        browser()->complete();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // This must be set before any form exists, so that every TWebBrowser gets a fake engine.
        TWebBrowser::setEngineFactory(FakeBrowser::make);
        // Fixes the login name DataFolder uses, so paths do not depend on who runs the tests.
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
    }
    void init()
    {
        QDir(testHome() + "/Kronumappe").removeRecursively();
        installHelpBook();
    }
    void cleanup()
    {
        // Several tests never call CreateForms, so the forms are destroyed only when they exist.
        if (mainform)
            DestroyForms();
    }

    void madeHiddenWithoutABrowser()
    {
        CreateForms();
        QVERIFY(!infoform->isVisible());
        QCOMPARE(infoform->windowTitle(), QStringLiteral("Tidsvogter.txt"));
        // The installed book's tree has 11 nodes; other tests pick nodes by index from this list.
        QCOMPARE(infoform->Struktur->Nodes().size(), 11);
        QCOMPARE(infoform->Struktur->Infomappe(), pageFolder());
        QCOMPARE(infoform->Struktur->Htmlmappe(), pageFolder() + "Design og funktioner/");
        // -1 means nothing is recorded yet; after navigations urlIndex points into urlform's list,
        // as in closingReleasesTheBrowser.
        QCOMPARE(infoform->urlIndex, -1);
        // No web engine until the window first navigates.
        QVERIFY(!infoform->Web->engine());
    }

    // A book whose "data.txt" is a dangling link out of it: the start-up
    // makes no file, there or where the link leads.
    void startUpWritesNothingThroughTheBook()
    {
        const QString book = testHome() + "/Kronumappe/Struktur/Tidsvogter";
        const QString target = testHome() + "/.bash_login";
        QFile::remove(target);
        QVERIFY(QFile::remove(book + "/data.txt"));
        // Relative to the book folder, this link leads three levels up to the test home's
        // .bash_login, which does not exist.
        QVERIFY(QFile::link("../../../.bash_login", book + "/data.txt"));
        CreateForms();
        QCOMPARE(infoform->Struktur->Nodes().size(), 11);
        // The tree still loads in full, no file appears at the link's target, and the link is left
        // as it was.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(book + "/data.txt").isSymLink());
    }

    void topics_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("page");
        // Only A to Z are compared without case: "NY ALARM" finds "Ny alarm", while
        // "NEDTÆLLINGSALARM" misses because Æ and æ are compared exactly. Topics that are not
        // found, or that have a trailing blank, fall back to node 0 and the welcome page; an empty
        // topic opens the first node.
        QTest::newRow("capitals") << "NY ALARM" << true << 2 << "Ny alarm.html";
        QTest::newRow("A to Z only: Æ is not æ") << "NEDTÆLLINGSALARM" << false << 0 << "Velkommen.html";
        QTest::newRow("other letters exactly") << "nedtællingsalarm" << true << 3 << "Nedtællingsalarm.html";
        QTest::newRow("empty: the first topic") << "" << true << 0 << "Velkommen.html";
        QTest::newRow("a second level") << "mål" << true << 6 << "Mål.html";
        QTest::newRow("not in the tree") << "Stopur" << false << 0 << "Velkommen.html";
        QTest::newRow("a blank too many") << "Ny alarm " << false << 0 << "Velkommen.html";
    }
    void topics()
    {
        QFETCH(QString, topic);
        QFETCH(bool, found);
        QFETCH(int, node);
        QFETCH(QString, page);
        CreateForms();
        // goToInfo reports whether the topic was found, but it shows the window and navigates
        // either way.
        QCOMPARE(infoform->goToInfo(topic), found);
        QVERIFY(infoform->isVisible());
        QCOMPARE(infoform->Struktur->getTheSelectedIndex(), node);
        QCOMPARE(browser()->navigations.last(), pageUrl(page));
        complete();
        // After the page completes, the address edit shows the page's name relative to the page
        // folder.
        QCOMPARE(infoform->Edit->text(), page);
    }

    void firstShowOpensTheWelcomePage()
    {
        CreateForms();
        QVERIFY(infoform->goToInfo("Kalender"));
        // The first show asks for the welcome page before the topic, but only the last navigation
        // completes, so the history gets one entry.
        QCOMPARE(browser()->navigations, QList<QUrl>({pageUrl("Velkommen.html"), pageUrl("Kalender.html")}));
        // Only the last navigation completes.
        complete();
        QCOMPARE(urlform->urlListe->count(), 1);
        QCOMPARE(urlform->urlListe->item(0)->text(), QStringLiteral("Kalender.html"));

        QVERIFY(infoform->goToInfo("Velkommen"));
        // Velkommen is asked for again because its first load never completed.
        QCOMPARE(browser()->navigations.size(), 3);
    }

    void noHelpBook()
    {
        // Without the Struktur folder no topic is found, not even the empty one, and no engine is
        // ever made.
        QDir(testHome() + "/Kronumappe/Struktur").removeRecursively();
        CreateForms();
        QVERIFY(!infoform->goToInfo("Velkommen"));
        QVERIFY(!infoform->goToInfo(""));
        QVERIFY(infoform->isVisible());
        QVERIFY(!infoform->Web->engine());
    }

    void badTreeFileStillMakesTheWindow()
    {
        // The second line is indented three levels under a first-level line, which the loader
        // rejects with one message and an empty tree, while the window is still made.
        QVERIFY(writeFile(testHome() + "/Kronumappe/Struktur/Tidsvogter/struktur.txt", "A\r\n\t\t\tB\r\n"));
        MessageRecorder recorder;
        CreateForms();
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(infoform);
        QCOMPARE(infoform->Struktur->topLevelItemCount(), 0);
        QVERIFY(!infoform->goToInfo("A"));
    }

    void keysOnTheTree_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        // Enter, keypad Enter and Space open the current node; an arrow key only moves and adds no
        // navigation.
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("arrow down") << int(Qt::Key_Down) << false;
    }
    void keysOnTheTree()
    {
        QFETCH(int, key);
        QFETCH(bool, opens);
        CreateForms();
        // The first topic makes the engine exist, and the baseline count includes its own
        // navigations.
        infoform->goToInfo("Tidsvogter");
        const qsizetype before = browser()->navigations.size();
        TStruktur *tree = infoform->Struktur;
        tree->setCurrentItem(tree->Nodes().at(4)); // "Design ur"
        QTest::keyClick(tree, Qt::Key(key));
        QCOMPARE(browser()->navigations.size(), before + (opens ? 1 : 0));
        if (opens)
            QCOMPARE(browser()->navigations.last(), pageUrl("Design ur.html"));
    }

    void clickOpensTheTopic()
    {
        CreateForms();
        infoform->goToInfo("Tidsvogter");
        TStruktur *tree = infoform->Struktur;
        QTreeWidgetItem *kalender = tree->Nodes().at(8);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(kalender).center());
        QCOMPARE(browser()->navigations.last(), pageUrl("Kalender.html"));
        // hjemmeside holds the full path of the page last opened from the tree.
        QCOMPARE(infoform->hjemmeside, pageFolder() + "Kalender.html");
    }

    void pageNamesStayInThePageFolder_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("opened"); // empty: nothing opens
        // In data.txt, a leading digit comes before the page name. A digit alone gives the
        // folder's bare ".html", and backslashes become slashes. A name that climbs out of the
        // folder, or a line with no digit, opens nothing and makes no engine.
        QTest::newRow("a digit alone: the folder's .html") << QByteArray("3") << pageFolder() + ".html";
        QTest::newRow("a subfolder, Windows style") << QByteArray("0Design og funktioner\\Temaer")
                                                    << pageFolder() + "Design og funktioner/Temaer.html";
        QTest::newRow("out of the folder") << QByteArray("0../../struktur") << "";
        QTest::newRow("no digit: no page") << QByteArray("Velkommen") << "";
    }
    void pageNamesStayInThePageFolder()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, opened);
        const QString book = testHome() + "/Kronumappe/Struktur/Tidsvogter";
        QVERIFY(writeFile(book + "/struktur.txt", "Velkommen\r\n"));
        // Book files use CRLF line ends, as in the tree file written above.
        QVERIFY(writeFile(book + "/data.txt", data + "\r\n"));
        CreateForms();
        QVERIFY(infoform->goToInfo("Velkommen"));
        if (opened.isEmpty())
            QVERIFY(!infoform->Web->engine());
        else
            QCOMPARE(browser()->navigations.last(), QUrl::fromLocalFile(opened));
    }

    void treeButtons()
    {
        CreateForms();
        // Unfolding shows a plus without branches, folding a minus with them:
        // the plus's upright and the branch below the box.
        const QImage expand = infoform->expandKnap->icon().pixmap(16, 16).toImage();
        const QImage collapse = infoform->collapseKnap->icon().pixmap(16, 16).toImage();
        // The icon pixel at row 4 tests the plus's upright and the pixel at row 12 tests the
        // branch below the box. Expand has the upright and no branch; collapse is opaque at row 4
        // and has a branch.
        QVERIFY(qAlpha(expand.pixel(5, 4)) > 0 && qAlpha(expand.pixel(5, 12)) == 0);
        QVERIFY(qAlpha(collapse.pixel(5, 4)) == 255 && qAlpha(collapse.pixel(5, 12)) > 0);
        // On the minus, (5,4) must match (2,4) inside the box, which shows it has no upright
        // stroke.
        QCOMPARE(collapse.pixel(5, 4), collapse.pixel(2, 4)); // the box's inside, no upright
        infoform->expandKnap->click();
        for (QTreeWidgetItem *node : infoform->Struktur->Nodes())
            QVERIFY(node->childCount() == 0 || node->isExpanded());
        infoform->collapseKnap->click();
        for (QTreeWidgetItem *node : infoform->Struktur->Nodes())
            QVERIFY(!node->isExpanded());
    }

    void searchTabTakesTheFocus()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        // Index 1 is the search tab; switching to it must put the focus in EditFind.
        infoform->infoBog->setCurrentIndex(1);
        QCOMPARE(infoform->focusWidget(), infoform->EditFind);
    }

    void addressEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file"); // empty: a web search
        // Typed text is resolved against the page folder. Only an existing file inside it opens as
        // a local file, including one in a subfolder. A folder, a path out of the folder, a
        // missing file and even a full web address all go to the web search address.
        QTest::newRow("a page of the folder") << "Kalender.html" << pageFolder() + "Kalender.html";
        QTest::newRow("another file of the folder") << "noter.txt" << pageFolder() + "noter.txt";
        QTest::newRow("a file below the folder")
            << "Design og funktioner/Temaer.html" << pageFolder() + "Design og funktioner/Temaer.html";
        QTest::newRow("a folder is no file") << "Design og funktioner" << "";
        QTest::newRow("a file outside the folder") << "../struktur.txt" << "";
        QTest::newRow("no such file") << "Stopur.html" << "";
        QTest::newRow("a web address") << "https://example.org/" << "";
    }
    void addressEdit()
    {
        QFETCH(QString, text);
        QFETCH(QString, file);
        CreateForms();
        infoform->goToInfo("Velkommen");
        infoform->Edit->setText(text);
        // Go is enabled as soon as the edit holds text; with an empty edit it is disabled and
        // Return adds no navigation.
        QVERIFY(infoform->Ago->isEnabled());
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        QCOMPARE(browser()->navigations.last(),
                 file.isEmpty() ? Tinfoform::SoegeAdresse(text) : QUrl::fromLocalFile(file));
    }

    void emptyAddressDoesNothing()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        const qsizetype before = browser()->navigations.size();
        infoform->Edit->clear();
        QVERIFY(!infoform->Ago->isEnabled());
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        QCOMPARE(browser()->navigations.size(), before);
    }

    void webSearchAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("query");
        // Characters with a meaning in a URL are percent-encoded inside the q value, and æ becomes
        // its UTF-8 bytes %C3%A6, so the search text survives as one query value.
        QTest::newRow("ampersand") << "a&b" << QByteArray("a%26b");
        QTest::newRow("hash") << "C#" << QByteArray("C%23");
        QTest::newRow("plus") << "C++" << QByteArray("C%2B%2B");
        QTest::newRow("percent") << "100%" << QByteArray("100%25");
        QTest::newRow("blanks and Danish letters") << "ur med æ" << QByteArray("ur%20med%20%C3%A6");
        QTest::newRow("an address") << "http://x.dk/?a=1" << QByteArray("http%3A%2F%2Fx.dk%2F%3Fa%3D1");
    }
    void webSearchAddress()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, query);
        const QUrl url = Tinfoform::SoegeAdresse(text);
        QCOMPARE(url.toEncoded(), Tinfoform::Soegemaskine.toLatin1() + "/search?q=" + query);
        QCOMPARE(url.path(), QStringLiteral("/search"));
        // Fully decoding the q item must give back the exact typed text.
        QCOMPARE(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), text);
    }

    void onlyPagesOfTheFolderAreRecorded_data()
    {
        QTest::addColumn<QUrl>("url");
        // Once Velkommen is recorded, completing a web page, a page in a subfolder or a missing
        // page adds no history entry and leaves the address edit as it was. Only pages directly in
        // the folder are recorded.
        QTest::newRow("a web page") << QUrl("https://example.org/side.html");
        QTest::newRow("a page below the folder") << pageUrl("Design og funktioner/Temaer.html");
        QTest::newRow("a missing page") << pageUrl("Stopur.html");
    }
    void onlyPagesOfTheFolderAreRecorded()
    {
        QFETCH(QUrl, url);
        CreateForms();
        infoform->goToInfo("Velkommen");
        complete();
        infoform->Web->Navigate(url);
        complete();
        QCOMPARE(urlform->urlListe->count(), 1);
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Velkommen.html"));
    }

    void geometry_data()
    {
        // The file holds top, left, width, height and panel width, one per CRLF line. A short or
        // unreadable file falls back to a window centred at 810 x 810 with a 250 panel, and a
        // panel narrower than 250 is raised to 250.
        QTest::addColumn<QByteArray>("file"); // empty: none
        QTest::addColumn<QByteArray>("writtenUnshown"); // empty: centred on the screen, 810 x 810
        QTest::newRow("no file") << QByteArray() << QByteArray();
        QTest::newRow("saved window kept") << QByteArray("20\r\n30\r\n900\r\n700\r\n300\r\n")
                                           << QByteArray("20\r\n30\r\n900\r\n700\r\n300\r\n");
        QTest::newRow("short file") << QByteArray("20\r\n30\r\n900\r\n700\r\n") << QByteArray();
        QTest::newRow("damaged file") << QByteArray("20\r\n30\r\nbred\r\n700\r\n300\r\n") << QByteArray();
        QTest::newRow("narrow panel") << QByteArray("20\r\n30\r\n900\r\n700\r\n100\r\n")
                                      << QByteArray("20\r\n30\r\n900\r\n700\r\n250\r\n");
    }
    void geometry()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, writtenUnshown);
        CreateForms();
        if (!file.isEmpty()) {
            QVERIFY(writeFile(settings(), file));
            // The settings are read when the forms are made, so the forms are rebuilt after the
            // file is written.
            DestroyForms();
            CreateForms();
        }
        // Never shown in this run: what was read is written back, or where
        // the first show will centre the window.
        if (writtenUnshown.isEmpty()) {
            const QRect centred = WindowGeometry::centred(
                QSize(810, 810), infoform->screen()->availableGeometry(), WindowGeometry::availableAreas());
            // The default is written in the file's own order, with top before left.
            for (const int v : {centred.top(), centred.left(), centred.width(), centred.height(), 250})
                writtenUnshown += QByteArray::number(v) + "\r\n";
        }
        // Saved while never shown, the window writes back what it read, or the centred default.
        QVERIFY(infoform->gemOpt());
        QCOMPARE(readFile(settings()), writtenUnshown);

        const QList<int> v = *WindowGeometry::readIntegers(settings(), 5);
        infoform->goToInfo("Velkommen");
        QVERIFY(QTest::qWaitForWindowExposed(infoform));
        QCOMPARE(infoform->leftPanel->width(), v.at(4));
        // What was read, as far as the screen allows.
        QCOMPARE(WindowGeometry::frame(infoform), WindowGeometry::onScreen(QRect(v.at(1), v.at(0), v.at(2), v.at(3))));
        // Shown: the window as it stands.
        infoform->Splitter1->setSizes({320, 500});
        // Once shown, saving writes the panel width as it now stands, so the splitter's 320
        // replaces the value that was read.
        QVERIFY(infoform->gemOpt());
        const QList<int> after = *WindowGeometry::readIntegers(settings(), 5);
        QCOMPARE(after.at(4), infoform->leftPanel->width());
        QCOMPARE(after.at(4), 320);
    }

    void hover_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("parentTag");
        QTest::addColumn<QString>("parentHref");
        QTest::addColumn<QString>("shown");
        // An anchor's own address is shown in any tag case. An image shows its parent anchor's
        // address, but not one two levels up through a span. A missing, relative or invalid
        // address shows nothing, and so does a DIV carrying an address, even inside a link.
        const QString side = pageUrl("Ny alarm.html").toString(QUrl::FullyEncoded);
        QTest::newRow("a link") << "A" << side << "P" << "" << side;
        QTest::newRow("lower-case tag") << "a" << "https://example.org/" << "P" << "" << "https://example.org/";
        QTest::newRow("a picture in a link") << "IMG" << "" << "A" << side << side;
        QTest::newRow("a picture in a span in a link") << "IMG" << "" << "SPAN" << "" << "";
        QTest::newRow("text after a link") << "P" << "" << "BODY" << "" << "";
        QTest::newRow("an anchor without address") << "A" << "" << "P" << "" << "";
        QTest::newRow("no scheme") << "A" << "side.html" << "P" << "" << "";
        QTest::newRow("not a valid address") << "A" << "http://exa mple.dk/" << "P" << "" << "";
        QTest::newRow("an address on another element") << "DIV" << side << "A" << side << "";
    }
    void hover()
    {
        QFETCH(QString, tag);
        QFETCH(QString, href);
        QFETCH(QString, parentTag);
        QFETCH(QString, parentHref);
        QFETCH(QString, shown);
        CreateForms();
        infoform->goToInfo("Velkommen");
        complete();
        // Each case starts on a link, so that emptying shows too.
        browser()->hover({"A", "https://example.net/", "P", ""});
        QCOMPARE(infoform->infobar->currentMessage(), QStringLiteral("https://example.net/"));
        browser()->hover({tag, href, parentTag, parentHref});
        QCOMPARE(infoform->infobar->currentMessage(), shown);
        // globalUrl must always hold what the status bar shows.
        QCOMPARE(infoform->globalUrl, shown);
    }

    void hoverIgnoredWhileAPageLoads()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        complete();
        browser()->hover({"A", "https://example.net/", "P", ""});
        // The Kalender load is left pending, so the two hovers that follow arrive while a page
        // loads and must leave the message unchanged.
        infoform->goToInfo("Kalender");
        browser()->hover({"P", "", "BODY", ""});
        browser()->hover({"A", "https://example.org/", "P", ""});
        QCOMPARE(infoform->infobar->currentMessage(), QStringLiteral("https://example.net/"));
        complete();
        browser()->hover({"A", "https://example.org/", "P", ""});
        // Once the page completes, hovering updates the bar again.
        QCOMPARE(infoform->infobar->currentMessage(), QStringLiteral("https://example.org/"));
    }

    void isUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // A URL must have a scheme and be valid as typed; mailto counts, while a blank in the host
        // or an unencoded blank in the path does not.
        QTest::newRow("web") << "https://example.org/a?b=1" << true;
        QTest::newRow("file") << "file:///home/anna/Kronumappe/x.html" << true;
        QTest::newRow("mail") << "mailto:anna@example.org" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "side.html" << false;
        QTest::newRow("blank in the host") << "http://exa mple.dk/" << false;
        QTest::newRow("blank unencoded in the path") << "http://example.dk/a b" << false;
    }
    void isUrl()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Tinfoform::IsURL(text), valid);
    }

    void eventObject()
    {
        int calls = 0;
        TEventObject object([&calls] { ++calls; });
        // Only id 0 runs the callback and returns 0; any other id returns E_NOTIMPL_RESULT without
        // calling it.
        QCOMPARE(object.Invoke(0), 0L);
        QCOMPARE(calls, 1);
        QCOMPARE(object.Invoke(1), TEventObject::E_NOTIMPL_RESULT);
        QCOMPARE(object.Invoke(-1), TEventObject::E_NOTIMPL_RESULT);
        QCOMPARE(calls, 1);
        object.SetOnEvent({});
        // With no callback set, id 0 still returns 0.
        QCOMPARE(object.Invoke(0), 0L);
    }

    void newWindow_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("opens");
        // A new window asked for by the user, with a real address, opens in this window at that
        // address. A blank or empty address, or one asked for by a script alone, is ignored. In
        // every case no top-level window is added.
        QTest::newRow("a link the user clicked") << pageUrl("Kalender.html") << true << true;
        QTest::newRow("a web address") << QUrl("https://example.org/") << true << true;
        QTest::newRow("blank") << QUrl("about:blank") << true << false;
        QTest::newRow("empty") << QUrl() << true << false;
        QTest::newRow("opened by a script alone") << pageUrl("Kalender.html") << false << false;
    }
    void newWindow()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, user);
        QFETCH(bool, opens);
        CreateForms();
        infoform->goToInfo("Velkommen");
        complete();
        // The last link under the mouse is another one.
        browser()->hover({"A", pageUrl("Farver.html").toString(), "P", ""});
        const int windows = int(QApplication::topLevelWidgets().size());
        const qsizetype before = browser()->navigations.size();
        browser()->requestNewWindow(url, user);
        QCOMPARE(browser()->navigations.size(), before + (opens ? 1 : 0));
        if (opens)
            QCOMPARE(browser()->navigations.last(), url);
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    }

    // Closing the window ends its browser engine. Opened again, it shows
    // the page it showed, loaded anew, with the history and the address
    // edit as they were, and the link under the mouse shows again.
    void closingReleasesTheBrowser()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        complete();
        infoform->goToInfo("Kalender");
        complete();
        infoform->Aback->trigger();
        complete();
        // Going back from Kalender leaves urlIndex at 0 with two entries recorded.
        QCOMPARE(infoform->urlIndex, 0);
        QPointer<BrowserEngine> engine = infoform->Web->engine();
        // The fake's scroll position is set so the test can check that it is carried over the
        // close.
        browser()->scrolled = {0, 300};

        infoform->close();
        QVERIFY(!infoform->Web->engine());
        // The engine is deleted later, so the QPointer is polled until it clears.
        QTRY_VERIFY(!engine);

        QSignalSpy restored(infoform->Web, &TWebBrowser::DocumentRestored);
        QSignalSpy completed(infoform->Web, &TWebBrowser::DocumentComplete);
        infoform->show();
        QTRY_VERIFY(browser());
        // Reopened, the window asks only for the page it showed, not for the welcome page first.
        QCOMPARE(browser()->navigations, QList<QUrl>{pageUrl("Velkommen.html")});
        complete();
        QCOMPARE(restored.size(), 1);
        // The reload is reported as a restore and not as a new document, which keeps it out of the
        // history; the scroll position comes back as well.
        QCOMPARE(completed.size(), 0);
        QCOMPARE(browser()->scrolled, QPointF(0, 300));
        QCOMPARE(urlform->urlListe->count(), 2);
        QCOMPARE(infoform->urlIndex, 0);
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Velkommen.html"));
        browser()->hover({"A", "https://example.net/", "P", ""});
        QCOMPARE(infoform->infobar->currentMessage(), QStringLiteral("https://example.net/"));

        // The history goes on from there.
        infoform->Aforward->trigger();
        complete();
        // Forward moves within the kept history and adds no entry.
        QCOMPARE(infoform->urlIndex, 1);
        QCOMPARE(urlform->urlListe->count(), 2);
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Kalender.html"));
    }

    // Opened again at a topic, the window shows that topic only, recorded
    // as usual, from its top; closed before its page completed, it asks for
    // that page again, from its top; a page that does not load again leaves
    // the next one recorded.
    void reopening_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("completeBeforeClosing");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QList<QUrl>>("asked");
        // Opened at a topic, the page is asked for and recorded. Closed while loading, Mål is
        // asked for again by show. If Mål is deleted, its load fails and nothing is restored.
        QTest::newRow("at a topic") << "Kalender" << true << false << QList<QUrl>{pageUrl("Kalender.html")};
        QTest::newRow("closed while loading") << "" << false << false << QList<QUrl>{pageUrl("Mål.html")};
        QTest::newRow("its page gone meanwhile") << "" << true << true << QList<QUrl>{pageUrl("Mål.html")};
    }
    void reopening()
    {
        QFETCH(QString, topic);
        QFETCH(bool, completeBeforeClosing);
        QFETCH(bool, missing);
        QFETCH(QList<QUrl>, asked);
        CreateForms();
        infoform->goToInfo("Velkommen");
        complete();
        infoform->goToInfo("Mål");
        // Without this completion, Mål is still loading when the window closes.
        if (completeBeforeClosing)
            complete();
        const int entries = urlform->urlListe->count();
        browser()->scrolled = {0, 300};
        infoform->close();
        // The page is removed only after closing, so the reload is what finds it missing.
        if (missing)
            QVERIFY(QFile::remove(pageFolder() + "Mål.html"));

        QSignalSpy restored(infoform->Web, &TWebBrowser::DocumentRestored);
        if (topic.isEmpty())
            infoform->show();
        else
            infoform->goToInfo(topic);
        QTRY_VERIFY(browser());
        // The window's own request comes before the page is restored.
        QCoreApplication::processEvents();
        QCOMPARE(browser()->navigations, asked);
        // complete() reports whether the page loaded, which here fails only for the deleted page.
        QCOMPARE(browser()->complete(), !missing);
        // Only a reopening by show whose page loads counts as a restore; in no row does the scroll
        // position come back.
        QCOMPARE(restored.size(), topic.isEmpty() && !missing ? 1 : 0);
        QCOMPARE(browser()->scrolled, QPointF());
        // A topic adds one history entry on completion; a restore or a failed load adds none.
        const int recorded = topic.isEmpty() ? 0 : 1;
        QCOMPARE(urlform->urlListe->count(), entries + recorded);

        // The next page is recorded as usual.
        infoform->goToInfo("Farver");
        complete();
        QCOMPARE(urlform->urlListe->count(), entries + recorded + 1);
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Farver.html"));
    }

    void search()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        // The search action is enabled only while the search edit holds text.
        QVERIFY(!infoform->aSearch->isEnabled());
        infoform->EditFind->setText("alarm");
        QVERIFY(infoform->aSearch->isEnabled());
        QTest::keyClick(infoform->EditFind, Qt::Key_Return);
        QStringList hits;
        for (int i = 0; i < infoform->Findis->count(); ++i)
            hits.append(infoform->Findis->item(i)->text());
        // The hits are page names, listed in the order shown.
        QCOMPARE(hits, QStringList({"Alarm oversigt", "Ny alarm", "Velkommen"}));
        // The search keeps no page's text once it has searched it.
        QVERIFY(editform->RE->document()->isEmpty());

        // A hit from a file that is no page opens the page of its name.
        infoform->EditFind->setText("stopuret");
        // "stopuret" occurs only in noter.txt, so its single hit tests how a file that is not a
        // page maps to a page.
        infoform->aSearch->trigger();
        QCOMPARE(infoform->Findis->count(), 1);
        QCOMPARE(infoform->Findis->item(0)->text(), QStringLiteral("noter"));
        QListWidgetItem *hit = infoform->Findis->item(0);
        QTest::mouseClick(infoform->Findis->viewport(), Qt::LeftButton, {},
                          infoform->Findis->visualItemRect(hit).center());
        QCOMPARE(browser()->navigations.last(), pageUrl("noter.html"));
    }

    void searchMessages()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        infoform->EditFind->setText("alarm");
        infoform->aSearch->trigger();
        QCOMPARE(infoform->Findis->count(), 3);

        MessageRecorder recorder;
        // With the page folder gone, searching gives one message and keeps the earlier hits.
        QDir(pageFolder()).removeRecursively();
        infoform->aSearch->trigger();
        QCOMPARE(recorder.messages, QStringList("Filerne blev ikke fundet."));
        // The earlier hits stay.
        QCOMPARE(infoform->Findis->count(), 3);

        installHelpBook();
        // An empty search text gives its own message and, unlike a missing folder, empties the hit
        // list.
        QMetaObject::invokeMethod(infoform, [] { infoform->FindTekst(QString()); });
        QCOMPARE(recorder.messages.last(), QStringLiteral("Der mangler en søgetekst."));
        QCOMPARE(infoform->Findis->count(), 0);
    }

    // A page that is a named pipe is never opened by the window: not to
    // check a typed name, not to record a page, not by the search.
    void pipeInThePageFolderIsNeverOpened()
    {
        // The pipe replaces Tidsvogter.html, so reading it would block; it is made with no
        // content.
        QVERIFY(makeFileOfKind(FileKind::Pipe, pageFolder() + "Tidsvogter.html", {}, 0));
        CreateForms();
        QVERIFY(infoform->goToInfo("Tidsvogter"));
        QCOMPARE(browser()->navigations.last(), pageUrl("Tidsvogter.html"));
        // The fake never completes the pipe, so nothing is recorded.
        QVERIFY(!browser()->complete());
        QCOMPARE(urlform->urlListe->count(), 0);
        infoform->Edit->setText("Tidsvogter.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        // A pipe is no regular file, so the typed name goes to the web search.
        QCOMPARE(browser()->navigations.last(), Tinfoform::SoegeAdresse("Tidsvogter.html"));
        infoform->EditFind->setText("kalender");
        infoform->aSearch->trigger();
        // The pipe's topic is left out of the hits, and the search does not hang on it.
        QCOMPARE(infoform->Findis->count(), 2); // Kalender, Velkommen
    }

    // A page folder that is a link out of the book holds none of its pages:
    // no topic opens, a typed name is searched for on the web, and the
    // search finds no files.
    void pageFolderLinkedOutOfTheBook()
    {
        const QString outside = testHome() + "/Dokumenter";
        QDir(outside).removeRecursively();
        // The page folder is moved outside the book and linked back, so its pages are still
        // reachable through the link.
        QVERIFY(QDir().rename(pageFolder(), outside));
        QVERIFY(QFile::link("../../../Dokumenter", QDir::cleanPath(pageFolder())));
        QVERIFY(QFileInfo(pageFolder() + "Kalender.html").isFile());
        CreateForms();
        MessageRecorder recorder;
        // The topic is still found, but its page is never opened, so no engine appears.
        QVERIFY(infoform->goToInfo("Kalender"));
        QVERIFY(!infoform->Web->engine());
        infoform->Edit->setText("Kalender.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        // The web search is the first and only navigation.
        QCOMPARE(browser()->navigations, QList<QUrl>{Tinfoform::SoegeAdresse("Kalender.html")});
        infoform->EditFind->setText("alarm");
        infoform->aSearch->trigger();
        QCOMPARE(recorder.messages, QStringList("Filerne blev ikke fundet."));
        QCOMPARE(infoform->Findis->count(), 0);
        QDir(outside).removeRecursively();
    }

    void ctrlSSearches()
    {
        CreateForms();
        infoform->goToInfo("Velkommen");
        // The shortcut reaches the window only once it is exposed and active.
        QVERIFY(QTest::qWaitForWindowExposed(infoform));
        infoform->activateWindow();
        infoform->EditFind->setText("kalender");
        QTest::keyClick(infoform, Qt::Key_S, Qt::ControlModifier);
        // Ctrl+S runs the search, giving the same hits as the search action.
        QCOMPARE(infoform->Findis->count(), 3); // Kalender, Tidsvogter, Velkommen
    }

    void hitLooks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QRgb>("circle");
        QTest::addColumn<QRgb>("behindText");
        QTest::newRow("system look") << 0 << false << qRgb(0xC0, 0xDC, 0xC0) << qRgb(255, 255, 255);
        QTest::newRow("system look, selected") << 0 << true << qRgb(0xC0, 0xDC, 0xC0) << qRgb(255, 255, 255);
        QTest::newRow("other style") << 1 << false << qRgb(255, 255, 0) << qRgb(1, 2, 3);
        QTest::newRow("other style, selected") << 1 << true << qRgb(255, 255, 0) << qRgb(10, 20, 200);
    }
    void hitLooks()
    {
        QFETCH(int, style);
        QFETCH(bool, selected);
        QFETCH(QRgb, circle);
        QFETCH(QRgb, behindText);
        CreateForms();
        QComboBox *designBox = egenskabsform->designBox;
        // Two styles must exist; index 0 is the system look and index 1 any other.
        while (designBox->count() < 2)
            designBox->addItem(designBox->count() == 0 ? "Windows" : "Iceberg Classico");
        designBox->setCurrentIndex(style);

        QImage image(200, 20, QImage::Format_RGB32);
        // The image is filled with the palette's base colour, so pixels the delegate does not
        // paint still read as 1, 2, 3.
        image.fill(qRgb(1, 2, 3));
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 20);
        option.font = infoform->Findis->font();
        option.palette.setColor(QPalette::Base, qRgb(1, 2, 3));
        option.palette.setColor(QPalette::Highlight, qRgb(10, 20, 200));
        if (selected)
            option.state |= QStyle::State_Selected;
        QPainter painter(&image);
        // Three blanks keep glyphs off the pixels that are sampled.
        infoform->FindisDrawItem(&painter, option, "   ");
        painter.end();

        // The circle at (6,8) and the area behind the text at (17,8) depend on style and
        // selection. Only the other style shows the highlight when selected and the base colour
        // when not.
        QCOMPARE(image.pixel(6, 8) & 0xFFFFFF, circle & 0xFFFFFF);
        QCOMPARE(image.pixel(17, 8) & 0xFFFFFF, behindText & 0xFFFFFF);
        // The grey line along the bottom row is drawn in every style.
        QCOMPARE(image.pixel(100, 19) & 0xFFFFFF, qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF);
        // Beyond the text only the system look paints.
        QCOMPARE(image.pixel(150, 10) & 0xFFFFFF, (style == 0 ? qRgb(255, 255, 255) : qRgb(1, 2, 3)) & 0xFFFFFF);
    }

    void hintsGoToTheHandler()
    {
        CreateForms();
        // Hints must be installed before a handler receives the button hints sent on Enter events.
        Hints::install();
        QString hint;
        Hints::setHandler(this, [&hint](const QString &h) { hint = h; });
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(infoform->AbackKnap, &enter);
        QCOMPARE(hint, QStringLiteral("Tilbage"));
        QApplication::sendEvent(infoform->expandKnap, &enter);
        QCOMPARE(hint, QStringLiteral("Udfold struktur"));
        // The handler is cleared, so later tests do not write to this test's local string.
        Hints::setHandler(nullptr, {});
    }
};

KRONU_TEST_MAIN(TestInformation)
#include "tst_information.moc"

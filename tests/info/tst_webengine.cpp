// The information window with the real Qt WebEngine, in a private X server:
// a page of the help book completes, the link under the mouse shows in the
// status bar, and a link that asks for a new window opens in the same view;
// a page shows the book's pictures, pages and frames of its pages, but
// nothing local outside the book, no other file of the book as a frame, and
// its scripts read no local file; without its helper program the browser
// does not start.

#include "helpbook.h"

#include "e2e/xvfbsession.h"
#include "kronu.h"
#include "pagepath.h"
#include "url.h"

#include "platform/datafolder.h"

#include <QDirIterator>
#include <QHash>
#include <QSignalSpy>


namespace {

// The processes of the machine, each with its parent, and among them the
// web engine's helper processes.
struct Processes
{
    QHash<QString, QString> parents;
    QStringList helpers;
};

Processes processes()
{
    Processes all;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const QStringList rest = line.mid(line.lastIndexOf(u')') + 2).split(u' ');
        if (rest.size() < 2)
            continue;
        all.parents.insert(it.fileName(), rest.at(1));
        if (line.contains(QStringLiteral("(QtWebEngineProc")))
            all.helpers.append(it.fileName());
    }
    return all;
}

// The web engine's helper processes started by this program.
int browserProcesses()
{
    const Processes all = processes();
    const QString self = QString::number(getpid());
    return int(std::count_if(all.helpers.cbegin(), all.helpers.cend(),
                             [&](const QString &pid) { return all.parents.value(pid) == self; }));
}

// The renderer processes of this program's pages. Chromium forks them from
// its zygote, a helper process of the program, so they are the helpers
// below the program that it did not start itself; their command line is
// the zygote's.
int rendererProcesses()
{
    const Processes all = processes();
    const QString self = QString::number(getpid());
    const auto below = [&](QString pid) {
        for (int depth = 0; depth < 8 && !pid.isEmpty(); ++depth) {
            pid = all.parents.value(pid);
            if (pid == self)
                return depth > 0;
        }
        return false;
    };
    return int(std::count_if(all.helpers.cbegin(), all.helpers.cend(), below));
}

// The view that shows the pages. The test reaches it only as a widget, as
// the program does: Qt WebEngine is loaded by the browser, not linked here.
QWidget *view()
{
    return infoform->Web->engine()->view();
}

QWidget *surface()
{
    return view()->focusProxy() ? view()->focusProxy() : view();
}

// Where the welcome page of the fixture places its elements.
QPoint centreOf(const QString &id)
{
    static const QHash<QString, QPoint> centres = {
        {QStringLiteral("tekst"), {260, 70}},   {QStringLiteral("nyalarm"), {160, 130}},
        {QStringLiteral("billede"), {26, 176}}, {QStringLiteral("spanbillede"), {26, 226}},
        {QStringLiteral("nytvindue"), {160, 280}}, {QStringLiteral("anker"), {160, 330}},
    };
    return centres.value(id);
}

// The mouse comes to a point of the page.
void moveTo(const QPoint &at)
{
    QWidget *w = surface();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Moves the mouse onto the element until the status bar shows the text:
// the page script may not listen yet when the page has just completed, so
// the mouse goes off and on again.
bool hoverShows(const QString &id, const QString &text)
{
    return QTest::qWaitFor(
        [&] {
            moveTo(centreOf(QStringLiteral("tekst")));
            QTest::qWait(20);
            moveTo(centreOf(id));
            QTest::qWait(80);
            return infoform->infobar->currentMessage() == text;
        },
        10000);
}

// The installed book's folder, and a picture beside it, outside the book,
// that the book's picture folder links to.
QString bookFolder()
{
    return testHome() + QStringLiteral("/Kronumappe/Struktur/Tidsvogter");
}

QString outsidePicture()
{
    return testHome() + QStringLiteral("/Kronumappe/Struktur/ude.png");
}

// A page of the book that is a named pipe.
QString pipePage()
{
    return bookFolder() + QStringLiteral("/tekstfiler/Rør.html");
}

} // namespace

class TestWebEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        installHelpBook();
        QVERIFY(QFile::copy(bookFolder() + "/Billeder/ur.png", outsidePicture()));
        QVERIFY(QFile::link(outsidePicture(), bookFolder() + "/Billeder/genvej.png"));
        QVERIFY(makeFileOfKind(FileKind::Pipe, pipePage(), {}, 0));
        CreateForms();
    }
    void cleanupTestCase() { DestroyForms(); }

    void noBrowserBeforeTheWindowOpens()
    {
        QVERIFY(!infoform->Web->engine());
        QCOMPARE(browserProcesses(), 0);
    }

    // Without its helper program Chromium would end the whole program; the
    // browser tells so instead and loads nothing.
    void noHelperProgram()
    {
        qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(testHome() + "/mangler/QtWebEngineProcess"));
        MessageRecorder recorder;
        {
            TWebBrowser browser;
            browser.Navigate(pageUrl("Velkommen.html"));
            QVERIFY(qobject_cast<FakeBrowser *>(browser.engine()));
        }
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        QCOMPARE(recorder.messages, QStringList{"Hjælpebogen kan ikke vises: browseren kan ikke starte."});
        QCOMPARE(browserProcesses(), 0);
        QVERIFY(TWebBrowser::webEngineCanStart());
    }

    void pageCompletes()
    {
        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        QVERIFY(infoform->goToInfo("Velkommen"));
        QVERIFY(QTest::qWaitForWindowExposed(infoform));
        QVERIFY(complete.wait(20000) || !complete.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(infoform->Edit->text(), QStringLiteral("Velkommen.html"), 10000);
        QCOMPARE(urlform->urlListe->count(), 1);
        QVERIFY(browserProcesses() > 0);
        // The window takes its saved size a moment after it shows.
        QTRY_VERIFY_WITH_TIMEOUT(view()->height() > 600, 10000);
    }


    void linkUnderTheMouse_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a relative link, resolved")
            << "nyalarm" << pageUrl("Ny alarm.html").toString(QUrl::FullyEncoded);
        QTest::newRow("a picture in a link") << "billede" << pageUrl("Kalender.html").toString(QUrl::FullyEncoded);
        QTest::newRow("a picture in a span in a link") << "spanbillede" << "";
        QTest::newRow("an anchor without address") << "anker" << "";
    }
    void linkUnderTheMouse()
    {
        QFETCH(QString, element);
        QFETCH(QString, shown);
        // From a link, so that an empty status bar means something.
        QVERIFY(hoverShows("nytvindue", pageUrl("Kalender.html").toString(QUrl::FullyEncoded)));
        QVERIFY2(hoverShows(element, shown), qPrintable(infoform->infobar->currentMessage()));
        QCOMPARE(infoform->globalUrl, shown);
    }

    void newWindowOpensHere()
    {
        const int windows = int(QApplication::topLevelWidgets().size());
        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, centreOf("nytvindue"));
        QTRY_COMPARE_WITH_TIMEOUT(infoform->Edit->text(), QStringLiteral("Kalender.html"), 10000);
        QCOMPARE(complete.first().first().toUrl(), pageUrl("Kalender.html"));
        QCOMPARE(urlform->urlListe->count(), 2);
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    }

    void pageScriptsCannotReachTheProgram()
    {
        // The page tells in its title what its own scripts see: neither the
        // channel nor its transport.
        infoform->Edit->setText("Scriptside.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(infoform->Edit->text(), QStringLiteral("Scriptside.html"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(view()->property("title").toString(),
                                  QStringLiteral("qt: undefined, kanal: undefined"), 10000);
        // The page is recorded in the history when it is complete, which
        // may come after its title has changed.
        QTRY_COMPARE_WITH_TIMEOUT(urlform->urlListe->count(), 3, 10000);
    }

    // What a page may load, as the browser judges it for the book's folder.
    void whatAPageMayLoad_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("allowed");
        const QString book = bookFolder();
        const QString pages = book + "/tekstfiler/";
        const auto file = [](const QString &path) { return QUrl::fromLocalFile(path); };
        const int page = int(BrowserRequest::Page), frame = int(BrowserRequest::Frame),
                  picture = int(BrowserRequest::Picture), style = int(BrowserRequest::Stylesheet),
                  script = int(BrowserRequest::Script), byScript = int(BrowserRequest::ByScript),
                  other = int(BrowserRequest::Other);
        QTest::newRow("a page of the book") << book << file(pages + "Farver.html") << page << true;
        QTest::newRow("a page of the book as a frame") << book << file(pages + "Farver.html") << frame << true;
        QTest::newRow("a page's extension in capitals") << book << file(pages + "Ny.HTM") << frame << true;
        QTest::newRow("a picture of the book") << book << file(book + "/Billeder/ur.png") << picture << true;
        QTest::newRow("a missing picture of the book") << book << file(book + "/Billeder/ny.png") << picture << true;
        QTest::newRow("a picture as a frame") << book << file(book + "/Billeder/ur.png") << frame << false;
        QTest::newRow("a page as a picture") << book << file(pages + "Farver.html") << picture << false;
        QTest::newRow("a text file as the page") << book << file(pages + "noter.txt") << page << true;
        QTest::newRow("a text file as a frame") << book << file(pages + "noter.txt") << frame << false;
        QTest::newRow("a text file as a picture") << book << file(pages + "noter.txt") << picture << false;
        QTest::newRow("the topic tree as a frame") << book << file(book + "/struktur.txt") << frame << false;
        QTest::newRow("the topic data as a frame") << book << file(book + "/data.txt") << frame << false;
        QTest::newRow("a folder's listing as a frame") << book << file(pages) << frame << false;
        QTest::newRow("a folder's listing as the page") << book << file(pages) << page << false;
        QTest::newRow("a pipe as the page") << book << file(pipePage()) << page << false;
        QTest::newRow("a pipe as a frame") << book << file(pipePage()) << frame << false;
        QTest::newRow("a style sheet of the book") << book << file(pages + "rammer.css") << style << true;
        QTest::newRow("a text file as a style sheet") << book << file(pages + "noter.txt") << style << false;
        QTest::newRow("a script file of the book") << book << file(pages + "rammer.js") << script << true;
        QTest::newRow("a text file as a script") << book << file(pages + "noter.txt") << script << false;
        QTest::newRow("a script reading the book") << book << file(pages + "noter.txt") << byScript << false;
        QTest::newRow("a script reading a page") << book << file(pages + "Farver.html") << byScript << false;
        QTest::newRow("anything else of the book") << book << file(pages + "skrift.ttf") << other << false;
        QTest::newRow("a picture beside the book") << book << file(outsidePicture()) << picture << false;
        QTest::newRow("out by ..") << book << file(pages + "../../ude.png") << picture << false;
        QTest::newRow("out by a link") << book << file(book + "/Billeder/genvej.png") << picture << false;
        QTest::newRow("a folder of a like name") << book << file(book + "2/ur.png") << picture << false;
        QTest::newRow("the system's files") << book << QUrl("file:///etc/hostname") << page << false;
        QTest::newRow("the web") << book << QUrl("https://example.com/a.png") << picture << true;
        QTest::newRow("the web as a frame") << book << QUrl("https://example.com/") << frame << true;
        QTest::newRow("the web, by script") << book << QUrl("https://example.com/data") << byScript << true;
        QTest::newRow("no folder given") << QString() << file(outsidePicture()) << picture << true;
        QTest::newRow("no folder given, by script") << QString() << file(outsidePicture()) << byScript << false;
        QTest::newRow("no folder given, a pipe") << QString() << file(pipePage()) << page << false;
    }
    void whatAPageMayLoad()
    {
        QFETCH(QString, folder);
        QFETCH(QUrl, url);
        QFETCH(int, request);
        QFETCH(bool, allowed);
        FakeBrowser engine(nullptr);
        if (!folder.isEmpty())
            engine.setLocalFolder(folder, HelpBook::insideFolder);
        QCOMPARE(engine.mayLoad(url, request), allowed);
    }

    // A page shows its picture from the book's picture folder and opens the
    // page it links to, but shows no picture from outside the book. The
    // page tells in its title what its script could read and which of its
    // pictures came.
    void picturesAndLinksOfAPage()
    {
        QVERIFY(writeFile(testHome() + "/hemmelig.txt", "hemmeligt"));
        infoform->Edit->setText("Filadgang.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        const auto title = [] { return view()->property("title").toString(); };
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("fil: ")) && !title().contains(QLatin1String("ukendt")),
                                 10000);
        QCOMPARE(title(), QStringLiteral("fil: afvist, hent: afvist, noter: afvist, "
                                         "billede: vist, ude: mangler, genvej: mangler"));
        QTRY_COMPARE_WITH_TIMEOUT(urlform->urlListe->count(), 4, 10000);

        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(160, 80));
        QTRY_COMPARE_WITH_TIMEOUT(infoform->Edit->text(), QStringLiteral("Farver.html"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 10000);
        QCOMPARE(complete.first().first().toUrl(), pageUrl("Farver.html"));
    }

    // A page's frames show other pages of the book, but neither the topic
    // files, nor a text file, nor a folder's listing, which its scripts
    // could read; its own style sheet and script file of the book are
    // used. The page tells in its title what it could read.
    void framesOfAPage()
    {
        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        infoform->Edit->setText("Rammer.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        const auto title = [] { return view()->property("title").toString(); };
        const QString shown = QStringLiteral("struktur: afvist, noter: afvist, mappe: afvist, side: læst Farver, "
                                             "stil: brugt, script: kørt");
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("struktur: ")) && !title().contains(QLatin1String("ukendt")),
                                 10000);
        QCOMPARE(title(), shown);
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 10000);
        QCOMPARE(complete.last().first().toUrl(), pageUrl("Rammer.html"));

        // The text file still opens as the page itself, from the address
        // field, and the history moves back from it to the page.
        complete.clear();
        infoform->Edit->setText("noter.txt");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 10000);
        QCOMPARE(complete.last().first().toUrl(), pageUrl("noter.txt"));
        complete.clear();
        infoform->Aback->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 10000);
        QCOMPARE(complete.last().first().toUrl(), pageUrl("Rammer.html"));
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Rammer.html"));
        QTRY_COMPARE_WITH_TIMEOUT(title(), shown, 10000);
    }

    // A local page outside the book does not load, even when asked for.
    void noPageOutsideTheBook()
    {
        const QString page = testHome() + "/ude.html";
        QVERIFY(writeFile(page, "<html><head><title>ude</title></head><body>ude</body></html>"));
        QSignalSpy finished(infoform->Web->engine(), &BrowserEngine::loadFinished);
        infoform->Web->Navigate(QUrl::fromLocalFile(page));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QCOMPARE(finished.first().at(0).toUrl(), QUrl::fromLocalFile(page));
        QCOMPARE(finished.first().at(1).toBool(), false);
        QVERIFY(view()->property("title").toString() != QLatin1String("ude"));
    }

    // Closing the window ends its page and the page's renderer process;
    // opened again, it shows that page anew, with the history and the
    // address edit as they were, and reports the link under the mouse.
    void closingEndsThePageAndItsRenderer()
    {
        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        QVERIFY(infoform->goToInfo("Velkommen"));
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(rendererProcesses() > 0, 20000);
        const int entries = urlform->urlListe->count();
        const int urlIndex = infoform->urlIndex;

        infoform->close();
        QVERIFY(!infoform->Web->engine());
        // Chromium ends the process a moment after its last page goes.
        QTRY_COMPARE_WITH_TIMEOUT(rendererProcesses(), 0, 30000);

        QSignalSpy restored(infoform->Web, &TWebBrowser::DocumentRestored);
        infoform->show();
        QVERIFY(QTest::qWaitForWindowExposed(infoform));
        QTRY_VERIFY_WITH_TIMEOUT(!restored.isEmpty(), 20000);
        QCOMPARE(restored.first().first().toUrl(), pageUrl("Velkommen.html"));
        QCOMPARE(urlform->urlListe->count(), entries);
        QCOMPARE(infoform->urlIndex, urlIndex);
        QCOMPARE(infoform->Edit->text(), QStringLiteral("Velkommen.html"));
        QVERIFY(rendererProcesses() > 0);
        QVERIFY(hoverShows("nyalarm", pageUrl("Ny alarm.html").toString(QUrl::FullyEncoded)));
    }

    // A page reopened after the window closed is scrolled as it was.
    void reopenedPageKeepsItsPlace()
    {
        // A long page that a click scrolls down.
        QVERIFY(writeFile(pageFolder() + "Lang.html",
                          "<html><body onclick=\"window.scrollTo(0, 1500)\">"
                          "<div style=\"height: 5000px\">lang</div></body></html>"));
        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        infoform->Edit->setText("Lang.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 20000);
        QCOMPARE(complete.last().first().toUrl(), pageUrl("Lang.html"));
        const QPointF down(0, 1500);
        QVERIFY(QTest::qWaitFor(
            [&] {
                QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(100, 100));
                QTest::qWait(100);
                return infoform->Web->engine()->scrollPosition() == down;
            },
            10000));

        infoform->close();
        QSignalSpy restored(infoform->Web, &TWebBrowser::DocumentRestored);
        infoform->show();
        QVERIFY(QTest::qWaitForWindowExposed(infoform));
        QTRY_VERIFY_WITH_TIMEOUT(!restored.isEmpty(), 20000);
        QCOMPARE(restored.first().first().toUrl(), pageUrl("Lang.html"));
        QTRY_COMPARE_WITH_TIMEOUT(infoform->Web->engine()->scrollPosition(), down, 10000);
    }
};

KRONU_XVFB_TEST_MAIN(TestWebEngine, BareServer)

#include "tst_webengine.moc"

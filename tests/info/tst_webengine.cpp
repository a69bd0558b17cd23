// The information window with the real Qt WebEngine, in a private X server:
// a page of the help book completes, the link under the mouse shows in the
// status bar, and a link that asks for a new window opens in the same view;
// a page shows the book's pictures and opens its pages, but nothing local
// outside the book, and its scripts read no local file; without its helper
// program the browser does not start.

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

// The web engine's helper processes started by this program.
int browserProcesses()
{
    int n = 0;
    const QString self = QString::number(getpid());
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        QFile stat(dir + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype close = line.lastIndexOf(u')');
        const QStringList rest = line.mid(close + 2).split(u' ');
        if (line.contains(QStringLiteral("(QtWebEngineProc")) && rest.size() > 1 && rest.at(1) == self)
            ++n;
    }
    return n;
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
        QTest::addColumn<bool>("byScript");
        QTest::addColumn<bool>("allowed");
        const QString book = bookFolder();
        const auto file = [](const QString &path) { return QUrl::fromLocalFile(path); };
        QTest::newRow("a page of the book") << book << file(book + "/tekstfiler/Farver.html") << false << true;
        QTest::newRow("a picture of the book") << book << file(book + "/Billeder/ur.png") << false << true;
        QTest::newRow("a missing file of the book") << book << file(book + "/Billeder/ny.png") << false << true;
        QTest::newRow("a script reading the book") << book << file(book + "/tekstfiler/noter.txt") << true << false;
        QTest::newRow("a picture beside the book") << book << file(outsidePicture()) << false << false;
        QTest::newRow("out by ..") << book << file(book + "/tekstfiler/../../ude.png") << false << false;
        QTest::newRow("out by a link") << book << file(book + "/Billeder/genvej.png") << false << false;
        QTest::newRow("a folder of a like name") << book << file(book + "2/ur.png") << false << false;
        QTest::newRow("the system's files") << book << QUrl("file:///etc/hostname") << false << false;
        QTest::newRow("the web") << book << QUrl("https://example.com/a.png") << false << true;
        QTest::newRow("the web, by script") << book << QUrl("https://example.com/data") << true << true;
        QTest::newRow("no folder given") << QString() << file(outsidePicture()) << false << true;
        QTest::newRow("no folder given, by script") << QString() << file(outsidePicture()) << true << false;
    }
    void whatAPageMayLoad()
    {
        QFETCH(QString, folder);
        QFETCH(QUrl, url);
        QFETCH(bool, byScript);
        QFETCH(bool, allowed);
        FakeBrowser engine(nullptr);
        if (!folder.isEmpty())
            engine.setLocalFolder(folder, HelpBook::insideFolder);
        QCOMPARE(engine.mayLoad(url, byScript), allowed);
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
};

KRONU_XVFB_TEST_MAIN(TestWebEngine, BareServer)

#include "tst_webengine.moc"

// The information window with the real Qt WebEngine, in a private X server:
// a page of the help book completes, the link under the mouse shows in the
// status bar, and a link that asks for a new window opens in the same view;
// without its helper program the browser does not start.

#include "helpbook.h"

#include "e2e/xvfbsession.h"
#include "kronu.h"
#include "url.h"

#include "platform/datafolder.h"

#include <QDirIterator>
#include <QHash>
#include <QSignalSpy>

#include <unistd.h>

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

} // namespace

class TestWebEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        installHelpBook();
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

    // A page shows its picture from the book's picture folder and opens the
    // page it links to. The page tells in its title whether its script could
    // read a file outside the book and whether its picture came.
    void picturesAndLinksOfAPage()
    {
        QVERIFY(writeFile(testHome() + "/hemmelig.txt", "hemmeligt"));
        infoform->Edit->setText("Filadgang.html");
        QTest::keyClick(infoform->Edit, Qt::Key_Return);
        const auto title = [] { return view()->property("title").toString(); };
        QTRY_VERIFY_WITH_TIMEOUT(title().startsWith(QLatin1String("fil: ")) && !title().contains(QLatin1String("ukendt")),
                                 10000);
        QCOMPARE(title().section(QLatin1String(", "), 1), QStringLiteral("billede: vist"));
        QEXPECT_FAIL("", "Local file access stays on for help pages: with it off, Qt WebEngine 6.4 loads neither "
                         "pictures nor other pages from local files",
                     Continue);
        QCOMPARE(title().section(QLatin1String(", "), 0, 0), QStringLiteral("fil: afvist"));
        QTRY_COMPARE_WITH_TIMEOUT(urlform->urlListe->count(), 4, 10000);

        QSignalSpy complete(infoform->Web, &TWebBrowser::DocumentComplete);
        QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(160, 80));
        QTRY_COMPARE_WITH_TIMEOUT(infoform->Edit->text(), QStringLiteral("Farver.html"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 10000);
        QCOMPARE(complete.first().first().toUrl(), pageUrl("Farver.html"));
    }
};

int main(int argc, char **argv)
{
    TestEnvironment environment;
    XvfbSession xvfb;
    if (!xvfb.start()) {
        qWarning("Xvfb could not start; tools/test installs it (package xvfb).");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Chromium will not start its sandbox as root; only a test run as root
    // (as in CI) goes without it. Users keep it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    TestWebEngine tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_webengine.moc"

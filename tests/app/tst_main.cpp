/*
 * Qt Test cases for the clock's main window and the windows created with it, run against a fresh
 * data folder under testHome() for a user named "anna". Each test slot calls CreateForms(), works
 * through the global form pointers (mainform, egenskabsform, alarmform, tekstform, infoform,
 * urlform), and leaves cleanup() to call DestroyForms(). Several tests call DestroyForms() and
 * CreateForms() again mid-test to simulate later program runs, writing settings files between
 * runs. Shared process state such as the login override, the Clock source and the browser engine
 * factory is set per test and reset afterwards.
 */
#include "testsupport.h"

#include "platform/windowgeometry.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "information.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"
#include "url.h"
#include "urdesign.h"

#include "platform/browser.h"
#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>

#include <climits>

namespace {

// A menu's items as text: "-" for a separator, "name >" for a submenu.
QStringList items(const QMenu *menu)
{
    // Actions are listed in menu order, which the popup-menu test compares item by item.
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() + QStringLiteral(" >") : a->text());
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, calls init() before and cleanup() after each one, and
// feeds every X_data slot's rows to X.
class TestMain : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }

    // The files a close writes, in their order.
    static QStringList closeFiles()
    {
        // The order matters: failedSavesAreNamedTogether builds its expected list of failed paths
        // in this order, and the single error message must name them in the same order.
        return {"egenskaber.txt", "design.txt", "information.txt", "urlboks.txt", "tekstform.txt", "alarmform.txt"};
    }

private Q_SLOTS:
    // Removing the whole data folder makes every test a first start, with no settings or geometry
    // files left from an earlier test.
    void init()
    {
        QDir(data()).removeRecursively();
        // Fixes the login name, so the per-user folder is data()/anna whatever account runs the
        // tests.
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
    }
    void cleanup()
    {
        // Restores the real login name and system clock, so a test that faked them cannot affect
        // the next one.
        DataFolder::setLoginNameOverride(std::nullopt);
        Clock::useSystem();
        // DestroyForms() is called only while mainform is set.
        if (mainform)
            DestroyForms();
    }

    // Checks which folders a first start creates and the paths mainform derives from them.
    void firstStartMakesTheUserFolders()
    {
        CreateForms();
        const QString user = data() + "/anna";
        // All five per-user folders must exist as directories; the sub name is the failure
        // message.
        for (const char *sub : {"Kalender", "Alarmer", "Alarmtekster", "Egenskaber", "Egenskaber/GemHent"})
            QVERIFY2(QFileInfo(user + '/' + sub).isDir(), sub);
        // Struktur and Alarmlydfiler are named by paths below but must not be created at first
        // start.
        QVERIFY(!QFileInfo::exists(data() + "/Struktur"));
        QVERIFY(!QFileInfo::exists(data() + "/Alarmlydfiler"));

        QCOMPARE(mainform->ProgramDir, data());
        QCOMPARE(mainform->strukturDir, data() + "/Struktur");
        QCOMPARE(mainform->optDir, user + "/Egenskaber");
        QCOMPARE(mainform->brugerKalenderMappe, user + "/Kalender");
        // The alarm, alarm-text and GemHent paths end in '/', while optDir and brugerKalenderMappe
        // do not.
        QCOMPARE(mainform->alarmDir, user + "/Alarmer/");
        QCOMPARE(mainform->alarmTekster, user + "/Alarmtekster/");
        QCOMPARE(mainform->GemHentDir, user + "/Egenskaber/GemHent/");
        QCOMPARE(mainform->filnavnOpt, user + "/Egenskaber/egenskaber.txt");
        QCOMPARE(mainform->filnavnLook, user + "/Egenskaber/look.txt");
        QCOMPARE(mainform->filnavnDesign, user + "/Egenskaber/design.txt");
        QCOMPARE(mainform->LydDir, data() + "/Alarmlydfiler");
    }

    // Each row is a login name and the settings folder expected relative to data().
    void userFolderName_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("settings");
        // An empty login puts Egenskaber directly under the data folder, with no user level.
        QTest::newRow("no name: straight under the data folder") << "" << "/Egenskaber";
        // Slashes become underscores and the dots stay, so "../x/y" maps to the single folder
        // ".._x_y".
        QTest::newRow("slashes stay inside") << "../x/y" << "/.._x_y/Egenskaber";
        // A bare ".." becomes "__", so it cannot name the parent folder.
        QTest::newRow("dot dot") << ".." << "/__/Egenskaber";
    }
    void userFolderName()
    {
        QFETCH(QString, login);
        QFETCH(QString, settings);
        DataFolder::setLoginNameOverride(login);
        CreateForms();
        QCOMPARE(mainform->optDir, data() + settings);
        // GemHent is created inside the sanitized settings folder.
        QVERIFY(QFileInfo(mainform->optDir + "/GemHent").isDir());
        // Alarmer is a sibling of Egenskaber, whichever folder the login mapped to.
        QVERIFY(QFileInfo(QFileInfo(mainform->optDir).path() + "/Alarmer").isDir());
        // Shows that "../x/y" created nothing outside the data folder.
        QVERIFY(!QFileInfo::exists(testHome() + "/x"));
    }

    // Checks the design the clock has after CreateForms() and before any show.
    void defaultDesign()
    {
        CreateForms();
        TUr *ur = mainform->Ur;
        // The accessors are listed in the order of StandardDesign::farver, so std::equal can
        // compare them position by position; the same holds for dimensioner below.
        const TColor farver[] = {ur->ColorBaggrund(), ur->ColorYdre(),  ur->ColorIndre(),  ur->ColorSkive(),
                                 ur->ColorTegn(),     ur->ColorViserT(), ur->ColorViserM(), ur->ColorViserS()};
        const int dimensioner[] = {ur->Mellemrum(), ur->UrAfstand(), ur->TegnBredde(), ur->TegnTykkelse(),
                                   ur->ViserTime(), ur->ViserMin(),  ur->ViserSek()};
        QVERIFY(std::equal(std::begin(farver), std::end(farver), StandardDesign::farver.begin()));
        QVERIFY(std::equal(std::begin(dimensioner), std::end(dimensioner), StandardDesign::dimensioner.begin()));
        QCOMPARE(StandardDesign::farver[0], clBtnFace);
        QCOMPARE(StandardDesign::farver[7], TColor(0xA4A0A0));

        // This is the size before the first show; firstShowingShowsNormalUr checks that showing
        // the window shrinks it to 200x200.
        QCOMPARE(mainform->size(), QSize(380, 427));
        QCOMPARE(mainform->oldHeight, 427);
        QCOMPARE(mainform->aForm->text(), QString("Skjul formboks"));
        QVERIFY(!mainform->Gennemsigtig());
        // The analog clock fills the whole client area.
        QCOMPARE(ur->geometry(), mainform->rect());
    }

    // Going see-through drops the window frame and changes aForm's caption. Triggering aForm
    // brings the frame back and restores the caption.
    void frameless()
    {
        CreateForms();
        mainform->show();
        mainform->SetTransparent(true);
        QVERIFY(mainform->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(mainform->aForm->text(), QString("Vis formboks"));
        mainform->aForm->trigger();
        QVERIFY(!(mainform->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(mainform->aForm->text(), QString("Skjul formboks"));
    }

    // After a close, checks the geometry file of a window that was never shown, plus the design
    // file.
    void closeWritesGeometryFiles()
    {
        CreateForms();
        mainform->show();
        QVERIFY(mainform->close());
        // The alarm window never shown: where its first show will centre it
        // on the screen, its form's size in the frame that the framed
        // windows shown so far have.
        const QSize whole = QSize(373, 266).grownBy(WindowGeometry::frameMargins(alarmform));
        // The expected rectangle is the frame size centred on the screen, as the comment above
        // describes.
        const QRect centred = WindowGeometry::centredOnScreen(alarmform, whole);
        // The file holds four CRLF-terminated lines: top first, then left, width and height.
        QCOMPARE(readFile(mainform->optDir + "/alarmform.txt"), QStringLiteral("%1\r\n%2\r\n%3\r\n%4\r\n")
                                                                     .arg(centred.top())
                                                                     .arg(centred.left())
                                                                     .arg(whole.width())
                                                                     .arg(whole.height())
                                                                     .toLatin1());
        QVERIFY(QFileInfo::exists(mainform->optDir + "/tekstform.txt"));
        const QByteArray settings = readFile(mainform->filnavnDesign);
        // design.txt has 19 lines, each ending in CRLF, and its first line is the design name.
        QCOMPARE(settings.count("\r\n"), 19);
        QVERIFY(settings.startsWith("Iceberg Classico\r\n"));
    }

    // info() emits OnInfo exactly once, passing the topic string through unchanged.
    void infoPassesTheTopicOn()
    {
        CreateForms();
        QSignalSpy spy(mainform, &Tmainform::OnInfo);
        mainform->info(QStringLiteral("Tidsvogter"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("Tidsvogter"));
    }

    // Every close file is tried: those that a folder stands in the way of
    // are named together in one message, the others are written, and the
    // window stays open once.
    void failedSavesAreNamedTogether_data()
    {
        // There is one row per close file, one row with two files blocked and one with all of them
        // blocked.
        QTest::addColumn<QStringList>("blocked");
        for (const QString &name : closeFiles())
            QTest::newRow(qPrintable(name)) << QStringList{name};
        QTest::newRow("two") << QStringList{"design.txt", "urlboks.txt"};
        QTest::newRow("all") << closeFiles();
    }
    void failedSavesAreNamedTogether()
    {
        QFETCH(QStringList, blocked);
        CreateForms();
        mainform->show();
        // The window must be exposed before closing, so the close handles a window that was really
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        const QString dir = mainform->optDir + '/';
        QStringList failed;
        for (const QString &name : closeFiles()) {
            QVERIFY(!QFileInfo::exists(dir + name));
            if (blocked.contains(name)) {
                // A directory created at the file's path makes that one write fail. Its full path
                // is added to the expected message in closeFiles() order.
                QVERIFY(QDir().mkpath(dir + name));
                failed.append(dir + name);
            }
        }
        MessageRecorder recorder;
        // With any write failing, the first close is refused, the window stays visible, and
        // exactly one message names every failed path.
        QVERIFY(!mainform->close());
        QVERIFY(mainform->isVisible());
        QCOMPARE(recorder.messages, QStringList{TextFile::writeError(failed)});
        // Each blocked name must still be a directory and each other name must now be a regular
        // file, so every file was attempted and not only those before the first failure.
        for (const QString &name : closeFiles())
            QVERIFY2(QFileInfo(dir + name).isDir() == blocked.contains(name)
                         && QFileInfo(dir + name).isFile() != blocked.contains(name),
                     qPrintable(name));

        // A second failing close ends the program all the same.
        QVERIFY(mainform->close());
        // The second close succeeds even though the same folders still block the writes, and it
        // records a second message.
        QVERIFY(!mainform->isVisible());
        QCOMPARE(recorder.messages.size(), 2);
    }

    // Each window with a place of its own, in runs that never open it: its
    // file stays as it was (or, with none, the window stays to be centred),
    // and when it opens at last it is where its first show would have put
    // it in the first run. The history list keeps only its size.
    void neverShownWindowsKeepTheirPlace_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("ownFile");
        // The names, the windows in windowOf() and the files array share one index order: 0
        // egenskabsform, 1 alarmform, 2 tekstform, 3 infoform, 4 urlform.
        const char *names[] = {"properties", "alarm", "viewer", "help", "history list"};
        for (int window = 0; window < 5; ++window)
            for (const bool ownFile : {false, true})
                QTest::addRow("%s, %s", names[window], ownFile ? "its file" : "no file") << window << ownFile;
    }
    void neverShownWindowsKeepTheirPlace()
    {
        QFETCH(int, window);
        QFETCH(bool, ownFile);
        // The help window gets its browser engine from FakeBrowser::make.
        TWebBrowser::setEngineFactory(FakeBrowser::make);
        const auto n = [](int i) { return QString::number(i); };
        const auto windowOf = [window]() -> QWidget * {
            QWidget *const windows[] = {egenskabsform, alarmform, tekstform, infoform, urlform};
            return windows[window];
        };
        const QString files[] = {"design.txt", "alarmform.txt", "tekstform.txt", "information.txt", "urlboks.txt"};
        // The forms are created only to learn optDir, then destroyed, so the settings below are
        // written before the next run reads them.
        CreateForms();
        const QString opt = mainform->optDir;
        const QString file = opt + '/' + files[window];
        DestroyForms();
        // The viewer shows at start unless the settings say otherwise.
        QStringList settings{"Iceberg Classico", "0", "1", "0", "28", "0", "0", "Courier New", "10", "Courier New",
                             "10", "Courier New", "10", "0", "0", "", "", "667", "444"};
        if (ownFile) {
            const QList<int> v{70, 90, 520, 380};
            switch (window) {
            case 0:
                settings[15] = n(v[0]);
                settings[16] = n(v[1]);
                break;
            case 3:
                QVERIFY(TextFile::write(file, {n(v[0]), n(v[1]), n(v[2] + 300), n(v[3] + 300), "300"}));
                break;
            case 4:
                QVERIFY(TextFile::write(file, {n(v[2]), n(v[3])}));
                break;
            default:
                QVERIFY(TextFile::write(file, {n(v[0]), n(v[1]), n(v[2]), n(v[3])}));
            }
        }
        QVERIFY(TextFile::write(opt + "/design.txt", settings));
        // An empty snapshot means the window had no file of its own; the restore step below relies
        // on this.
        const QByteArray before = readFile(file);
        const QByteArray settingsBefore = readFile(opt + "/design.txt");
        // The help window is opened by going to a topic rather than by show().
        const auto open = [window, windowOf] {
            if (window == 3)
                infoform->goToInfo(QStringLiteral("Velkommen"));
            else
                windowOf()->show();
        };

        // Where the first show puts it.
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        open();
        QVERIFY(QTest::qWaitForWindowExposed(windowOf()));
        const QRect first = WindowGeometry::frame(windowOf());
        DestroyForms();
        QVERIFY(writeFile(opt + "/design.txt", settingsBefore));
        if (before.isEmpty())
            QVERIFY(!QFile::exists(file) || QFile::remove(file));
        else
            QVERIFY(writeFile(file, before));

        // Three runs that show only the main window and close normally. A window with its own file
        // must leave that file byte-identical each time.
        for (int run = 1; run <= 3; ++run) {
            CreateForms();
            mainform->show();
            QVERIFY(QTest::qWaitForWindowExposed(mainform));
            QVERIFY(!windowOf()->isVisible());
            QVERIFY(mainform->close());
            DestroyForms();
            if (ownFile && window != 0)
                QCOMPARE(readFile(file), before);
        }
        if (ownFile && window == 0) {
            const QStringList written = *TextFile::read(file);
            QCOMPARE(written.mid(15, 2), settings.mid(15, 2));
        }

        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        open();
        QVERIFY(QTest::qWaitForWindowExposed(windowOf()));
        // The history list (urlform) restores only its size, so only the sizes are compared; every
        // other window must come back to the exact frame of its first show.
        if (window == 4)
            QCOMPARE(WindowGeometry::frame(windowOf()).size(), first.size());
        else
            QCOMPARE(WindowGeometry::frame(windowOf()), first);
    }

    // The file is written before CreateForms() so the alarm window loads it. Saving without
    // showing must write back the same four CRLF lines, which shows that loading and saving keep
    // the stored format.
    void geometryFileRoundTrip()
    {
        CreateForms();
        const QString file = mainform->optDir + "/alarmform.txt";
        DestroyForms();
        QVERIFY(writeFile(file, "40\r\n30\r\n500\r\n300\r\n"));
        CreateForms();
        QVERIFY(alarmform->gemOpt());
        QCOMPARE(readFile(file), QByteArray("40\r\n30\r\n500\r\n300\r\n"));
    }

    // Geometry files and window lines holding the most extreme numbers a
    // line can: every window opens where the user can take hold of it, no
    // larger than the screen, the help window with both panels usable, and
    // the close writes places and sizes of the same kind. A round clock is
    // square within the screen.
    void extremeGeometryNumbers_data()
    {
        // The index into v: 0 left, 1 top, 2 width, 3 height, 4 the help window's panel width and
        // egenskaber.txt's remembered height.
        QTest::addColumn<int>("field"); // left, top, width, height, panel width and remembered height
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("round");
        // Ten rows give every field both INT_MIN and INT_MAX; three more rows repeat some INT_MAX
        // cases with a round clock.
        const char *fields[] = {"left", "top", "width", "height", "panel width, remembered height"};
        for (int field = 0; field < 5; ++field)
            for (const int value : {INT_MIN, INT_MAX})
                QTest::addRow("%s %s", fields[field], value == INT_MIN ? "INT_MIN" : "INT_MAX") << field << value
                                                                                               << false;
        QTest::newRow("width INT_MAX, round") << 2 << INT_MAX << true;
        QTest::newRow("height INT_MAX, round") << 3 << INT_MAX << true;
        QTest::newRow("top INT_MAX, round") << 1 << INT_MAX << true;
    }
    void extremeGeometryNumbers()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(bool, round);
        TWebBrowser::setEngineFactory(FakeBrowser::make);
        CreateForms();
        const QString opt = mainform->optDir;
        DestroyForms();
        // Defaults as left 40, top 30, 500x400 and 300; one field is then replaced by the extreme
        // value.
        QList<int> v{40, 30, 500, 400, 300};
        v[field] = value;
        const auto n = [](int i) { return QString::number(i); };
        // Window files store top before left, hence v[1] before v[0].
        QVERIFY(TextFile::write(opt + "/alarmform.txt", {n(v[1]), n(v[0]), n(v[2]), n(v[3])}));
        QVERIFY(TextFile::write(opt + "/tekstform.txt", {n(v[1]), n(v[0]), n(v[2]), n(v[3])}));
        QVERIFY(TextFile::write(opt + "/information.txt", {n(v[1]), n(v[0]), n(v[2]), n(v[3]), n(v[4])}));
        QVERIFY(TextFile::write(opt + "/urlboks.txt", {n(v[2]), n(v[3])}));
        QVERIFY(TextFile::write(opt + "/design.txt",
                                {"Iceberg Classico", "0", "1", "0", "0", "0", "0", "Courier New", "10", "Courier New",
                                 "10", "Courier New", "10", "0", "0", n(v[1]), n(v[0]), n(v[2]), n(v[3])}));
        const PraedefineretDesign &normal = praedefineredeDesigns()[0];
        // The clock's own window lines come from an UrDesign built on the first predefined design,
        // with the round flag of this row and v[4] passed in.
        QVERIFY(TextFile::write(opt + "/egenskaber.txt", UrDesign{normal.dimensioner, normal.farver, v[0], v[1], v[2],
                                                                   v[3], false, round, true, v[4]}
                                                              .linier()));

        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        egenskabsform->show();
        alarmform->show();
        tekstform->show();
        urlform->show();
        infoform->goToInfo(QStringLiteral("Velkommen"));
        QVERIFY(QTest::qWaitForWindowExposed(infoform));
        // A short wait gives the windowing system time to settle the windows' final frames before
        // they are measured.
        QTest::qWait(200);

        const QRect area = WindowGeometry::availableAreas().value(0);
        // A frame is reachable when it is no larger than the first available area and
        // WindowGeometry::onScreen leaves it unchanged.
        const auto reachable = [&area](const QRect &r) {
            return r.width() <= area.width() && r.height() <= area.height() && WindowGeometry::onScreen(r) == r;
        };
        for (const QWidget *w : std::initializer_list<const QWidget *>{mainform, egenskabsform, alarmform, tekstform,
                                                                       urlform, infoform}) {
            const QRect r = WindowGeometry::frame(w);
            QVERIFY2(reachable(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                  .arg(w->objectName())
                                                  .arg(r.left())
                                                  .arg(r.top())
                                                  .arg(r.width())
                                                  .arg(r.height())));
        }
        // Both help-window panels must be at least their minimum width, even with an extreme panel
        // value.
        QVERIFY(infoform->leftPanel->width() >= infoform->leftPanel->minimumWidth());
        QVERIFY(infoform->rightPanel->width() >= infoform->rightPanel->minimumWidth());
        const QRect clock = WindowGeometry::frame(mainform);
        // A round clock must be square and lie wholly inside the area.
        if (round) {
            QCOMPARE(mainform->width(), mainform->height());
            QVERIFY(area.contains(clock));
        }

        QVERIFY(mainform->close());
        // Reads the two size numbers of urlboks.txt.
        const auto numbers = [](const QString &file) { return *WindowGeometry::readIntegers(file, 2); };
        for (const char *file : {"alarmform.txt", "tekstform.txt", "information.txt"}) {
            const QList<int> w = *WindowGeometry::readIntegers(opt + '/' + file, 4);
            // The stored order is top, left, width, height, so w[1] becomes the rectangle's left
            // and w[0] its top.
            QVERIFY2(reachable(QRect(w[1], w[0], w[2], w[3])), file);
        }
        const QList<int> url = numbers(opt + "/urlboks.txt");
        QVERIFY(url[0] <= area.width() && url[1] <= area.height());
        const QStringList design = *TextFile::read(opt + "/design.txt");
        QVERIFY(reachable(QRect(design[16].toInt(), design[15].toInt(), design[17].toInt(), design[18].toInt())));
        const QStringList ur = *TextFile::read(opt + "/egenskaber.txt");
        QVERIFY(reachable(QRect(ur[15].toInt(), ur[16].toInt(), ur[17].toInt(), ur[18].toInt())));
        QCOMPARE(QRect(ur[15].toInt(), ur[16].toInt(), ur[17].toInt(), ur[18].toInt()), clock);
        QVERIFY(ur[22].toInt() >= 1 && ur[22].toInt() <= area.height());
        // Clears the engine factory that this test set.
        TWebBrowser::setEngineFactory({});
    }

    void actionTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortcuts");
        QTest::addColumn<int>("image");
        // Columns: object name, caption, tool and status tip, shortcuts and ImageList index, where
        // -1 means no icon.
        QTest::newRow("aLuk") << "aLuk" << "Luk uret" << "Luk programmet: Ctrl+Q" << "Ctrl+Q" << 0;
        QTest::newRow("aForm") << "aForm" << "Skjul formboks" << "Vis eller skjul formboks: Ctrl+F" << "Ctrl+F" << 1;
        QTest::newRow("aUr") << "aUr" << "Vis digitalur" << "Vis ur eller digitalur: Ctrl+U" << "Ctrl+U" << 2;
        QTest::newRow("aEgenskaber") << "aEgenskaber" << "Egenskaber..." << "Bestem urets egenskaber: Ctrl+E"
                                     << "Ctrl+E" << 3;
        QTest::newRow("aRundtUr") << "aRundtUr" << "Rundt ur" << "Sæt eller fjern egenskaben rundt ur: Ctrl+R"
                                  << "Ctrl+R" << -1;
        QTest::newRow("aStandardFarver") << "aStandardFarver" << "Standard farver"
                                         << "Sæt farverne til de oprindelige farver: Ctrl+S" << "Ctrl+S" << -1;
        QTest::newRow("aStandardDim") << "aStandardDim" << "Standard"
                                      << "Sæt dimensionerne til de oprindelige dimensioner" << "" << -1;
        QTest::newRow("aDigitalur") << "aDigitalur" << "Digitalur" << "Vis normalt digitalur i stedet for stopur"
                                    << "" << 4;
        QTest::newRow("aPlayLydfil") << "aPlayLydfil" << "Afspil" << "Afspil lydfil som test" << "" << 5;
        // Two shortcuts are listed as "F1; Ctrl+I", the form QKeySequence::listToString produces.
        QTest::newRow("aInformation") << "aInformation" << "Information..." << "Program information: F1 eller Ctrl+I"
                                      << "F1; Ctrl+I" << 6;
        QTest::newRow("aOpdaterAlarmer") << "aOpdaterAlarmer" << "Opdater alarmer"
                                         << "En ny dag ved midnat: Opfrisk dagens alarmer: Ctrl+O" << "Ctrl+O" << 7;
    }
    void actionTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, shortcuts);
        QFETCH(int, image);
        CreateForms();
        const QAction *a = mainform->findChild<QAction *>(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->toolTip(), hint);
        QCOMPARE(a->statusTip(), hint);
        QCOMPARE(QKeySequence::listToString(a->shortcuts()), shortcuts);
        // Only while the main window is the active one.
        QCOMPARE(a->shortcutContext(), Qt::WindowShortcut);
        // Each action is added to mainform itself, which the window-scoped shortcuts rely on.
        QVERIFY(mainform->actions().contains(a));
        if (image < 0)
            QVERIFY(a->icon().isNull());
        else
            QCOMPARE(a->icon().cacheKey(), mainform->ImageList.at(image).cacheKey());
    }

    void popupMenu()
    {
        CreateForms();
        // Checks the popup menu and its two submenus item by item, using the text form from
        // items().
        QCOMPARE(items(mainform->PopupMenu),
                 QStringList({"Alarmer >", "-", "Ur designs >", "Rundt ur", "Egenskaber...", "-", "Skjul formboks",
                              "Vis digitalur", "-", "Information...", "Luk uret"}));
        QCOMPARE(items(mainform->mAlarmer), QStringList({"0 aktive alarmer", "-", "Ny alarm...", "Se alarmer...", "-",
                                                         "Opdater alarmer"}));
        QCOMPARE(items(mainform->mUrDesigns), QStringList({"Normalur", "Gennemsigtigt ur", "Øjet", "Bananen", "Blomsten",
                                                           "Luppen", "Solen", "Æblet"}));
        // The analog clock and the digital bar share the same popup menu object.
        QCOMPARE(mainform->Ur->PopupMenu(), mainform->PopupMenu);
        QCOMPARE(mainform->StopUr->PopupMenu(), mainform->PopupMenu);

        // The captions follow the window's state.
        mainform->SetTransparent(true);
        mainform->setUrtype(true);
        // Indices 6 and 7 are the aForm and aUr captions, which flip once the window is
        // see-through and showing the bar.
        QCOMPARE(items(mainform->PopupMenu).mid(6, 2), QStringList({"Vis formboks", "Vis ur"}));
    }

    // Checks the digital bar's state as created: hidden, stopped, filling the client area, with no
    // frame and white Tahoma text on the button-face colour.
    void digitalBarAsMade()
    {
        CreateForms();
        TStopUr *bar = mainform->StopUr;
        QVERIFY(bar->isHidden());
        QVERIFY(!bar->Running());
        QCOMPARE(bar->Align(), alClient);
        QCOMPARE(bar->GrundRamme()->Bredde(), 0);
        QCOMPARE(bar->GrundRamme()->Art(), rtIngen);
        QCOMPARE(bar->Font().Name, QString("Tahoma"));
        QCOMPARE(bar->Font().Height, -32);
        QCOMPARE(bar->Font().Color, clWhite);
        QCOMPARE(bar->FeltFarve(), clBtnFace);
        QCOMPARE(bar->Color(), clBtnFace);
        QCOMPARE(bar->UrType(), utNormal);
        QCOMPARE(bar->MelTegn(), mrSemikolon);
        QVERIFY(!mainform->alarmOn);
    }

    // A first start shows the predefined design "Normal ur": a frameless,
    // see-through 200-pixel square that stays square.
    void firstShowingShowsNormalUr()
    {
        // The size is still the pre-show default, so the change below comes from the first show
        // itself.
        CreateForms();
        QCOMPARE(mainform->size(), QSize(380, 427));
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        QCOMPARE(mainform->size(), QSize(200, 200));
        QCOMPARE(mainform->oldHeight, 200);
        QVERIFY(mainform->Gennemsigtig());
        QVERIFY(mainform->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(mainform->rundtUr);
        // The round setting shows in mainform's flag, its action check mark and the checkbox in
        // egenskabsform.
        QVERIFY(mainform->aRundtUr->isChecked());
        QVERIFY(egenskabsform->rundtUrCheck->isChecked());
        QCOMPARE(mainform->Ur->ColorYdre(), clSilver);
        QCOMPARE(mainform->Ur->ColorViserT(), TColor(0x909090));
        QCOMPARE(mainform->Ur->ViserTime(), 4);
        QCOMPARE(mainform->aForm->text(), QString("Vis formboks"));
    }

    // Ctrl+U twice, with "Rundt ur" switched on or not while the bar shows.
    void clockAndBarHeights_data()
    {
        // Columns: whether Ctrl+R is pressed while the bar shows, and the window height then
        // expected.
        QTest::addColumn<bool>("rundIMellem");
        QTest::addColumn<int>("barHeight");
        QTest::newRow("plain") << false << 49;
        QTest::newRow("Rundt ur while the bar shows: square around it") << true << 200;
    }
    void clockAndBarHeights()
    {
        QFETCH(bool, rundIMellem);
        QFETCH(int, barHeight);
        CreateForms();
        mainform->show();
        mainform->activateWindow();
        // The action shortcuts work only while the main window is active, so keyClick needs it
        // active.
        QVERIFY(QTest::qWaitForWindowActive(mainform));
        // "Normal ur" keeps the window square; off for this test.
        mainform->aRundtUr->trigger();
        QVERIFY(!mainform->rundtUr);

        QTest::keyClick(mainform, Qt::Key_U, Qt::ControlModifier);
        // Ctrl+U swaps the clock for the bar: the window becomes 49 high, the clock stops and
        // hides, and the bar runs and fills the window.
        QCOMPARE(mainform->height(), 49);
        QVERIFY(mainform->Ur->isHidden());
        QVERIFY(!mainform->Ur->Running());
        QVERIFY(mainform->StopUr->isVisible());
        QVERIFY(mainform->StopUr->Running());
        QCOMPARE(mainform->StopUr->geometry(), mainform->rect());
        QCOMPARE(mainform->aUr->text(), QString("Vis ur"));
        if (rundIMellem) {
            QTest::keyClick(mainform, Qt::Key_R, Qt::ControlModifier);
            QVERIFY(mainform->rundtUr);
            QVERIFY(mainform->aRundtUr->isChecked());
        }
        // With the round setting switched on while the bar shows, the window is squared to 200
        // high, which is the 200-pixel width; otherwise it keeps the bar's 49.
        QCOMPARE(mainform->height(), barHeight);

        QTest::keyClick(mainform, Qt::Key_U, Qt::ControlModifier);
        // Switching back always gives the 200-high clock, with the bar hidden and stopped.
        QCOMPARE(mainform->height(), 200);
        QVERIFY(mainform->Ur->isVisible());
        QVERIFY(mainform->Ur->Running());
        QVERIFY(mainform->StopUr->isHidden());
        QVERIFY(!mainform->StopUr->Running());
        QCOMPARE(mainform->aUr->text(), QString("Vis digitalur"));
    }

    void rundtUrMakesTheClockSquare()
    {
        CreateForms();
        // The window is resized to 300x420 before any show; turning on the round setting squares
        // it to its smaller side, 300x300.
        mainform->resize(300, 420);
        mainform->aRundtUr->trigger();
        QCOMPARE(mainform->size(), QSize(300, 300));
        mainform->aRundtUr->trigger();
        QVERIFY(!mainform->rundtUr);
        QVERIFY(!mainform->aRundtUr->isChecked());
        // Turning the round setting off keeps the square size.
        QCOMPARE(mainform->size(), QSize(300, 300));

        // A window as wide as the screen: a square as high or as wide as
        // the screen, on it, shown or hidden, framed or see-through.
        const QRect area = WindowGeometry::availableAreas().value(0);
        // Four combinations of shown or hidden and framed or see-through, each starting from a
        // frame as wide as the screen and 200 high.
        for (const bool shown : {false, true}) {
            for (const bool seeThrough : {false, true}) {
                // The first show puts on the first start's design, round.
                mainform->setVisible(shown);
                // Showing for the first time applies the first-start design, which is round, so
                // the setting is turned off before the frame is set.
                if (mainform->rundtUr)
                    mainform->aRundtUr->trigger();
                mainform->SetTransparent(seeThrough);
                WindowGeometry::setFrame(mainform, QRect(area.left(), area.top() + 100, area.width(), 200));
                mainform->aRundtUr->trigger();
                QVERIFY(mainform->rundtUr);
                const QRect r = WindowGeometry::frame(mainform);
                QVERIFY2(area.contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(r.left())
                                                          .arg(r.top())
                                                          .arg(r.width())
                                                          .arg(r.height())));
                QCOMPARE(mainform->width(), mainform->height());
                // The square's larger side equals the area's smaller dimension, so it fits on the
                // screen.
                QCOMPARE(qMax(r.width(), r.height()), qMin(area.width(), area.height()));
                // The setting is turned off again, so the next pass starts from a non-round
                // window.
                mainform->aRundtUr->trigger();
            }
        }
    }

    // See-through: only what is not the button face stays of the window.
    void seeThroughShape()
    {
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        mainform->SetTransparent(false);
        // A framed window has no mask.
        QVERIFY(mainform->mask().isEmpty());

        mainform->SetTransparent(true);
        // The mask may arrive after the switch, so the check retries until the centre (100,100) is
        // inside. The failure message shows the mask's bounds.
        QTRY_VERIFY2(mainform->mask().contains(QPoint(100, 100)),
                     qPrintable(QDebug::toString(mainform->mask().boundingRect())));
        // A point near the top edge stays in the window, while the corners at (2,2) and (199,199)
        // are cut away.
        QVERIFY(mainform->mask().contains(QPoint(100, 4)));
        QVERIFY(!mainform->mask().contains(QPoint(2, 2)));
        QVERIFY(!mainform->mask().contains(QPoint(199, 199)));

        // The bar: the white digits stay, their background goes.
        mainform->setUrtype(true);
        // Over the bar the mask breaks into several rectangles and stays within the bar's 49-pixel
        // height.
        QTRY_VERIFY(mainform->mask().rectCount() > 1);
        QVERIFY(mainform->mask().boundingRect().height() <= 49);
        // Each pixel of the bar's canvas that is pure white or exactly button face must be in or
        // out of the mask accordingly; pixels of any other colour are not checked.
        const QImage bar = mainform->StopUr->Canvas().image();
        int digits = 0;
        for (int y = 0; y < bar.height(); ++y) {
            for (int x = 0; x < bar.width(); ++x) {
                const bool white = bar.pixel(x, y) == qRgb(255, 255, 255);
                const bool face = bar.pixel(x, y) == toQColor(clBtnFace).rgb();
                digits += white;
                if (white || face)
                    QCOMPARE(mainform->mask().contains(QPoint(x, y)), white);
            }
        }
        // Makes sure enough white digit pixels were found for the loop to have checked anything.
        QVERIFY(digits > 50);

        mainform->SetTransparent(false);
        QVERIFY(mainform->mask().isEmpty());
    }

    // Painting stops at the shape: where the shape grows, the window's
    // picture is painted as the shape is set, not when the hands come by.
    void growingShapeIsPaintedAtOnce_data()
    {
        QTest::addColumn<int>("from");
        // The design indices follow the "Ur designs" menu order, as the row names show.
        QTest::addColumn<int>("to"); // -1: "#FF0000" typed into "Baggrundsfarve"
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("Gennemsigtigt ur, then Normal ur: the frame") << 1 << 0 << QPoint(100, 4) << qRgb(0xC0, 0xC0, 0xC0);
        QTest::newRow("Luppen, then Blomsten: the middle ring") << 5 << 4 << QPoint(100, 22) << qRgb(0xFF, 0x85, 0x0A);
        QTest::newRow("Normal ur, then red: the corner") << 0 << -1 << QPoint(2, 2) << qRgb(0xFF, 0, 0);
    }
    void growingShapeIsPaintedAtOnce()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QPoint, at);
        QFETCH(QRgb, color);
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        egenskabsform->preDef(from);
        // The point must first be outside a non-empty mask, so that the next step is a real growth
        // of the shape there.
        QTRY_VERIFY(!mainform->mask().isEmpty() && !mainform->mask().contains(at));
        if (to >= 0) {
            egenskabsform->preDef(to);
        } else {
            egenskabsform->farveEdit1->selectAll();
            // Typing a colour into farveEdit1 is the row with to -1.
            QTest::keyClicks(egenskabsform->farveEdit1, "#FF0000");
        }
        QTRY_VERIFY(mainform->mask().contains(at));
        // The pixel is grabbed from the screen and compared without its alpha byte. This shows the
        // newly included area was painted at once.
        const QImage shown = mainform->screen()->grabWindow(mainform->winId()).toImage();
        QCOMPARE(shown.pixel(at) & 0xFFFFFF, color & 0xFFFFFF);
    }

    // A design that sizes the window anew gets its shape from the clock's
    // picture at the new size, as it is chosen: the whole clock, frame and
    // all, not the one pixel of a picture still unpainted.
    void shapeAtTheNewSize_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QSize>("size");
        // Each row gives two design indices and the window size the second design produces.
        QTest::newRow("Normal ur, then Øjet") << 0 << 2 << QSize(300, 200);
        QTest::newRow("Gennemsigtigt ur, then Bananen") << 1 << 3 << QSize(200, 600);
        QTest::newRow("Luppen, then Øjet") << 5 << 2 << QSize(300, 200);
        QTest::newRow("Øjet, then Bananen") << 2 << 3 << QSize(200, 600);
        QTest::newRow("Bananen, then Øjet") << 3 << 2 << QSize(300, 200);
        QTest::newRow("Øjet, then Normal ur") << 2 << 0 << QSize(200, 200);
        QTest::newRow("Bananen, then Blomsten") << 3 << 4 << QSize(200, 200);
    }
    void shapeAtTheNewSize()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QSize, size);
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        egenskabsform->preDef(from);
        // Lets the first design's resize and painting finish before the second is chosen.
        QCoreApplication::processEvents();
        egenskabsform->preDef(to);
        QCOMPARE(mainform->size(), size);
        // The mask must cover the whole new window, so it was taken from the clock's picture at
        // the new size.
        QCOMPARE(mainform->mask().boundingRect(), QRect(QPoint(0, 0), size));
    }

    void taskbarButtons()
    {
        CreateForms();
        // Without a system tray there must be no opgaveBar and no QSystemTrayIcon child at all.
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            QVERIFY(!mainform->opgaveBar);
            QVERIFY(!mainform->findChild<QSystemTrayIcon *>());
            return;
        }
        QVERIFY(mainform->opgaveBar);
        // The tray menu holds these four actions, in this order.
        QCOMPARE(mainform->opgaveBar->contextMenu()->actions(),
                 QList<QAction *>({mainform->aEgenskaber, mainform->aForm, mainform->aUr, mainform->aLuk}));
    }

    void statesFollowTheWindow()
    {
        CreateForms();
        // aForm is enabled only while the main window is shown.
        QVERIFY(!mainform->aForm->isEnabled());
        mainform->show();
        QVERIFY(mainform->aForm->isEnabled());
        mainform->hide();
        QVERIFY(!mainform->aForm->isEnabled());

        // Set from outside, shown when the menu opens.
        mainform->rundtUr = true;
        // Emitting aboutToShow directly runs the menu's refresh without opening the menu. The
        // check mark then follows the rundtUr value set directly above.
        QMetaObject::invokeMethod(mainform->PopupMenu, "aboutToShow");
        QVERIFY(mainform->aRundtUr->isChecked());
        // Both actions are disabled in this state.
        QVERIFY(!mainform->aDigitalur->isEnabled());
        QVERIFY(!mainform->aPlayLydfil->isEnabled());
    }

    // The main window's keys do not reach into the properties window, whose
    // buttons for the same actions have no keys of their own.
    void shortcutsStayInTheMainWindow()
    {
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        egenskabsform->show();
        egenskabsform->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(egenskabsform));
        // The buttons in egenskabsform for the same actions have no shortcuts of their own.
        QVERIFY(egenskabsform->urKnap->shortcut().isEmpty());
        QVERIFY(egenskabsform->suNormal->shortcut().isEmpty());
        // Focus goes to alarmMemo on side2, so the keys are delivered inside egenskabsform.
        egenskabsform->egenskabsBog->setCurrentWidget(egenskabsform->side2);
        egenskabsform->alarmMemo->setFocus();
        QTest::keyClick(egenskabsform->alarmMemo, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(egenskabsform->alarmMemo, Qt::Key_I, Qt::ControlModifier);
        // Ctrl+U did not switch to the bar: the clock is still visible and the window is still 200
        // high.
        QVERIFY(mainform->Ur->isVisible());
        QCOMPARE(mainform->height(), 200);
    }

    void actionsExecute()
    {
        CreateForms();
        QSignalSpy info(mainform, &Tmainform::OnInfo);
        mainform->aInformation->trigger();
        QCOMPARE(info.size(), 1);
        // aInformation sends the fixed topic "Tidsvogter" through OnInfo.
        QCOMPARE(info.at(0).at(0).toString(), QString("Tidsvogter"));

        mainform->aEgenskaber->trigger();
        QVERIFY(egenskabsform->isVisible());

        mainform->Ur->SetColorSkive(clRed);
        mainform->Ur->SetViserSek(9);
        // aStandardFarver resets only the colours: the dial returns to 0xFFFFFF while the seconds
        // hand keeps its changed value of 9.
        mainform->aStandardFarver->trigger();
        QCOMPARE(mainform->Ur->ColorSkive(), TColor(0xFFFFFF));
        QCOMPARE(mainform->Ur->ViserSek(), 9);
        mainform->aStandardDim->trigger();
        // aStandardDim then resets the dimensions, bringing the seconds hand back to 3.
        QCOMPARE(mainform->Ur->ViserSek(), 3);
    }

    void lukStopsBothClocks()
    {
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        mainform->setUrtype(true);
        QVERIFY(mainform->StopUr->Running());
        // aLuk hides the window and stops both the bar and the clock.
        mainform->aLuk->trigger();
        QVERIFY(!mainform->isVisible());
        QVERIFY(!mainform->StopUr->Running());
        QVERIFY(!mainform->Ur->Running());
    }

    // A close refused because the settings cannot be written leaves the
    // clock that was running going: the hands move on, or the countdown
    // counts on.
    void refusedLukKeepsTheClockRunning_data()
    {
        // One row for the analog clock and one for the bar counting down.
        QTest::addColumn<bool>("digital");
        QTest::newRow("analog clock") << false;
        QTest::newRow("countdown") << true;
    }
    void refusedLukKeepsTheClockRunning()
    {
        QFETCH(bool, digital);
        // A faked clock at 9:05:40, so the seconds shown after the advance below are known
        // exactly.
        Clock::setFake(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 40)));
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        if (digital) {
            mainform->setUrtype(true);
            // A ten-second countdown: 0 hours, 0 minutes, 10 seconds, then started.
            mainform->StopUr->SetUrType(utAlarm);
            mainform->StopUr->SetTimer(0);
            mainform->StopUr->SetMinutter(0);
            mainform->StopUr->SetSekunder(10);
            mainform->StopUr->Start();
        }
        // Collects every OnTid emission from the clock; argument 2 holds the seconds checked
        // below.
        QSignalSpy hands(mainform->Ur, &TUr::OnTid);
        // A directory at the design file's path makes the save fail, so the close is refused with
        // one message.
        QDir().mkpath(mainform->filnavnDesign);
        MessageRecorder recorder;
        mainform->aLuk->trigger();
        QVERIFY(mainform->isVisible());
        QCOMPARE(recorder.messages.size(), 1);
        // Only the clock that was running before stays running.
        QVERIFY(mainform->StopUr->Running() == digital);
        QVERIFY(mainform->Ur->Running() == !digital);

        // After one second, the countdown reads 00:00:09 and the clock reports second 41.
        Clock::advance(1000);
        if (digital) {
            QTRY_COMPARE(mainform->StopUr->TidS(), QStringLiteral("00:00:09"));
        } else {
            QTRY_VERIFY(!hands.isEmpty() && hands.last().at(2).toInt() == 41);
        }
    }

    void ctrlQCloses()
    {
        CreateForms();
        mainform->show();
        mainform->activateWindow();
        // The window must be active for the window-scoped Ctrl+Q to reach it.
        QVERIFY(QTest::qWaitForWindowActive(mainform));
        QTest::keyClick(mainform, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!mainform->isVisible());
        QVERIFY(!mainform->Ur->Running());
    }
};

// The generated moc file included below supplies the meta-object code for the Q_OBJECT class
// declared in this .cpp.
KRONU_TEST_MAIN(TestMain)
#include "tst_main.moc"

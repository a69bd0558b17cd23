#include "testsupport.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"

#include "platform/clock.h"
#include "platform/datafolder.h"

#include <QDir>
#include <QSignalSpy>

class TestMain : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }

private Q_SLOTS:
    void init()
    {
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
    }
    void cleanup()
    {
        DataFolder::setLoginNameOverride(std::nullopt);
        if (mainform)
            DestroyForms();
    }

    void firstStartMakesTheUserFolders()
    {
        CreateForms();
        const QString user = data() + "/anna";
        for (const char *sub : {"Kalender", "Alarmer", "Alarmtekster", "Egenskaber", "Egenskaber/GemHent"})
            QVERIFY2(QFileInfo(user + '/' + sub).isDir(), sub);
        QVERIFY(!QFileInfo::exists(data() + "/Struktur"));
        QVERIFY(!QFileInfo::exists(data() + "/Alarmlydfiler"));

        QCOMPARE(mainform->ProgramDir, data());
        QCOMPARE(mainform->strukturDir, data() + "/Struktur");
        QCOMPARE(mainform->optDir, user + "/Egenskaber");
        QCOMPARE(mainform->brugerKalenderMappe, user + "/Kalender");
        QCOMPARE(mainform->alarmDir, user + "/Alarmer/");
        QCOMPARE(mainform->alarmTekster, user + "/Alarmtekster/");
        QCOMPARE(mainform->GemHentDir, user + "/Egenskaber/GemHent/");
        QCOMPARE(mainform->filnavnOpt, user + "/Egenskaber/egenskaber.txt");
        QCOMPARE(mainform->filnavnLook, user + "/Egenskaber/look.txt");
        QCOMPARE(mainform->filnavnDesign, user + "/Egenskaber/design.txt");
        QCOMPARE(mainform->LydDir, data() + "/Alarmlydfiler");
    }

    void userFolderName_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("settings");
        QTest::newRow("no name: straight under the data folder") << "" << "/Egenskaber";
        QTest::newRow("slashes stay inside") << "../x/y" << "/.._x_y/Egenskaber";
        QTest::newRow("dot dot") << ".." << "/__/Egenskaber";
    }
    void userFolderName()
    {
        QFETCH(QString, login);
        QFETCH(QString, settings);
        DataFolder::setLoginNameOverride(login);
        CreateForms();
        QCOMPARE(mainform->optDir, data() + settings);
        QVERIFY(QFileInfo(mainform->optDir + "/GemHent").isDir());
        QVERIFY(QFileInfo(QFileInfo(mainform->optDir).path() + "/Alarmer").isDir());
        QVERIFY(!QFileInfo::exists(testHome() + "/x"));
    }

    void defaultDesign()
    {
        CreateForms();
        TUr *ur = mainform->Ur;
        QCOMPARE(ur->ColorBaggrund(), clBtnFace);
        QCOMPARE(ur->ColorYdre(), TColor(0xC0C0C0));
        QCOMPARE(ur->ColorIndre(), TColor(0xFFFFFF));
        QCOMPARE(ur->ColorSkive(), TColor(0xFFFFFF));
        QCOMPARE(ur->ColorTegn(), TColor(0x000000));
        QCOMPARE(ur->ColorViserT(), TColor(0x808080));
        QCOMPARE(ur->ColorViserM(), TColor(0x808080));
        QCOMPARE(ur->ColorViserS(), TColor(0xA4A0A0));
        QCOMPARE(ur->Mellemrum(), 10);
        QCOMPARE(ur->UrAfstand(), 1);
        QCOMPARE(ur->TegnBredde(), 16);
        QCOMPARE(ur->TegnTykkelse(), 2);
        QCOMPARE(ur->ViserTime(), 6);
        QCOMPARE(ur->ViserMin(), 4);
        QCOMPARE(ur->ViserSek(), 3);

        QCOMPARE(mainform->size(), QSize(380, 427));
        QCOMPARE(mainform->oldHeight, 427);
        QCOMPARE(mainform->aForm->text(), QString("Skjul formboks"));
        QVERIFY(!mainform->Gennemsigtig());
        QCOMPARE(ur->geometry(), mainform->rect());
    }

    void frameless()
    {
        CreateForms();
        mainform->SetTransparent(true);
        QVERIFY(mainform->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(mainform->aForm->text(), QString("Vis formboks"));
        mainform->aForm->trigger();
        QVERIFY(!(mainform->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(mainform->aForm->text(), QString("Skjul formboks"));
    }

    void closeWritesGeometryFiles()
    {
        CreateForms();
        mainform->show();
        QVERIFY(mainform->close());
        QCOMPARE(readFile(mainform->optDir + "/alarmform.txt"), QByteArray("0\r\n0\r\n373\r\n266\r\n"));
        QVERIFY(QFileInfo::exists(mainform->optDir + "/tekstform.txt"));
        const QByteArray settings = readFile(mainform->filnavnDesign);
        QCOMPARE(settings.count("\r\n"), 19);
        QVERIFY(settings.startsWith("Iceberg Classico\r\n"));
    }

    void infoPassesTheTopicOn()
    {
        CreateForms();
        QSignalSpy spy(mainform, &Tmainform::OnInfo);
        mainform->info(QStringLiteral("Tidsvogter"));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("Tidsvogter"));
    }

    void failedSaveKeepsTheWindowOnce()
    {
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        // A folder where the alarm window's file should go: its save fails.
        QDir().mkpath(mainform->optDir + "/alarmform.txt");
        MessageRecorder recorder;
        QVERIFY(!mainform->close());
        QVERIFY(mainform->isVisible());
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages.at(0).contains("alarmform.txt"));

        QVERIFY(mainform->close());
        QVERIFY(!mainform->isVisible());
        QCOMPARE(recorder.messages.size(), 2);
    }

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

    void ctrlQCloses()
    {
        CreateForms();
        mainform->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainform));
        mainform->activateWindow();
        QTest::keyClick(mainform, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!mainform->isVisible());
        QVERIFY(!mainform->Ur->Running());
    }
};

KRONU_TEST_MAIN(TestMain)
#include "tst_main.moc"

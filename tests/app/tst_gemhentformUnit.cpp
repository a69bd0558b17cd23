/*
 * Tests the modal chooser for saving and loading designs, reached through the global gemhentform
 * and mainform that CreateForms builds before each test and DestroyForms removes after it. Since
 * exec() blocks, a test first queues its clicks with naarVist and then calls exec(). The queued
 * lambda runs inside the dialog's own event loop, records what it sees and closes the dialog. The
 * test then checks the return code, the messages and filnavn. Design files are written straight
 * into the designs folder, whose path already ends in a separator.
 */
#include "testsupport.h"

#include "gemhentformUnit.h"
#include "kronu.h"
#include "main.h"

#include "platform/datafolder.h"

#include <QDir>
#include <QTimer>

namespace {

// Does something with the chooser once it shows, then makes sure that it
// closes.
void naarVist(std::function<void()> handling)
{
    // A zero-delay single shot fires only once an event loop runs. Queued just before exec(), it
    // runs inside the dialog's loop, after the dialog has been shown.
    QTimer::singleShot(0, [handling] {
        QVERIFY(gemhentform->isVisible());
        handling();
    });
}

// Gives the texts of the chooser's list in row order, the order the tests compare against.
QStringList navne()
{
    QStringList l;
    for (int i = 0; i < gemhentform->liste()->count(); ++i)
        l << gemhentform->liste()->item(i)->text();
    return l;
}

} // namespace

// QtTest runs each private slot as a test function. A slot with the _data suffix feeds rows to the
// slot of the same name, and init and cleanup run around every test function.
class TestGemHentForm : public QObject
{
    Q_OBJECT

    QString data() const { return testHome() + "/Kronumappe"; }
    // Designs folder of the main form. It ends with a separator, so file names are appended to it
    // directly.
    QString mappe() const { return mainform->GemHentDir; }

private Q_SLOTS:
    void init()
    {
        // Wipes designs left by an earlier test so each list starts from only what the test
        // writes.
        QDir(data()).removeRecursively();
        // A fixed login name keeps the paths that DataFolder derives the same from run to run.
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        CreateForms();
    }
    void cleanup()
    {
        DataFolder::setLoginNameOverride(std::nullopt);
        DestroyForms();
    }

    void asMade()
    {
        QVERIFY(gemhentform->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(gemhentform->isModal());
        // 318 by 357 is the size as built; once shown, the width is 257 (see captionsByMode).
        QCOMPARE(gemhentform->size(), QSize(318, 357));
        QCOMPARE(gemhentform->font().pixelSize(), 11);
        QCOMPARE(gemhentform->liste()->font().pixelSize(), 13);
        QCOMPARE(gemhentform->annullerKnap()->text(), QString("Annuller"));
        QCOMPARE(gemhentform->annullerKnap()->statusTip(), QString("Luk boksen"));
        QCOMPARE(gemhentform->sletKnapper()->statusTip(), QString("Slet valgte design"));
    }

    void captionsByMode_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("hent");
        // aktion 0 asks for saving and 1 for loading; only the matching set of buttons is visible.
        QTest::newRow("save") << 0 << "Gem urdesign" << false;
        QTest::newRow("load") << 1 << "Hent urdesign" << true;
    }
    void captionsByMode()
    {
        QFETCH(int, aktion);
        QFETCH(QString, titel);
        QFETCH(bool, hent);
        gemhentform->aktion = aktion;
        QString set;
        bool hentVist = false, gemVist = false;
        int bredde = 0;
        naarVist([&] {
            set = gemhentform->windowTitle();
            hentVist = gemhentform->hentKnapper()->isVisible();
            gemVist = gemhentform->gemKnapper()->isVisible();
            bredde = gemhentform->width();
            gemhentform->annullerKnap()->click();
        });
        // Annuller ends exec() with 2, which tells it apart from the 1 of an accepted choice.
        QCOMPARE(gemhentform->exec(), 2);
        QCOMPARE(set, titel);
        QCOMPARE(hentVist, hent);
        QCOMPARE(gemVist, !hent);
        // In both modes the width on showing is 257, not the 318 of the form as built.
        QCOMPARE(bredde, 257);
    }

    // Only the files ending in ".txt"; folders are not listed.
    void theList()
    {
        QVERIFY(writeFile(mappe() + "Blå.txt", "x"));
        QVERIFY(writeFile(mappe() + "anden.txt", "x"));
        // Upper-case extension: the expected list shows that only lower-case ".txt" is taken.
        QVERIFY(writeFile(mappe() + "Stort.TXT", "x"));
        QVERIFY(writeFile(mappe() + "noter.rtf", "x"));
        QVERIFY(QDir().mkpath(mappe() + "x.txt"));
        gemhentform->loadFiler();
        // Names come without extension, sorted without regard to case. In code-point order "Blå"
        // would come first, since 'B' is below 'a'.
        QCOMPARE(navne(), QStringList({"anden", "Blå"}));
    }

    void clickAndDoubleClick()
    {
        QVERIFY(writeFile(mappe() + "Blå.txt", "x"));
        gemhentform->aktion = 1;
        naarVist([] {
            TListBox *liste = gemhentform->liste();
            const QRect r = liste->visualItemRect(liste->item(0));
            // A single click copies the entry's name, without extension, into the name edit; the
            // double click then ends exec() with 1.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(gemhentform->navnEdit()->text(), QString("Blå"));
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, r.center());
        });
        QCOMPARE(gemhentform->exec(), 1);
        QCOMPARE(gemhentform->filnavn, mappe() + "Blå.txt");
    }

    // Every way of closing sets filnavn; the name edit is kept.
    void closingSetsTheName_data()
    {
        QTest::addColumn<int>("maade");
        QTest::newRow("Annuller") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Escape") << 2;
    }
    void closingSetsTheName()
    {
        QFETCH(int, maade);
        // The edit changes before closing, so the check below shows that filnavn follows the edit
        // even when the dialog is not accepted.
        naarVist([maade] {
            gemhentform->navnEdit()->setText("Nyt");
            if (maade == 0)
                gemhentform->annullerKnap()->click();
            else if (maade == 1)
                gemhentform->close();
            else
                QTest::keyClick(gemhentform, Qt::Key_Escape);
        });
        QVERIFY(gemhentform->exec() != 1);
        QCOMPARE(gemhentform->filnavn, mappe() + "Nyt.txt");

        QString navn;
        // Second showing: reads the edit to show that closing kept its text, then empties it and
        // presses the save button.
        naarVist([&navn] {
            navn = gemhentform->navnEdit()->text();
            gemhentform->navnEdit()->clear();
            gemhentform->gemKnapper()->click();
        });
        QCOMPARE(gemhentform->exec(), 1);
        QCOMPARE(navn, QString("Nyt"));
        // With an empty name, the accepted dialog gives an empty filnavn rather than the bare
        // folder.
        QCOMPARE(gemhentform->filnavn, QString());
    }

    void unsafeNamesGiveNoFile_data()
    {
        QTest::addColumn<QString>("navn");
        QTest::newRow(".") << ".";
        QTest::newRow("..") << "..";
        QTest::newRow("../look") << "../look";
        QTest::newRow("a/b") << "a/b";
        QTest::newRow("backslash") << "..\\design";
        QTest::newRow("NUL") << QString("a") + QChar(0);
    }
    void unsafeNamesGiveNoFile()
    {
        QFETCH(QString, navn);
        // Its content is compared at the end, so a delete or save that reached this file through
        // one of the names would show.
        QVERIFY(writeFile(mainform->filnavnLook, "look"));
        MessageRecorder beskeder;
        naarVist([navn] {
            gemhentform->navnEdit()->setText(navn);
            // Slet with such a name reports the file as not found, the only message expected. Gem
            // still accepts the dialog, but with no file name.
            gemhentform->sletKnapper()->click();
            gemhentform->gemKnapper()->click();
        });
        QCOMPARE(gemhentform->exec(), 1);
        QCOMPARE(gemhentform->filnavn, QString());
        QCOMPARE(beskeder.messages, QStringList{" Filen blev ikke fundet. "});
        QCOMPARE(readFile(mainform->filnavnLook), QByteArray("look"));
    }

    void deleting()
    {
        QVERIFY(writeFile(mappe() + "Blå.txt", "x"));
        QVERIFY(QDir().mkpath(mappe() + "Mappe.txt/indhold"));
        MessageRecorder beskeder;
        QStringList efter;
        QString edit;
        naarVist([&] {
            // Four deletes in turn: an empty name, a missing design, an existing one, and a folder
            // named like a design. Each leaves one message, in that order.
            gemhentform->sletKnapper()->click();
            gemhentform->navnEdit()->setText("Ingen");
            gemhentform->sletKnapper()->click();
            gemhentform->navnEdit()->setText("Blå");
            gemhentform->sletKnapper()->click();
            efter = navne();
            edit = gemhentform->navnEdit()->text();
            // Exists, but cannot be deleted: all stays.
            gemhentform->navnEdit()->setText("Mappe");
            // The folder holds a file, so removing it fails and the dialog stays open.
            gemhentform->sletKnapper()->click();
            QVERIFY(gemhentform->isVisible());
            gemhentform->annullerKnap()->click();
        });
        gemhentform->exec();
        QCOMPARE(beskeder.messages, QStringList({" Der er ikke valgt design der skal slettes. ", " Filen blev ikke fundet. ",
                                                 " Filen blev slettet. ", " Handlingen lykkedes ikke."}));
        QVERIFY(!QFileInfo::exists(mappe() + "Blå.txt"));
        QVERIFY(efter.isEmpty());
        QVERIFY(edit.isEmpty());
        QVERIFY(QFileInfo(mappe() + "Mappe.txt").isDir());
        // Annuller builds filnavn from the last name typed, here the folder that was not deleted.
        QCOMPARE(gemhentform->filnavn, mappe() + "Mappe.txt");
    }

    void unreadableFolder()
    {
        QVERIFY(QDir(mappe()).removeRecursively());
        // chopped(1) drops the trailing separator, so a plain file now stands where the folder
        // was.
        QVERIFY(writeFile(mappe().chopped(1), "ingen mappe"));
        MessageRecorder beskeder;
        // No naarVist here: the dialog must give up on its own, or exec() would not return.
        QVERIFY(gemhentform->exec() != 1);
        QCOMPARE(beskeder.messages, QStringList{"Der opstod en fejl under filindlæsningen."});
        QVERIFY(!gemhentform->isVisible());
    }

    void widthKeptBetweenShowings()
    {
        naarVist([] {
            // Resized while shown; the second showing must not reset the width to 257.
            gemhentform->resize(280, gemhentform->height());
            gemhentform->annullerKnap()->click();
        });
        gemhentform->exec();
        int bredde = 0;
        naarVist([&bredde] {
            bredde = gemhentform->width();
            gemhentform->annullerKnap()->click();
        });
        gemhentform->exec();
        QCOMPARE(bredde, 280);
    }
};

KRONU_TEST_MAIN(TestGemHentForm)
#include "tst_gemhentformUnit.moc"

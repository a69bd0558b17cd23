/*
 * Checks the folder helpers under the test's home: where the program folder lies and how a user's
 * name becomes one folder name. It also checks that ensureDir creates missing parents and accepts
 * a link to a folder, and that Listing matches file patterns without regard to case, sorting the
 * names case-blind.
 */
#include "testsupport.h"

#include "platform/datafolder.h"
#include "platform/listings.h"

#include <QDir>
#include <QFile>

class TestDataFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programDirFollowsHome()
    {
        // The program folder is Kronumappe directly under the home folder.
        QCOMPARE(DataFolder::programDir(), testHome() + "/Kronumappe");
    }

    void safeFolderName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "anna" << "anna";
        QTest::newRow("danish") << "Søren Ærø" << "Søren Ærø";
        QTest::newRow("slash") << "a/b" << "a_b";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("dot dot") << ".." << "__";
        QTest::newRow("dot") << "." << "_";
        QTest::newRow("dots inside are fine") << "a..b" << "a..b";
        // Slashes become underscores and inner dots stay, so the result is a single name that
        // cannot climb out of the folder.
        QTest::newRow("climbing") << "../../etc" << ".._.._etc";
        QTest::newRow("empty") << "" << "";
    }
    void safeFolderName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(DataFolder::safeFolderName(name), safe);
        // An empty name is skipped, since cleanPath would drop the trailing slash and the prefix
        // check would fail.
        if (!safe.isEmpty()) {
            const QString inside = QDir::cleanPath(testHome() + "/Kronumappe/" + safe);
            QVERIFY(inside.startsWith(testHome() + "/Kronumappe/"));
        }
    }

    void ensureDirMakesParentsAndAcceptsLinks()
    {
        const QString deep = testHome() + "/a/b/c";
        QVERIFY(DataFolder::ensureDir(deep));
        QVERIFY(QFileInfo(deep).isDir());
        QVERIFY(QFile::link(deep, testHome() + "/link"));
        QVERIFY(DataFolder::ensureDir(testHome() + "/link"));
        // ensureDir leaves the link in place rather than replacing it with a folder.
        QVERIFY(QFileInfo(testHome() + "/link").isSymLink());
    }

    void listingIgnoresCase()
    {
        const QString dir = testHome() + "/lyde";
        for (const char *name : {"bip.wav", "Ring.WAV", "alarm.Wav", "note.txt", "Zebra.wav"})
            QVERIFY(writeFile(dir + '/' + name, "x"));
        // A folder whose name matches the pattern must show up as a folder, not as a file.
        QDir().mkpath(dir + "/mappe.wav");
        // Upper-case extensions count, and the order ignores case: alarm, bip, Ring, Zebra.
        QCOMPARE(Listing::files(dir, "*.wav"), (QStringList{"alarm.Wav", "bip.wav", "Ring.WAV", "Zebra.wav"}));
        QCOMPARE(Listing::folders(dir), QStringList{"mappe.wav"});
        // A folder that does not exist lists as empty.
        QVERIFY(Listing::files(testHome() + "/missing", "*.wav").isEmpty());
    }
};

KRONU_TEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"

/*
 * Checks that Trash::moveFile moves a file into the trash under the data folder named by
 * XDG_DATA_HOME, with a .trashinfo entry beside it, and that it refuses what it cannot move while
 * leaving everything as it was. Each test gets a fresh data folder that does not exist yet, and a
 * working folder of its own. Cleanup demands that the working folder be empty, so no step of a
 * move may leave anything in the current folder. Entries are read as text: a [Trash Info] line,
 * Path=, DeletionDate= and a final newline, which is why splitting gives four parts.
 */
#include "testsupport.h"

#include "platform/clock.h"
#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cstdlib>

#include <unistd.h>

class TestTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void movesFileWithItsInfo();
    void entryHoldsTheEncodedPath_data();
    void entryHoldsTheEncodedPath();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void trashThatIsNoFolderLeavesFile();
    void everyNameGoesToTheTrash_data();
    void everyNameGoesToTheTrash();
    void fullDiskLeavesFile();

private:
    // The per-test data folder set as XDG_DATA_HOME; init does not create it, so the move itself
    // must make the trash inside it.
    QString m_data;
    QString m_work;
    // The current folder from before init, put back in cleanup before the working folder is
    // checked.
    QString m_oldWork;
};

void TestTrash::init()
{
    // A data folder that does not exist yet, and a working folder of its
    // own in which nothing may appear.
    m_data = testHome() + QStringLiteral("/xdg-%1").arg(QTest::currentTestFunction());
    // The final 1 overwrites any value an earlier test left, so each test's trash lies in its own
    // folder.
    setenv("XDG_DATA_HOME", QFile::encodeName(m_data).constData(), 1);
    m_work = testHome() + QStringLiteral("/work-%1").arg(QTest::currentTestFunction());
    QDir().mkpath(m_work);
    m_oldWork = QDir::currentPath();
    QDir::setCurrent(m_work);
}

void TestTrash::cleanup()
{
    // A fake time set by one test must not carry into the next.
    Clock::useSystem();
    QDir::setCurrent(m_oldWork);
    // Any entry here, hidden ones included, fails the test even after its own checks have passed.
    QCOMPARE(QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestTrash::movesFileWithItsInfo()
{
    const QString file = testHome() + QStringLiteral("/Møde.rtf");
    QVERIFY(writeFile(file, "tekst"));
    QString inTrash;
    QVERIFY(Trash::moveFile(file, &inTrash));
    QVERIFY(!QFile::exists(file));
    // No entry of that name existed yet, so the file keeps its own name, non-ASCII letters
    // included.
    QCOMPARE(inTrash, m_data + QStringLiteral("/Trash/files/Møde.rtf"));
    QCOMPARE(readFile(inTrash), QByteArray("tekst"));
    QVERIFY(readFile(m_data + QStringLiteral("/Trash/info/Møde.rtf.trashinfo")).contains("Path="));
}

// A file manager decodes the entry's path to restore the file: every byte
// but the unreserved characters and "/" goes percent-encoded (UTF-8), "%"
// itself included, and the deletion time is local, to the second.
void TestTrash::entryHoldsTheEncodedPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("encoded");
    // The "%" becomes %25, the blank %20, and ø its two UTF-8 bytes %C3%B8.
    QTest::newRow("per cent and blank") << "13 Søndag" << "50% rabat.rtf" << QByteArray("13%20S%C3%B8ndag/50%25%20rabat.rtf");
    QTest::newRow("æøå") << "kalender" << "Æbler og ærø på å.rtf"
                         << QByteArray("kalender/%C3%86bler%20og%20%C3%A6r%C3%B8%20p%C3%A5%20%C3%A5.rtf");
    QTest::newRow("# and ?") << "a#b" << "hvad?#1.rtf" << QByteArray("a%23b/hvad%3F%231.rtf");
    // The name's "%25" is encoded again to %2525, so decoding gives back the literal name rather
    // than "100%.rtf".
    QTest::newRow("an encoded-looking name") << "x" << "100%25.rtf" << QByteArray("x/100%2525.rtf");
    QTest::newRow("unreserved kept") << "x" << "A-z_0.9~.rtf" << QByteArray("x/A-z_0.9~.rtf");
}

void TestTrash::entryHoldsTheEncodedPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QByteArray, encoded);
    // The fixed clock pins the DeletionDate line to 2024-01-31T09:05:07.
    Clock::setFake(QDateTime(QDate(2024, 1, 31), QTime(9, 5, 7)));
    const QString original = testHome() + u'/' + folder + u'/' + name;
    QVERIFY(writeFile(original, "tekst"));
    QString inTrash;
    QVERIFY(Trash::moveFile(original, &inTrash));
    QCOMPARE(readFile(inTrash), QByteArray("tekst"));

    // The entry is named after the name the file got in the trash, not after the original's name.
    const QByteArray info = readFile(m_data + QStringLiteral("/Trash/info/") + QFileInfo(inTrash).fileName()
                                     + QStringLiteral(".trashinfo"));
    const QList<QByteArray> lines = info.split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray("[Trash Info]"));
    QVERIFY(lines.at(1).startsWith("Path="));
    const QByteArray path = lines.at(1).mid(5);
    // The test home is encoded by the same rule as the rows, with "/" kept.
    QCOMPARE(path, QUrl::toPercentEncoding(testHome(), "/") + '/' + encoded);
    // Decoding the entry must give back exactly the original path.
    QCOMPARE(QUrl::fromPercentEncoding(path), original);
    QCOMPARE(lines.at(2), QByteArray("DeletionDate=2024-01-31T09:05:07"));
    QCOMPARE(lines.at(3), QByteArray());
}

void TestTrash::refusesWhatIsNoFile_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("missing file") << false;
    QTest::newRow("folder") << true;
}

void TestTrash::refusesWhatIsNoFile()
{
    QFETCH(bool, folder);
    const QString path = testHome() + QStringLiteral("/ikke-en-fil");
    if (folder)
        QVERIFY(QDir().mkpath(path));
    // Both a missing path and a folder must fail, and the folder must still be there afterwards.
    QVERIFY(!Trash::moveFile(path));
    QCOMPARE(QFileInfo(path).isDir(), folder);
    // Nothing is created on refusal, not even the Trash folder.
    QVERIFY(!QFile::exists(m_data + QStringLiteral("/Trash")));
}

void TestTrash::trashThatIsNoFolderLeavesFile()
{
    // A plain file stands where the Trash folder should be, so the move must fail and the file
    // must keep its content.
    QVERIFY(writeFile(m_data + QStringLiteral("/Trash"), "ikke en mappe"));
    const QString file = testHome() + QStringLiteral("/brev.txt");
    QVERIFY(writeFile(file, "brev"));
    QVERIFY(!Trash::moveFile(file));
    QCOMPARE(readFile(file), QByteArray("brev"));
}

// Names up to the most a file system holds, in bytes (æøå are two, some
// letters four), trashed again and again from the same place: each goes,
// without delay, under its own name while its entry's name fits and is
// free, else numbered and, where the entry's name would be too long, cut
// short; the entry always names the original.
void TestTrash::everyNameGoesToTheTrash_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("trashedAs"); // empty: not looked at
    // The expected names below assume 255-byte names, so the rows stop here on any other file
    // system.
    const long most = ::pathconf(QFile::encodeName(testHome()).constData(), _PC_NAME_MAX);
    QCOMPARE(most, 255L);
    const QString ae = QStringLiteral("æ");
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("short") << "brev.rtf" << QStringList{"brev.rtf", "brev.2.rtf", "brev.3.rtf"};
    // 241 + 4 = 245 bytes, and the 10 bytes of ".trashinfo" make a 255-byte entry name; the
    // numbered names drop two letters, so 239 + 6 stays at 245.
    QTest::newRow("245 bytes: its entry just fits")
        << QString(241, 'a') + ".rtf" << QStringList{QString(241, 'a') + ".rtf", QString(239, 'a') + ".2.rtf",
                                                    QString(239, 'a') + ".3.rtf"};
    QTest::newRow("246 bytes") << QString(242, 'a') + ".rtf" << QStringList{};
    QTest::newRow("255 bytes") << QString(251, 'a') + ".rtf" << QStringList{};
    // Each æ is two bytes in UTF-8, so 240 + 5 = 245.
    QTest::newRow("æøå, 245 bytes") << ae.repeated(120) + "a.rtf" << QStringList{};
    QTest::newRow("æøå, 246 bytes") << ae.repeated(121) + ".rtf" << QStringList{};
    QTest::newRow("æøå, 255 bytes") << ae.repeated(125) + "a.rtf" << QStringList{};
    // 62 four-byte letters give 248 bytes, and "abc.rtf" brings the total to 255.
    QTest::newRow("four-byte letters, 255 bytes") << face.repeated(62) + "abc.rtf" << QStringList{};
    QTest::newRow("255 bytes of extension") << "a." + QString(253, 'b') << QStringList{};
    QTest::newRow("255 bytes, no extension") << QString(255, 'c') << QStringList{};
}

void TestTrash::everyNameGoesToTheTrash()
{
    QFETCH(QString, name);
    QFETCH(QStringList, trashedAs);
    const QString original = testHome() + QStringLiteral("/lange/") + name;
    QStringList names;
    // The same path is written and trashed three times, so the second and third moves find their
    // name already taken in the trash.
    for (int i = 0; i < 3; ++i) {
        const QByteArray content = "tekst " + QByteArray::number(i);
        QVERIFY(writeFile(original, content));
        QString inTrash;
        {
            // The guard's scope covers only the move itself.
            const HangGuard guard(10);
            QVERIFY(Trash::moveFile(original, &inTrash));
        }
        QVERIFY(!QFile::exists(original));
        QCOMPARE(QFileInfo(inTrash).absolutePath(), m_data + QStringLiteral("/Trash/files"));
        QCOMPARE(readFile(inTrash), content);
        const QString trashedName = QFileInfo(inTrash).fileName();
        // Each of the three moves must get a name of its own.
        QVERIFY(!names.contains(trashedName));
        names << trashedName;
        const QString entry = m_data + QStringLiteral("/Trash/info/") + trashedName + QStringLiteral(".trashinfo");
        // The length is counted in encoded bytes, as the file system counts it, not in QString
        // characters.
        QVERIFY(QFile::encodeName(QFileInfo(entry).fileName()).size() <= 255);
        const QList<QByteArray> lines = readFile(entry).split('\n');
        QVERIFY(lines.size() == 4 && lines.at(1).startsWith("Path="));
        QCOMPARE(QUrl::fromPercentEncoding(lines.at(1).mid(5)), original);
    }
    // Rows with an empty list check only the rules above, not the exact names.
    if (!trashedAs.isEmpty())
        QCOMPARE(names, trashedAs);
}

// No room for the entry's text: the entry goes again and the file stays.
void TestTrash::fullDiskLeavesFile()
{
    const QString file = testHome() + QStringLiteral("/fuld.rtf");
    QVERIFY(writeFile(file, "tekst"));
    // The move runs under inChildWithFileSizeLimit with a limit of 0; the comparison needs a
    // result that is present and false, so a missing result fails just as true does.
    const std::optional<bool> moved = inChildWithFileSizeLimit(0, [&] {
        const HangGuard guard(10);
        return Trash::moveFile(file);
    });
    QCOMPARE(moved, std::optional<bool>(false));
    QCOMPARE(readFile(file), QByteArray("tekst"));
    // Both folders must be empty: the entry made for the move is removed again, and no copy of the
    // file is left in files.
    QCOMPARE(QDir(m_data + QStringLiteral("/Trash/info")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(QDir(m_data + QStringLiteral("/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

KRONU_TEST_MAIN(TestTrash)
#include "tst_trash.moc"

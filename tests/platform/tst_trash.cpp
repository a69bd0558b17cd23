#include "testsupport.h"

#include "platform/trash.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

class TestTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void movesFileWithItsInfo();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void trashThatIsNoFolderLeavesFile();

private:
    QString m_data;
    QString m_work;
    QString m_oldWork;
};

void TestTrash::init()
{
    // A data folder that does not exist yet, and a working folder of its
    // own in which nothing may appear.
    m_data = testHome() + QStringLiteral("/xdg-%1").arg(QTest::currentTestFunction());
    setenv("XDG_DATA_HOME", QFile::encodeName(m_data).constData(), 1);
    m_work = testHome() + QStringLiteral("/work-%1").arg(QTest::currentTestFunction());
    QDir().mkpath(m_work);
    m_oldWork = QDir::currentPath();
    QDir::setCurrent(m_work);
}

void TestTrash::cleanup()
{
    QDir::setCurrent(m_oldWork);
    QCOMPARE(QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestTrash::movesFileWithItsInfo()
{
    const QString file = testHome() + QStringLiteral("/Møde.rtf");
    QVERIFY(writeFile(file, "tekst"));
    QString inTrash;
    QVERIFY(Trash::moveFile(file, &inTrash));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(inTrash, m_data + QStringLiteral("/Trash/files/Møde.rtf"));
    QCOMPARE(readFile(inTrash), QByteArray("tekst"));
    QVERIFY(readFile(m_data + QStringLiteral("/Trash/info/Møde.rtf.trashinfo")).contains("Path="));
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
    QVERIFY(!Trash::moveFile(path));
    QCOMPARE(QFileInfo(path).isDir(), folder);
    QVERIFY(!QFile::exists(m_data + QStringLiteral("/Trash")));
}

void TestTrash::trashThatIsNoFolderLeavesFile()
{
    QVERIFY(writeFile(m_data + QStringLiteral("/Trash"), "ikke en mappe"));
    const QString file = testHome() + QStringLiteral("/brev.txt");
    QVERIFY(writeFile(file, "brev"));
    QVERIFY(!Trash::moveFile(file));
    QCOMPARE(readFile(file), QByteArray("brev"));
}

KRONU_TEST_MAIN(TestTrash)
#include "tst_trash.moc"

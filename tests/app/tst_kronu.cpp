#include "testsupport.h"

#include "kronu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// One clock per user: the guard that a start goes through before it makes
// any window.
class TestKronu : public QObject
{
    Q_OBJECT

    QString folder(const QString &user) const { return testHome() + "/Kronumappe/" + user + "/Egenskaber"; }

private Q_SLOTS:
    void cleanup() { QDir(testHome() + "/Kronumappe").removeRecursively(); }

    // The first start holds the folder; a later one does not, and its
    // request reaches the first, once per request.
    void aSecondStartAsksTheFirst()
    {
        int shown = 0;
        TEtUr first(folder("anna"), [&shown] { ++shown; });
        QVERIFY(first.Foerst());
        QVERIFY(QFileInfo(folder("anna")).isDir());

        TEtUr second(folder("anna"), [] { QFAIL("the later start was asked"); });
        QVERIFY(!second.Foerst());
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 1);
        QVERIFY(second.VisDetAndet());
        QTRY_COMPARE(shown, 2);
    }

    // The folder is free again when the first clock ends.
    void theEndOfTheFirstFreesTheFolder()
    {
        {
            TEtUr first(folder("anna"), {});
            QVERIFY(first.Foerst());
        }
        TEtUr next(folder("anna"), {});
        QVERIFY(next.Foerst());
        // And the next one holds it in turn.
        TEtUr later(folder("anna"), {});
        QVERIFY(!later.Foerst());
    }

    // However long a clock has run, its lock holds.
    void anOldLockOfARunningClockHolds()
    {
        TEtUr first(folder("anna"), {});
        QVERIFY(first.Foerst());
        QFile lock(folder("anna") + "/kronu.lock");
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        lock.close();
        TEtUr second(folder("anna"), {});
        QVERIFY(!second.Foerst());
    }

    // Each user's folder has its own clock.
    void twoUsersTwoClocks()
    {
        TEtUr anna(folder("anna"), {});
        TEtUr bo(folder("bo"), {});
        QVERIFY(anna.Foerst());
        QVERIFY(bo.Foerst());
    }

    // A settings folder that cannot be made guards nothing: the clock runs.
    void noFolderNoGuard()
    {
        QVERIFY(writeFile(testHome() + "/Kronumappe/anna", "a file where the user folder goes"));
        TEtUr first(folder("anna"), {});
        QVERIFY(first.Foerst());
    }
};

KRONU_TEST_MAIN(TestKronu)
#include "tst_kronu.moc"

/*
 * Tests SystemClock against a recorder that keeps each instant it is asked to set, with an errno
 * that can be injected to make the set fail. cleanup empties the record and sets the injected
 * error back to 0 after every test, so no test sees another's instants or failure. The tests check
 * that a set instant is kept in UTC, that a failure returns false and yields a message built from
 * the errno, and that an invalid instant is refused with nothing recorded.
 */
#include "testsupport.h"

#include "platform/systemclock.h"

#include <cerrno>

class TestSystemClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void testsOnlyRecord();
    void recordsTheInstantInUtc();
    void failures_data();
    void failures();
    void invalidInstant();
};

void TestSystemClock::cleanup()
{
    SystemClock::clearRecorded();
    SystemClock::setRecorderError(0);
}

void TestSystemClock::testsOnlyRecord()
{
    // The test environment has put the recorder in place before any test.
    QVERIFY(SystemClock::isRecording());
}

void TestSystemClock::recordsTheInstantInUtc()
{
    const QDateTime utc(QDate(2024, 1, 15), QTime(9, 0), Qt::UTC);
    // The error string starts as a marker, so the check after both calls shows that a successful
    // set leaves it untouched.
    QString error = QStringLiteral("uændret");
    // The instant is given as 10:00 at a one-hour offset, the same moment as 09:00 UTC, and must
    // come back as the plain UTC value.
    QVERIFY(SystemClock::setLocal(utc.toOffsetFromUtc(3600), &error));
    // No error pointer here: the out-parameter is optional.
    QVERIFY(SystemClock::setLocal(utc.addMSecs(1500)));
    QCOMPARE(error, QStringLiteral("uændret"));
    QCOMPARE(SystemClock::recorded(), QList<QDateTime>({utc, utc.addMSecs(1500)}));
    // Equality of QDateTime compares moments only, so the spec is checked on its own.
    QCOMPARE(SystemClock::recorded().constFirst().timeSpec(), Qt::UTC);
}

void TestSystemClock::failures_data()
{
    QTest::addColumn<int>("errnum");
    QTest::addColumn<QString>("message");
    QTest::newRow("no right") << EPERM
                              << "Computerens ur kunne ikke stilles.\rDet kræver administratorrettigheder.";
    QTest::newRow("no access") << EACCES
                               << "Computerens ur kunne ikke stilles.\rDet kræver administratorrettigheder.";
    // Any other errno gets the system's own text for that error after the carriage return.
    QTest::newRow("other") << EINVAL << "Computerens ur kunne ikke stilles.\r" + qt_error_string(EINVAL);
}

void TestSystemClock::failures()
{
    QFETCH(int, errnum);
    QFETCH(QString, message);
    SystemClock::setRecorderError(errnum);
    QString error;
    QVERIFY(!SystemClock::setLocal(QDateTime(QDate(2024, 1, 15), QTime(10, 0)), &error));
    QCOMPARE(error, message);
    // The failure is also reported when no error string is passed.
    QVERIFY(!SystemClock::setLocal(QDateTime(QDate(2024, 1, 15), QTime(10, 0))));
}

void TestSystemClock::invalidInstant()
{
    QString error;
    QVERIFY(!SystemClock::setLocal(QDateTime(), &error));
    // An invalid instant gets only the first line of the message, and the recorder is never
    // reached.
    QCOMPARE(error, QStringLiteral("Computerens ur kunne ikke stilles."));
    QCOMPARE(SystemClock::recorded(), QList<QDateTime>());
}

KRONU_TEST_MAIN(TestSystemClock)
#include "tst_systemclock.moc"

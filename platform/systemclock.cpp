/*
 * Sets the computer's clock from an instant, or, once useRecorder has been called, notes the
 * instant in UTC and answers with the error number given to setRecorderError. Both paths turn that
 * number into a Danish message, with permission errors given their own reason.
 */
#include "platform/systemclock.h"

#include <cerrno>
#include <ctime>

namespace SystemClock {

namespace {

bool recording = false;
QList<QDateTime> instants;
int recorderError = 0;

QString failure()
{
    return QStringLiteral("Computerens ur kunne ikke stilles.");
}

} // namespace

bool setLocal(const QDateTime &instant, QString *error)
{
    // The general message comes first, with any reason after a CR.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason.isEmpty() ? failure() : failure() + QLatin1Char('\r') + reason;
        return false;
    };
    if (!instant.isValid())
        return fail(QString());

    const qint64 ms = instant.toMSecsSinceEpoch();
    int errnum = 0;
    if (recording) {
        instants.append(instant.toUTC());
        errnum = recorderError;
    } else {
        timespec ts{};
        // Milliseconds are split with flooring so that the nanoseconds are never negative: -1500
        // gives tv_sec -2 and tv_nsec 500000000.
        ts.tv_sec = time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
        ts.tv_nsec = long(((ms % 1000) + 1000) % 1000) * 1000000;
        if (clock_settime(CLOCK_REALTIME, &ts) != 0)
            errnum = errno;
    }
    if (errnum == 0)
        return true;
    if (errnum == EPERM || errnum == EACCES)
        return fail(QStringLiteral("Det kræver administratorrettigheder."));
    return fail(qt_error_string(errnum));
}

void useRecorder()
{
    recording = true;
}

bool isRecording()
{
    return recording;
}

QList<QDateTime> recorded()
{
    return instants;
}

void clearRecorded()
{
    instants.clear();
}

void setRecorderError(int errnum)
{
    recorderError = errnum;
}

} // namespace SystemClock

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The computer's own clock, which the program can set. Setting it needs the
// right to set the time (CAP_SYS_TIME, which root has); without it nothing
// changes and nothing asks for a password. Tests never reach the real clock:
// the test environment puts a recorder in its place.
namespace SystemClock {

// Sets the computer's clock to the instant. False, with the reason as a
// Danish message in *error, when it cannot.
bool setLocal(const QDateTime &instant, QString *error = nullptr);

// Test control. From useRecorder on, for the rest of the run, every instant
// asked for is noted (in UTC) instead of set, and answered as the clock
// would answer with the given error number (0: success).
void useRecorder();
bool isRecording();
QList<QDateTime> recorded();
void clearRecorded();
void setRecorderError(int errnum);

} // namespace SystemClock

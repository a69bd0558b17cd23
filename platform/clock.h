#pragma once

#include <QDateTime>

// The one clock the program reads: the local time of day, and a count of
// milliseconds that runs on during suspend and ignores changes of the
// computer's clock. Nothing else reads the system clock. Tests put a fake
// clock in its place and move it themselves.
namespace Clock {

QDateTime now();
QDate today();
// Milliseconds since boot, suspend included.
qint64 sinceBootMs();
// The computer's own time, never the test's: what the file system stamps
// files with, for telling how old a file is.
QDateTime systemNow();

// Test and benchmark control. setFake puts the wall clock at the given local time (the
// boot count is kept, so setting the clock does not move it); advance moves
// both forward; useSystem goes back to the real clock.
void setFake(const QDateTime &local);
// The wall clock put at the given local time and running on from there at
// the pace of the real one, the boot count with it; advance moves it on.
void setRunning(const QDateTime &local);
void advance(qint64 ms);
void useSystem();
bool isFake();

} // namespace Clock

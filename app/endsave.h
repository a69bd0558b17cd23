#pragma once

// The end of the session when the display server has gone.

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

// The end of the program when the display server has gone. That end comes
// through exit(): Qt's on the main thread once it finds the connection
// broken, or Xlib's from whichever thread met the broken connection first
// (Qt's event reader among them), even while another thread ends too. The
// files are taken from what the program holds, asking the display nothing:
// on the main thread from the windows, on any other (when the main thread
// does not come in time) from a copy kept up to date by the main thread.
// Whoever comes first writes them, once, and gives up the lock and the
// socket; the others wait until that is done, for a limited time.
class EndSave
{
public:
    using Files = QList<std::pair<QString, QStringList>>;

    // late is what a thread does whose wait for another thread's write has
    // lasted the writer's turn: by default it ends the process at once
    // with 1, as the display server's end does. The files are written whole
    // or not at all (QSaveFile), and a lock left behind is stale at the
    // next start; so a writer that hangs (a disk that does not answer, a
    // display call after all) keeps the program from ending no longer than
    // that. Where late returns, the end returns.
    explicit EndSave(std::function<void()> late = {});
    ~EndSave();
    EndSave(const EndSave &) = delete;
    EndSave &operator=(const EndSave &) = delete;

    // From now on, until disarmed, the end saves. On the thread that arms
    // (the main thread): files gives the files and their lines as the
    // windows hold them now, release gives up the lock and the socket. An
    // end on any other thread leaves it to the main thread for mainsTurn,
    // then writes the copy and removes the paths (the lock's and the
    // socket's) itself. Whoever writes has writersTurn for it.
    void arm(std::function<Files()> files, std::function<void()> release, const QStringList &paths,
             std::chrono::milliseconds mainsTurn, std::chrono::milliseconds writersTurn = std::chrono::seconds(10));
    // The files are written otherwise (by the close): the end does nothing.
    void disarm();
    // Takes the copy of the files anew, asking the display nothing (on the
    // thread that armed).
    void update();
    // Takes the copy anew every period, and within soon of the user's input
    // (a key, a click, the wheel) to the application, so that it holds what
    // the user did but the idle program wakes for it no more than every
    // period. On the thread that armed, while the application lives.
    void keepCopy(std::chrono::milliseconds period, std::chrono::milliseconds soon);
    // Writes the files and gives up the lock and the socket, unless that
    // is done or being done: then it waits until it is, but on the thread
    // that does it, and no longer than the writer's turn. False, doing
    // nothing, while not armed.
    bool end();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

#pragma once

// Start-up and shut-down of the program.

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

// Creates the nine windows, each once, in the order in which they read each
// other's fields: main window, alarm window, properties window, design
// chooser, question dialog, history list window, information window, hidden
// search editor, document viewer.
void CreateForms();
// Destroys them again, last made first.
void DestroyForms();

// One clock per user: the first program on a settings folder holds a lock
// file there and listens on a local socket of that folder; a later start
// finds the lock, asks the running clock to bring its main window forward
// and ends. The lock of a clock that crashed is stale and never blocks, and
// neither does a damaged one (a power cut leaves an empty file). Where no
// lock can be had, a later start still finds a running clock through its
// socket; with none there the clock runs unguarded.
class TEtUr
{
public:
    // For the settings folder (made when missing); Vis runs in the first
    // program each time a later start asks for its window.
    TEtUr(const QString &optDir, std::function<void()> vis);
    ~TEtUr();
    TEtUr(const TEtUr &) = delete;
    TEtUr &operator=(const TEtUr &) = delete;

    // True when this program is the one clock: it holds the lock, or no
    // lock can be had and no other clock answers, and it listens. False
    // when another clock runs.
    bool Foerst();
    // Asks the running clock to show its main window; true when it was
    // reached.
    bool VisDetAndet();
    // Gives the lock and the socket up, as the end of the program does.
    void Slip();
    // The paths of the lock and the socket while this clock holds them.
    QStringList Stier() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The end of the user's session as the program hears of it from outside:
// SIGTERM (what a logout sends), SIGHUP (the terminal or the session gone)
// and SIGINT (Ctrl+C in a terminal). While it lives, their handler only
// notes a signal; the note reaches `end` through the event loop, in
// whichever loop runs: the main one, a modal dialog's, the one an alarm's
// sound waits in. Signals that come together reach it once, with the first.
// A signal that the process was started with ignored (nohup, a job in the
// background) stays ignored.
class SessionSignals
{
public:
    explicit SessionSignals(std::function<void(int signal)> end);
    // The signals are handled as before again.
    ~SessionSignals();
    SessionSignals(const SessionSignals &) = delete;
    SessionSignals &operator=(const SessionSignals &) = delete;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The end of the program when the display server has gone. That end comes
// through exit(): Qt's on the main thread once it finds the connection
// broken, or Xlib's from whichever thread met the broken connection first
// (Qt's event reader among them), even while another thread ends too. The
// files are taken from what the program holds, asking the display nothing:
// on the main thread from the windows, on any other (when the main thread
// does not come in time) from a copy kept up to date by the main thread. Whoever comes first writes them, once, and gives
// up the lock and the socket; the others wait until that is done.
class EndSave
{
public:
    using Files = QList<std::pair<QString, QStringList>>;

    EndSave();
    ~EndSave();
    EndSave(const EndSave &) = delete;
    EndSave &operator=(const EndSave &) = delete;

    // From now on, until disarmed, the end saves. On the thread that arms
    // (the main thread): files gives the files and their lines as the
    // windows hold them now, release gives up the lock and the socket. An
    // end on any other thread leaves it to the main thread for mainsTurn,
    // then writes the copy and removes the paths (the lock's and the
    // socket's) itself.
    void arm(std::function<Files()> files, std::function<void()> release, const QStringList &paths,
             std::chrono::milliseconds mainsTurn);
    // The files are written otherwise (by the close): the end does nothing.
    void disarm();
    // Takes the copy of the files anew, asking the display nothing (on the
    // thread that armed).
    void update();
    // Writes the files and gives up the lock and the socket, unless that
    // is done or being done: then it waits until it is, but on the thread
    // that does it. False, doing nothing, while not armed.
    bool end();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// What the process is set up with before anything else: a write beyond
// the file-size limit (RLIMIT_FSIZE) fails, and is reported as a failed
// save, instead of ending the program with SIGXFSZ; a write to a pipe or
// socket whose other end is closed fails with EPIPE instead of ending it
// with SIGPIPE.
void PrepareProcess();

// The whole program: set up the application, make sure it is the user's one
// clock, make the windows, run the message loop until the main window has
// closed. The end of the session (the signals above, the session manager's
// request to quit, the display server gone) writes the files a close writes,
// without a message, and ends the program.
int RunKronu(int &argc, char **argv);

#pragma once

// Start-up and shut-down of the program.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

// What the process is set up with before anything else: a write beyond
// the file-size limit (RLIMIT_FSIZE) fails, and is reported as a failed
// save, instead of ending the program with SIGXFSZ; a write to a pipe or
// socket whose other end is closed fails with EPIPE instead of ending it
// with SIGPIPE.
void PrepareProcess();

// The whole program: set up the application, make sure it is the user's one
// clock, make the windows, run the message loop until the main window has
// closed. The end of the session (the signals above, the session manager's
// request to quit, the display server gone: endsave.h) writes the files a
// close writes, without a message, and ends the program.
int RunKronu(int &argc, char **argv);

#pragma once

#include <QString>

#include <memory>

// A session manager of the least kind for the end-to-end tests: it speaks
// the X session management protocol (XSMP over ICE) on a local socket,
// registers the clients that come, and asks them to save and to end as a
// desktop's session manager does at a checkpoint and at a logout. It runs
// on a thread of its own: a client waits for it while Qt starts, whatever
// the test's own thread is doing. One at a time.
class TestSessionManager
{
public:
    TestSessionManager();
    ~TestSessionManager();
    TestSessionManager(const TestSessionManager &) = delete;
    TestSessionManager &operator=(const TestSessionManager &) = delete;

    // Listens; false, with a warning, when it cannot.
    bool start();
    // What a client finds it by: the value of SESSION_MANAGER.
    QString address() const;

    // Waits until a client has registered; false on a timeout.
    bool waitForClient(int timeoutMs = 20000);
    // Asks the client to save its data (SaveYourself, global, with no
    // interaction allowed), for the end of the session (shutdown) or for a
    // checkpoint, and waits for its answer. False on a timeout or when it
    // answered that it did not save.
    bool saveYourself(bool shutdown, int timeoutMs = 10000);
    // Tells the client to end (Die) and returns at once.
    void die();
    // Whether the client has closed its connection.
    bool clientGone() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

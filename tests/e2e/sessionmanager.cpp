/*
 * A minimal XSMP session manager for tests, serving one client at a time from a thread of its own.
 * start() registers the protocol once per process, listens on ICE, keeps only the local addresses,
 * opens a wake pipe and starts the thread. The test's thread queues commands under a mutex and
 * writes a byte to the pipe. The manager's thread polls the pipe, the listeners and the
 * connections, and drives the protocol. Results come back through atomics, which waitForClient()
 * and saveYourself() poll every 20 ms. The destructor stops the thread before it closes anything
 * the thread used.
 */
#include "sessionmanager.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Save asks for a save at shutdown, Checkpoint for a save that goes on, and Die for the end.
enum class Command { Save, Checkpoint, Die };

// A test's session manager takes every client: there is no one else on its
// socket, and the test's HOME holds no ICE authority to check against.
Bool anyHost(char *)
{
    return True;
}

} // namespace

struct TestSessionManager::Data
{
    // The manager that runs: the protocol's callbacks find it here.
    static inline Data *running = nullptr;

    int count = 0;
    // Filled by IceListenForConnections; listener i is polled at fds[1 + i].
    IceListenObj *listeners = nullptr;
    QString address;
    // Read end [0] is polled by the thread and write end [1] is written by tell(); both are
    // non-blocking, so the drain loop ends when the pipe is empty.
    int wake[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> stop{false};

    std::mutex mutex;
    std::deque<Command> commands;

    // Told from the manager's thread.
    std::atomic<bool> registered{false};
    std::atomic<int> saved{-1}; // -1: no answer yet, else success
    std::atomic<bool> gone{false};

    // The manager's thread alone.
    std::vector<IceConn> connections;
    SmsConn client = nullptr;
    // Whether the last SaveYourself was for shutdown; save_yourself_done uses it to hold back
    // SaveComplete.
    bool shutdown = false;

    // Queues first and wakes second, so the thread finds the command when the byte arrives. A
    // failed write is ignored: a full pipe already holds unread bytes, and those wake the thread
    // anyway.
    void tell(Command command)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(command);
        }
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &c, 1);
    }

    void runCommands()
    {
        char drained[64];
        // Draining comes before the swap. A byte written after the drain then wakes a later round,
        // which at worst finds an empty queue. Draining after the swap could swallow the byte of a
        // command queued in between.
        while (::read(wake[0], drained, sizeof drained) > 0) {
        }
        std::deque<Command> now;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            now.swap(commands);
        }
        for (const Command command : now) {
            // A command that arrives while no client is registered is dropped, not kept for a
            // later client.
            if (!client)
                continue;
            if (command == Command::Die) {
                SmsDie(client);
                continue;
            }
            shutdown = command == Command::Save;
            // Cleared so that only an answer to this request sets saved.
            saved = -1;
            // Global save with no interaction and the fast flag off; the shutdown flag follows the
            // command.
            SmsSaveYourself(client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone, False);
        }
    }

    // Releases the SMS side only when the connection is the client's, and marks it gone. The ICE
    // connection is always dropped from the list; closing it is left to the caller.
    void forget(IceConn ice)
    {
        if (client && SmsGetIceConnection(client) == ice) {
            SmsCleanUp(client);
            client = nullptr;
            gone = true;
        }
        std::erase(connections, ice);
    }

    void run()
    {
        while (!stop) {
            // Layout: the pipe at [0], the listeners at [1..count], then the connections in vector
            // order. The 100 ms timeout lets a set stop flag end the loop.
            std::vector<pollfd> fds{{wake[0], POLLIN, 0}};
            for (int i = 0; i < count; ++i)
                fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
            for (IceConn ice : connections)
                fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 100) <= 0)
                continue;
            if (fds[0].revents)
                runCommands();
            for (int i = 0; i < count; ++i) {
                if (!fds[1 + i].revents)
                    continue;
                IceAcceptStatus status;
                if (IceConn ice = IceAcceptConnection(listeners[i], &status))
                    connections.push_back(ice);
            }
            // Iterates over a copy, because forget() erases from connections during the loop.
            const std::vector<IceConn> before = connections;
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (!fds[1 + count + i].revents)
                    continue;
                IceConn ice = before[i];
                const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
                if (status == IceProcessMessagesIOError) {
                    forget(ice);
                    // Negotiation is turned off so that closing a broken connection does not talk
                    // to the peer.
                    IceSetShutdownNegotiation(ice, False);
                    IceCloseConnection(ice);
                } else if (status == IceProcessMessagesConnectionClosed) {
                    forget(ice);
                }
            }
        }
    }

    // Refuses a second client while one is registered. Otherwise it takes every callback the mask
    // names and gives each one this Data as its manager data.
    static Status newClient(SmsConn sms, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
    {
        auto *d = static_cast<Data *>(data);
        if (d->client)
            return 0; // one client at a time
        d->client = sms;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
                | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
                | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
                | SmsGetPropertiesProcMask;
        callbacks->register_client = {[](SmsConn c, SmPointer md, char *previousId) -> Status {
                                          // Any earlier ID is discarded; every registration gets a
                                          // newly generated one.
                                          std::free(previousId);
                                          char *id = SmsGenerateClientID(c);
                                          if (!id)
                                              return 0;
                                          SmsRegisterClientReply(c, id);
                                          std::free(id);
                                          static_cast<Data *>(md)->registered = true;
                                          return 1;
                                      },
                                      d};
        // Interaction is granted at once.
        callbacks->interact_request = {[](SmsConn c, SmPointer, int) { SmsInteract(c); }, d};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, d};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, d};
        // Phase 2 is granted at once.
        callbacks->save_yourself_phase2_request = {[](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }, d};
        callbacks->save_yourself_done = {[](SmsConn c, SmPointer md, Bool success) {
                                             auto *d = static_cast<Data *>(md);
                                             d->saved = success ? 1 : 0;
                                             // At shutdown no SaveComplete is sent; the client
                                             // then waits for Die.
                                             if (!d->shutdown)
                                                 SmsSaveComplete(c);
                                         },
                                         d};
        // The client closed the session: its reasons are freed, and its connection is forgotten
        // and closed without negotiation.
        callbacks->close_connection = {[](SmsConn c, SmPointer md, int count, char **reasons) {
                                           SmFreeReasons(count, reasons);
                                           IceConn ice = SmsGetIceConnection(c);
                                           static_cast<Data *>(md)->forget(ice);
                                           IceSetShutdownNegotiation(ice, False);
                                           IceCloseConnection(ice);
                                       },
                                       d};
        // Properties are not kept; each one and the array are freed.
        callbacks->set_properties = {[](SmsConn, SmPointer, int count, SmProp **props) {
                                         for (int i = 0; i < count; ++i)
                                             SmFreeProperty(props[i]);
                                         std::free(props);
                                     },
                                     d};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char **names) {
                                            for (int i = 0; i < count; ++i)
                                                std::free(names[i]);
                                            std::free(names);
                                        },
                                        d};
        // Always answers with no properties.
        callbacks->get_properties = {[](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }, d};
        return 1;
    }
};

TestSessionManager::TestSessionManager() : d(std::make_unique<Data>()) {}

TestSessionManager::~TestSessionManager()
{
    // The thread is joined before the connections it owns are closed.
    if (d->thread.joinable()) {
        d->stop = true;
        d->thread.join();
    }
    for (IceConn ice : d->connections) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
    }
    if (d->listeners)
        IceFreeListenObjs(d->count, d->listeners);
    for (int fd : d->wake)
        if (fd >= 0)
            ::close(fd);
    // Clears the running pointer only when it is this manager, leaving another manager's alone.
    if (Data::running == d.get())
        Data::running = nullptr;
}

bool TestSessionManager::start()
{
    if (Data::running) {
        qWarning("only one test session manager at a time");
        return false;
    }
    // A broken connection is the test's to see: ICE's own handlers would
    // end the process.
    IceSetIOErrorHandler([](IceConn) {});
    IceSetErrorHandler([](IceConn, Bool, int, unsigned long, int, int, IcePointer) {});
    SmsSetErrorHandler([](SmsConn, Bool, int, unsigned long, int, int, SmPointer) {});
    // The protocol is registered once for the process; its callbacks find
    // the manager that runs.
    static bool initialised = false;
    char error[256] = {};
    // A failed initialisation leaves the flag false, so the next start() tries again.
    if (!initialised) {
        initialised = SmsInitialize(
            "Kronu test", "1.0",
            [](SmsConn sms, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **reason) -> Status {
                // With no manager running, every new client is refused.
                return Data::running ? Data::newClient(sms, Data::running, mask, callbacks, reason) : 0;
            },
            nullptr, anyHost, sizeof error, error);
        if (!initialised) {
            qWarning("no session management: %s", error);
            return false;
        }
    }
    if (!IceListenForConnections(&d->count, &d->listeners, sizeof error, error)) {
        qWarning("the session manager cannot listen: %s", error);
        return false;
    }
    QStringList local;
    for (int i = 0; i < d->count; ++i) {
        IceSetHostBasedAuthProc(d->listeners[i], anyHost);
        char *where = IceGetListenConnectionString(d->listeners[i]);
        const QString address = QString::fromLocal8Bit(where);
        std::free(where);
        // Only local transports are kept. Two local addresses a and b become "a,b", the list form
        // of SESSION_MANAGER.
        if (address.startsWith(QLatin1String("local/")) || address.startsWith(QLatin1String("unix/")))
            local << address;
    }
    // Non-blocking so that runCommands' drain loop stops; close-on-exec keeps the pipe out of
    // started programs.
    if (local.isEmpty() || ::pipe2(d->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("the session manager has no local socket");
        return false;
    }
    d->address = local.join(u',');
    // Set before the thread starts, so the protocol callbacks find this manager.
    Data::running = d.get();
    d->thread = std::thread([this] { d->run(); });
    return true;
}

QString TestSessionManager::address() const
{
    return d->address;
}

bool TestSessionManager::waitForClient(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A negative timeout waits forever; zero checks once.
    while (!d->registered && !deadline.hasExpired())
        QThread::msleep(20);
    return d->registered;
}

bool TestSessionManager::saveYourself(bool shutdown, int timeoutMs)
{
    // Cleared before the command is queued, so an earlier answer cannot satisfy this call.
    d->saved = -1;
    d->tell(shutdown ? Command::Save : Command::Checkpoint);
    const QDeadlineTimer deadline(timeoutMs);
    while (d->saved < 0 && !deadline.hasExpired())
        QThread::msleep(20);
    // Both -1 (no answer) and 0 (not saved) give false.
    return d->saved == 1;
}

void TestSessionManager::die()
{
    // Does not wait; clientGone() shows when the client has closed.
    d->tell(Command::Die);
}

bool TestSessionManager::clientGone() const
{
    return d->gone;
}

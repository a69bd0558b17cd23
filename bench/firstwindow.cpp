// Times a program's first window on the X server's own events, not by
// polling: starts the command and waits until a top-level window whose
// name or class is NAME is mapped. Prints "<milliseconds> <pid>" at once,
// then waits for the program to end (so that it is reaped here).
//   bench_firstwindow NAME -- COMMAND [ARGUMENTS...]
#include <xcb/xcb.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// A string property of the window, as its bytes.
std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t atom)
{
    const auto cookie = xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), free);
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

bool matches(xcb_connection_t *c, xcb_window_t w, const std::string &name)
{
    if (property(c, w, XCB_ATOM_WM_NAME) == name)
        return true;
    // WM_CLASS holds the instance and the class, each ended by a NUL.
    const std::string cls = property(c, w, XCB_ATOM_WM_CLASS);
    const size_t nul = cls.find('\0');
    return nul != std::string::npos && (cls.substr(0, nul) == name || cls.substr(nul + 1, name.size() + 1) == name + '\0');
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s NAME -- COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server has the mask before the program starts.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output stays out of the figures.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    signal(SIGALRM, [](int) { _exit(3); });
    alarm(30);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
        free(event);
        if (mapped && matches(c, w, name)) {
            std::printf("%.1f %d\n", nowMs() - start, int(pid));
            std::fflush(stdout);
            alarm(0);
            break;
        }
    }
    xcb_disconnect(c);
    int status = 0;
    waitpid(pid, &status, 0);
    return 0;
}

// window_map_probe MAIN-TITLE ANSWER-TITLE PROGRAM [ARGS...]
//
// For bench/measure-program.sh: starts PROGRAM on $DISPLAY and watches the X server for
// top-level windows being mapped, without polling. A window titled ANSWER-TITLE (a message
// box) is answered with Return through xdotool as soon as it maps; when a window titled
// MAIN-TITLE maps, the probe prints
//   pid=<pid> startup_ms=<exec to main window mapped> boxes=<n> answer_ms=<box mapped to
//   answered, summed>
// and exits, leaving the program running. Exit status 1 if the program ends or nothing maps
// within 60 s.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    auto cookie = xcb_intern_atom(x, 0, static_cast<uint16_t>(std::string(name).size()), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name) {
    auto cookie = xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(x, cookie, nullptr), &std::free);
    if (!reply) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// The UTF-8 title, or the legacy one when the window has none.
std::string Title(xcb_connection_t* x, xcb_window_t window) {
    static const xcb_atom_t netName = Atom(x, "_NET_WM_NAME");
    std::string title = Property(x, window, netName);
    return title.empty() ? Property(x, window, XCB_ATOM_WM_NAME) : title;
}

pid_t Start(char** argv) {
    pid_t pid = fork();
    if (pid == 0) {
        // The program's output must not hold the caller's pipe open after the probe ends.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

void AnswerWithReturn(xcb_window_t window) {
    std::string command =
        "xdotool windowfocus --sync " + std::to_string(window) + " key Return >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "window_map_probe: xdotool failed on window %u\n", window);
    }
}

// The next map of a top-level window, or 0 when the program ended or time ran out.
xcb_window_t NextMappedWindow(xcb_connection_t* x, pid_t program, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (mapped) {
                return window;
            }
        }
        if (waitpid(program, nullptr, WNOHANG) == program) {
            std::fprintf(stderr, "window_map_probe: the program ended\n");
            return 0;
        }
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, 50);
    }
    std::fprintf(stderr, "window_map_probe: no main window within the time limit\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_map_probe MAIN-TITLE ANSWER-TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string mainTitle = argv[1];
    const std::string answerTitle = argv[2];
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "window_map_probe: cannot connect to the display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t program = Start(argv + 3);
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    int boxes = 0;
    double answering = 0;
    while (xcb_window_t window = NextMappedWindow(x, program, deadline)) {
        std::string title = Title(x, window);
        if (title == mainTitle) {
            std::printf("pid=%d startup_ms=%.1f boxes=%d answer_ms=%.1f\n", program,
                        MillisecondsSince(start), boxes, answering);
            return 0;
        }
        if (title == answerTitle) {
            Clock::time_point mapped = Clock::now();
            AnswerWithReturn(window);
            answering += MillisecondsSince(mapped);
            ++boxes;
        }
    }
    return 1;
}

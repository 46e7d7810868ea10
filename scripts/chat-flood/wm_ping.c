/* How long a program's event loop keeps X events waiting, seen from outside: sends the
 * window manager's ping (_NET_WM_PING) to a window every INTERVAL ms and times each answer.
 * Toolkits answer it from their event loop, so a loop busy for 120 ms answers about 120 ms
 * late. No window manager is needed: the answer goes to the root window, where we listen.
 *   wm_ping WINDOW [INTERVAL_MS]     (runs until SIGTERM, then prints its figures)
 */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static volatile sig_atomic_t stop_requested = 0;
static void on_stop(int signal_number) {
    (void)signal_number;
    stop_requested = 1;
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return result;
}

static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: wm_ping WINDOW [INTERVAL_MS]\n");
        return 2;
    }
    const xcb_window_t window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    const double interval = argc > 2 ? atof(argv[2]) : 5.0;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "wm_ping: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), ping = atom(c, "_NET_WM_PING");
    /* Toolkits answer to the root with (sub)structure notify and substructure redirect; we
     * listen with the two notify masks: taking the redirect would make us the window manager. */
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    signal(SIGTERM, on_stop);
    signal(SIGINT, on_stop);

    size_t count = 0, capacity = 4096, unanswered = 0;
    double* times = malloc(capacity * sizeof *times);
    uint32_t serial = 0;
    while (!stop_requested) {
        xcb_client_message_event_t message;
        memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = ++serial; /* stands for the timestamp; echoed back */
        message.data.data32[2] = window;
        const double sent = now_ms();
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char*)&message);
        xcb_flush(c);
        int answered = 0;
        while (!answered && !stop_requested) {
            struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 100);
            if (xcb_connection_has_error(c)) {
                stop_requested = 1;
                break;
            }
            xcb_generic_event_t* event;
            while ((event = xcb_poll_for_event(c))) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const xcb_client_message_event_t* e = (const xcb_client_message_event_t*)event;
                    if (e->data.data32[0] == ping && e->data.data32[1] == serial) answered = 1;
                }
                free(event);
            }
        }
        if (!answered) {
            ++unanswered;
            break;
        }
        if (count == capacity) times = realloc(times, (capacity *= 2) * sizeof *times);
        times[count++] = now_ms() - sent;
        const double rest = interval - (now_ms() - sent);
        if (rest > 0) {
            struct timespec t = {0, (long)(rest * 1e6)};
            nanosleep(&t, NULL);
        }
    }
    qsort(times, count, sizeof *times, compare);
    printf("pings %zu\n", count);
    printf("unanswered %zu\n", unanswered);
    if (count > 0) {
        printf("median_ms %.2f\n", times[count / 2]);
        printf("p99_ms %.2f\n", times[(size_t)(count * 0.99)]);
        printf("longest_ms %.2f\n", times[count - 1]);
    }
    free(times);
    xcb_disconnect(c);
    return 0;
}

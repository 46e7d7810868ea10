// SIGTERM, SIGINT and SIGHUP reach the GUI thread through a self-pipe: the handler only writes one
// byte, a QSocketNotifier on the other end closes the main window from the event loop, so the
// window's usual close runs (chat archived, placement and colour saved). The end of the desktop
// session asks the application to commit its data; that closes the main window the same way.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <cstring>

#include "platform/qt/close_signals.h"

namespace hangarnet {
namespace {

int g_signal_pipe[2] = {-1, -1};

void OnCloseSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request to close.
    [[maybe_unused]] const ssize_t ignored = ::write(g_signal_pipe[1], &byte, 1);
    errno = saved;
}

bool OpenSignalPipe() {
    if (g_signal_pipe[0] >= 0) return true;
    if (::pipe2(g_signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        qWarning("Close signals not handled: cannot make a pipe (%s)", strerror(errno));
        return false;
    }
    return true;
}

void CatchCloseSignals() {
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current = {};
        // Started under nohup: the hang-up stays ignored, as the user asked.
        if (signal_number == SIGHUP && sigaction(SIGHUP, nullptr, &current) == 0 &&
            current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

void InstallCloseSignals(QWidget* main_window) {
    if (!main_window || !OpenSignalPipe()) return;
    const QPointer<QWidget> window(main_window);

    // Owned by the window: once it is gone nothing is left to close.
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, main_window);
    QObject::connect(notifier, &QSocketNotifier::activated, main_window, [window] {
        char bytes[64];
        while (::read(g_signal_pipe[0], bytes, sizeof bytes) > 0) {
        }
        if (window) window->close();
    });
    CatchCloseSignals();

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, main_window,
                         [window](QSessionManager&) {
                             if (window) window->close();
                         });
    }
}

}  // namespace hangarnet

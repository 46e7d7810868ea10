// TimerRun and TimerAutoHide. Enabling a timer that already runs leaves its count alone, and
// enabling a stopped one starts a full interval, as a window timer's Enabled flag does.

#include <QThread>
#include <QTimer>

#include "platform/qt/event_boundary.h"
#include "platform/qt/qt_adapters.h"
#include "core/lobby_client.h"

namespace hangarnet {
namespace {

constexpr std::chrono::milliseconds kRunInterval{1000};
constexpr std::chrono::milliseconds kAutoHideInterval{5000};

}  // namespace

struct QtTimers::Impl {
    Lobby* lobby = nullptr;
    ErrorHandler show_error;
    QTimer run;
    QTimer auto_hide;

    template <typename Call>
    void CallLobby(Call&& call) {
        if (lobby) RunHandler(show_error, [&] { call(*lobby); });
    }
};

QtTimers::QtTimers(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->run.setInterval(kRunInterval);
    impl_->auto_hide.setInterval(kAutoHideInterval);
    impl_->auto_hide.setSingleShot(true);
    connect(&impl_->run, &QTimer::timeout, this,
            [this] { impl_->CallLobby([](Lobby& l) { l.TimerRunTimer(); }); });
    connect(&impl_->auto_hide, &QTimer::timeout, this,
            [this] { impl_->CallLobby([](Lobby& l) { l.TimerAutoHideTimer(); }); });
}

QtTimers::~QtTimers() = default;

void QtTimers::SetLobby(Lobby* lobby) {
    impl_->lobby = lobby;
}

void QtTimers::SetErrorHandler(ErrorHandler handler) {
    impl_->show_error = std::move(handler);
}

void QtTimers::SetEnabled(Id timer, bool enabled) {
    QTimer& t = timer == Id::Run ? impl_->run : impl_->auto_hide;
    if (!enabled) {
        t.stop();
    } else if (!t.isActive()) {
        t.start();
    }
}

void QtTimers::Pause(std::chrono::milliseconds duration) {
    // The reconnect after the simulator ended waits on the GUI thread, as the program always did.
    if (duration.count() > 0) QThread::msleep(static_cast<unsigned long>(duration.count()));
}

}  // namespace hangarnet

// The countdown and auto-hide timers. Enabling a timer that already runs leaves its count alone,
// and enabling a stopped one starts a full interval, as a window timer's Enabled flag does.

#include <QThread>
#include <QTimer>

#include "platform/qt/qt_timers.h"

#include "core/event_boundary.h"

namespace hangarnet {
namespace {

constexpr std::chrono::milliseconds kCountdownInterval{1000};
constexpr std::chrono::milliseconds kAutoHideInterval{5000};

}  // namespace

struct QtTimers::Impl {
    TimerListener* listener = nullptr;
    EventBoundary* boundary = nullptr;
    QTimer countdown;
    QTimer auto_hide;

    void Tick(TimerId timer) {
        if (listener) boundary->Run([&] { listener->OnTimer(timer); });
    }
};

QtTimers::QtTimers(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->countdown.setInterval(kCountdownInterval);
    impl_->auto_hide.setInterval(kAutoHideInterval);
    impl_->auto_hide.setSingleShot(true);
    connect(&impl_->countdown, &QTimer::timeout, this, [this] { impl_->Tick(TimerId::Countdown); });
    connect(&impl_->auto_hide, &QTimer::timeout, this, [this] { impl_->Tick(TimerId::AutoHide); });
}

QtTimers::~QtTimers() = default;

void QtTimers::SetListener(TimerListener* listener, EventBoundary* boundary) {
    impl_->listener = boundary ? listener : nullptr;
    impl_->boundary = boundary;
}

void QtTimers::SetEnabled(TimerId timer, bool enabled) {
    QTimer& t = timer == TimerId::Countdown ? impl_->countdown : impl_->auto_hide;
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

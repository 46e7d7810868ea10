// The countdown, auto-hide and read-on timers. Enabling a timer that already runs leaves its count
// alone, and enabling a stopped one starts a full interval, as a window timer's Enabled flag does.
// The read-on timer has no interval: it fires on the next turn of the event loop, after the
// events that are already waiting (input, painting, other timers).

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
    QTimer read_on;

    QTimer& Of(TimerId timer) {
        switch (timer) {
            case TimerId::Countdown:
                return countdown;
            case TimerId::AutoHide:
                return auto_hide;
            case TimerId::ReadOn:
                break;
        }
        return read_on;
    }

    void Tick(TimerId timer) {
        if (listener) boundary->Run([&] { listener->OnTimer(timer); });
    }
};

QtTimers::QtTimers(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
    impl_->countdown.setInterval(kCountdownInterval);
    impl_->auto_hide.setInterval(kAutoHideInterval);
    impl_->auto_hide.setSingleShot(true);
    impl_->read_on.setInterval(0);
    impl_->read_on.setSingleShot(true);
    for (const TimerId timer : {TimerId::Countdown, TimerId::AutoHide, TimerId::ReadOn})
        connect(&impl_->Of(timer), &QTimer::timeout, this, [this, timer] { impl_->Tick(timer); });
}

QtTimers::~QtTimers() = default;

void QtTimers::SetListener(TimerListener* listener, EventBoundary* boundary) {
    impl_->listener = boundary ? listener : nullptr;
    impl_->boundary = boundary;
}

void QtTimers::SetEnabled(TimerId timer, bool enabled) {
    QTimer& t = impl_->Of(timer);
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

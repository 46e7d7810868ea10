/*
 * Turns bursts of Request calls into single runs of the stored call. pending_ drops repeat
 * requests until Run clears it, and Run restarts the interval clock before calling.
 */
#include "qt/widgets/coalesced_call.h"

namespace hangarnet {

CoalescedCall::CoalescedCall(int interval_ms, std::function<void()> call, QObject* parent)
    : QObject(parent), interval_ms_(interval_ms), call_(std::move(call)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CoalescedCall::Run);
}

void CoalescedCall::Request() {
    if (pending_) return;
    pending_ = true;
    const qint64 since = since_last_.isValid() ? since_last_.elapsed() : interval_ms_;
    if (since >= interval_ms_) {
        QMetaObject::invokeMethod(this, &CoalescedCall::Run, Qt::QueuedConnection);
    } else {
        // The timer waits out the rest of the interval. For example, with an interval of 100 and
        // the last run 30 ms ago, the timer fires in 70 ms.
        timer_.start(static_cast<int>(interval_ms_ - since));
    }
}

void CoalescedCall::Run() {
    pending_ = false;
    since_last_.start();
    call_();
}

}  // namespace hangarnet

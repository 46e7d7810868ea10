#pragma once
// Waiting in Qt tests: the event loop keeps running, so sockets and timers go on working.

#include <QTest>

#include <functional>

namespace hangarnet::testing {

// Runs the event loop until the condition holds or the time passes.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    return QTest::qWaitFor(condition, milliseconds);
}

// Runs the event loop for a while, for things that must not happen.
inline void Settle(int milliseconds = 200) {
    QTest::qWait(milliseconds);
}

}  // namespace hangarnet::testing

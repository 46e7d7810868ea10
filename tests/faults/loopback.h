#pragma once
// A watch on the GUI thread's event loop and the process's resident memory, beside the
// hand-driven loopback server of tests/support.

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/raw_server.h"

namespace hangarnet::testing {

// Ticks every few milliseconds and keeps the longest pause between two ticks: a handler that
// blocks the GUI thread shows up as a long pause.
class LoopWatch {
  public:
    LoopWatch() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
            ++ticks_;
        });
        Restart();
        timer_.start();
    }
    void Restart() {
        since_.start();
        longest_ = 0;
        ticks_ = 0;
    }
    qint64 LongestPauseMs() const { return longest_; }
    int ticks() const { return ticks_; }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

// Resident memory of this process in KiB.
inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace hangarnet::testing

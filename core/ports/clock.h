#pragma once
// The wall clock as the lobby shows it, and a steady clock for measuring work. A port, so that
// tests run at a fixed time.

#include <chrono>
#include <string>

namespace hangarnet {

// The local date and time as the system formats them.
struct LocalTimeText {
    std::string short_date;
    std::string long_time;
    bool midnight = false;  // exactly 00:00:00.000: the time is left out
};

// "<date> <time>", or only the date at midnight.
inline std::string DateTimeText(const LocalTimeText& now) {
    return now.midnight ? now.short_date : now.short_date + " " + now.long_time;
}

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTimeText Now() const = 0;
    // A clock that only goes forward, for how long something took.
    virtual std::chrono::steady_clock::time_point SteadyNow() const = 0;
    // The current local date and time as one text: the system's short date format, a blank and
    // its long time format (as in chat lines such as "Hangarnet: Disconnect! <now>").
    std::string NowText() const { return DateTimeText(Now()); }
};

}  // namespace hangarnet

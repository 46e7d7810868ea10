#pragma once
// The wall clock as the lobby shows it. A port, so that tests run at a fixed time.

#include <string>

namespace hangarnet {

class Clock {
  public:
    virtual ~Clock() = default;
    // The current local date and time as one text: the system's short date format, a blank and
    // its long time format (as in chat lines such as "Hangarnet: Disconnect! <now>").
    virtual std::string NowText() const = 0;
};

}  // namespace hangarnet

#pragma once
// The timers of the lobby and the one blocking pause, and the listener their ticks go to.

#include <chrono>

namespace hangarnet {

enum class TimerId {
    Countdown,  // every second while a join countdown runs
    AutoHide,   // once, five seconds after the window came back while the game runs
    ReadOn,     // once, on the next turn of the event loop: more received bytes wait to be read
};

class Timers {
  public:
    virtual ~Timers() = default;
    virtual void SetEnabled(TimerId timer, bool enabled) = 0;
    // Blocks the GUI thread; only the reconnect after a game asks for it.
    virtual void Pause(std::chrono::milliseconds duration) = 0;
};

class TimerListener {
  public:
    virtual ~TimerListener() = default;
    virtual void OnTimer(TimerId timer) = 0;
};

}  // namespace hangarnet

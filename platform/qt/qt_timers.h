#pragma once
// The countdown (1000 ms), auto-hide (5000 ms, once) and read-on (next turn, once) timers as
// QTimers whose ticks go to the TimerListener through the event boundary; the pause blocks the
// GUI thread as the reconnect after a game asks.

#include <QObject>

#include <chrono>
#include <memory>

#include "core/ports/timers.h"

namespace hangarnet {

class EventBoundary;

class QtTimers : public QObject, public Timers {
    Q_OBJECT
  public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;
    // Where the ticks go; nullptr stops them.
    void SetListener(TimerListener* listener, EventBoundary* boundary);
    void SetEnabled(TimerId timer, bool enabled) override;
    void Pause(std::chrono::milliseconds duration) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hangarnet

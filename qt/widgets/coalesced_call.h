#pragma once
// A call asked for many times in a turn of the event loop and made once, at the end of the turn,
// and at most once per interval: a burst of requests costs one call per interval.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace hangarnet {

class CoalescedCall : public QObject {
  public:
    CoalescedCall(int interval_ms, std::function<void()> call, QObject* parent = nullptr);

    void Request();

  private:
    void Run();

    const int interval_ms_;
    std::function<void()> call_;
    bool pending_ = false;
    QTimer timer_;
    QElapsedTimer since_last_;
};

}  // namespace hangarnet

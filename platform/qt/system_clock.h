#pragma once
// The system locale's short date and long time (without its time-zone part), converted to the
// lobby's code page.

#include <memory>

#include "core/ports/clock.h"

namespace hangarnet {

class CodePageText;

class SystemClock : public Clock {
  public:
    SystemClock();
    ~SystemClock() override;
    void SetCodePage(int code_page);
    LocalTimeText Now() const override;
    std::chrono::steady_clock::time_point SteadyNow() const override;

  private:
    std::shared_ptr<const CodePageText> text_;
};

}  // namespace hangarnet

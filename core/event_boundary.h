#pragma once
// Where events from the machine (socket, timers, HTTP) and from the user's widgets enter the
// core. Whatever a part throws stops here and goes to the error box, which opens after the
// event has been handled: the event loop is never left by an exception, and an error in one
// event never stops the next.

#include <exception>
#include <utility>

#include "core/ports/dialogs.h"

namespace hangarnet {

class EventBoundary {
  public:
    explicit EventBoundary(Dialogs& dialogs) : dialogs_(dialogs) {}

    template <typename Handler>
    void Run(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (const std::exception& e) {
            Report(e.what());
        } catch (...) {
            Report("Unknown error");
        }
    }

  private:
    void Report(const char* text) noexcept {
        try {
            dialogs_.ShowError(text);
        } catch (...) {
            // Nothing more can be done for an error box that fails itself.
        }
    }

    Dialogs& dialogs_;
};

}  // namespace hangarnet

#pragma once
// The message boxes the core asks for.

#include <string_view>

namespace hangarnet {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A warning with an OK button. Never runs a nested event loop: it may be asked for from
    // inside a socket notification.
    virtual void ShowWarning(std::string_view text) = 0;
    // An error that ended an operation; shown after the handler returns, one box for a flood.
    virtual void ShowError(std::string_view text) = 0;
    // A Yes/No question; only asked from the user's own actions.
    virtual bool Confirm(std::string_view text) = 0;
};

}  // namespace hangarnet

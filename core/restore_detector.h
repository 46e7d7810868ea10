#pragma once
// Which window event is the application coming back from being minimised, the event the restore
// check (LobbyClient::OnWindowRestored) runs on.
//
// Where the window system reports the minimised state (X11), the main window leaving it is the
// restore, whoever minimised it. Where it reports none (Wayland: a minimised window says it is
// normal at once, and nothing tells the client it was hidden or shown again), the first
// activation of one of the program's windows after the program minimised itself is the restore.
// Activations within a short time of the minimising are none: the compositor sent them before
// it hid the windows (the main window getting the keyboard back from a question box that
// started the game, say).

#include <chrono>
#include <optional>

namespace hangarnet {

class RestoreDetector {
  public:
    // Activations this soon after the program minimised itself are not the restore. A restore
    // takes the user far longer: a click on a taskbar, a key combination released.
    static constexpr std::chrono::milliseconds kSettleTime{300};

    explicit RestoreDetector(bool reports_minimised_state);

    // The program minimised its windows (its minimise button, the start of a game, the
    // auto-hide while the game runs) at `now`, a time on any monotonic clock.
    void OnMinimisedByProgram(std::chrono::milliseconds now);
    // The main window's minimised state changed; true when this is the restore.
    bool OnMinimisedStateChanged(bool was_minimised, bool is_minimised) const;
    // One of the program's windows became active at `now`; true when this is the restore.
    bool OnWindowActivated(std::chrono::milliseconds now);

  private:
    bool reports_minimised_state_;
    std::optional<std::chrono::milliseconds> minimised_at_;  // until the restore
};

}  // namespace hangarnet

#pragma once
// The ports through which the lobby's core reaches the windows and the machine. Each is narrow;
// the Qt front end and the Linux adapters implement them, tests record what is asked of them.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/lobby/seat_table.h"
#include "core/wire/colour.h"
#include "core/lobby/slot_state.h"

namespace hangarnet {

// The windows, as far as the core decides what they do.
class Screen : public SeatGridView, public SlotLabels {
  public:
    // Repaints the lobby user list.
    virtual void RepaintUserList() = 0;
    // The login controls, chat input, pager or statistics changed: paint them from the state.
    virtual void StateChanged() = 0;
    // A warning box with an OK button. Never runs a nested event loop: it may be asked for from
    // inside a socket notification.
    virtual void ShowWarning(std::string_view text) = 0;
    // An error that ended an operation; shown after the handler returns, one box for a flood.
    virtual void ShowError(std::string_view text) = 0;
    // A Yes/No question; only asked from the user's own actions.
    virtual bool Confirm(std::string_view text) = 0;
    // The seat grids' menu at the mouse pointer, with "Kick from slot" enabled or not.
    virtual void OpenSeatMenu(bool kick_enabled) = 0;
    // The user list's menu at the mouse pointer.
    virtual void OpenUserMenu() = 0;
    // The room set-up window, modal at the mouse pointer, filled from the lobby's room model;
    // returns when it has closed (the model then says whether with OK).
    virtual void ShowRoomWindow() = 0;
    // The colour dialog; nullopt when cancelled.
    virtual std::optional<Colour> ChooseColour() = 0;
    virtual void ShowPagerWindow() = 0;
    virtual bool PagerWindowVisible() const = 0;
    virtual void FocusPagerMessage() = 0;
    virtual void ShowStatWindow() = 0;
    virtual void FocusNick() = 0;
    virtual void FocusUserList() = 0;
    virtual void MinimiseApplication() = 0;
};

// Sounds played without waiting; a missing file or no audio device is silent.
class Sounds {
  public:
    virtual ~Sounds() = default;
    virtual void Play(const std::filesystem::path& file) = 0;
};

// The two timers of the main window and the one blocking pause.
class Timers {
  public:
    enum class Id { Run, AutoHide };
    virtual ~Timers() = default;
    virtual void SetEnabled(Id timer, bool enabled) = 0;
    virtual void Pause(std::chrono::milliseconds duration) = 0;
};

// Opens an address in the user's web browser; failures are not reported.
class Browser {
  public:
    virtual ~Browser() = default;
    virtual void OpenUrl(std::string_view url) = 0;
};

// Where files named the Windows way live on this machine: "\log\old.htm" under the program
// folder, "C:\IL2\il2.exe", "host.log" in the working folder.
class FileLocator {
  public:
    virtual ~FileLocator() = default;
    virtual std::filesystem::path Resolve(const std::filesystem::path& base,
                                          std::string_view windows_path) const = 0;
};

}  // namespace hangarnet

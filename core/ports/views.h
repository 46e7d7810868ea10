#pragma once
// core/ports/: the interfaces the core owns and calls. Machine ports (lobby socket, timers,
// sounds, browser, clock, file locator, simulator host, HTTP fetch) with the listener interfaces
// their adapters report to; the windows' dialogs, views (this file) and notifier. platform/
// implements the machine ports, qt/ the views; tests/support/ has one recording fake of each.
//
// What the core asks of the windows, one small view per part. A part paints nothing itself: it
// changes its state and tells its view what to repaint; the Qt front end implements the views,
// tests record what is asked of them.

#include <optional>
#include <string_view>

#include "core/ports/dialogs.h"
#include "core/ports/notifier.h"
#include "core/wire/colour.h"

namespace hangarnet {

// The login controls: nick, password, the connect and disconnect buttons.
class SessionView {
  public:
    virtual ~SessionView() = default;
    virtual void LoginChanged() = 0;
    virtual void FocusNick() = 0;
};

// The eight seat grids, the slot names and the lobby user list.
class LobbyView {
  public:
    virtual ~LobbyView() = default;
    virtual void RepaintGrid(int grid_tag) = 0;
    virtual void ShowSlotName(int slot, std::string_view name) = 0;
    virtual void RepaintUserList() = 0;
};

// The user list's selection, its position bar and its menu.
class UserListView {
  public:
    virtual ~UserListView() = default;
    virtual void SelectionChanged() = 0;
    virtual void OpenUserMenu() = 0;
    virtual void FocusUserList() = 0;
};

// The chat input line and its colour.
class ChatInputView {
  public:
    virtual ~ChatInputView() = default;
    virtual void InputChanged() = 0;
    // The colour dialog; nullopt when cancelled.
    virtual std::optional<Colour> ChooseColour() = 0;
};

// What hosting and joining show: the seat menu, the room set-up window and the window going out
// of the way of the game.
class HostingView {
  public:
    virtual ~HostingView() = default;
    // The seat grids' menu at the mouse pointer, with "Kick from slot" enabled or not.
    virtual void OpenSeatMenu(bool kick_enabled) = 0;
    // The room set-up window, modal at the mouse pointer; returns when it has closed (the room
    // model then says whether with OK).
    virtual void ShowRoomWindow() = 0;
    // Minimises the program's windows.
    virtual void MinimiseApplication() = 0;
};

// The pager window.
class PagerView {
  public:
    virtual ~PagerView() = default;
    virtual void PagerChanged() = 0;
    virtual void ShowPagerWindow() = 0;
    virtual bool PagerWindowVisible() const = 0;
    virtual void FocusPagerMessage() = 0;
};

// The statistics window.
class StatsView {
  public:
    virtual ~StatsView() = default;
    virtual void ShowStatWindow() = 0;
};

// The windows, as the core reaches them.
struct ViewPorts {
    Dialogs& dialogs;
    SessionView& session;
    LobbyView& lobby;
    UserListView& user_list;
    ChatInputView& chat_input;
    HostingView& hosting;
    PagerView& pager;
    StatsView& stats;
    Notifier& notifier;
};

// Windows that show nothing: a client run without a screen (the wire tool's replay, the
// benchmarks) or a view that only cares about a few of the calls.
class NullViews : public Dialogs,
                  public SessionView,
                  public LobbyView,
                  public UserListView,
                  public ChatInputView,
                  public HostingView,
                  public PagerView,
                  public StatsView,
                  public Notifier {
  public:
    ViewPorts Ports() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this}; }

    void ShowWarning(std::string_view) override {}
    void ShowError(std::string_view) override {}
    bool Confirm(std::string_view) override { return false; }
    void LoginChanged() override {}
    void FocusNick() override {}
    void RepaintGrid(int) override {}
    void ShowSlotName(int, std::string_view) override {}
    void RepaintUserList() override {}
    void SelectionChanged() override {}
    void OpenUserMenu() override {}
    void FocusUserList() override {}
    void InputChanged() override {}
    std::optional<Colour> ChooseColour() override { return std::nullopt; }
    void OpenSeatMenu(bool) override {}
    void ShowRoomWindow() override {}
    void MinimiseApplication() override {}
    void PagerChanged() override {}
    void ShowPagerWindow() override {}
    bool PagerWindowVisible() const override { return false; }
    void FocusPagerMessage() override {}
    void ShowStatWindow() override {}
    void Notify(Notice, std::string_view, std::string_view) override {}
};

}  // namespace hangarnet

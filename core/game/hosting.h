#pragma once
// core/game/: playing. Hosting (this file) with the room set-up and the game launcher; the
// simulator's command lines, location and host log (simulator.h).
//
// Taking seats and playing: a click in a seat grid asks the server for the seat (or opens the
// seat menu on somebody else's), the host of a slot sets up the room and starts the game as its
// host, the slot's other players count down 20 seconds and join the host, and any user can be
// joined directly by address.

#include <filesystem>
#include <string_view>

#include "core/game/game_launcher.h"
#include "core/game/room_setup.h"

namespace hangarnet {

class Chat;
class Clock;
class Dialogs;
class FileLocator;
class HttpFetch;
class LobbySocket;
class LobbySounds;
class LobbyState;
class Notifier;
class Session;
class SettingsStore;
class SimulatorHost;
class Timers;
class UserList;

inline constexpr int kJoinCountdownTicks = 20;

struct Countdown {
    bool running = false;
    int ticks = 0;  // seconds gone
};

class Hosting {
  public:
    struct Deps {
        LobbySocket& socket;
        SimulatorHost& simulator;
        HttpFetch& http;
        Timers& timers;
        const Clock& clock;
        const FileLocator& files;
        Dialogs& dialogs;
        HostingView& view;
        LobbyState& lobby;
        const Session& session;
        Chat& chat;
        const UserList& user_list;
        LobbySounds& sounds;
        Notifier& notifier;
        SettingsStore& settings;
        std::filesystem::path working_folder;  // the host log's folder
    };
    explicit Hosting(Deps deps);

    // Start-up: the simulator is looked for; downloads come from the web site.
    void StartUp(std::string_view game_path, std::string_view web_base);

    // A click on row `row` of seat grid `grid_tag`.
    void ClickSeat(int grid_tag, int row);
    // The seat menu: the host sends the user of the clicked seat out of the slot.
    void KickSeatUser();
    // The slot's run button: the host sets up the room and starts the game.
    void HostGame(int slot);
    // The user list's menu: joins the selected user's machine after asking.
    void JoinSelectedUser();

    // A game starts in a slot; ours when it is the slot we clicked last: the countdown to the
    // join starts, and the player is told.
    void ApplyRunGame(std::string_view message);
    void OnCountdownTick();

    RoomSetup& Room() { return room_; }
    const RoomSetup& Room() const { return room_; }
    GameLauncher& Launcher() { return launcher_; }
    const GameLauncher& Launcher() const { return launcher_; }
    const Countdown& JoinCountdown() const { return countdown_; }

  private:
    Deps deps_;
    GameLauncher launcher_;
    RoomSetup room_;
    Countdown countdown_;
};

}  // namespace hangarnet

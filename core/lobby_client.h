#pragma once
// The lobby client: the parts that make it up, wired together, and the sequences that cross
// them. Every part owns its state and its events:
//
//   Session      login fields, the connection, the reader of the server's stream
//   MessageRouter  each lobby message to the parts, in the protocol's fixed order
//   LobbyState   roster, seats and slots as the server announces them
//   UserList     the lobby user list's selection
//   Chat         chat document, input line, chat colour
//   Hosting      seat clicks, room set-up, the join countdown, starting the simulator
//   Pager        private messages
//   PilotStats   a pilot's figures and web page
//
// The front end turns widget events into calls on these parts and paints what they say; the
// machine (socket, timers, files, processes) is reached through the ports in core/ports/.

#include <filesystem>

#include "core/chat/chat.h"
#include "core/chat/pager.h"
#include "core/game/hosting.h"
#include "core/lobby/lobby_state.h"
#include "core/lobby/user_list.h"
#include "core/lobby_sounds.h"
#include "core/message_router.h"
#include "core/ports/machine.h"
#include "core/ports/views.h"
#include "core/session/session.h"
#include "core/settings/file_places.h"
#include "core/settings/settings_store.h"
#include "core/stats/pilot_stats.h"

namespace hangarnet {

inline constexpr std::string_view kVersionCaption = "Hangarnet 0.051";

// Where the program lives and where its files are (core/settings/file_places.h).
struct Environment {
    // A program folder: every file beside the executable, the pages and host.log in the folder
    // it was started from.
    Environment(std::filesystem::path program, const std::filesystem::path& started_in)
        : executable(std::move(program)), places(ProgramFolderPlaces(executable, started_in)) {}
    Environment(std::filesystem::path program, FilePlaces file_places)
        : executable(std::move(program)), places(std::move(file_places)) {}

    std::filesystem::path executable;  // its name names the settings and placement files
    FilePlaces places;
};

class LobbyClient : public TimerListener {
  public:
    LobbyClient(MachinePorts machine, ViewPorts views, Environment environment);
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // Reads the settings, starts the chat and looks for the simulator.
    void StartUp();
    // The window came back from being minimised: while the game runs it goes away again after
    // a while; once the game has ended, the client reconnects.
    void OnWindowRestored();
    // TimerListener: the countdown's ticks, the auto-hide and the next slice of reading.
    void OnTimer(TimerId timer) override;
    // The window is asked to close: the connection goes quietly.
    void BeginClose();
    // The window closes: the chat colour is saved and the chat filed in the archive.
    void ShutDown();

    Session& session() { return session_; }
    LobbyState& lobby() { return lobby_; }
    UserList& user_list() { return user_list_; }
    Chat& chat() { return chat_; }
    Hosting& hosting() { return hosting_; }
    Pager& pager() { return pager_; }
    PilotStats& stats() { return stats_; }
    const Environment& environment() const { return environment_; }

  private:
    Environment environment_;
    MachinePorts machine_;
    Dialogs& dialogs_;
    SettingsStore settings_;
    LobbySounds sounds_;
    LobbyState lobby_;
    UserList user_list_;
    Session session_;
    Chat chat_;
    Hosting hosting_;
    Pager pager_;
    PilotStats stats_;
    MessageRouter router_;
};

}  // namespace hangarnet

#pragma once
// The lobby client: one object that owns the program-wide state for the whole run and carries
// every handler of the windows, the socket and the timers under the names the windows give them.
// The Qt front end forwards events here and paints what the state says; tests drive the same
// handlers through recording ports.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/chat_document.h"
#include "core/ports/clock.h"
#include "core/game/room_setup.h"
#include "core/lobby/seat_table.h"
#include "core/game/simulator.h"
#include "core/wire/colour.h"
#include "core/wire/frame_reader.h"
#include "core/ports/lobby_socket.h"
#include "core/lobby/roster.h"
#include "core/lobby/slot_state.h"
#include "core/stats/pilot_stats.h"
#include "core/ports/views.h"
#include "core/settings/settings.h"

namespace hangarnet {

inline constexpr std::string_view kClientVersion = "0.051";
inline constexpr std::string_view kVersionCaption = "Hangarnet 0.051";
inline constexpr int kUserListRows = 40;
inline constexpr int kJoinCountdownTicks = 20;
inline constexpr char kEnterKey = 13;

// Where the program lives and was started from.
struct Environment {
    std::filesystem::path executable;      // settings file and program folder derive from it
    std::filesystem::path working_folder;  // start page, smileys, host log
};

// The machine and the windows, as the core reaches them.
struct Ports {
    LobbySocket& socket;
    Screen& screen;
    Sounds& sounds;
    Timers& timers;
    Browser& browser;
    Clock& clock;
    FileLocator& files;
    SimulatorHost& simulator;
    HttpFetch& http;
};

struct LoginControls {
    std::string EditNick;
    std::string EditPass;
    bool EditNickEnabled = true;
    bool VsButtonConnEnabled = true;
    bool VsButtonDiscoEnabled = false;
};

struct ChatInput {
    std::string EditChat;
    Colour ShapeColor = kColourWhite;  // the user's chat colour, also EditChat's text colour
};

struct PagerState {
    std::string EditTo;
    std::string MemoMsg;
    std::vector<std::string> Log;    // RxRichEditMsg, oldest first
    bool VsButtonPagerDown = false;  // the unread indicator
};

struct UserListState {
    int Row = 0;               // the selected row
    int VsProgressBar1 = 100;  // the position bar
};

class Lobby : private FrameSink {
  public:
    Lobby(Ports ports, Environment environment);
    ~Lobby() override;
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // ---- start-up and shutdown
    void FormCreate();
    void FormActivate();
    void AppEvents1Restore();
    void TimerAutoHideTimer();
    void FormCloseQuery();
    void FormClose();

    // ---- connection and login
    void VsButtonConnClick();
    void VsButtonDiscoClick();
    void EditNickKeyPress(char key);
    void EditNickChange(std::string_view text);
    void EditPassChange(std::string_view text);
    void ClientSocketConnect();
    void ClientSocketRead(std::string_view bytes);
    void ClientSocketDisconnect();
    void ClientSocketError(int code);

    // ---- the dispatcher; stop only after the local user was removed from the lobby
    DispatchResult HandleLobbyMessage(std::string_view message);

    // ---- seats, hosting and joining
    void GridClick(int grid_tag, int row);
    void pmKickClick();
    void Run_Click(int slot);
    void TimerRunTimer();
    void ConnecttoIP1Click();

    // ---- the room set-up window (shown by Run_Click); its other events go to room()
    RoomSetup& room() { return *room_; }
    const RoomSetup& room() const { return *room_; }
    void ComboBoxMaxChange(int index) { room_->ComboBoxMaxChange(index, slots_.CurrentSlot); }
    void RoomFormClose() { room_->FormClose(slots_.CurrentSlot); }
    MissionSource mission_source() const { return {simulator_path_, web_base_}; }

    // ---- chat input
    void EditChatChange(std::string_view text) { chat_input_.EditChat = std::string(text); }
    void EditChatKeyPress(char key);
    void VsButtonAllClick(int audience_tag = 0);
    void ShapeColorMouseDown();
    void AppendSmileyCode(std::string_view code);

    // ---- pager
    void EditToChange(std::string_view text) { pager_.EditTo = std::string(text); }
    void MemoMsgChange(std::string_view text) { pager_.MemoMsg = std::string(text); }
    void SpeedButtonRunClick();
    void SpeedButton2Click();
    // True when the key moves the focus to the message box.
    bool EditToKeyPress(char key) const { return key == kEnterKey; }
    void MemoMsgKeyPress(char key);
    void MemoMsgKeyUp(int key_code);
    void PagerFormActivate();
    void VsButtonPagerClick();
    void Pager1Click();
    void pmSendPagerClick();
    void pmSendReqClick();

    // ---- statistics
    void Viewpilotstat1Click();
    void Viewuserstat1Click();
    void Statinweb1Click();
    void Statonsite1Click();

    // ---- the user list
    void RxDrawGridAllClick(int row);
    void RxDrawGridAllKeyDown();
    void RxDrawGridAllMouseUp();
    void VsButtonUpClick();
    void VsButtonDownClick();
    static int PositionBarValue(int row);

    // ---- state, read by the windows and tests
    const Roster& roster() const { return roster_; }
    const SeatTable& seats() const { return seats_; }
    const SlotState& slots() const { return slots_; }
    const ChatDocument& chat() const { return chat_; }
    ChatDocument& chat() { return chat_; }
    const LoginControls& login() const { return login_; }
    const ChatInput& chat_input() const { return chat_input_; }
    const PagerState& pager() const { return pager_; }
    const PilotStats& stats() const { return stats_; }
    const UserListState& user_list() const { return user_list_; }
    const std::string& simulator_path() const { return simulator_path_; }
    const std::string& server_name() const { return server_name_; }
    int port() const { return port_; }
    std::string WebBase() const { return web_base_; }
    bool game_running() const { return game_running_; }
    bool closing() const { return closing_; }
    bool run_timer_enabled() const { return run_timer_enabled_; }
    int run_timer_ticks() const { return run_timer_tag_; }
    std::filesystem::path ProgramFolder() const { return environment_.executable.parent_path(); }
    const Environment& environment() const { return environment_; }
    Settings* settings() { return settings_ ? settings_.get() : nullptr; }

  private:
    // FrameSink
    DispatchResult OnMessage(std::string_view message) override {
        return HandleLobbyMessage(message);
    }
    void OnError(const ReaderError& error) override;

    // connection
    void SetConnButtons(bool connect_enabled);
    void CloseConnection() { ports_.socket.Close(); }
    void PlaySound(std::string_view file);

    // dispatcher steps
    void OnChat(std::string_view message);
    void OnLimitPlayers(std::string_view message);
    void OnPager(std::string_view message);
    void OnEnterSlot(std::string_view message);
    void OnKickFromSlot(std::string_view message);
    void OnLoginRefused(std::string_view line);
    void OnSlotName(std::string_view message);
    DispatchResult OnKickFromLobby(std::string_view message);
    void OnRunGame(std::string_view message);
    void OnGetStatUser(std::string_view message);

    void EmptyLobbyState();
    void StartSimulator(const std::string& command_line);
    void LocateSimulator();
    void DrawEntry(const RosterEntry& entry);
    void RepaintAllGrids();
    void RepaintSlotGrids(int slot);
    const SeatRecord& ClickedSeatRecord() const;
    const RosterEntry* SelectedUser() const;
    bool IsLocalNick(std::string_view nick) const { return nick == login_.EditNick; }
    void AskForStats(std::string_view nick, std::int32_t pilot_id);
    void OpenStatPage(std::int32_t pilot_id);
    void AddressPager(std::string_view nick, std::string_view message);
    // Runs a settings write; a refused one is shown once (not again while the file goes on
    // refusing with the same error) and the caller goes on.
    void WriteSetting(const std::function<void()>& write);

    // The simulator's Windows paths, resolved against the working folder.
    class WorkingFolderPaths : public NativePaths {
      public:
        explicit WorkingFolderPaths(const Lobby& lobby) : lobby_(lobby) {}
        std::filesystem::path Native(std::string_view windows_path) const override;

      private:
        const Lobby& lobby_;
    };

    Ports ports_;
    Environment environment_;
    WorkingFolderPaths native_paths_{*this};
    std::unique_ptr<RoomSetup> room_;
    std::unique_ptr<Settings> settings_;
    FrameReader reader_;
    Roster roster_;
    SeatTable seats_;
    SlotState slots_;
    ChatDocument chat_;
    LoginControls login_;
    ChatInput chat_input_;
    PagerState pager_;
    PilotStats stats_;
    UserListState user_list_;
    std::string server_name_;
    int port_ = 60000;
    std::string simulator_path_;
    std::string web_base_;
    bool game_running_ = false;
    bool closing_ = false;  // the main window's tag: 1 once closing began
    bool run_timer_enabled_ = false;
    std::string refused_setting_;  // the last settings write error shown; empty once one works
    int run_timer_tag_ = 0;        // ticks of the join countdown
};

}  // namespace hangarnet

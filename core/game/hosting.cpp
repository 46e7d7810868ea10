// Taking seats, hosting a slot's game, the join countdown and joining by address.

#include "core/lobby/seat_grid.h"
#include "core/game/simulator.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/text_fields.h"
#include "core/lobby_client.h"

namespace hangarnet {

void Lobby::GridClick(int grid_tag, int row) {
    if (!IsGrid(grid_tag)) return;
    slots_.CurrentSlot = SlotOfGrid(grid_tag);
    slots_.ClickedSeat = SeatOfRow(grid_tag, row);
    if (run_timer_enabled_ || login_.EditNickEnabled) return;
    const SeatRecord& seat = ClickedSeatRecord();
    if (seat.Occupied() && seat.Nick != login_.EditNick) {
        const bool hosts_slot = seats_.At(slots_.CurrentSlot, 0).Nick == login_.EditNick;
        ports_.screen.OpenSeatMenu(hosts_slot);
        return;
    }
    // The server's EnterSlot answer moves the user; nothing changes here.
    SendPacket(ports_.socket, "EnterSlot\n" + login_.EditNick + "\n" +
                                  std::to_string(slots_.CurrentSlot) + "\n" +
                                  std::to_string(slots_.ClickedSeat) + "\n");
}

void Lobby::pmKickClick() {
    SendPacket(ports_.socket, "KickFromSlot\n" + std::to_string(slots_.CurrentSlot) + "\n" +
                                  std::to_string(slots_.ClickedSeat));
}

void Lobby::Run_Click(int slot) {
    if (!IsSlot(slot)) return;
    const SeatRecord& host = seats_.At(slot, 0);
    if (!host.Occupied() || host.Nick != login_.EditNick) return;
    room_->Prepare(slot, slots_.SlotLimit[slot], slots_.NameOf(slots_.CurrentSlot));
    ports_.screen.ShowRoomWindow();
    if (!room_->Confirmed()) return;

    slots_.CurrentSlot = 0;
    const std::string n = std::to_string(slot);
    SendPacket(ports_.socket, "RunGame\n" + n + "\n" + seats_.At(slot, 0).Address);
    SendPacket(ports_.socket, "SlotName\n" + n + "\nGame " + n);
    const std::string command_line =
        HostCommandLine(simulator_path_, login_.EditNick, room_->RoomName(), room_->TypeGame(),
                        slots_.SlotLimit[slot]);
    // A host log that cannot be written abandons the start here; the error reaches the user.
    WriteHostLog(ports_.files.Resolve(environment_.working_folder, kHostLogName), slot, seats_,
                 ports_.clock.Now());
    EmptyLobbyState();
    StartSimulator(command_line);
    SendPacket(ports_.socket, "SlotName\n" + n + "\nGame" + n);
}

void Lobby::StartSimulator(const std::string& command_line) {
    ports_.simulator.StartCommandLine(command_line);
    game_running_ = true;
    ports_.screen.MinimiseApplication();
}

void Lobby::LocateSimulator() {
    const SimulatorLocation found = hangarnet::LocateSimulator(simulator_path_, ports_.simulator);
    simulator_path_ = found.path;
    if (found.store && settings_) WriteSetting([&] { settings_->SetGamePath(found.path); });
    if (found.not_found) ports_.screen.ShowWarning("Game not found!");
}

void Lobby::OnRunGame(std::string_view message) {
    run_timer_tag_ = 0;
    if (slots_.CurrentSlot == 0) return;
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        if (entry.Slot == slots_.CurrentSlot) {
            if (entry.Seat == 0) {
                entry.State = kGameHost;
                entry.Slot = 0;
            } else {
                entry.State = kInGame;
            }
            entry.Seat = 0;
        }
        if (IsLocalNick(entry.Nick) && entry.Slot == slots_.CurrentSlot) {
            entry.Slot = 0;
            slots_.HostAddress = std::string(Rest(message, 2));
            run_timer_tag_ = 0;
            run_timer_enabled_ = true;
            ports_.timers.SetEnabled(Timers::Id::Run, true);
        }
    }
}

void Lobby::TimerRunTimer() {
    if (!run_timer_enabled_) return;
    const int t = ++run_timer_tag_;
    chat_.ClearChat();
    chat_.AppendToChatColor("Start game! " + std::to_string(kJoinCountdownTicks - t), kColourRed);
    if (t == 1) {
        roster_.Clear();
        seats_.ResetSeats();
        PlaySound("rungame.wav");
    }
    if (t >= kJoinCountdownTicks) {
        run_timer_enabled_ = false;
        ports_.timers.SetEnabled(Timers::Id::Run, false);
        StartSimulator(JoinCommandLine(simulator_path_, slots_.HostAddress, login_.EditNick));
    }
}

void Lobby::ConnecttoIP1Click() {
    const RosterEntry* user = SelectedUser();
    if (!user) return;
    // Copied: the question may let other events change the roster.
    const RosterEntry target = *user;
    if (!ports_.screen.Confirm("You sure want connect to " + target.Nick + "?")) return;
    SendPacket(ports_.socket, "EnterSlot\n" + login_.EditNick + "\n0\n0\n4");
    StartSimulator(JoinCommandLine(simulator_path_, target.Address, login_.EditNick));
}

std::filesystem::path Lobby::WorkingFolderPaths::Native(std::string_view windows_path) const {
    return lobby_.ports_.files.Resolve(lobby_.environment_.working_folder, windows_path);
}

void Lobby::AppEvents1Restore() {
    const bool running = ports_.simulator.IsProcessRunning(FileNameOf(simulator_path_));
    if (game_running_ && !running) {
        CloseConnection();
        ports_.timers.Pause(std::chrono::milliseconds(500));
        game_running_ = false;
        VsButtonConnClick();
    }
    if (game_running_) ports_.timers.SetEnabled(Timers::Id::AutoHide, true);
}

}  // namespace hangarnet

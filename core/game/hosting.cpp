/*
 * Turns seat clicks, the run button, the server's RunGame message and countdown ticks into lobby
 * packets and simulator launches. It owns a GameLauncher and a RoomSetup built from its own Deps.
 * It also holds the join countdown, which ApplyRunGame starts and OnCountdownTick ends by
 * launching the simulator toward the slot's host address. StartUp comes first, so the launcher has
 * a path and the room set-up knows where missions come from.
 */
#include "core/game/hosting.h"

#include "core/chat/chat.h"
#include "core/game/simulator.h"
#include "core/lobby/lobby_state.h"
#include "core/lobby/seat_grid.h"
#include "core/lobby/user_list.h"
#include "core/lobby_sounds.h"
#include "core/ports/clock.h"
#include "core/ports/dialogs.h"
#include "core/ports/file_locator.h"
#include "core/ports/notifier.h"
#include "core/ports/timers.h"
#include "core/ports/views.h"
#include "core/session/session.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/outgoing_messages.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

// deps_ is declared before launcher_ and room_, so it is built first and their references point
// into it; that member order must stay.
Hosting::Hosting(Deps deps)
    : deps_(std::move(deps)),
      launcher_({deps_.simulator, deps_.view, deps_.dialogs, deps_.settings}),
      room_({deps_.socket, deps_.http, deps_.files, deps_.working_folder}) {}

void Hosting::StartUp(std::string_view game_path, std::string_view web_base) {
    launcher_.ForgetGame();
    launcher_.Locate(game_path);
    room_.SetMissionSource({launcher_.SimulatorPath(), std::string(web_base)});
}

void Hosting::ClickSeat(int grid_tag, int row) {
    if (!IsGrid(grid_tag)) return;
    const std::int32_t slot = SlotOfGrid(grid_tag);
    const std::int32_t seat = SeatOfRow(grid_tag, row);
    deps_.lobby.SetClickedSeat(slot, seat);
    const LoginFields& login = deps_.session.Login();
    // During the countdown, or while the nick is still editable, a click only records the seat.
    if (countdown_.running || login.nick_editable) return;
    const SeatRecord& user = deps_.lobby.ClickedSeatUser();
    if (user.Occupied() && user.Nick != login.nick) {
        // hosts_slot tells the menu whether our nick holds seat 0 of the clicked slot.
        const bool hosts_slot = deps_.lobby.seats().At(slot, 0).Nick == login.nick;
        deps_.view.OpenSeatMenu(hosts_slot);
        return;
    }
    // The server's EnterSlot answer moves the user; nothing changes here.
    SendPacket(deps_.socket, outgoing::EnterSlot(login.nick, slot, seat));
}

void Hosting::KickSeatUser() {
    const SlotState& slots = deps_.lobby.slot_state();
    // Slot and seat come from the last ClickSeat, not from arguments.
    SendPacket(deps_.socket, outgoing::KickFromSlot(slots.CurrentSlot, slots.ClickedSeat));
}

void Hosting::HostGame(int slot) {
    if (!IsSlot(slot)) return;
    const std::string& nick = deps_.session.Login().nick;
    const SeatRecord& host = deps_.lobby.seats().At(slot, 0);
    if (!host.Occupied() || host.Nick != nick) return;
    const SlotState& slots = deps_.lobby.slot_state();
    room_.Prepare(slot, slots.SlotLimit[slot], slots.NameOf(slots.CurrentSlot), slots.CurrentSlot);
    deps_.view.ShowRoomWindow();
    // If the window was not closed with RunGame, confirmed is still false from Prepare and nothing
    // is sent.
    if (!room_.State().confirmed) return;

    // The host log is written before the lobby hears of the game: a log that cannot be written
    // stops the start with its error while nobody has been told that a game runs.
    const SeatTable& seats = deps_.lobby.seats();
    WriteHostLog(deps_.files.Resolve(deps_.working_folder, kHostLogName), slot, seats,
                 deps_.clock.Now());
    deps_.lobby.ForgetCurrentSlot();
    SendPacket(deps_.socket, outgoing::RunGame(slot, seats.At(slot, 0).Address));
    SendPacket(deps_.socket, outgoing::SlotName(slot, "Game " + std::to_string(slot)));
    const RoomState& room = room_.State();
    const std::string command_line = HostCommandLine(
        launcher_.SimulatorPath(), nick, room.room_name, room.game_type, slots.SlotLimit[slot]);
    deps_.lobby.Empty();
    launcher_.Start(command_line);
    SendPacket(deps_.socket, outgoing::SlotName(slot, "Game" + std::to_string(slot)));
}

void Hosting::ApplyRunGame(std::string_view message) {
    // Reset for every RunGame message, even one that turns out not to be ours.
    countdown_.ticks = 0;
    const std::int32_t slot = deps_.lobby.slot_state().CurrentSlot;
    if (slot == 0) return;
    if (!deps_.lobby.StartGameInSlot(slot, deps_.session.Login().nick, Rest(message, 2))) return;
    // Only when StartGameInSlot accepts the game does the countdown restart from 0 with its timer
    // enabled.
    countdown_ = {true, 0};
    deps_.timers.SetEnabled(TimerId::Countdown, true);
    deps_.notifier.Notify(
        Notice::GameStarting,
        "Game starting: " + std::string(deps_.lobby.slot_state().NameOf(slot)),
        "The simulator joins the host in " + std::to_string(kJoinCountdownTicks) + " seconds.");
}

void Hosting::OnCountdownTick() {
    if (!countdown_.running) return;
    // Example: the 5th tick shows "Start game! 15"; the 20th shows 0 and launches the simulator.
    const int t = ++countdown_.ticks;
    ChatDocument& chat = deps_.chat.Document();
    chat.ClearChat();
    chat.AppendToChatColor("Start game! " + std::to_string(kJoinCountdownTicks - t), kColourRed);
    // Only the first tick empties the lobby and plays the start sound.
    if (t == 1) {
        deps_.lobby.Empty();
        deps_.sounds.Play(LobbySound::RunGame);
    }
    if (t >= kJoinCountdownTicks) {
        // Stopped before Start, so a Start that throws is not retried on the next tick.
        countdown_.running = false;
        deps_.timers.SetEnabled(TimerId::Countdown, false);
        launcher_.Start(JoinCommandLine(launcher_.SimulatorPath(),
                                        deps_.lobby.slot_state().HostAddress,
                                        deps_.session.Login().nick));
    }
}

void Hosting::JoinSelectedUser() {
    const RosterEntry* user = deps_.user_list.SelectedUser();
    if (!user) return;
    // Copied: the question may let other events change the roster.
    const RosterEntry target = *user;
    if (!deps_.dialogs.Confirm("You sure want connect to " + target.ShownNick() + "?")) return;
    const std::string& nick = deps_.session.Login().nick;
    // Declining the question sends nothing; otherwise the server hears of it before the launch.
    SendPacket(deps_.socket, outgoing::EnterGameByAddress(nick));
    launcher_.Start(JoinCommandLine(launcher_.SimulatorPath(), target.Address, nick));
}

}  // namespace hangarnet

#pragma once
// core/lobby/: the lobby as the client sees it. The lobby state (this file) with its roster,
// seat table and slots; what the seat grids show (seat_grid.h); the user list's selection.
//
// The client's picture of the lobby: every user (the roster), the seat table behind the eight
// seat grids and the four slots. Built only from what the server announces; each Apply...
// method takes one lobby message of its command word and repaints what it changed.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/lobby/roster.h"
#include "core/lobby/seat_table.h"
#include "core/lobby/slot_state.h"

namespace hangarnet {

class LobbyView;

// Who a KickFromSlot message took out of a seat, for the notice the local user gets.
struct KickedSeat {
    std::string nick;  // empty when the seat was free
    std::int32_t slot = 0;
    bool by_host = false;  // "KickFromSlotA": the slot's host sent them out
};

// Who an EnterSlot message moved, for the sound the local user hears.
struct EnteredSlot {
    std::string_view nick;
    bool into_a_slot = false;  // the slot field is not "0"
};

class LobbyState {
  public:
    explicit LobbyState(LobbyView& view) : view_(view) {}

    EnteredSlot ApplyEnterSlot(std::string_view message);
    void ApplyLimitPlayers(std::string_view message);
    KickedSeat ApplyKickFromSlot(std::string_view message);
    void ApplySlotName(std::string_view message);
    // Another user left the lobby: their entries go, their seats empty.
    void ApplyKickFromLobby(std::string_view nick);
    // A chat line: its sender, when kicked from a slot, loses the mark.
    void ApplyChat(std::string_view message);
    // A game starts in `slot`: its host becomes a game host, everybody else in it a player, and
    // every seat of the slot is left. True when the local user was one of the players, who then
    // join the host at `host_address`.
    bool StartGameInSlot(std::int32_t slot, std::string_view local_nick,
                         std::string_view host_address);

    // The local user's click in a seat grid.
    void SetClickedSeat(std::int32_t slot, std::int32_t seat);
    void ForgetCurrentSlot() { slots_.CurrentSlot = 0; }
    // The user in the seat of that click, or an empty record.
    const SeatRecord& ClickedSeatUser() const;

    // No users and no seats taken; with Repaint, grids and list show it.
    void Empty();
    void EmptyAndRepaint();
    // Start-up: no users, and the slots' limits and names as they are before any message.
    void Reset();

    const Roster& roster() const { return roster_; }
    const SeatTable& seats() const { return seats_; }
    const SlotState& slot_state() const { return slots_; }

  private:
    void Seat(const RosterEntry& entry);
    void ClearSeat(std::int32_t slot, std::int32_t seat);
    void RepaintSlotGrids(std::int32_t slot);

    LobbyView& view_;
    Roster roster_;
    SeatTable seats_;
    SlotState slots_;
};

}  // namespace hangarnet

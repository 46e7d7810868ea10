/*
 * Turns lobby messages into changes of the roster, the seat table and the slot state, and repaints
 * through the view only the grids and the user list they touch. Each Apply method cuts its fields,
 * converts them with StrToInt, then moves roster entries and mirrors them into the seat table
 * through the private Seat and ClearSeat helpers, which repaint a grid only when the table reports
 * a change. The roster holds each user's Slot and Seat; an entry's old seat must be cleared from
 * the table before those numbers are overwritten, or the table would show the user twice.
 */
#include "core/lobby/lobby_state.h"

#include "core/lobby/seat_grid.h"
#include "core/ports/views.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

namespace {

// Decimal text of a number, as the kick messages compare it.
bool SameNumberText(std::int32_t value, std::string_view text) {
    // Compares text, not values: 7 matches "7" only, never "07" or "+7".
    return std::to_string(value) == text;
}

}  // namespace

// Fields 2 to 6 are address, nick, slot, seat and state; fields 7 to 10 are optional extras.
EnteredSlot LobbyState::ApplyEnterSlot(std::string_view message) {
    const FieldCutter fields(message);
    const std::string_view nick = fields.Field(3);
    // Every number is converted before anything changes, so a bad message leaves no seat
    // emptied behind an entry that still claims it and adds no half-filled row.
    RosterEntry announced;
    announced.SetAddress(fields.Field(2));
    announced.SetNick(nick);
    announced.Slot = StrToInt(fields.Field(4));
    announced.Seat = StrToInt(fields.Field(5));
    announced.State = StrToInt(fields.Field(6));
    // Without fields past 6, an existing entry keeps its PilotId, Figure, Spare and Icon, and a
    // new entry gets zeros.
    const bool has_extras = fields.GoesOnAfter(6);
    if (has_extras) {
        announced.PilotId = StrToInt(fields.Field(7));
        announced.Figure = StrToInt(fields.Field(8));
        announced.Spare = StrToInt(fields.Field(9));
        announced.Icon = StrToInt(fields.Field(10));
    }

    // The whole nick finds the entry: a long nick announced again moves its one row.
    const std::vector<int> rows = roster_.FindByNick(announced.Nick);
    // Each matching row first leaves its old seat, then takes the new slot, seat and state and is
    // seated again; an entry moved to slot 0 or to a seat outside the table is only cleared,
    // because PutUser then does nothing.
    for (const int r : rows) {
        RosterEntry& entry = *roster_.Entry(r);
        ClearSeat(entry.Slot, entry.Seat);
        if (has_extras) {
            entry.PilotId = announced.PilotId;
            entry.Figure = announced.Figure;
            entry.Spare = announced.Spare;
            entry.Icon = announced.Icon;
        }
        entry.Slot = announced.Slot;
        entry.Seat = announced.Seat;
        entry.State = announced.State;
        Seat(entry);
    }
    // Adding a row is the only change here that repaints the user list.
    if (rows.empty()) {
        Seat(roster_.Append(announced));
        view_.RepaintUserList();
    }
    // into_a_slot compares the raw slot field with "0", not the converted Slot.
    return {nick, fields.Field(4) != "0"};
}

// Field 2 is the slot and the rest of the message the limit; a number that is not a slot is
// dropped before anything changes.
void LobbyState::ApplyLimitPlayers(std::string_view message) {
    const std::int32_t slot = StrToInt(Field(message, 2));
    const std::int32_t limit = StrToInt(Rest(message, 2));
    if (!IsSlot(slot)) return;
    slots_.SlotLimit[slot] = limit;
    // Every entry of the slot whose seat number is above the new limit leaves its seat and returns
    // to slot 0 in the lobby state; with limit 16, seats 17 to 31 empty while seat 16 stays.
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        if (entry.Slot != slot || entry.Seat <= limit) continue;
        ClearSeat(entry.Slot, entry.Seat);
        entry.Slot = 0;
        entry.Seat = 0;
        entry.State = 0;
    }
    // Both grids are repainted even when no seat changed, because their row count follows the
    // limit.
    RepaintSlotGrids(slot);
}

// Field 2 is the slot and the rest of the message the seat.
KickedSeat LobbyState::ApplyKickFromSlot(std::string_view message) {
    const std::string_view slot_text = Field(message, 2);
    const std::string_view seat_text = Rest(message, 2);
    // "KickFromSlotA" marks the users as kicked until they speak again.
    const bool away = IsCommand(message, "KickFromSlotA");
    // Every entry in that seat gets its new state but keeps its Slot and Seat numbers.
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        if (SameNumberText(entry.Slot, slot_text) && SameNumberText(entry.Seat, seat_text))
            entry.State = away ? kKickedFromSlot : kInLobby;
    }
    const std::int32_t slot = StrToInt(slot_text);
    const std::int32_t seat = StrToInt(seat_text);
    // The nick is copied out before ClearSeat empties the seat; a free seat, or one outside the
    // table, gives an empty nick.
    KickedSeat kicked{seats_.At(slot, seat).Nick, slot, away};
    ClearSeat(slot, seat);
    return kicked;
}

void LobbyState::ApplySlotName(std::string_view message) {
    const std::int32_t slot = StrToInt(Field(message, 2));
    const std::string_view name = Rest(message, 2);
    // SetName refuses numbers outside 1 to 4, so only a real slot's label is shown.
    if (slots_.SetName(slot, name)) view_.ShowSlotName(slot, name);
}

// Seats are cleared before the entries go, because the entries are the only record of which seats
// they took; entries in slot 0 hold no seat.
void LobbyState::ApplyKickFromLobby(std::string_view nick) {
    for (const RosterEntry& entry : roster_.Entries())
        if (entry.Nick == nick && entry.Slot != 0) ClearSeat(entry.Slot, entry.Seat);
    roster_.RemoveByNick(nick);
}

// Field 2 is the chat line; the sender is found by prefix, so with "Ace" listed before "Ace2", a
// line starting "Ace2" is taken as from "Ace".
void LobbyState::ApplyChat(std::string_view message) {
    const std::string_view chat_line = Field(message, 2);
    // The first entry whose nick begins the line is taken as the sender.
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        if (entry.Nick.empty() || !chat_line.starts_with(entry.Nick)) continue;
        if (entry.State == kKickedFromSlot) entry.State = kInLobby;
        // The search stops at the first match even when that entry was not kicked.
        break;
    }
}

bool LobbyState::StartGameInSlot(std::int32_t slot, std::string_view local_nick,
                                 std::string_view host_address) {
    bool local_user_joins = false;
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        // Seat 0 is the slot's host: it becomes kGameHost and moves to slot 0, while the other
        // entries become kInGame and keep the slot number.
        if (entry.Slot == slot) {
            if (entry.Seat == 0) {
                entry.State = kGameHost;
                entry.Slot = 0;
            } else {
                entry.State = kInGame;
            }
            entry.Seat = 0;
        }
        // The host has left the slot above; only its players are still in it here.
        if (entry.Nick == local_nick && entry.Slot == slot) {
            // Only the local player's Slot drops to 0, and the host address is kept in the slot
            // state for joining.
            entry.Slot = 0;
            slots_.HostAddress = std::string(host_address);
            local_user_joins = true;
        }
    }
    return local_user_joins;
}

void LobbyState::SetClickedSeat(std::int32_t slot, std::int32_t seat) {
    slots_.CurrentSlot = slot;
    slots_.ClickedSeat = seat;
}

// Both numbers come from the last SetClickedSeat, or are 0 after Reset; slot 0 makes At return its
// empty record.
const SeatRecord& LobbyState::ClickedSeatUser() const {
    return seats_.At(slots_.CurrentSlot, slots_.ClickedSeat);
}

// The slot state is replaced first, which restores limits 32, 16, 16, 16 and empty names; then
// Empty clears the table and roster, and nothing is repainted.
void LobbyState::Reset() {
    slots_ = SlotState{};
    Empty();
}

void LobbyState::Empty() {
    seats_.ClearAll();
    roster_.Clear();
}

void LobbyState::EmptyAndRepaint() {
    Empty();
    for (int tag = 1; tag <= kGridCount; ++tag)
        view_.RepaintGrid(tag);
    view_.RepaintUserList();
}

// Repaints the grid holding the entry's seat, only when PutUser accepted it: slot 2, seat 5 gives
// grid 2*2-1+1 = 4.
void LobbyState::Seat(const RosterEntry& entry) {
    if (seats_.PutUser(entry)) view_.RepaintGrid(GridOfSeat(entry.Slot, entry.Seat));
}

void LobbyState::ClearSeat(std::int32_t slot, std::int32_t seat) {
    if (seats_.ClearSeat(slot, seat)) view_.RepaintGrid(GridOfSeat(slot, seat));
}

// Slot s owns grids 2s-1 and 2s: slot 3 repaints grids 5 and 6.
void LobbyState::RepaintSlotGrids(std::int32_t slot) {
    view_.RepaintGrid(2 * slot - 1);
    view_.RepaintGrid(2 * slot);
}

}  // namespace hangarnet

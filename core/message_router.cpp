// Applying the lobby server's messages to the client's picture of the lobby.

#include "core/wire/text_fields.h"
#include "core/lobby_client.h"

namespace hangarnet {

namespace {

// Decimal text of a number, as the kick messages compare it.
bool SameNumberText(std::int32_t value, std::string_view text) {
    return std::to_string(value) == text;
}

}  // namespace

DispatchResult Lobby::HandleLobbyMessage(std::string_view message) {
    // Each test stands on its own, in this order; a message may match more than one word.
    if (IsCommand(message, "GetStatUser")) OnGetStatUser(message);
    if (IsCommand(message, "RunGame")) OnRunGame(message);
    if (IsCommand(message, "Chat")) OnChat(message);
    if (IsCommand(message, "LimitPlayers")) OnLimitPlayers(message);
    if (IsCommand(message, "Pager")) OnPager(message);
    if (IsCommand(message, "EnterSlot")) OnEnterSlot(message);
    if (IsCommand(message, "KickFromSlot")) OnKickFromSlot(message);
    if (IsCommand(message, "IncorrectVersion"))
        OnLoginRefused("> Incorrect client version! Please update! <");
    if (IsCommand(message, "BadLogOrPass")) OnLoginRefused("> Bad login or password! <");
    if (IsCommand(message, "SlotName")) OnSlotName(message);
    if (IsCommand(message, "KickFromLobby")) return OnKickFromLobby(message);
    return DispatchResult::Continue;
}

void Lobby::OnChat(std::string_view message) {
    const auto colour = static_cast<Colour>(StrToInt(Field(message, 3)));
    const std::string_view line = Field(message, 2);
    chat_.AppendToChatColor(line, colour);
    // The first entry whose nick begins the line is taken as the sender: speaking again lifts
    // the mark of a kick from a slot.
    for (const RosterEntry& entry : roster_.Entries()) {
        if (entry.Nick.empty() || !line.starts_with(entry.Nick)) continue;
        if (entry.State == kKickedFromSlot) {
            const int row = static_cast<int>(&entry - roster_.Entries().data());
            roster_.Entry(row)->State = kInLobby;
        }
        break;
    }
}

void Lobby::OnLimitPlayers(std::string_view message) {
    const std::int32_t slot = StrToInt(Field(message, 2));
    const std::int32_t limit = StrToInt(Rest(message, 2));
    if (!IsSlot(slot)) return;
    slots_.SlotLimit[slot] = limit;
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        if (entry.Slot != slot || entry.Seat <= limit) continue;
        seats_.ClearUser(ports_.screen, entry.Slot, entry.Seat);
        entry.Slot = 0;
        entry.Seat = 0;
        entry.State = 0;
    }
    RepaintSlotGrids(slot);
}

void Lobby::OnPager(std::string_view message) {
    pager_.Log.emplace_back(Rest(message, 2));
    if (!ports_.screen.PagerWindowVisible()) {
        pager_.VsButtonPagerDown = true;
        PlaySound("pager.wav");
    }
    ports_.screen.StateChanged();
}

void Lobby::OnEnterSlot(std::string_view message) {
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
    const bool has_extras = fields.GoesOnAfter(6);
    if (has_extras) {
        announced.PilotId = StrToInt(fields.Field(7));
        announced.Figure = StrToInt(fields.Field(8));
        announced.Spare = StrToInt(fields.Field(9));
        announced.Icon = StrToInt(fields.Field(10));
    }

    // Nicks are stored cut to 20 bytes: the cut nick finds the entry.
    const std::vector<int> rows = roster_.FindByNick(announced.Nick);
    for (const int r : rows) {
        RosterEntry& entry = *roster_.Entry(r);
        seats_.ClearUser(ports_.screen, entry.Slot, entry.Seat);
        if (has_extras) {
            entry.PilotId = announced.PilotId;
            entry.Figure = announced.Figure;
            entry.Spare = announced.Spare;
            entry.Icon = announced.Icon;
        }
        entry.Slot = announced.Slot;
        entry.Seat = announced.Seat;
        entry.State = announced.State;
        DrawEntry(entry);
    }
    if (rows.empty()) {
        DrawEntry(roster_.Append(announced));
        ports_.screen.RepaintUserList();
    }
    if (IsLocalNick(nick) && fields.Field(4) != "0") PlaySound("enterslot.wav");
}

void Lobby::DrawEntry(const RosterEntry& entry) {
    seats_.DrawUser(ports_.screen, entry.Address, entry.Nick, entry.Slot, entry.Seat, entry.PilotId,
                    entry.Figure, entry.Spare, entry.Icon);
}

void Lobby::OnKickFromSlot(std::string_view message) {
    const std::string_view slot_text = Field(message, 2);
    const std::string_view seat_text = Rest(message, 2);
    const bool away = IsCommand(message, "KickFromSlotA");
    for (int r = 0; r < roster_.RosterCount(); ++r) {
        RosterEntry& entry = *roster_.Entry(r);
        if (SameNumberText(entry.Slot, slot_text) && SameNumberText(entry.Seat, seat_text))
            entry.State = away ? kKickedFromSlot : kInLobby;
    }
    seats_.ClearUser(ports_.screen, StrToInt(slot_text), StrToInt(seat_text));
}

void Lobby::OnLoginRefused(std::string_view line) {
    CloseConnection();
    chat_.AppendToChatColor(line, 0xFF00);
    login_.EditNickEnabled = true;
    ports_.screen.StateChanged();
}

void Lobby::OnSlotName(std::string_view message) {
    SetSlotName(slots_, ports_.screen, StrToInt(Field(message, 2)), Rest(message, 2));
}

DispatchResult Lobby::OnKickFromLobby(std::string_view message) {
    const std::string_view nick = Rest(message, 1);
    if (IsLocalNick(nick)) {
        CloseConnection();
        EmptyLobbyState();
        RepaintAllGrids();
        ports_.screen.RepaintUserList();
        return DispatchResult::Stop;
    }
    // Entries hold nicks cut to 20 bytes; a longer nick must still find its entry.
    const std::string stored = CutText(nick, kNickLimit);
    for (const RosterEntry& entry : roster_.Entries())
        if (entry.Nick == stored && entry.Slot != 0)
            seats_.ClearUser(ports_.screen, entry.Slot, entry.Seat);
    roster_.RemoveByNick(stored);
    return DispatchResult::Continue;
}

void Lobby::EmptyLobbyState() {
    seats_.ResetSeats();
    roster_.Clear();
}

}  // namespace hangarnet

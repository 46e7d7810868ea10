/*
 * Route tests the message against every command word in turn, with no else, so one message can
 * reach several handlers, and the order of the tests is the order of their effects. Chat,
 * EnterSlot, KickFromSlot and KickFromLobby need more than one part and go through private
 * helpers. Only the KickFromLobby test can return Stop, and it stands last, so each earlier
 * matching handler has run before reading ends.
 */
#include "core/message_router.h"

#include "core/chat/chat.h"
#include "core/chat/pager.h"
#include "core/game/hosting.h"
#include "core/lobby/lobby_state.h"
#include "core/lobby_sounds.h"
#include "core/ports/notifier.h"
#include "core/stats/pilot_stats.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

DispatchResult MessageRouter::Route(std::string_view message) {
    if (IsCommand(message, "GetStatUser")) deps_.stats.ApplyGetStatUser(message);
    if (IsCommand(message, "RunGame")) deps_.hosting.ApplyRunGame(message);
    if (IsCommand(message, "Chat")) RouteChat(message);
    if (IsCommand(message, "LimitPlayers")) deps_.lobby.ApplyLimitPlayers(message);
    if (IsCommand(message, "Pager")) deps_.pager.ApplyPager(message);
    if (IsCommand(message, "EnterSlot")) RouteEnterSlot(message);
    if (IsCommand(message, "KickFromSlot")) RouteKickFromSlot(message);
    if (IsCommand(message, "IncorrectVersion"))
        deps_.session.ApplyLoginRefused(kIncorrectVersionLine);
    if (IsCommand(message, "BadLogOrPass")) deps_.session.ApplyLoginRefused(kBadLoginLine);
    if (IsCommand(message, "SlotName")) deps_.lobby.ApplySlotName(message);
    if (IsCommand(message, "KickFromLobby")) return RouteKickFromLobby(message);
    return DispatchResult::Continue;
}

void MessageRouter::RouteChat(std::string_view message) {
    deps_.chat.ApplyChat(message);
    // Speaking again lifts the mark of a kick from a slot.
    deps_.lobby.ApplyChat(message);
}

void MessageRouter::RouteEnterSlot(std::string_view message) {
    const EnteredSlot entered = deps_.lobby.ApplyEnterSlot(message);
    // Only the local user's own entry into a slot plays the sound; an entry that is not into a
    // slot, or another user's, stays silent.
    if (deps_.session.IsLocalNick(entered.nick) && entered.into_a_slot)
        deps_.sounds.Play(LobbySound::EnterSlot);
}

void MessageRouter::RouteKickFromSlot(std::string_view message) {
    const KickedSeat kicked = deps_.lobby.ApplyKickFromSlot(message);
    // With no nick or another user's nick nothing is told: the seat change has already been
    // applied above.
    if (kicked.nick.empty() || !deps_.session.IsLocalNick(kicked.nick)) return;
    // kicked.slot 3 gives "slot 3", titled "Kicked from slot 3" when the host did it and "Out of
    // slot 3" otherwise.
    const std::string slot = "slot " + std::to_string(kicked.slot);
    if (kicked.by_host)
        deps_.notifier.Notify(Notice::KickedFromSlot, "Kicked from " + slot,
                              "The host of " + slot + " sent you out of your seat.");
    else
        deps_.notifier.Notify(Notice::KickedFromSlot, "Out of " + slot,
                              "The lobby freed your seat in " + slot + ".");
}

DispatchResult MessageRouter::RouteKickFromLobby(std::string_view message) {
    const std::string_view nick = Rest(message, 1);
    // Another user's kick only removes them from the lobby, and reading goes on.
    if (!deps_.session.IsLocalNick(nick)) {
        deps_.lobby.ApplyKickFromLobby(nick);
        return DispatchResult::Continue;
    }
    // We were sent away: the connection goes and nothing more of it is read.
    deps_.session.CloseConnection();
    // Emptied after the connection has closed, so the grids and the user list show no one from the
    // lost session.
    deps_.lobby.EmptyAndRepaint();
    return DispatchResult::Stop;
}

}  // namespace hangarnet

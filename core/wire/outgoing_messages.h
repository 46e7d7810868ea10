#pragma once
// Every message the client sends to the lobby, built in one place: one function per message,
// fields in the order and form the lobby's peers read them. SendPacket frames and writes them.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/wire/colour.h"

namespace hangarnet {

inline constexpr std::string_view kClientVersion = "0.051";

namespace outgoing {

// Logs in; the server answers with the lobby's state or a refusal.
std::string Login(std::string_view nick, std::string_view password);
// Asks for a seat; nothing changes locally until the server's EnterSlot comes back.
std::string EnterSlot(std::string_view nick, std::int32_t slot, std::int32_t seat);
// Leaves every slot to play on another user's machine (state 4, in game).
std::string EnterGameByAddress(std::string_view nick);
std::string KickFromSlot(std::int32_t slot, std::int32_t seat);
// The host starts the slot's game; the others join this address.
std::string RunGame(int slot, std::string_view host_address);
std::string SlotName(std::int32_t slot, std::string_view name);
std::string LimitPlayers(std::int32_t slot, std::int32_t limit);
// A chat line to an audience (0 everybody); the server relays it back to the sender too.
std::string Chat(std::string_view nick, std::string_view text, Colour colour, int audience);
std::string Pager(std::string_view recipient, std::string_view line);
std::string GetStatUser(std::string_view nick, std::int32_t pilot_id);

}  // namespace outgoing
}  // namespace hangarnet
